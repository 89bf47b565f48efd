#pragma once
#include "cnc/cncdef.h"

#include <QDialog>
#include <functional>

class Dialogs;
class QCheckBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class RadioGroup;
class SpinField;

// The controls of one operation's page. Drilling and tapping are built by the same code; their
// object names carry the operation's letter ("edtVPrumer", "edtZPrumer").
struct TOperationControls {
    QCheckBox *chkPouzit = nullptr; // chkVrtat, chkZavitovat
    QLineEdit *edtNastroj = nullptr;
    QToolButton *btnNastroj = nullptr; // "..."
    QLineEdit *edtPrumer = nullptr;
    SpinField *sePozice = nullptr;
    SpinField *seTabulka = nullptr;
    QLineEdit *edtRychlost = nullptr;
    QLineEdit *edtPosuv = nullptr; // edtVPosuv, edtZStoupani
    RadioGroup *rgDruh = nullptr;  // rgVrtani, rgZavitovani
    QLineEdit *edtPodprogram = nullptr;
    QLineEdit *edtNajezd = nullptr;
    QLineEdit *edtHloubka = nullptr;
    QLineEdit *edtPrejezd = nullptr;
    QLineEdit *edtProdlevaKonec = nullptr;
};

// "Definice CNC programu": the CNC definition of the job, with the machine and the tools picked
// from the lists.
class TCncDefForm : public QDialog {
    Q_OBJECT
public:
    TCncDefForm(QWidget *parent, Dialogs &dialogs);

    void SetDefinition(const CncDefinition &d);
    CncDefinition Definition() const;

    // F1 asks for help topic 5 through this; nothing happens without it.

    SpinField *seCisloProgramu;
    QLineEdit *edtStroj;
    QToolButton *btnStroj;
    QLabel *lblSystem;
    QTabWidget *pcOperace;
    TOperationControls Vrtani, Zavitovani;
    QLineEdit *edtVProdlevaStart, *edtVPrvni, *edtVUber;
    QLineEdit *edtZSmerZpet, *edtZSmerPo;
    QPushButton *btnOK, *btnStorno;

    // The handlers of the three "..." buttons and the machine field.
    void btnStrojClick();
    void btnVNastrojClick();
    void btnZNastrojClick();
    void edtStrojChange();
    void btnOKClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // The fields above the pages and each page, built from the definition's table.
    QGridLayout *BuildTop();
    QWidget *BuildOperation(TOperationControls &c, CncPage page);
    static void FindOperationControls(TOperationControls &c, QWidget *page, QChar letter);
    void PickTool(TOperationControls &c);

    Dialogs &m_dialogs;
};

// Shows the definition window on `def`. The definition comes back whether the window ended with
// OK (`Accepted`) or Storno: what was typed outlives the window.
struct CncDefinitionResult {
    CncDefinition Definition;
    bool Accepted = false;
};
CncDefinitionResult EditCncDefinition(QWidget *parent, Dialogs &dialogs, const CncDefinition &def,
                                      std::function<void(int context)> showHelp);
