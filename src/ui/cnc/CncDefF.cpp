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
#include <climits>
#include <optional>

namespace {

QString Name(const char *pattern, QChar letter)
{
    return QString::fromLatin1(pattern).replace(QLatin1Char('#'), letter);
}

QLabel *Label(QWidget *parent, const QString &name, int tag)
{
    return MakeLabel(parent, name.toLatin1().constData(), tag);
}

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
    auto *s = new SpinField(parent);
    s->setObjectName(name);
    s->setRange(min, max);
    InstallKeyFilter(s, filter);
    InstallFocusColors(s);
    return s;
}

QToolButton *PickButton(QWidget *parent, const QString &name)
{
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

void ReadOperation(const TOperationControls &c, CncOperation &op)
{
    op.Used = c.chkPouzit->isChecked();
    op.Tool = c.edtNastroj->text();
    op.Diameter = c.edtPrumer->text();
    op.Position = c.sePozice->text();
    op.Table = c.seTabulka->text();
    op.Speed = c.edtRychlost->text();
    op.Feed = c.edtPosuv->text();
    op.Kind = c.rgDruh->itemIndex();
    op.Subprogram = LimitSubprogram(c.edtPodprogram->text());
    op.Approach = c.edtNajezd->text();
    op.Depth = c.edtHloubka->text();
    op.Retract = c.edtPrejezd->text();
    op.DwellEnd = c.edtProdlevaKonec->text();
}

// The tool's five values into the fields.
void ShowToolValues(const TOperationControls &c, const CncOperation &op)
{
    c.edtPrumer->setText(op.Diameter);
    c.sePozice->setText(op.Position);
    c.seTabulka->setText(op.Table);
    c.edtRychlost->setText(op.Speed);
    c.edtPosuv->setText(op.Feed);
}

void ShowOperation(const TOperationControls &c, const CncOperation &op)
{
    c.chkPouzit->setChecked(op.Used);
    c.edtNastroj->setText(op.Tool);
    ShowToolValues(c, op);
    c.rgDruh->setItemIndex(op.Kind);
    c.edtPodprogram->setText(op.Subprogram);
    c.edtNajezd->setText(op.Approach);
    c.edtHloubka->setText(op.Depth);
    c.edtPrejezd->setText(op.Retract);
    c.edtProdlevaKonec->setText(op.DwellEnd);
}

// A subprogram number beyond the 16 bits the document keeps becomes the nearer limit when the
// field is left, as a spin field does with its range.
class SubprogramLimit : public QObject {
public:
    explicit SubprogramLimit(QLineEdit *field) : QObject(field), m_field(field)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const QString limited = LimitSubprogram(m_field->text());
            if (limited != m_field->text()) m_field->setText(limited);
        }
        return false;
    }

private:
    QLineEdit *m_field;
};

} // namespace

TCncDefForm::TCncDefForm(QWidget *parent, Dialogs &dialogs) : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("CncDefF"));
    setProperty("tag", int(textid::CncDefTitle));
    setWindowTitle(BuiltinText(textid::CncDefTitle));

    seCisloProgramu =
        Spin(this, QStringLiteral("seCisloProgramu"), 1, 9999, KeyFilter::WholeNumber);
    seCisloProgramu->setMaximumWidth(
        seCisloProgramu->fontMetrics().horizontalAdvance(QStringLiteral("99999")) * 3);
    edtStroj = new QLineEdit(this);
    edtStroj->setObjectName(QStringLiteral("edtStroj"));
    edtStroj->setReadOnly(true); // picked, never typed
    edtStroj->setMaxLength(50);
    InstallFocusColors(edtStroj);
    btnStroj = PickButton(this, QStringLiteral("btnStroj"));
    lblSystem = new QLabel(this);
    lblSystem->setObjectName(QStringLiteral("lblSystem"));
    lblSystem->setMinimumWidth(120);

    auto *top = new QGridLayout;
    Row(top, Label(this, QStringLiteral("lblCisloProgramu"), textid::CncProgramNumber),
        seCisloProgramu);
    Row(top, Label(this, QStringLiteral("lblStroj"), textid::CncMachine), edtStroj, btnStroj);
    auto *lblSystemTitle = Label(this, QStringLiteral("lblSystemTitle"), textid::CncControlSystem);
    const int systemRow = top->rowCount();
    top->addWidget(lblSystemTitle, systemRow, 0);
    top->addWidget(lblSystem, systemRow, 1, 1, 2);
    top->setColumnStretch(1, 1);

    pcOperace = new QTabWidget(this);
    pcOperace->setObjectName(QStringLiteral("pcOperace"));
    QWidget *tsVrtani = BuildOperation(Vrtani, QLatin1Char('V'), true);
    QWidget *tsZavitovani = BuildOperation(Zavitovani, QLatin1Char('Z'), false);
    pcOperace->addTab(tsVrtani, BuiltinText(textid::CncPageDrilling));
    pcOperace->addTab(tsZavitovani, BuiltinText(textid::CncPageTapping));

    auto *buttons = MakeOkCancel(this, btnOK, btnStorno);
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

    setTabOrder(seCisloProgramu, btnStroj);
    setTabOrder(btnStroj, pcOperace);

    TranslateForm(this);
    AssignDialogMnemonics(this);
    SetDefinition(CncDefinition());
}

QWidget *TCncDefForm::BuildOperation(TOperationControls &c, QChar letter, bool drilling)
{
    auto *page = new QWidget;
    page->setObjectName(Name(drilling ? "tsVrtani" : "tsZavitovani", letter));
    page->setProperty("tag", int(drilling ? textid::CncPageDrilling : textid::CncPageTapping));
    auto *check =
        new QCheckBox(BuiltinText(drilling ? textid::CncUseDrilling : textid::CncUseTapping), page);
    check->setObjectName(QLatin1String(drilling ? "chkVrtat" : "chkZavitovat"));
    check->setProperty("tag", int(drilling ? textid::CncUseDrilling : textid::CncUseTapping));
    c.chkPouzit = check;

    c.edtNastroj = Edit(page, Name("edt#Nastroj", letter), std::nullopt, 100);
    c.btnNastroj = PickButton(page, Name("btn#Nastroj", letter));
    c.edtPrumer = Edit(page, Name("edt#Prumer", letter), KeyFilter::DecimalNumber);
    // the tap's fields have no range of their own
    const int min = drilling ? -32768 : INT_MIN, max = drilling ? 32767 : INT_MAX;
    c.sePozice = Spin(page, Name("se#Pozice", letter), min, max, KeyFilter::SignedWholeNumber);
    c.seTabulka = Spin(page, Name("se#Tabulka", letter), min, max, KeyFilter::SignedWholeNumber);
    c.edtRychlost = Edit(page, Name("edt#Rychlost", letter), KeyFilter::DecimalNumber);
    c.edtPosuv = Edit(page, QLatin1String(drilling ? "edtVPosuv" : "edtZStoupani"),
                      KeyFilter::DecimalNumber);
    c.rgDruh = drilling ? Choices(page, QStringLiteral("rgVrtani"), textid::CncDrillCycle, 2)
                        : Choices(page, QStringLiteral("rgZavitovani"), textid::CncTapCycle, 3);
    c.edtPodprogram = Edit(page, Name("edt#Podprogram", letter), KeyFilter::WholeNumber);
    new SubprogramLimit(c.edtPodprogram);
    c.edtNajezd = Edit(page, Name("edt#Najezd", letter), KeyFilter::SignedDecimalNumber);
    c.edtHloubka = Edit(page, Name("edt#Hloubka", letter), KeyFilter::SignedDecimalNumber);
    c.edtPrejezd = Edit(page, Name("edt#Prejezd", letter), KeyFilter::SignedDecimalNumber);
    c.edtProdlevaKonec = Edit(page, Name("edt#ProdlevaKonec", letter), KeyFilter::DecimalNumber);

    auto label = [&](const char *name, int tag) { return Label(page, Name(name, letter), tag); };
    auto *tool = new QGridLayout;
    Row(tool, label("lbl#Nastroj", textid::CncTool), c.edtNastroj, c.btnNastroj);
    Row(tool, label("lbl#Prumer", textid::CncDiameter), c.edtPrumer, Unit(page, "mm"));
    Row(tool, label("lbl#Pozice", textid::CncMagazinePos), c.sePozice);
    Row(tool, label("lbl#Tabulka", textid::CncOffsetTable), c.seTabulka);
    Row(tool, label("lbl#Rychlost", textid::CncCuttingSpeed), c.edtRychlost, Unit(page, "m/min"));
    Row(tool,
        drilling ? label("lblVPosuv", textid::CncFeedPerRev)
                 : label("lblZStoupani", textid::CncPitch),
        c.edtPosuv, Unit(page, "mm"));
    tool->setColumnStretch(1, 1);

    auto *cycle = new QGridLayout;
    Row(cycle, label("lbl#Podprogram", textid::CncSubprogram), c.edtPodprogram);
    Row(cycle, label("lbl#Najezd", textid::CncApproach), c.edtNajezd, Unit(page, "mm"));
    Row(cycle, label("lbl#Hloubka", textid::CncDepth), c.edtHloubka, Unit(page, "mm"));
    Row(cycle, label("lbl#Prejezd", textid::CncRetract), c.edtPrejezd, Unit(page, "mm"));
    QList<QWidget *> order = {c.chkPouzit, c.edtNastroj,    c.btnNastroj,  c.edtPrumer,
                              c.sePozice,  c.seTabulka,     c.edtRychlost, c.edtPosuv,
                              c.rgDruh,    c.edtPodprogram, c.edtNajezd,   c.edtHloubka,
                              c.edtPrejezd};
    if (drilling) {
        edtVProdlevaStart =
            Edit(page, QStringLiteral("edtVProdlevaStart"), KeyFilter::DecimalNumber);
        Row(cycle, label("lblVProdlevaStart", textid::CncDwellStart), edtVProdlevaStart,
            Unit(page, "s"));
        order.append(edtVProdlevaStart);
    }
    Row(cycle, label("lbl#ProdlevaKonec", textid::CncDwellBottom), c.edtProdlevaKonec,
        Unit(page, "s"));
    order.append(c.edtProdlevaKonec);
    if (drilling) {
        edtVPrvni = Edit(page, QStringLiteral("edtVPrvni"), KeyFilter::DecimalNumber);
        edtVUber = Edit(page, QStringLiteral("edtVUber"), KeyFilter::DecimalNumber);
        Row(cycle, label("lblVPrvni", textid::CncFirstDepth), edtVPrvni, Unit(page, "mm"));
        Row(cycle, label("lblVUber", textid::CncPeckDepth), edtVUber, Unit(page, "mm"));
        order << edtVPrvni << edtVUber;
    } else {
        edtZSmerZpet = Edit(page, QStringLiteral("edtZSmerZpet"), KeyFilter::WholeNumber);
        edtZSmerPo = Edit(page, QStringLiteral("edtZSmerPo"), KeyFilter::WholeNumber);
        Row(cycle, label("lblZSmerZpet", textid::CncReverseDir), edtZSmerZpet);
        Row(cycle, label("lblZSmerPo", textid::CncDirAfter), edtZSmerPo);
        order << edtZSmerZpet << edtZSmerPo;
    }
    cycle->setColumnStretch(1, 1);

    auto *left = new QVBoxLayout;
    left->addLayout(tool);
    left->addWidget(c.rgDruh);
    left->addStretch(1);
    auto *right = new QVBoxLayout;
    right->addLayout(cycle);
    right->addStretch(1);
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addSpacing(12);
    columns->addLayout(right, 1);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(c.chkPouzit);
    layout->addLayout(columns, 1);
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
    return page;
}

void TCncDefForm::SetDefinition(const CncDefinition &d)
{
    seCisloProgramu->setText(d.seCisloProgramu);
    edtStroj->setText(d.edtStroj);
    lblSystem->setText(d.lblSystem);
    ShowOperation(Vrtani, d.Drill);
    edtVProdlevaStart->setText(d.edtVProdlevaStart);
    edtVPrvni->setText(d.edtVPrvni);
    edtVUber->setText(d.edtVUber);
    ShowOperation(Zavitovani, d.Tap);
    edtZSmerZpet->setText(d.edtZSmerZpet);
    edtZSmerPo->setText(d.edtZSmerPo);
    btnOK->setEnabled(DefinitionOkEnabled(d));
}

CncDefinition TCncDefForm::Definition() const
{
    CncDefinition d;
    d.seCisloProgramu = seCisloProgramu->text();
    d.edtStroj = edtStroj->text();
    d.lblSystem = lblSystem->text();
    ReadOperation(Vrtani, d.Drill);
    d.edtVProdlevaStart = edtVProdlevaStart->text();
    d.edtVPrvni = edtVPrvni->text();
    d.edtVUber = edtVUber->text();
    ReadOperation(Zavitovani, d.Tap);
    d.edtZSmerZpet = edtZSmerZpet->text();
    d.edtZSmerPo = edtZSmerPo->text();
    return d;
}

void TCncDefForm::showEvent(QShowEvent *event)
{
    edtStrojChange();
    QDialog::showEvent(event);
}

void TCncDefForm::edtStrojChange()
{
    const QString machine = edtStroj->text();
    if (machine.isEmpty()) {
        lblSystem->clear();
    } else {
        try {
            lblSystem->setText(ReadMachine(machine).System.left(50));
        } catch (const Error &e) {
            m_dialogs.Error(LangText(textid::Error), ReadErrorText(e.text()));
        }
    }
    CncDefinition d;
    d.edtStroj = machine;
    btnOK->setEnabled(DefinitionOkEnabled(d));
}

void TCncDefForm::btnStrojClick()
{
    try {
        edtStroj->setText(
            PickItem(this, MachinesPath(), textid::PickMachineTitle, edtStroj->text()));
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), ReadErrorText(e.text()));
    }
    edtStrojChange(); // also when the name stayed the same
}

void TCncDefForm::PickTool(TOperationControls &c)
{
    try {
        // each tool with its diameter, so a drill and a tap of one size are told apart at a glance
        const QString path = ToolsPath();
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
    if (!DefinitionOkEnabled(d)) return;
    AcceptDefinition(d);
    SetDefinition(d);
    accept();
}

CncDefinitionResult EditCncDefinition(QWidget *parent, Dialogs &dialogs, const CncDefinition &def,
                                      std::function<void(int context)> showHelp)
{
    TCncDefForm form(parent, dialogs);
    InstallHelpKey(&form, HelpCncDefinition, std::move(showHelp));
    form.SetDefinition(def);
    // the first field opens selected, so a number typed replaces the one shown
    form.seCisloProgramu->setFocus();
    form.seCisloProgramu->selectAll();
    CncDefinitionResult r;
    r.Accepted = form.exec() == QDialog::Accepted;
    r.Definition = form.Definition();
    return r;
}
