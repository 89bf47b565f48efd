#include "HoleSelF.h"
#include "calc/holesel.h"
#include "common/accel.h"
#include "common/controls.h"
#include "common/dialogs.h"
#include "common/focuscolors.h"
#include "common/keyfilters.h"
#include "common/spinfield.h"
#include "common/translate.h"
#include "picture.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

THoleSelForm::THoleSelForm(Dialogs &dialogs, QWidget *parent) : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("HoleSelForm"));
    setProperty("tag", textid::HoleSelTitle);
    setWindowTitle(BuiltinText(textid::HoleSelTitle));
    setModal(true);

    BuildQuadrants();
    BuildRange();
    QLayout *holes = BuildHoles();
    Button1 = Named(new QPushButton(BuiltinText(textid::Ok), this), "Button1", textid::Ok);
    Button1->setDefault(true);
    Button2 = Named(new QPushButton(BuiltinText(textid::Cancel), this), "Button2", textid::Cancel);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(GroupBox1);
    layout->addWidget(GroupBox2);
    layout->addWidget(Label1);
    layout->addLayout(holes);
    layout->addStretch(1);
    layout->addLayout(buttons);

    setTabOrder(chkPrvni, chkDruhy);
    setTabOrder(chkDruhy, chkTreti);
    setTabOrder(chkTreti, chkCtvrty);
    setTabOrder(chkCtvrty, sePrvni);
    setTabOrder(sePrvni, sePosledni);
    setTabOrder(sePosledni, CheckListBox1);
    setTabOrder(CheckListBox1, Button1);
    setTabOrder(Button1, Button2);

    TranslateForm(this);
    AssignDialogMnemonics(this);
    setFixedSize(QSize(297, 392).expandedTo(sizeHint()));
}

void THoleSelForm::BuildQuadrants()
{
    GroupBox1 = Named(new QGroupBox(BuiltinText(textid::HoleSelQuadrants), this), "GroupBox1",
                      textid::HoleSelQuadrants);
    auto check = [this](const char *name, int tag) {
        auto *c = Named(new QCheckBox(BuiltinText(tag), GroupBox1), name, tag);
        c->setChecked(true);
        connect(c, &QCheckBox::toggled, this, [this, c] { CheckClick(c); });
        return c;
    };
    chkPrvni = check("chkPrvni", textid::HoleSelQuadrant1);
    chkDruhy = check("chkDruhy", textid::HoleSelQuadrant2);
    chkTreti = check("chkTreti", textid::HoleSelQuadrant3);
    chkCtvrty = check("chkCtvrty", textid::HoleSelQuadrant4);
    auto *quadrants = new QGridLayout(GroupBox1);
    quadrants->addWidget(chkPrvni, 0, 0);
    quadrants->addWidget(chkDruhy, 0, 1);
    quadrants->addWidget(chkTreti, 1, 0);
    quadrants->addWidget(chkCtvrty, 1, 1);
}

void THoleSelForm::BuildRange()
{
    GroupBox2 = Named(new QGroupBox(BuiltinText(textid::HoleSelRange), this), "GroupBox2",
                      textid::HoleSelRange);
    auto spin = [this](const char *name) {
        auto *f = Named(new SpinField(GroupBox2), name);
        f->setRange(0, 0);
        f->setMaxLength(3);
        f->setText(QStringLiteral("0"));
        InstallKeyFilter(f, KeyFilter::WholeNumber);
        InstallFocusColors(f);
        connect(f, &QLineEdit::textChanged, this, [this] { SpinEditChange(); });
        return f;
    };
    sePrvni = spin("sePrvni");
    sePosledni = spin("sePosledni");
    lblPrvni = MakeLabel(GroupBox2, "lblPrvni", textid::HoleSelFirst);
    lblPosledni = MakeLabel(GroupBox2, "lblPosledni", textid::HoleSelLast);
    lblPrvni->setBuddy(sePrvni);
    lblPosledni->setBuddy(sePosledni);
    auto *range = new QGridLayout(GroupBox2);
    range->addWidget(lblPrvni, 0, 0);
    range->addWidget(sePrvni, 0, 1);
    range->addWidget(lblPosledni, 1, 0);
    range->addWidget(sePosledni, 1, 1);
    range->setColumnStretch(0, 1);
    for (SpinField *f : {sePrvni, sePosledni})
        f->setFixedWidth(f->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 32);
}

QLayout *THoleSelForm::BuildHoles()
{
    CheckListBox1 = Named(new QListWidget(this), "CheckListBox1");
    CheckListBox1->setFixedSize(picture::PreviewSide, picture::PreviewSide);
    CheckListBox1->setUniformItemSizes(true);
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this] {
        if (!m_setting) CheckListBox1ClickCheck();
    });
    Label1 = MakeLabel(this, "Label1", textid::HoleSelTick);
    Label1->setBuddy(CheckListBox1);
    imgOtvory = new TPreview(this);
    imgOtvory->setObjectName(QStringLiteral("imgOtvory"));
    imgOtvory->setFocusPolicy(Qt::NoFocus);

    auto *holes = new QHBoxLayout;
    holes->addWidget(CheckListBox1);
    holes->addStretch(1);
    holes->addWidget(imgOtvory);
    return holes;
}

void THoleSelForm::Setup(const PictureInputs &job)
{
    m_picture = job;
    m_picture.OnlyKept = true;
    const int n = qMax(job.HoleCount, 0);
    m_setting = true;
    CheckListBox1->clear();
    QList<QListWidgetItem *> items;
    for (int i = 1; i <= n; ++i) {
        auto *item = new QListWidgetItem(QString::number(i));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        CheckListBox1->addItem(item);
    }
    if (n > 0) CheckListBox1->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    for (QCheckBox *box : {chkPrvni, chkDruhy, chkTreti, chkCtvrty}) box->setChecked(true);
    for (SpinField *f : {sePrvni, sePosledni}) {
        f->setRange(0, n);
        f->setText(QStringLiteral("0"));
    }
    m_setting = false;
    Redraw();
}

QList<bool> THoleSelForm::Ticks() const
{
    QList<bool> ticks;
    ticks.reserve(CheckListBox1->count());
    for (int i = 0; i < CheckListBox1->count(); ++i)
        ticks.append(CheckListBox1->item(i)->checkState() == Qt::Checked);
    return ticks;
}

void THoleSelForm::CheckClick(QCheckBox *box)
{
    if (m_setting) return;
    m_setting = true;
    sePrvni->setText(QStringLiteral("0"));
    sePosledni->setText(QStringLiteral("0"));
    m_setting = false;
    const int n = CheckListBox1->count();
    SetTicks(SelectQuadrants(n, chkPrvni->isChecked(), chkDruhy->isChecked(), chkTreti->isChecked(),
                             chkCtvrty->isChecked()));
    Redraw();
    if (!QuadrantsExist(n) && !box->isChecked())
        m_dialogs.Warning(LangText(textid::Warning), QuadrantWarningText());
}

void THoleSelForm::SpinEditChange()
{
    if (m_setting) return;
    const int first = sePrvni->value();
    if (first == 0) return;
    SetTicks(SelectRange(CheckListBox1->count(), first, sePosledni->value()));
    Redraw();
}

void THoleSelForm::CheckListBox1ClickCheck()
{
    Redraw();
}

void THoleSelForm::SetTicks(const QList<bool> &ticks)
{
    m_setting = true;
    for (int i = 0; i < CheckListBox1->count() && i < ticks.size(); ++i) {
        QListWidgetItem *item = CheckListBox1->item(i);
        const Qt::CheckState state = ticks[i] ? Qt::Checked : Qt::Unchecked;
        if (item->checkState() != state) item->setCheckState(state);
    }
    m_setting = false;
}

void THoleSelForm::Redraw()
{
    m_picture.Kept = Ticks();
    imgOtvory->SetPicture(m_picture);
}

std::optional<QList<bool>> EditKeptHoles(QWidget *parent, Dialogs &dialogs,
                                         const PictureInputs &job)
{
    THoleSelForm form(dialogs, parent);
    form.Setup(job);
    form.CheckListBox1->setFocus();
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.Ticks();
}
