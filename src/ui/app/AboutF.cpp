#include "AboutF.h"
#include "common/icons.h"
#include "settings/textids.h"
#include "sysinfo.h"
#include "common/translate.h"
#include "common/programdir.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// outside any namespace, as Q_INIT_RESOURCE requires
static void RegisterAppResources()
{
    Q_INIT_RESOURCE(app);
    Q_INIT_RESOURCE(splash);
}

void InitAppResources()
{
    static const bool done = (RegisterAppResources(), true);
    Q_UNUSED(done);
}

QIcon AppIcon(const char *name)
{
    return DeferredIcon(QStringLiteral(":/app/%1.svg").arg(QLatin1String(name)));
}

QString ProductName()
{
    return QStringLiteral("Kruhomer");
}
QString ProductVersion()
{
    return QStringLiteral(KRUHOMER_VERSION);
}
QString SupportMailAddress()
{
    return QStringLiteral("kruhomer@velmora.example");
}
QString WebAddress()
{
    return QStringLiteral("https://www.velmora.example/kruhomer/");
}
QString MailSubject()
{
    return ProductName() + QStringLiteral(" v.") + ProductVersion();
}

namespace {
QLabel *Label(QWidget *parent, const char *name, const QString &text, int tag = 0)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    if (tag) l->setProperty("tag", tag);
    return l;
}

QString Link(const QString &url, const QString &text)
{
    return QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), text.toHtmlEscaped());
}
} // namespace

TAboutForm::TAboutForm(QWidget *parent) : QDialog(parent)
{
    InitAppResources();
    setObjectName(QStringLiteral("AboutForm"));
    setProperty("tag", textid::AboutTitle);
    setWindowTitle(BuiltinText(textid::AboutTitle));
    setModal(true);

    QLayout *product = BuildProduct();
    QLayout *system = BuildSystem();
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    QWidget *buttons = BuildButtons();

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(product);
    layout->addWidget(line);
    layout->addLayout(system);
    layout->addWidget(buttons);

    TranslateForm(this);
    for (QLabel *l : {lblSystem, lblPamet, lblVolna, lblData})
        l->setText(l->text() + QLatin1Char(':'));
    lblText->setVisible(!lblText->text().isEmpty());
    setMinimumWidth(360);
}

QLayout *TAboutForm::BuildProduct()
{
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgIkona"));
    picture->setPixmap(QIcon(QStringLiteral(":/app/kruhomer.svg")).pixmap(64, 64));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblNazev = Label(this, "lblNazev", ProductName());
    QFont big = lblNazev->font();
    big.setBold(true);
    big.setPixelSize(20);
    lblNazev->setFont(big);
    lblVerze = Label(this, "lblVerze", QStringLiteral("v. ") + ProductVersion());
    lblText = Label(this, "lblText", BuiltinText(textid::AboutText), textid::AboutText);
    lblText->setWordWrap(true);
    lblVyrobce = Label(this, "lblVyrobce", QStringLiteral("© Velmora"));
    lblEmail =
        Label(this, "lblEmail",
              Link(QStringLiteral("mailto:") + SupportMailAddress() + QStringLiteral("?subject=") +
                       QString::fromLatin1(QUrl::toPercentEncoding(MailSubject())),
                   SupportMailAddress()));
    lblWeb = Label(this, "lblWeb", Link(WebAddress(), WebAddress()));
    for (QLabel *l : {lblEmail, lblWeb}) {
        l->setTextFormat(Qt::RichText);
        l->setOpenExternalLinks(true);
        l->setTextInteractionFlags(Qt::TextBrowserInteraction);
    }

    auto *text = new QVBoxLayout;
    text->addWidget(lblNazev);
    text->addWidget(lblVerze);
    text->addSpacing(6);
    text->addWidget(lblText);
    text->addWidget(lblVyrobce);
    text->addWidget(lblEmail);
    text->addWidget(lblWeb);
    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(8);
    top->addLayout(text, 1);
    return top;
}

QLayout *TAboutForm::BuildSystem()
{
    lblSystem = Label(this, "lblSystem", BuiltinText(textid::AboutSystem), textid::AboutSystem);
    lblPamet =
        Label(this, "lblPamet", BuiltinText(textid::AboutTotalMemory), textid::AboutTotalMemory);
    lblVolna =
        Label(this, "lblVolna", BuiltinText(textid::AboutFreeMemory), textid::AboutFreeMemory);
    lblData = Label(this, "lblData", BuiltinText(textid::AboutDataFolder), textid::AboutDataFolder);
    lblSystemValue = Label(this, "lblSystemValue", QString());
    lblSystemValue->setWordWrap(true);
    lblPametValue = Label(this, "lblPametValue", QString());
    lblVolnaValue = Label(this, "lblVolnaValue", QString());
    lblDataValue = Label(this, "lblDataValue", QString());
    lblDataValue->setWordWrap(true);
    for (QLabel *l : {lblSystemValue, lblPametValue, lblVolnaValue, lblDataValue})
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *system = new QGridLayout;
    system->addWidget(lblSystem, 0, 0, Qt::AlignTop);
    system->addWidget(lblSystemValue, 0, 1);
    system->addWidget(lblPamet, 1, 0);
    system->addWidget(lblPametValue, 1, 1);
    system->addWidget(lblVolna, 2, 0);
    system->addWidget(lblVolnaValue, 2, 1);
    system->addWidget(lblData, 3, 0, Qt::AlignTop);
    system->addWidget(lblDataValue, 3, 1);
    system->setColumnStretch(1, 1);
    return system;
}

QWidget *TAboutForm::BuildButtons()
{
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(BuiltinText(textid::Ok), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setProperty("tag", textid::Ok);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    return buttons;
}

void TAboutForm::FormShow()
{
    lblSystemValue->setText(SystemVersion());
    const MemoryInfo m = ReadMemInfo();
    lblPametValue->setText(MegabyteText(m.totalKb));
    lblVolnaValue->setText(MegabyteText(m.freeKb));
    lblDataValue->setText(QDir::toNativeSeparators(DataFolder()));
}

void TAboutForm::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}
