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
#include <algorithm>
#include <cctype>
#include <type_traits>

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

QLineEdit *Edit(QWidget *parent, const char *name, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    InstallFocusColors(e);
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

QCheckBox *Check(QWidget *parent, const char *name, int tag)
{
    auto *c = new QCheckBox(BuiltinText(tag), parent);
    c->setObjectName(QLatin1String(name));
    c->setProperty("tag", tag);
    return c;
}

template <typename Entry> QWidget *MakeControl(QWidget *page, const ListField<Entry> &field)
{
    switch (field.kind) {
    case ListKind::Text:
        return Edit(page, field.control, field.max);
    case ListKind::Decimal: {
        QLineEdit *e = Edit(page, field.control, field.max);
        InstallKeyFilter(e, KeyFilter::DecimalNumber);
        return e;
    }
    case ListKind::Whole:
        return Spin(page, field.control, field.min, field.max);
    case ListKind::Switch:
        return Check(page, field.control, field.text);
    }
    return nullptr;
}

// A field's label is named after its control: edtSystem, sePrvniBlok: lblSystem, lblPrvniBlok.
QLabel *Label(QWidget *page, const char *control, int tag, QWidget *buddy)
{
    QByteArray name(control);
    qsizetype prefix = 0;
    while (prefix < name.size() && std::islower(static_cast<unsigned char>(name[prefix]))) ++prefix;
    name.replace(0, prefix, "lbl");
    QLabel *l = MakeLabel(page, name.constData(), tag);
    l->setBuddy(buddy);
    return l;
}

// The page of an entry: a row for each field of its table that has a control, in table order;
// the returned list has one control (or nullptr) for each line of the table.
template <typename Entry> QList<QWidget *> BuildPage(QWidget *page)
{
    auto *rows = new QFormLayout(page);
    QList<QWidget *> controls;
    for (const ListField<Entry> &field : ListFields<Entry>()) {
        QWidget *control = field.control ? MakeControl(page, field) : nullptr;
        controls.append(control);
        if (!control) continue;
        if (field.kind == ListKind::Switch) {
            rows->addRow(control);
            continue;
        }
        QLabel *label = Label(page, field.control, field.text, control);
        if (!field.unit) {
            rows->addRow(label, control);
            continue;
        }
        auto *box = new QHBoxLayout;
        box->addWidget(control, 1);
        box->addWidget(new QLabel(QString::fromLatin1(field.unit), page));
        rows->addRow(label, box);
    }
    return controls;
}

template <typename Entry> void ShowValues(const QList<QWidget *> &controls, const Entry &entry)
{
    const QList<ListField<Entry>> &fields = ListFields<Entry>();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        QWidget *control = controls[i];
        if (!control) continue;
        std::visit(
            [&](auto member) {
                const auto &value = entry.*member;
                using Value = std::remove_cvref_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, QString>)
                    static_cast<QLineEdit *>(control)->setText(value);
                else if constexpr (std::is_same_v<Value, bool>)
                    static_cast<QCheckBox *>(control)->setChecked(value);
                else
                    static_cast<SpinField *>(control)->setText(QString::number(value));
            },
            fields[i].member);
    }
}

// The control's value into the entry; a whole number held to the field's range.
template <typename Entry>
void TakeValue(const ListField<Entry> &field, const QWidget *control, Entry &entry)
{
    std::visit(
        [&](auto member) {
            auto &value = entry.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, QString>) {
                value = static_cast<const QLineEdit *>(control)->text();
            } else if constexpr (std::is_same_v<Value, bool>) {
                value = static_cast<const QCheckBox *>(control)->isChecked();
            } else {
                value = std::clamp(static_cast<const SpinField *>(control)->value(), field.min,
                                   field.max);
            }
        },
        field.member);
}

template <typename Entry> void TakeValues(const QList<QWidget *> &controls, Entry &entry)
{
    const QList<ListField<Entry>> &fields = ListFields<Entry>();
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (controls[i]) TakeValue(fields[i], controls[i], entry);
}

} // namespace

TListEditForm::TListEditForm(QWidget *parent, Dialogs &dialogs)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("ListEditF"));
    setWindowTitle(BuiltinText(textid::EditorTitle));
    BuildToolBar();
    BuildNameList();
    BuildPages();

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

void TListEditForm::BuildToolBar()
{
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
}

void TListEditForm::BuildNameList()
{
    tvSeznam = new QListWidget(this);
    tvSeznam->setObjectName(QStringLiteral("tvSeznam"));
    tvSeznam->setEditTriggers(QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::SelectedClicked);
    tvSeznam->setItemDelegate(new NameDelegate(this));
    tvSeznam->setMinimumWidth(150);
    tvSeznam->addAction(aSmazat);
    connect(tvSeznam, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current) { SelectionChanged(current); });
}

void TListEditForm::BuildPages()
{
    tsStroj = new QWidget;
    tsStroj->setObjectName(QStringLiteral("tsStroj"));
    m_machineFields = BuildPage<Machine>(tsStroj);
    tsNastroj = new QWidget;
    tsNastroj->setObjectName(QStringLiteral("tsNastroj"));
    m_toolFields = BuildPage<Tool>(tsNastroj);
    // a switch is written when clicked, any other field when it is left
    for (QWidget *f : m_machineFields + m_toolFields) {
        if (auto *c = qobject_cast<QCheckBox *>(f))
            connect(c, &QCheckBox::clicked, this, [this, c] { WriteField(c); });
        else if (f)
            f->installEventFilter(this);
    }

    pcStranky = new QStackedWidget(this);
    pcStranky->setObjectName(QStringLiteral("pcStranky"));
    pcStranky->addWidget(tsStroj);
    pcStranky->addWidget(tsNastroj);
}

QString TListEditForm::Path() const
{
    return m_page == Machines ? MachinesPath() : ToolsPath();
}

const QList<QWidget *> &TListEditForm::Controls() const
{
    return m_page == Machines ? m_machineFields : m_toolFields;
}

template <typename F> void TListEditForm::WithPage(F f)
{
    if (m_page == Machines)
        f(NewMachine(), m_machineFields);
    else
        f(NewTool(), m_toolFields);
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
    ShowValues(m_machineFields, NewMachine());
    ShowValues(m_toolFields, NewTool());
}

void TListEditForm::ShowEntry(const QString &name)
{
    ShowNewEntry();
    try {
        WithPage([&](const auto &fresh, const QList<QWidget *> &controls) {
            ShowValues(controls, ReadListEntry(Path(), name, fresh));
        });
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), ReadErrorText(e.text()));
    }
}

void TListEditForm::SelectionChanged(QListWidgetItem *current)
{
    if (m_filling) return;
    // A field still being edited belongs to the entry selected until now.
    if (QWidget *f = focusWidget(); f && Controls().contains(f)) WriteField(f);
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
    if (m_name.isEmpty()) return;
    try {
        WithPage([&](auto entry, const QList<QWidget *> &controls) {
            const qsizetype i = controls.indexOf(field);
            if (i < 0) return;
            // the range is enforced here too: this may run before the field's own correction
            if (auto *spin = qobject_cast<SpinField *>(field)) spin->setValue(spin->value());
            const auto &row = ListFields<decltype(entry)>()[i];
            TakeValue(row, field, entry);
            WriteListField(Path(), m_name, row, entry);
        });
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
        // every field of the page goes under the new name, with the keys the page does not show
        WithPage([&](const auto &fresh, const QList<QWidget *> &controls) {
            auto entry = ReadListEntry(Path(), from, fresh);
            TakeValues(controls, entry);
            WriteListEntry(Path(), to, entry, from);
        });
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
    if (QWidget *f = focusWidget(); f && Controls().contains(f)) WriteField(f);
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
    if (QWidget *f = focusWidget(); f && Controls().contains(f)) WriteField(f);
    QDialog::closeEvent(event);
}

void EditList(QWidget *parent, Dialogs &dialogs, TListEditForm::Page page)
{
    TListEditForm form(parent, dialogs);
    form.Open(page);
    form.exec();
}
