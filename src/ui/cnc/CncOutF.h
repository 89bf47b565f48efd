#pragma once
#include "cnc/cncoutput.h"

#include <QDialog>
#include <optional>

class Dialogs;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
struct GeneratorInput;

// "Uložení CNC výstupu": the file the program goes to and whether the external editor opens it.
class TCncOutForm : public QDialog {
    Q_OBJECT
public:
    TCncOutForm(QWidget *parent, Dialogs &dialogs);

    void SetChoice(const CncOutputChoice &c);
    CncOutputChoice Choice() const;
    // What the machinist must check before running a job outside the XY plane; hidden when
    // empty.
    void SetPlaneWarning(const QString &text);

    QLabel *lblSoubor;
    QLineEdit *edtSoubor;
    QPushButton *btnUlozit;
    QCheckBox *chkExterniEditor;
    QLabel *lblRovina;
    QPushButton *btnOK, *btnStorno;

    void btnUlozitClick();
    void edtSouborChange();

private:
    Dialogs &m_dialogs;
};

// Shows the output window on `current`, with the plane warning when there is one; the choice
// confirmed with OK, or nothing.
std::optional<CncOutputChoice> AskCncOutput(QWidget *parent, Dialogs &dialogs,
                                            const CncOutputChoice &current,
                                            const QString &planeWarning = QString());

// "Generovat..." after the window: checks the definition (CheckProgram: an error is shown alone
// and ends the run, warnings are listed with the question whether to go on), runs the generator
// into `choice.File` and shows its messages; only a run that wrote its program ends with
// "Generování CNC výstupu skončilo." and the file's name, and then, with the switch on, starts
// `editor` with the output path as its one argument, without a shell and without waiting.
// Returns whether the editor was started.
bool GenerateCncOutput(Dialogs &dialogs, const GeneratorInput &in, const CncOutputChoice &choice,
                       const QString &editor);

// The whole command: the stored choice over `last` (which keeps the window's values between
// uses), the window (warning of a job outside the XY plane), the stored values written on OK,
// the run.
void CncOutputCommand(QWidget *parent, Dialogs &dialogs, const GeneratorInput &in,
                      CncOutputChoice &last, const QString &settingsPath, const QString &editor);
