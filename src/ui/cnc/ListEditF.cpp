#include "ListEditF.h"
#include "cnc/lists.h"
#include "common/accel.h"
#include "common/controls.h"
#include "common/dialogs.h"
#include "common/icons.h"
#include "common/error.h"
#include "common/focuscolors.h"
#include "common/keyfilters.h"
#include "common/spinfield.h"
#include "common/translate.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <climits>

// Editing a name in place: a name the list already has (in any case) is refused with a message,
// and the editor opens again on what was typed.
class NameDelegate : public QStyledItemDelegate {
public:
    NameDelegate(TListEditForm *form) : QStyledItemDelegate(form), m_form(form) {}

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (line && !m_pending.isNull()) {
            line->setText(m_pending);
            m_pending = QString();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        auto *line = qobject_cast<QLineEdit *>(editor);
        if (!line) return;
        const QString from = index.data().toString(), to = line->text();
        if (to == from || to.isEmpty()) return;
        switch (m_form->RenameEntry(index.row(), from, to)) {
        case TListEditForm::Rename::Done:
            model->setData(index, to);
            break;
        case TListEditForm::Rename::Refused: {
            m_pending = to;
            QListWidget *list = m_form->tvSeznam;
            const QPersistentModelIndex again(index);
            QTimer::singleShot(0, list, [list, again] {
                if (again.isValid()) list->edit(again);
            });
            break;
        }
        case TListEditForm::Rename::Failed:
            break;
        }
    }

private:
    TListEditForm *m_form;
    mutable QString m_pending; // the refused name, shown again in the next editor
};

namespace {

QLineEdit *Edit(QWidget *parent, const char *name, int maxLength = 32767)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    InstallFocusColors(e);
    return e;
}

QLineEdit *DecimalEdit(QWidget *parent, const char *name)
{
    QLineEdit *e = Edit(parent, name);
    InstallKeyFilter(e, KeyFilter::DecimalNumber);
    return e;
}

SpinField *Spin(QWidget *parent, const char *name, int min, int max)
{
    auto *s = new SpinField(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    InstallKeyFilter(s, min < 0 ? KeyFilter::SignedWholeNumber : KeyFilter::WholeNumber);
    InstallFocusColors(s);
    return s;
}

QLabel *Label(QWidget *parent, const char *name, int tag, QWidget *buddy)
{
    QLabel *l = MakeLabel(parent, name, tag);
    l->setBuddy(buddy);
    return l;
}

// The key a field of either page is written under.
QString KeyOf(const QWidget *field)
{
    return field->property("key").toString();
}
void SetKey(QWidget *field, const QString &key)
{
    field->setProperty("key", key);
}

} // namespace

TListEditForm::TListEditForm(QWidget *parent, Dialogs &dialogs)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ListEditF"));
    setWindowTitle(BuiltinText(textid::EditorTitle));

    tbNastroje = new QToolBar(this);
    tbNastroje->setObjectName(QStringLiteral("tbNastroje"));
    tbNastroje->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    auto action = [this](const char *name, int tag, const char *icon,
                         void (TListEditForm::*handler)()) {
        QAction *a = MakeAction(
            this, name, tag, DeferredIcon(QStringLiteral(":/app/%1.svg").arg(QLatin1String(icon))));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    aPridat = action("aPridat", textid::EditorAdd, "new", &TListEditForm::aPridatExecute);
    aUpravit = action("aUpravit", textid::EditorEdit, "cncdef", &TListEditForm::aUpravitExecute);
    aSmazat = action("aSmazat", textid::EditorDelete, "delete", &TListEditForm::aSmazatExecute);
    aZavrit = action("aZavrit", textid::EditorClose, "exit", &TListEditForm::aZavritExecute);
    aPridat->setShortcut(QKeySequence(Qt::Key_Insert));
    aUpravit->setShortcut(QKeySequence(Qt::Key_F2));
    // Delete deletes only in the name list: in a field it edits the text
    aSmazat->setShortcut(QKeySequence(Qt::Key_Delete));
    aSmazat->setShortcutContext(Qt::WidgetShortcut);
    tbNastroje->addAction(aPridat);
    tbNastroje->addAction(aUpravit);
    tbNastroje->addAction(aSmazat);
    tbNastroje->addSeparator();
    tbNastroje->addAction(aZavrit);

    tvSeznam = new QListWidget(this);
    tvSeznam->setObjectName(QStringLiteral("tvSeznam"));
    tvSeznam->setEditTriggers(QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked);
    tvSeznam->setItemDelegate(new NameDelegate(this));
    tvSeznam->setMinimumWidth(150);
    tvSeznam->addAction(aSmazat);
    connect(tvSeznam, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current) { SelectionChanged(current); });

    using namespace listkeys;
    tsStroj = new QWidget;
    tsStroj->setObjectName(QStringLiteral("tsStroj"));
    edtSystem = Edit(tsStroj, "edtSystem");
    edtZacatekKomentare = Edit(tsStroj, "edtZacatekKomentare", 1);
    edtKonecKomentare = Edit(tsStroj, "edtKonecKomentare", 1);
    edtBlok = Edit(tsStroj, "edtBlok", 1);
    sePrvniBlok = Spin(tsStroj, "sePrvniBlok", 1, 9999);
    sePrirustek = Spin(tsStroj, "sePrirustek", 1, 9999);
    sePosledniBlok =
        Spin(tsStroj, "sePosledniBlok", 1, 99999); // five digits, as Fanuc and Sinumerik read them
    auto check = [this](const char *name, int tag) {
        auto *c = new QCheckBox(BuiltinText(tag), tsStroj);
        c->setObjectName(QLatin1String(name));
        c->setProperty("tag", tag);
        return c;
    };
    chkPrekroceni = check("chkPrekroceni", textid::EdRestart);
    chkDesetinnaTecka = check("chkDesetinnaTecka", textid::EdDecimalPoint);
    chkZnamenko = check("chkZnamenko", textid::EdExplicitSign);
    chkJenOznacene = check("chkJenOznacene", textid::EdBlockMarkedOnly);
    SetKey(edtSystem, System);
    SetKey(edtZacatekKomentare, CommentBegin);
    SetKey(edtKonecKomentare, CommentEnd);
    SetKey(edtBlok, Block);
    SetKey(sePrvniBlok, BlockFirst);
    SetKey(sePrirustek, BlockIncrement);
    SetKey(sePosledniBlok, BlockLast);
    SetKey(chkPrekroceni, StartAfterOverStep);
    SetKey(chkDesetinnaTecka, DecimalPoint);
    SetKey(chkZnamenko, ExplicitSign);
    SetKey(chkJenOznacene, BlockMarkedOnly);
    auto *machine = new QFormLayout(tsStroj);
    machine->addRow(Label(tsStroj, "lblSystem", textid::EdControlSystem, edtSystem), edtSystem);
    machine->addRow(
        Label(tsStroj, "lblZacatekKomentare", textid::EdCommentBegin, edtZacatekKomentare),
        edtZacatekKomentare);
    machine->addRow(Label(tsStroj, "lblKonecKomentare", textid::EdCommentEnd, edtKonecKomentare),
                    edtKonecKomentare);
    machine->addRow(Label(tsStroj, "lblBlok", textid::EdBlockLetter, edtBlok), edtBlok);
    machine->addRow(Label(tsStroj, "lblPrvniBlok", textid::EdBlockFirst, sePrvniBlok), sePrvniBlok);
    machine->addRow(Label(tsStroj, "lblPrirustek", textid::EdBlockIncrement, sePrirustek),
                    sePrirustek);
    machine->addRow(Label(tsStroj, "lblPosledniBlok", textid::EdBlockLast, sePosledniBlok),
                    sePosledniBlok);
    machine->addRow(chkPrekroceni);
    machine->addRow(chkDesetinnaTecka);
    machine->addRow(chkZnamenko);
    machine->addRow(chkJenOznacene);

    tsNastroj = new QWidget;
    tsNastroj->setObjectName(QStringLiteral("tsNastroj"));
    edtPrumer = DecimalEdit(tsNastroj, "edtPrumer");
    sePozice = Spin(tsNastroj, "sePozice", INT_MIN, INT_MAX);
    seTabulka = Spin(tsNastroj, "seTabulka", INT_MIN, INT_MAX);
    edtRychlost = DecimalEdit(tsNastroj, "edtRychlost");
    edtPosuv = DecimalEdit(tsNastroj, "edtPosuv");
    SetKey(edtPrumer, Diameter);
    SetKey(sePozice, Position);
    SetKey(seTabulka, Offset);
    SetKey(edtRychlost, Speed);
    SetKey(edtPosuv, Feed);
    auto withUnit = [this](QWidget *field, const char *unit) {
        auto *box = new QHBoxLayout;
        box->addWidget(field, 1);
        box->addWidget(new QLabel(QString::fromLatin1(unit), tsNastroj));
        return box;
    };
    auto *tool = new QFormLayout(tsNastroj);
    tool->addRow(Label(tsNastroj, "lblPrumer", textid::EdToolDiameter, edtPrumer),
                 withUnit(edtPrumer, "mm"));
    tool->addRow(Label(tsNastroj, "lblPozice", textid::EdMagazinePos, sePozice), sePozice);
    tool->addRow(Label(tsNastroj, "lblTabulka", textid::EdOffsetTable, seTabulka), seTabulka);
    tool->addRow(Label(tsNastroj, "lblRychlost", textid::EdCuttingSpeed, edtRychlost),
                 withUnit(edtRychlost, "m/min"));
    tool->addRow(Label(tsNastroj, "lblPosuv", textid::EdFeedOrPitch, edtPosuv),
                 withUnit(edtPosuv, "mm"));

    for (QWidget *f : std::initializer_list<QWidget *>{
             edtSystem, edtZacatekKomentare, edtKonecKomentare, edtBlok, sePrvniBlok, sePrirustek,
             sePosledniBlok, edtPrumer, sePozice, seTabulka, edtRychlost, edtPosuv})
        f->installEventFilter(this);
    for (QCheckBox *c : {chkPrekroceni, chkDesetinnaTecka, chkZnamenko, chkJenOznacene})
        connect(c, &QCheckBox::clicked, this, [this, c] { WriteField(c); });

    pcStranky = new QStackedWidget(this);
    pcStranky->setObjectName(QStringLiteral("pcStranky"));
    pcStranky->addWidget(tsStroj);
    pcStranky->addWidget(tsNastroj);

    auto *body = new QHBoxLayout;
    body->addWidget(tvSeznam, 2);
    body->addWidget(pcStranky, 3);
    auto *layout = new QVBoxLayout(this);
    layout->setMenuBar(tbNastroje);
    layout->addLayout(body, 1);

    TranslateForm(this);
    AssignDialogMnemonics(this);
    resize(560, 400);
}

QString TListEditForm::Path() const
{
    return m_page == Machines ? MachinesPath() : ToolsPath();
}

QList<QWidget *> TListEditForm::PageFields() const
{
    if (m_page == Machines)
        return {edtSystem,         edtZacatekKomentare, edtKonecKomentare, edtBlok,
                sePrvniBlok,       sePrirustek,         sePosledniBlok,    chkPrekroceni,
                chkDesetinnaTecka, chkZnamenko,         chkJenOznacene};
    return {edtPrumer, sePozice, seTabulka, edtRychlost, edtPosuv};
}

void TListEditForm::Open(Page page)
{
    m_page = page;
    const int tag = page == Machines ? textid::EditorMachinesTitle : textid::EditorToolsTitle;
    setWindowTitle(LangText(tag, BuiltinText(textid::EditorTitle)));
    pcStranky->setCurrentWidget(page == Machines ? tsStroj : tsNastroj);
    m_filling = true;
    tvSeznam->clear();
    m_name.clear();
    ShowNewEntry();
    try {
        tvSeznam->addItems(ListNames(Path()));
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), ReadErrorText(e.text()));
    }
    for (int i = 0; i < tvSeznam->count(); ++i)
        tvSeznam->item(i)->setFlags(tvSeznam->item(i)->flags() | Qt::ItemIsEditable);
    m_filling = false;
    tvSeznam->setCurrentRow(-1);
    tvSeznam->setFocus();
}

void TListEditForm::ShowNewEntry()
{
    const Machine m = NewMachine();
    edtSystem->setText(m.System);
    edtZacatekKomentare->setText(m.CommentBegin);
    edtKonecKomentare->setText(m.CommentEnd);
    edtBlok->setText(m.Block);
    sePrvniBlok->setText(QString::number(m.BlockFirst));
    sePrirustek->setText(QString::number(m.BlockIncrement));
    sePosledniBlok->setText(QString::number(m.BlockLast));
    ShowMachineSwitches(m);
    const Tool t = NewTool();
    edtPrumer->setText(t.Diameter);
    sePozice->setText(QString::number(t.Position));
    seTabulka->setText(QString::number(t.Offset));
    edtRychlost->setText(t.Speed);
    edtPosuv->setText(t.Feed);
}

void TListEditForm::ShowMachineSwitches(const Machine &m)
{
    chkPrekroceni->setChecked(m.StartAfterOverStep);
    chkDesetinnaTecka->setChecked(m.DecimalPoint);
    chkZnamenko->setChecked(m.ExplicitSign);
    chkJenOznacene->setChecked(m.BlockMarkedOnly);
}

void TListEditForm::ShowEntry(const QString &name)
{
    ShowNewEntry();
    try {
        if (m_page == Machines) {
            const Machine m = ReadMachine(name, NewMachine());
            edtSystem->setText(m.System);
            edtZacatekKomentare->setText(m.CommentBegin);
            edtKonecKomentare->setText(m.CommentEnd);
            edtBlok->setText(m.Block);
            sePrvniBlok->setText(QString::number(m.BlockFirst));
            sePrirustek->setText(QString::number(m.BlockIncrement));
            sePosledniBlok->setText(QString::number(m.BlockLast));
            ShowMachineSwitches(m);
        } else {
            const Tool t = ReadTool(name, NewTool());
            edtPrumer->setText(t.Diameter);
            sePozice->setText(QString::number(t.Position));
            seTabulka->setText(QString::number(t.Offset));
            edtRychlost->setText(t.Speed);
            edtPosuv->setText(t.Feed);
        }
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), ReadErrorText(e.text()));
    }
}

void TListEditForm::SelectionChanged(QListWidgetItem *current)
{
    if (m_filling) return;
    // A field still being edited belongs to the entry selected until now.
    if (QWidget *f = focusWidget(); f && PageFields().contains(f)) WriteField(f);
    m_name = current ? current->text() : QString();
    if (current)
        ShowEntry(m_name);
    else
        ShowNewEntry();
}

void TListEditForm::WriteFailed(const QString &reason)
{
    m_dialogs.Error(LangText(textid::Error), WriteErrorText(reason));
}

void TListEditForm::WriteField(QWidget *field)
{
    if (m_name.isEmpty() || !PageFields().contains(field)) return;
    try {
        if (auto *spin = qobject_cast<SpinField *>(field)) {
            // the range is enforced here too: this may run before the field's own correction
            const int v = spin->bounded(spin->value());
            if (QString::number(v) != spin->text()) spin->setValue(v);
            WriteListInt(Path(), m_name, KeyOf(field), v);
        } else if (auto *check = qobject_cast<QCheckBox *>(field)) {
            WriteListInt(Path(), m_name, KeyOf(field), check->isChecked() ? 1 : 0);
        } else if (auto *edit = qobject_cast<QLineEdit *>(field)) {
            WriteListText(Path(), m_name, KeyOf(field), edit->text());
        }
    } catch (const Error &e) {
        WriteFailed(e.text());
    }
}

bool TListEditForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) WriteField(qobject_cast<QWidget *>(watched));
    return QDialog::eventFilter(watched, event);
}

TListEditForm::Rename TListEditForm::RenameEntry(int row, const QString &from, const QString &to)
{
    QStringList names;
    for (int i = 0; i < tvSeznam->count(); ++i) names.append(tvSeznam->item(i)->text());
    if (NameTaken(names, row, to)) {
        m_dialogs.Error(LangText(textid::Error), ErrorText(LangText(textid::NameTaken), to));
        return Rename::Refused;
    }
    try {
        // every field of the page goes under the new name
        if (m_page == Machines) {
            // the keys the page does not show go along with the entry
            Machine m = ReadMachine(from, NewMachine(), Path());
            m.System = edtSystem->text();
            m.CommentBegin = edtZacatekKomentare->text();
            m.CommentEnd = edtKonecKomentare->text();
            m.Block = edtBlok->text();
            m.BlockFirst = sePrvniBlok->bounded(sePrvniBlok->value());
            m.BlockIncrement = sePrirustek->bounded(sePrirustek->value());
            m.BlockLast = sePosledniBlok->bounded(sePosledniBlok->value());
            m.StartAfterOverStep = chkPrekroceni->isChecked();
            m.DecimalPoint = chkDesetinnaTecka->isChecked();
            m.ExplicitSign = chkZnamenko->isChecked();
            m.BlockMarkedOnly = chkJenOznacene->isChecked();
            WriteMachine(to, m, Path(), from);
        } else {
            Tool t;
            t.Diameter = edtPrumer->text();
            t.Position = sePozice->value();
            t.Offset = seTabulka->value();
            t.Speed = edtRychlost->text();
            t.Feed = edtPosuv->text();
            WriteTool(to, t, Path(), from);
        }
    } catch (const Error &e) {
        WriteFailed(e.text());
        return Rename::Failed;
    }
    if (tvSeznam->currentRow() == row) m_name = to;
    return Rename::Done;
}

void TListEditForm::aPridatExecute()
{
    QString name = LangText(m_page == Machines ? textid::NewMachine : textid::NewTool);
    // A second new entry gets a number: under the same name it would share the first one's section.
    QStringList names;
    for (int i = 0; i < tvSeznam->count(); ++i) names.append(tvSeznam->item(i)->text());
    for (int n = 2; NameTaken(names, -1, name); ++n)
        name = LangText(m_page == Machines ? textid::NewMachine : textid::NewTool) +
               QLatin1Char(' ') + QString::number(n);
    auto *item = new QListWidgetItem(name);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    tvSeznam->addItem(item);
    tvSeznam->setCurrentItem(item);
    tvSeznam->setFocus();
    tvSeznam->editItem(item);
}

void TListEditForm::aUpravitExecute()
{
    if (QListWidgetItem *item = tvSeznam->currentItem()) {
        tvSeznam->setFocus();
        tvSeznam->editItem(item);
    }
}

void TListEditForm::aSmazatExecute()
{
    QListWidgetItem *item = tvSeznam->currentItem();
    if (!item) return;
    // a machine or tool with all its values is gone for good: asked first, No by default
    if (m_dialogs.Question(LangText(textid::Confirmation),
                           LangText(textid::DeleteEntryQuestion) + QStringLiteral(" \"") +
                               item->text() + QStringLiteral("\"?"),
                           QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    try {
        EraseListEntry(Path(), item->text());
    } catch (const Error &e) {
        WriteFailed(e.text());
        return;
    }
    m_filling = true; // the deleted entry's fields are not written again
    m_name.clear();
    delete item;
    m_filling = false;
    SelectionChanged(tvSeznam->currentItem());
}

void TListEditForm::aZavritExecute()
{
    // The field being edited is left first, so that it is written.
    if (QWidget *f = focusWidget(); f && PageFields().contains(f)) WriteField(f);
    tvSeznam->setFocus();
    hide();
    done(QDialog::Accepted);
}

void TListEditForm::reject()
{
    aZavritExecute();
}

void TListEditForm::closeEvent(QCloseEvent *event)
{
    if (QWidget *f = focusWidget(); f && PageFields().contains(f)) WriteField(f);
    QDialog::closeEvent(event);
}

void EditList(QWidget *parent, Dialogs &dialogs, TListEditForm::Page page)
{
    TListEditForm form(parent, dialogs);
    form.Open(page);
    form.exec();
}
