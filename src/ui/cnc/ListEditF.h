#pragma once
#include <QDialog>

class Dialogs;
struct Machine;
class QAction;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class QToolBar;
class SpinField;

// "Seznam položek": the machine list or the tool list, edited in place. Every change goes to the
// list file at once: a field when it is left, a name when its editing ends, a deletion when it
// is made. There is no OK and no Storno.
class TListEditForm : public QDialog {
    Q_OBJECT
public:
    enum Page { Machines, Tools };
    TListEditForm(QWidget *parent, Dialogs &dialogs);

    // Shows the page of `page` with the names of its file (the window's first steps on showing).
    void Open(Page page);
    Page CurrentPage() const { return m_page; }

    QToolBar *tbNastroje;
    QAction *aPridat, *aUpravit, *aSmazat, *aZavrit;
    QListWidget *tvSeznam;
    QStackedWidget *pcStranky;
    QWidget *tsStroj, *tsNastroj;
    // machine page
    QLineEdit *edtSystem, *edtZacatekKomentare, *edtKonecKomentare, *edtBlok;
    SpinField *sePrvniBlok, *sePrirustek, *sePosledniBlok;
    QCheckBox *chkPrekroceni;
    // the keys some control families need (off: the classic programs)
    QCheckBox *chkDesetinnaTecka, *chkZnamenko, *chkJenOznacene;
    // tool page
    QLineEdit *edtPrumer, *edtRychlost, *edtPosuv;
    SpinField *sePozice, *seTabulka;

    void aPridatExecute();
    void aUpravitExecute();
    void aSmazatExecute();
    void aZavritExecute();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override; // Escape closes as "Zavřít" does

private:
    friend class NameDelegate;
    QString Path() const;
    QList<QWidget *> PageFields() const;
    void ShowNewEntry();
    void ShowEntry(const QString &name);
    void ShowMachineSwitches(const Machine &m);
    void SelectionChanged(QListWidgetItem *current);
    void WriteField(QWidget *field);
    // The end of a name's editing: true when the name may take the item.
    enum class Rename { Done, Refused, Failed };
    Rename RenameEntry(int row, const QString &from, const QString &to);
    void WriteFailed(const QString &reason);

    Dialogs &m_dialogs;
    Page m_page = Machines;
    QString m_name; // the selected entry's name, the section the fields are written to
    bool m_filling = false;
};

// Shows the editor modally on the machine list or the tool list.
void EditList(QWidget *parent, Dialogs &dialogs, TListEditForm::Page page);
