#pragma once
#include "calc/job.h"

#include <QFrame>

class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QToolButton;
class SpinField;
class TPreview;

// The main window's input panel (Panel1): the input fields of the job, the buttons of the hole
// selection and the angle entry, and the small preview of the picture. It reads and writes the
// input texts; what a change means is the main window's business.
class TInputPanel : public QFrame {
    Q_OBJECT
public:
    explicit TInputPanel(QWidget *parent);

    QLabel *lblVstup;
    QLabel *lblZakazka, *lblAutor, *lblVykres, *lblPocet, *lblPrumer, *lblOtvor, *lblUhel;
    QLineEdit *edtZakazka;
    QLineEdit *edtAutor;
    QLineEdit *edtVykres;
    SpinField *sePocet;
    QLineEdit *edtPrumer;
    QComboBox *cbOtvor;
    QLineEdit *edtOtvor;
    QLineEdit *edtUhel;
    QToolButton *sbVybrat;
    QToolButton *sbZrusit;
    QToolButton *sbUhel;
    QLabel *lblNahled;
    TPreview *imgNahled;

    // The texts as they stand.
    InputTexts Read() const;
    // Puts every text in its field without a change signal: a document being shown is no edit.
    void Write(const InputTexts &in);
    // The fields the user types into, in tab order (the hole kind's box among them).
    QList<QWidget *> Fields() const;
    void SetFlatButtons(bool flat);

signals:
    // A text other than the count changed.
    void InputChanged();
    void HoleCountChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void BuildLabels();
    void BuildFields();
    QLayout *BuildGrid();
    void ConnectFields();
    void cbOtvorClick();
    bool m_fromList = false; // the hole kinds' list is open
};
