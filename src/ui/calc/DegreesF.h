#pragma once
#include <QDialog>
#include <optional>

class QLabel;
class QPushButton;
class SpinField;

// The angle entry "Stupně": the first angle split into degrees, minutes and seconds.
class TDegreesForm : public QDialog {
    Q_OBJECT
public:
    explicit TDegreesForm(QWidget *parent = nullptr);

    // Fills the three fields from an angle in decimal degrees.
    void SetAngle(double angle);
    // The angle the three fields give, each value as typed.
    double Angle() const;
    // The angle as the fields stood when OK was chosen: Enter takes the values as typed, before
    // closing the window takes the focus from the field and limits its value.
    double ConfirmedAngle() const { return m_confirmed; }

    void done(int result) override;

    QLabel *lblStupne, *lblMinuty, *lblVteriny;
    SpinField *seStupne, *seMinuty, *seVteriny;
    QPushButton *btnOK, *btnStorno;

private:
    double m_confirmed = 0;
};

// Shows the angle entry for `angle` (decimal degrees); the angle confirmed with OK, or nothing
// when the user cancelled.
std::optional<double> EditDegrees(QWidget *parent, double angle);
