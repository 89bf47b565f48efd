#pragma once
#include <QDialog>

class Dialogs;
class QAction;
class QListWidget;
class QListWidgetItem;
class QStackedWidget;
class QToolBar;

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
    void BuildToolBar();
    void BuildNameList();
    void BuildPages();
    QString Path() const;
    // The current page's field controls, one for each line of its entry's field table.
    const QList<QWidget *> &Controls() const;
    // Calls f(new entry, controls) with the current page's entry type.
    template <typename F> void WithPage(F f);
    void ShowNewEntry();
    void ShowEntry(const QString &name);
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
    // The pages' controls by the lines of the field tables, nullptr where a field is not shown.
    QList<QWidget *> m_machineFields, m_toolFields;
};

// Shows the editor modally on the machine list or the tool list.
void EditList(QWidget *parent, Dialogs &dialogs, TListEditForm::Page page);
