/*
 * Builds the CNC definition dialog from the field table CncFields(): each field makes one control
 * on every page it is on, named by controlName, and later code finds each control again by that
 * object name instead of keeping a pointer. BuildTop lays out the fields above the tabs, and
 * BuildOperation builds one tab per operation, which FindOperationControls then reads into
 * TOperationControls. SetDefinition and Definition copy values between a CncDefinition and the
 * controls through the table's member pointers and FieldText, so both walk the same field and page
 * pairs. The machine and tool buttons read list files and show any Error in a dialog while the
 * window stays open.
 */
#include "CncDefF.h"
#include "PickF.h"
#include "cnc/lists.h"
#include "common/accel.h"
#include "common/helpkey.h"
#include "common/controls.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/focuscolors.h"
#include "common/keyfilters.h"
#include "common/radiogroup.h"
#include "common/spinfield.h"
#include "common/translate.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

namespace {

QLabel *Label(QWidget *parent, const QString &name, int tag)
{
    // MakeLabel takes the name as a C string, so the name is converted to Latin-1 for the call.
    return MakeLabel(parent, name.toLatin1().constData(), tag);
}

// The key filter is installed only when one is given. 32767 is QLineEdit's own default length, so
// a field without a range gets no extra limit.
QLineEdit *Edit(QWidget *parent, const QString &name, std::optional<KeyFilter> filter,
                int maxLength = 32767)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    if (filter) InstallKeyFilter(e, *filter);
    InstallFocusColors(e);
    return e;
}

SpinField *Spin(QWidget *parent, const QString &name, int min, int max, KeyFilter filter)
{
    // A spin field limited to min..max, with the given key filter and the focus colours.
    auto *s = new SpinField(parent);
    s->setObjectName(name);
    s->setRange(min, max);
    InstallKeyFilter(s, filter);
    InstallFocusColors(s);
    return s;
}

QToolButton *PickButton(QWidget *parent, const QString &name)
{
    // StrongFocus lets the "..." button take focus by Tab as well as by click.
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

// A radio group: the caption under `tag`, item i under tag + 1 + i.
RadioGroup *Choices(QWidget *parent, const QString &name, int tag, int items)
{
    QStringList texts;
    // Item texts come from consecutive text ids: with tag 400 and items 3, the items read texts
    // 401, 402 and 403.
    for (int i = 0; i < items; ++i) texts.append(BuiltinText(tag + 1 + i));
    auto *box = new RadioGroup(BuiltinText(tag), texts, parent);
    box->setObjectName(name);
    box->setProperty("tag", tag);
    MarkItemsTranslated(box);
    return box;
}

// One row of a form grid: label, field and an optional unit or button.
void Row(QGridLayout *grid, QLabel *label, QWidget *field, QWidget *extra = nullptr)
{
    // rowCount grows with each added row, so every call appends below the rows already there. The
    // buddy lets the label's mnemonic move focus to the field.
    const int row = grid->rowCount();
    label->setBuddy(field);
    grid->addWidget(label, row, 0);
    grid->addWidget(field, row, 1);
    if (extra) grid->addWidget(extra, row, 2);
}

QLabel *Unit(QWidget *parent, const char *unit)
{
    return new QLabel(QString::fromLatin1(unit), parent);
}

// The tool's five values into the fields.
void ShowToolValues(const TOperationControls &c, const CncOperation &op)
{
    // For tapping, Feed lands in edtZStoupani, the control FindOperationControls stores as
    // edtPosuv. The tool's name and the cycle's fields are not touched.
    c.edtPrumer->setText(op.Diameter);
    c.sePozice->setText(op.Position);
    c.seTabulka->setText(op.Table);
    c.edtRychlost->setText(op.Speed);
    c.edtPosuv->setText(op.Feed);
}

// A subprogram number beyond the 16 bits the document keeps becomes the nearer limit when the
// field is left, as a spin field does with its range.
class SubprogramLimit : public QObject {
public:
    // Parented to the field, so the filter is deleted with it and no pointer to it needs to be
    // kept.
    explicit SubprogramLimit(QLineEdit *field) : QObject(field), m_field(field)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Acts only on leaving the field, so digits stay as typed while the user is typing.
        if (event->type() == QEvent::FocusOut) {
            const QString limited = LimitSubprogram(m_field->text());
            if (limited != m_field->text()) m_field->setText(limited);
        }
        // Returning false lets the focus-out reach the field as usual.
        return false;
    }

private:
    QLineEdit *m_field;
};

// The label of a control: "lbl" for its kind's prefix ("edtVPrumer": "lblVPrumer"); a label
// shown as a field has its title ("lblSystem": "lblSystemTitle").
QString LabelName(const QString &control)
{
    // A control that is itself a label would otherwise map to its own name ("lblSystem" to
    // "lblSystem"), so its caption gets a distinct name.
    if (control.startsWith(QLatin1String("lbl"))) return control + QStringLiteral("Title");
    // Skips the lowercase prefix: "seCisloProgramu" gives i = 2 and "lblCisloProgramu". A name
    // with no lowercase prefix gets "lbl" put in front of the whole name.
    qsizetype i = 0;
    while (i < control.size() && control[i].isLower()) ++i;
    return QStringLiteral("lbl") + control.mid(i);
}

// The control of one field: its kind by what the field takes.
QWidget *FieldControl(QWidget *parent, const CncField &f, CncPage page)
{
    // Name and range are asked for this page, since one table entry can appear above the tabs and
    // on both operation pages.
    const QString name = f.controlName(page);
    const CncRange range = f.range.on(page);
    switch (f.value) {
    case CncValue::Flag: {
        const int tag = f.text.on(page);
        // The check box carries its own caption from the field's text id.
        auto *check = new QCheckBox(BuiltinText(tag), parent);
        check->setObjectName(name);
        check->setProperty("tag", tag);
        return check;
    }
    case CncValue::Text:
        // For text fields, range.max is the longest text the field takes.
        return Edit(parent, name, std::nullopt, range.max);
    case CncValue::Picked: {
        QLineEdit *e = Edit(parent, name, std::nullopt, range.max);
        e->setReadOnly(true); // picked, never typed
        return e;
    }
    case CncValue::Label: {
        // A label rather than an edit: it shows a value filled in by the program, such as
        // lblSystem.
        auto *label = new QLabel(parent);
        label->setObjectName(name);
        label->setMinimumWidth(120);
        return label;
    }
    case CncValue::Decimal:
        // Number fields keep the default length; the key filter limits which characters can be
        // typed, not how many.
        return Edit(parent, name, KeyFilter::DecimalNumber);
    case CncValue::SignedDecimal:
        return Edit(parent, name, KeyFilter::SignedDecimalNumber);
    case CncValue::Digits:
        return Edit(parent, name, KeyFilter::WholeNumber);
    case CncValue::Subprogram: {
        QLineEdit *e = Edit(parent, name, KeyFilter::WholeNumber);
        // The limiter is owned by the edit, so the returned pointer need not be kept.
        new SubprogramLimit(e);
        return e;
    }
    case CncValue::Spin:
        // A negative minimum switches to the filter that accepts a minus sign.
        return Spin(parent, name, range.min, range.max,
                    range.min < 0 ? KeyFilter::SignedWholeNumber : KeyFilter::WholeNumber);
    case CncValue::Choice:
        // range.max is the highest item index, so the group gets range.max + 1 items.
        return Choices(parent, name, f.text.on(page), range.max + 1);
    }
    // Reached only for a value outside the kinds listed above.
    return nullptr;
}

// A text field's "..." button: "btn" for the field's prefix.
QToolButton *PickButtonOf(QWidget *parent, QWidget *field)
{
    const QString name = field->objectName();
    // "edtStroj" gives "btnStroj" and "edtVNastroj" gives "btnVNastroj". A name not starting with
    // 'e' is kept whole after "btn".
    return PickButton(parent, QStringLiteral("btn") + name.mid(name.startsWith(u'e') ? 3 : 0));
}

void SetFieldText(QWidget *control, const QString &text)
{
    // Only line edits and labels take text; any other control is left unchanged.
    if (auto *edit = qobject_cast<QLineEdit *>(control)) edit->setText(text);
    if (auto *label = qobject_cast<QLabel *>(control)) label->setText(text);
}

QString FieldTextOf(const QWidget *control)
{
    if (auto *edit = qobject_cast<const QLineEdit *>(control)) return edit->text();
    if (auto *label = qobject_cast<const QLabel *>(control)) return label->text();
    // Empty for any other kind of control.
    return QString();
}

template <typename T> T *Control(const QWidget *in, const QString &name)
{
    // findChild searches all descendants and returns the first match of that type and name, or
    // null.
    return in->findChild<T *>(name);
}

} // namespace

TCncDefForm::TCncDefForm(QWidget *parent, Dialogs &dialogs) : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("CncDefF"));
    setProperty("tag", int(textid::CncDefTitle));
    setWindowTitle(BuiltinText(textid::CncDefTitle));

    // The order matters: the pages must exist before their controls are looked up by name, and
    // btnOK must exist before SetDefinition, which enables it.
    QGridLayout *top = BuildTop();
    pcOperace = new QTabWidget(this);
    pcOperace->setObjectName(QStringLiteral("pcOperace"));
    pcOperace->addTab(BuildOperation(Vrtani, CncPage::Drill), BuiltinText(textid::CncPageDrilling));
    pcOperace->addTab(BuildOperation(Zavitovani, CncPage::Tap),
                      BuiltinText(textid::CncPageTapping));
    // These lookups work only after addTab has put each page under the tab widget, because
    // BuildOperation makes its page without a parent and findChild from this cannot reach it
    // before.
    edtVProdlevaStart = Control<QLineEdit>(this, QStringLiteral("edtVProdlevaStart"));
    edtVPrvni = Control<QLineEdit>(this, QStringLiteral("edtVPrvni"));
    edtVUber = Control<QLineEdit>(this, QStringLiteral("edtVUber"));
    edtZSmerZpet = Control<QLineEdit>(this, QStringLiteral("edtZSmerZpet"));
    edtZSmerPo = Control<QLineEdit>(this, QStringLiteral("edtZSmerPo"));

    // This call sets btnOK and btnStorno, which the connects below use.
    auto *buttons = MakeOkCancel(this, btnOK, btnStorno);
    // OK goes through btnOKClick, which checks the definition before accepting; Storno rejects at
    // once.
    connect(btnOK, &QPushButton::clicked, this, &TCncDefForm::btnOKClick);
    connect(btnStorno, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(pcOperace, 1);
    layout->addWidget(buttons);

    connect(btnStroj, &QToolButton::clicked, this, &TCncDefForm::btnStrojClick);
    connect(Vrtani.btnNastroj, &QToolButton::clicked, this, &TCncDefForm::btnVNastrojClick);
    connect(Zavitovani.btnNastroj, &QToolButton::clicked, this, &TCncDefForm::btnZNastrojClick);
    connect(edtStroj, &QLineEdit::textChanged, this, &TCncDefForm::edtStrojChange);

    // Puts btnStroj right after the program number and the tab pages right after btnStroj.
    setTabOrder(seCisloProgramu, btnStroj);
    setTabOrder(btnStroj, pcOperace);

    TranslateForm(this);
    AssignDialogMnemonics(this);
    // An empty definition fills every control and sets btnOK's state before any caller's
    // SetDefinition.
    SetDefinition(CncDefinition());
}

QGridLayout *TCncDefForm::BuildTop()
{
    auto *top = new QGridLayout;
    for (const CncField &f : CncFields()) {
        // Only the fields on no page, that is, the ones above the tabs.
        if (!f.on(CncPage::None)) continue;
        QWidget *field = FieldControl(this, f, CncPage::None);
        QLabel *label = Label(this, LabelName(field->objectName()), f.text.on(CncPage::None));
        if (f.value == CncValue::Label) {
            // a text shown, not a field: no buddy, across the button's column too
            const int row = top->rowCount();
            top->addWidget(label, row, 0);
            top->addWidget(field, row, 1, 1, 2);
            continue;
        }
        if (f.value == CncValue::Spin) // a number of a few digits
            field->setMaximumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("99999")) *
                                   3);
        // Only picked fields get a "..." button; for edtStroj it becomes btnStroj.
        Row(top, label, field, f.value == CncValue::Picked ? PickButtonOf(this, field) : nullptr);
    }
    // The field column takes the spare width.
    top->setColumnStretch(1, 1);
    // Looked up by name after the loop, so these depend on the table's control names.
    seCisloProgramu = Control<SpinField>(this, QStringLiteral("seCisloProgramu"));
    edtStroj = Control<QLineEdit>(this, QStringLiteral("edtStroj"));
    btnStroj = Control<QToolButton>(this, QStringLiteral("btnStroj"));
    lblSystem = Control<QLabel>(this, QStringLiteral("lblSystem"));
    return top;
}

QWidget *TCncDefForm::BuildOperation(TOperationControls &c, CncPage page)
{
    const bool drilling = page == CncPage::Drill;
    // Made without a parent; addTab in the constructor gives it one.
    auto *widget = new QWidget;
    widget->setObjectName(QLatin1String(drilling ? "tsVrtani" : "tsZavitovani"));
    widget->setProperty("tag", int(drilling ? textid::CncPageDrilling : textid::CncPageTapping));
    // the tool's fields on the left above the cycle's choice, the cycle's fields on the right
    auto *tool = new QGridLayout, *cycle = new QGridLayout;
    // The page's check box and radio group are kept aside and placed on their own, outside the
    // grids.
    QWidget *check = nullptr, *choice = nullptr;
    // order becomes the tab order: every control in table order, with a text field's button right
    // after its field.
    QList<QWidget *> order;
    for (const CncField &f : CncFields()) {
        if (!f.on(page)) continue;
        QWidget *field = FieldControl(widget, f, page);
        order.append(field);
        if (f.value == CncValue::Flag) {
            check = field;
            continue;
        }
        if (f.value == CncValue::Choice) {
            choice = field;
            continue;
        }
        QWidget *extra = nullptr;
        // A text field also gets a "..." button, which goes into the tab order right after the
        // field.
        if (f.value == CncValue::Text) order.append(extra = PickButtonOf(widget, field));
        // A unit, when the field has one, takes the third column.
        if (f.unit) extra = Unit(widget, f.unit);
        // Rows that come before the choice field in the table go to the tool grid on the left;
        // rows after it go to the cycle grid on the right.
        Row(choice ? cycle : tool, Label(widget, LabelName(field->objectName()), f.text.on(page)),
            field, extra);
    }
    tool->setColumnStretch(1, 1);
    cycle->setColumnStretch(1, 1);

    auto *left = new QVBoxLayout;
    left->addLayout(tool);
    left->addWidget(choice);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addLayout(cycle);
    right->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(widget);
    // The check box spans the page above both columns.
    layout->addWidget(check);
    layout->addLayout(columns, 1);
    // Chains the tab order through order, one neighbouring pair at a time.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    // 'V' or 'Z' replaces '#' in the names looked up.
    FindOperationControls(c, widget, drilling ? QLatin1Char('V') : QLatin1Char('Z'));
    return widget;
}

void TCncDefForm::FindOperationControls(TOperationControls &c, QWidget *page, QChar letter)
{
    // "edt#Prumer" with the letter 'Z' gives "edtZPrumer".
    const auto name = [letter](const char *pattern) {
        return QString::fromLatin1(pattern).replace(QLatin1Char('#'), letter);
    };
    // The check box and the radio group are found by type alone, not by name.
    c.chkPouzit = page->findChild<QCheckBox *>();
    c.edtNastroj = Control<QLineEdit>(page, name("edt#Nastroj"));
    c.btnNastroj = Control<QToolButton>(page, name("btn#Nastroj"));
    c.edtPrumer = Control<QLineEdit>(page, name("edt#Prumer"));
    c.sePozice = Control<SpinField>(page, name("se#Pozice"));
    c.seTabulka = Control<SpinField>(page, name("se#Tabulka"));
    c.edtRychlost = Control<QLineEdit>(page, name("edt#Rychlost"));
    // The feed field is named differently per operation: edtVPosuv for drilling and edtZStoupani
    // for tapping.
    c.edtPosuv = Control<QLineEdit>(page, name(letter == u'V' ? "edtVPosuv" : "edtZStoupani"));
    c.rgDruh = page->findChild<RadioGroup *>();
    c.edtPodprogram = Control<QLineEdit>(page, name("edt#Podprogram"));
    c.edtNajezd = Control<QLineEdit>(page, name("edt#Najezd"));
    c.edtHloubka = Control<QLineEdit>(page, name("edt#Hloubka"));
    c.edtPrejezd = Control<QLineEdit>(page, name("edt#Prejezd"));
    c.edtProdlevaKonec = Control<QLineEdit>(page, name("edt#ProdlevaKonec"));
}

void TCncDefForm::SetDefinition(const CncDefinition &d)
{
    // Every field is visited on each page it is on, so a field shared by both pages fills both
    // controls.
    for (const CncField &f : CncFields())
        for (const CncPage page : {CncPage::None, CncPage::Drill, CncPage::Tap}) {
            if (!f.on(page)) continue;
            QWidget *control = Control<QWidget>(this, f.controlName(page));
            // The table's member pointer picks the value: a flag or a choice of the page's
            // operation, otherwise a text reached through FieldText. The casts rely on the control
            // being of the kind FieldControl made.
            if (f.member.flag)
                static_cast<QCheckBox *>(control)->setChecked(OperationOf(d, page).*f.member.flag);
            else if (f.member.choice)
                static_cast<RadioGroup *>(control)->setItemIndex(OperationOf(d, page).*
                                                                 f.member.choice);
            else
                SetFieldText(control, *FieldText(d, f, page));
        }
    // btnOK follows the whole definition here; edtStrojChange and showEvent later set it again
    // from the machine name alone.
    btnOK->setEnabled(DefinitionOkEnabled(d));
}

CncDefinition TCncDefForm::Definition() const
{
    // Starts from a default definition, so any member the table does not cover keeps its default.
    CncDefinition d;
    for (const CncField &f : CncFields())
        for (const CncPage page : {CncPage::None, CncPage::Drill, CncPage::Tap}) {
            if (!f.on(page)) continue;
            const QWidget *control = Control<QWidget>(this, f.controlName(page));
            // A subprogram's text is limited here too, because the focus-out limiter acts only
            // when the field is left.
            if (f.member.flag)
                OperationOf(d, page).*f.member.flag =
                    static_cast<const QCheckBox *>(control)->isChecked();
            else if (f.member.choice)
                OperationOf(d, page).*f.member.choice =
                    static_cast<const RadioGroup *>(control)->itemIndex();
            else if (f.value == CncValue::Subprogram)
                *FieldText(d, f, page) = LimitSubprogram(FieldTextOf(control));
            else
                *FieldText(d, f, page) = FieldTextOf(control);
        }
    return d;
}

void TCncDefForm::showEvent(QShowEvent *event)
{
    // Refreshes the system label and the OK state for whatever machine name was set before the
    // window was shown.
    edtStrojChange();
    QDialog::showEvent(event);
}

void TCncDefForm::edtStrojChange()
{
    // Runs on every change of edtStroj, so the machine file is read again for each new text.
    const QString machine = edtStroj->text();
    if (machine.isEmpty()) {
        lblSystem->clear();
    } else {
        try {
            // Shows at most the first 50 characters of the machine's system.
            lblSystem->setText(ReadMachine(machine).System.left(50));
        } catch (const Error &e) {
            // After a read error the label keeps its previous text.
            m_dialogs.Error(LangText(textid::Error), ReadErrorText(e.text()));
        }
    }
    // OK's state is judged from a definition holding only the machine name, so the other fields
    // play no part here.
    CncDefinition d;
    d.edtStroj = machine;
    btnOK->setEnabled(DefinitionOkEnabled(d));
}

void TCncDefForm::btnStrojClick()
{
    try {
        // PickItem starts from the current name, and what it returns replaces the field.
        edtStroj->setText(
            PickItem(this, MachinesPath(), textid::PickMachineTitle, edtStroj->text()));
    } catch (const Error &e) {
        // After a pick error the field stays as it was.
        m_dialogs.Error(LangText(textid::Error), ReadErrorText(e.text()));
    }
    edtStrojChange(); // also when the name stayed the same
}

void TCncDefForm::PickTool(TOperationControls &c)
{
    try {
        // each tool with its diameter, so a drill and a tap of one size are told apart at a glance
        const QString path = ToolsPath();
        // path is captured by reference; the lambda runs only during PickItem, while path still
        // exists. Each list entry shows "Ø " and the diameter read from that tool's file.
        c.edtNastroj->setText(PickItem(
            this, path, textid::PickToolTitle, c.edtNastroj->text(), [&path](const QString &name) {
                try {
                    return QStringLiteral("\u00D8 ") + ReadTool(name, Tool(), path).Diameter;
                } catch (const Error &) {
                    return QString(); // the pick itself reports the file
                }
            }));
        // picked or not, the named tool's values replace what was typed
        CncOperation op;
        // If ReadTool or TakeTool throws, the error is shown and the five fields stay as they
        // were.
        TakeTool(op, ReadTool(c.edtNastroj->text()), DecimalSeparator());
        ShowToolValues(c, op);
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), ReadErrorText(e.text()));
    }
}

void TCncDefForm::btnVNastrojClick()
{
    PickTool(Vrtani);
}
void TCncDefForm::btnZNastrojClick()
{
    PickTool(Zavitovani);
}

void TCncDefForm::btnOKClick()
{
    CncDefinition d = Definition();
    // The same check that enables OK, now on the full definition; when it fails, the window stays
    // open.
    if (!DefinitionOkEnabled(d)) return;
    AcceptDefinition(d);
    // Writes d back into the controls, so Definition(), read after exec, returns what was
    // accepted.
    SetDefinition(d);
    accept();
}

CncDefinitionResult EditCncDefinition(QWidget *parent, Dialogs &dialogs, const CncDefinition &def,
                                      std::function<void(int context)> showHelp)
{
    TCncDefForm form(parent, dialogs);
    // F1 on the form calls showHelp with HelpCncDefinition.
    InstallHelpKey(&form, HelpCncDefinition, std::move(showHelp));
    // Replaces the empty definition the constructor showed.
    form.SetDefinition(def);
    // the first field opens selected, so a number typed replaces the one shown
    form.seCisloProgramu->setFocus();
    form.seCisloProgramu->selectAll();
    CncDefinitionResult r;
    r.Accepted = form.exec() == QDialog::Accepted;
    r.Definition = form.Definition();
    return r;
}
