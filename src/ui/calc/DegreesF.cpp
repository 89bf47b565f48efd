#include "DegreesF.h"
#include "calc/degrees.h"
#include "common/accel.h"
#include "common/controls.h"
#include "common/focuscolors.h"
#include "common/keyfilters.h"
#include "common/spinfield.h"
#include "common/translate.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TDegreesForm::TDegreesForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DegreesForm"));
    setProperty("tag", textid::DegreesTitle);
    setWindowTitle(BuiltinText(textid::DegreesTitle));
    setModal(true);

    auto field = [this](const char *name, int max, int digits) {
        auto *f = new SpinField(this);
        f->setObjectName(QLatin1String(name));
        f->setRange(0, max);
        f->setMaxLength(digits);
        f->setText(QStringLiteral("0"));
        // three columns across the window's 234 pixels
        f->setFixedWidth(qMax(67, f->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 36));
        InstallKeyFilter(f, KeyFilter::SignedWholeNumber);
        InstallFocusColors(f);
        return f;
    };
    auto label = [this](const char *name, int tag, QWidget *buddy) {
        QLabel *l = MakeLabel(this, name, tag);
        l->setBuddy(buddy);
        return l;
    };
    seStupne = field("seStupne", MaxDegrees, 3);
    seMinuty = field("seMinuty", MaxMinutes, 2);
    seVteriny = field("seVteriny", MaxSeconds, 2);
    lblStupne = label("lblStupne", textid::DegDegrees, seStupne);
    lblMinuty = label("lblMinuty", textid::DegMinutes, seMinuty);
    lblVteriny = label("lblVteriny", textid::DegSeconds, seVteriny);

    btnOK = new QPushButton(BuiltinText(textid::Ok), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setProperty("tag", textid::Ok);
    btnOK->setDefault(true);
    btnStorno = new QPushButton(BuiltinText(textid::Cancel), this);
    btnStorno->setObjectName(QStringLiteral("btnStorno"));
    btnStorno->setProperty("tag", textid::Cancel);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnStorno, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QGridLayout;
    fields->setHorizontalSpacing(8);
    fields->setVerticalSpacing(2);
    const QList<std::pair<QLabel *, SpinField *>> columns = {
        {lblStupne, seStupne}, {lblMinuty, seMinuty}, {lblVteriny, seVteriny}};
    for (int c = 0; c < columns.size(); ++c) {
        fields->addWidget(columns[c].first, 0, c);
        fields->addWidget(columns[c].second, 1, c);
        fields->setColumnStretch(c, 1);
    }
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnStorno);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(buttons);

    setTabOrder(seStupne, seMinuty);
    setTabOrder(seMinuty, seVteriny);
    setTabOrder(seVteriny, btnOK);
    setTabOrder(btnOK, btnStorno);

    TranslateForm(this);
    AssignDialogMnemonics(this);
    // the window's own size, grown where a language's texts need more room
    setFixedSize(QSize(234, 93).expandedTo(sizeHint()));
}

void TDegreesForm::SetAngle(double angle)
{
    const DegreeParts parts = SplitDegreeText(DecToDegree(angle));
    seStupne->setText(parts.Degrees);
    seMinuty->setText(parts.Minutes);
    seVteriny->setText(parts.Seconds);
}

double TDegreesForm::Angle() const
{
    return DegreeToDec(seStupne->value(), seMinuty->value(), seVteriny->value());
}

void TDegreesForm::done(int result)
{
    if (result == Accepted) m_confirmed = Angle();
    QDialog::done(result);
}

std::optional<double> EditDegrees(QWidget *parent, double angle)
{
    TDegreesForm form(parent);
    form.SetAngle(angle);
    form.seStupne->setFocus();
    form.seStupne->selectAll();
    if (form.exec() != QDialog::Accepted) return std::nullopt;
    return form.ConfirmedAngle();
}
