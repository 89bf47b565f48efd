#include "inputpanel.h"
#include "AboutF.h"

#include "calc/picture.h"
#include "common/controls.h"
#include "common/focuscolors.h"
#include "common/icons.h"
#include "common/keyfilters.h"
#include "common/spinfield.h"
#include "common/translate.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QTimer>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

TInputPanel::TInputPanel(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("Panel1"));
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    setFixedWidth(250);
    setProperty("helpContext", int(HelpInputs));

    BuildLabels();
    BuildFields();
    imgNahled = new TPreview(this);
    imgNahled->setObjectName(QStringLiteral("imgNahled"));

    QLayout *grid = BuildGrid();
    auto *line = new QFrame(this);
    line->setObjectName(QStringLiteral("Bevel1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(lblVstup);
    layout->addLayout(grid);
    layout->addSpacing(2);
    layout->addWidget(line);
    layout->addWidget(lblNahled);
    layout->addWidget(imgNahled, 0, Qt::AlignHCenter);
    layout->addStretch(1);

    ConnectFields();
}

void TInputPanel::BuildLabels()
{
    using namespace textid;
    lblVstup = MakeLabel(this, "lblVstup", InputHeading);
    QFont heading = lblVstup->font();
    heading.setBold(true);
    lblVstup->setFont(heading);

    lblZakazka = MakeLabel(this, "lblZakazka", LblOrder);
    lblAutor = MakeLabel(this, "lblAutor", LblAuthor);
    lblVykres = MakeLabel(this, "lblVykres", LblDrawing);
    lblPocet = MakeLabel(this, "lblPocet", LblHoleCount);
    lblPrumer = MakeLabel(this, "lblPrumer", LblPitchDiameter);
    lblOtvor = MakeLabel(this, "lblOtvor", LblHoleKind);
    lblUhel = MakeLabel(this, "lblUhel", LblFirstAngle);
    lblNahled = MakeLabel(this, "lblNahled", LblPreview);
}

void TInputPanel::BuildFields()
{
    using namespace textid;
    edtZakazka = SetupEdit(new QLineEdit(this), "edtZakazka", HintOrder);
    edtZakazka->setMaxLength(255);
    edtAutor = SetupEdit(new QLineEdit(this), "edtAutor", HintAuthor);
    edtVykres = SetupEdit(new QLineEdit(this), "edtVykres", HintDrawing);
    sePocet = new SpinField(this);
    SetupEdit(sePocet, "sePocet", HintHoleCount);
    sePocet->setRange(1, 99);
    sePocet->setText(QStringLiteral("8"));
    edtPrumer = SetupEdit(new QLineEdit(this), "edtPrumer", HintPitchDiameter);
    cbOtvor = new QComboBox(this);
    cbOtvor->setObjectName(QStringLiteral("cbOtvor"));
    cbOtvor->setProperty("tag", int(HintHoleKind));
    cbOtvor->setEditable(true);
    cbOtvor->setInsertPolicy(QComboBox::NoInsert);
    cbOtvor->addItems({QStringLiteral("D"), QStringLiteral("M")});
    cbOtvor->setEditText(QStringLiteral("D"));
    SetHint(cbOtvor, BuiltinText(HintHoleKind));
    edtOtvor = SetupEdit(new QLineEdit(this), "edtOtvor", HintHoleDiameter);
    edtUhel = SetupEdit(new QLineEdit(this), "edtUhel", HintFirstAngle);

    sbVybrat = MakeToolButton(this, "sbVybrat", HintSelectHoles);
    sbVybrat->setIcon(AppIcon("select"));
    sbZrusit = MakeToolButton(this, "sbZrusit", HintCancelSelection);
    sbZrusit->setIcon(AppIcon("unselect"));
    sbUhel = MakeToolButton(this, "sbUhel", HintDegrees);
    sbUhel->setText(QStringLiteral("° ' \""));
    QFont degrees = sbUhel->font();
    degrees.setPixelSize(16);
    sbUhel->setFont(degrees);

    lblZakazka->setBuddy(edtZakazka);
    lblAutor->setBuddy(edtAutor);
    lblVykres->setBuddy(edtVykres);
    lblPocet->setBuddy(sePocet);
    lblPrumer->setBuddy(edtPrumer);
    lblOtvor->setBuddy(cbOtvor);
    lblUhel->setBuddy(edtUhel);
}

QLayout *TInputPanel::BuildGrid()
{
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    auto withButtons = [](QWidget *field, std::initializer_list<QWidget *> buttons) {
        auto *row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(field, 1);
        for (QWidget *b : buttons) row->addWidget(b);
        return row;
    };
    grid->addWidget(lblZakazka, 0, 0);
    grid->addWidget(edtZakazka, 0, 1);
    grid->addWidget(lblAutor, 1, 0);
    grid->addWidget(edtAutor, 1, 1);
    grid->addWidget(lblVykres, 2, 0);
    grid->addWidget(edtVykres, 2, 1);
    grid->addWidget(lblPocet, 3, 0);
    grid->addLayout(withButtons(sePocet, {sbVybrat, sbZrusit}), 3, 1);
    grid->addWidget(lblPrumer, 4, 0);
    grid->addWidget(edtPrumer, 4, 1);
    grid->addWidget(lblOtvor, 5, 0);
    auto *hole = new QHBoxLayout;
    hole->setSpacing(2);
    cbOtvor->setMinimumContentsLength(2);
    cbOtvor->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    hole->addWidget(cbOtvor);
    hole->addWidget(edtOtvor, 1);
    grid->addLayout(hole, 5, 1);
    grid->addWidget(lblUhel, 6, 0);
    grid->addLayout(withButtons(edtUhel, {sbUhel}), 6, 1);
    grid->setColumnStretch(1, 1);
    return grid;
}

// The Tab path, the change signals and the keys each field takes.
void TInputPanel::ConnectFields()
{
    setTabOrder(edtZakazka, edtAutor);
    setTabOrder(edtAutor, edtVykres);
    setTabOrder(edtVykres, sePocet);
    setTabOrder(sePocet, sbVybrat);
    setTabOrder(sbVybrat, sbZrusit);
    setTabOrder(sbZrusit, edtPrumer);
    setTabOrder(edtPrumer, cbOtvor);
    setTabOrder(cbOtvor, edtOtvor);
    setTabOrder(edtOtvor, edtUhel);
    setTabOrder(edtUhel, sbUhel);
    // the small buttons are Tab stops beside their fields (Space presses them) and answer
    // their keys from anywhere (the main window's F7, Shift+F7, F6)
    for (QToolButton *b : {sbVybrat, sbZrusit, sbUhel}) b->setFocusPolicy(Qt::TabFocus);

    for (QLineEdit *e : {edtZakazka, edtAutor, edtVykres, edtPrumer, edtOtvor, edtUhel})
        connect(e, &QLineEdit::textChanged, this, &TInputPanel::InputChanged);
    connect(cbOtvor, &QComboBox::editTextChanged, this, &TInputPanel::InputChanged);
    connect(sePocet, &QLineEdit::textChanged, this, &TInputPanel::HoleCountChanged);
    connect(cbOtvor, &QComboBox::activated, this, &TInputPanel::cbOtvorClick);
    cbOtvor->view()->installEventFilter(this);

    for (QLineEdit *e : {edtPrumer, edtOtvor, edtUhel})
        InstallKeyFilter(e, KeyFilter::DecimalNumber);
    InstallKeyFilter(sePocet, KeyFilter::SignedWholeNumber);
    for (QWidget *w : Fields()) InstallFocusColors(w);
}

QList<QWidget *> TInputPanel::Fields() const
{
    return {edtZakazka, edtAutor, edtVykres, sePocet, edtPrumer, cbOtvor, edtOtvor, edtUhel};
}

InputTexts TInputPanel::Read() const
{
    InputTexts in;
    in.Order = edtZakazka->text();
    in.Author = edtAutor->text();
    in.Drawing = edtVykres->text();
    in.HoleCount = sePocet->text();
    in.PitchDiameter = edtPrumer->text();
    in.HoleKind = cbOtvor->currentText();
    in.HoleDiameter = edtOtvor->text();
    in.FirstAngle = edtUhel->text();
    return in;
}

void TInputPanel::Write(const InputTexts &in)
{
    for (QWidget *w : Fields()) w->blockSignals(true);
    edtZakazka->setText(in.Order);
    edtAutor->setText(in.Author);
    edtVykres->setText(in.Drawing);
    sePocet->setText(in.HoleCount);
    edtPrumer->setText(in.PitchDiameter);
    cbOtvor->setEditText(in.HoleKind);
    edtOtvor->setText(in.HoleDiameter);
    edtUhel->setText(in.FirstAngle);
    for (QWidget *w : Fields()) w->blockSignals(false);
}

void TInputPanel::SetFlatButtons(bool flat)
{
    for (QToolButton *b : {sbVybrat, sbZrusit, sbUhel}) b->setAutoRaise(flat);
}

// A kind chosen from the open list moves on to the diameter; one chosen with the arrow keys in
// the closed box does not, so the arrows can go on through the kinds.
void TInputPanel::cbOtvorClick()
{
    if (m_fromList) edtOtvor->setFocus(Qt::OtherFocusReason);
    m_fromList = false;
}

bool TInputPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cbOtvor->view()) {
        if (event->type() == QEvent::Show) m_fromList = true;
        // the choice is reported just after the list hides; a list closed without one is over
        else if (event->type() == QEvent::Hide)
            QTimer::singleShot(0, this, [this] { m_fromList = false; });
    }
    return QFrame::eventFilter(watched, event);
}
