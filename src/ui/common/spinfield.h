#pragma once
#include <QLineEdit>

class QToolButton;

// An integer field with up and down buttons. Unlike QSpinBox it takes what is typed as typed:
// its value is the integer the text spells (the minimum when the text spells none), and the
// range is enforced only when the field loses the focus, which replaces a value outside it by
// the nearer bound. The buttons, the arrow keys and the wheel step by one within the range.
class SpinField : public QLineEdit {
    Q_OBJECT
public:
    explicit SpinField(QWidget *parent = nullptr);

    int minimum() const { return m_min; }
    int maximum() const { return m_max; }
    void setMaximum(int max) { m_max = max; }
    void setRange(int min, int max);

    int value() const;
    // Writes the value, limited to the range, as the field's text.
    void setValue(int value);
    // The value limited to the range.
    int bounded(int value) const;
    void stepBy(int steps);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int buttonWidth() const;
    void placeButtons();

    int m_min = 0;
    int m_max = 100;
    QToolButton *m_up;
    QToolButton *m_down;
};
