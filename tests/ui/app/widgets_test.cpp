// The pieces the main window is built from: key filters, the spin field, focus colours, the
// tool-bar strip, mnemonics, the system figures of the about box, the about box, splash and help
// windows.
#include "app/AboutF.h"
#include "app/HelpF.h"
#include "app/MainF.h"
#include "app/SplashF.h"
#include "app/controlbar.h"
#include "common/mnemonics.h"
#include "app/sysinfo.h"
#include "common/dialogs.h"
#include "common/focuscolors.h"
#include "common/keyfilters.h"
#include "common/programdir.h"
#include "common/spinfield.h"
#include "settings/settings.h"
#include "support/testenv.h"
#include "support/windowtest.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

TEST(KeyFilterTest, WhichCharactersPass)
{
    const QChar comma = QLatin1Char(',');
    struct Case {
        KeyFilter filter;
        char c;
        const char *text;
        bool accepted;
    } cases[] = {
        {KeyFilter::WholeNumber, '7', "12", true},
        {KeyFilter::WholeNumber, '-', "", false},
        {KeyFilter::WholeNumber, ',', "", false},
        {KeyFilter::WholeNumber, '\b', "12", true},
        {KeyFilter::SignedWholeNumber, '-', "", true},
        {KeyFilter::SignedWholeNumber, '-', "1", false},
        {KeyFilter::SignedWholeNumber, 'a', "", false},
        {KeyFilter::DecimalNumber, ',', "12", true},
        {KeyFilter::DecimalNumber, ',', "1,2", false},
        {KeyFilter::DecimalNumber, '.', "12", false}, // not the separator
        {KeyFilter::DecimalNumber, '-', "", false},
        {KeyFilter::DecimalNumber, 'e', "1", false},
        {KeyFilter::SignedDecimalNumber, '-', "", true},
        {KeyFilter::SignedDecimalNumber, '-', "5", false},
        {KeyFilter::SignedDecimalNumber, ',', "-5", true},
        {KeyFilter::FileName, 'a', "x", true},
        {KeyFilter::FileName, ' ', "x", true},
        {KeyFilter::FileName, '"', "x", false},
        {KeyFilter::FileName, '\\', "x", false},
        {KeyFilter::FileName, '/', "x", false},
        {KeyFilter::FileName, ':', "x", false},
        {KeyFilter::FileName, '*', "x", false},
        {KeyFilter::FileName, '?', "x", false},
        {KeyFilter::FileName, '<', "x", false},
        {KeyFilter::FileName, '>', "x", false},
        {KeyFilter::FileName, '|', "x", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KeyAccepted(c.filter, QLatin1Char(c.c), QString::fromLatin1(c.text), comma),
                  c.accepted)
            << int(c.filter) << " '" << c.c << "' after \"" << c.text << '"';
}

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Settings() = SettingsRecord();
        beeps = 0;
        SetBeepHook([this] { ++beeps; });
    }
    void TearDown() override { SetBeepHook({}); }

    // A window with two line edits, so the focus can leave the first.
    QWidget *Window()
    {
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        spin = new SpinField(host.get());
        spin->setRange(1, 99);
        other = new QLineEdit(host.get());
        layout->addWidget(spin);
        layout->addWidget(other);
        host->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        host->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(host.get()));
        return host.get();
    }

    std::unique_ptr<QWidget> host;
    SpinField *spin = nullptr;
    QLineEdit *other = nullptr;
    int beeps = 0;
};

TEST_F(WidgetTest, SpinFieldTakesTypedValuesAndLimitsThemWhenLeft)
{
    Window();
    spin->setFocus();
    QTest::keyClicks(spin, "150");
    EXPECT_EQ(spin->value(), 150);
    other->setFocus();
    EXPECT_EQ(spin->text(), "99");

    spin->setFocus();
    spin->selectAll();
    QTest::keyClick(spin, Qt::Key_0);
    EXPECT_EQ(spin->value(), 0);
    other->setFocus();
    EXPECT_EQ(spin->text(), "1");

    // a text that spells no number stays as typed; its value is the minimum
    spin->setText("");
    spin->setFocus();
    other->setFocus();
    EXPECT_EQ(spin->text(), "");
    EXPECT_EQ(spin->value(), 1);
    spin->setText("-");
    EXPECT_EQ(spin->value(), 1);
}

TEST_F(WidgetTest, SpinFieldStepsWithinItsRange)
{
    Window();
    spin->setText("98");
    spin->setFocus();
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->text(), "99");
    QTest::keyClick(spin, Qt::Key_Up);
    EXPECT_EQ(spin->text(), "99");
    spin->setText("1");
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(spin->text(), "1");
    spin->setText("500"); // typed past the range: a step brings it back in
    QTest::keyClick(spin, Qt::Key_Down);
    EXPECT_EQ(spin->text(), "99");
    auto *up = spin->findChild<QWidget *>("up");
    ASSERT_NE(up, nullptr);
    spin->setText("5");
    QTest::mouseClick(up, Qt::LeftButton);
    EXPECT_EQ(spin->text(), "6");
}

TEST_F(WidgetTest, FocusColorsComeAndGo)
{
    Window();
    InstallFocusColors(other);
    Settings().FgColor = 0x0000FF;            // clRed
    Settings().BgColor = int32_t(0x80000018); // clInfoBk
    const QPalette system = QApplication::palette(other);
    other->setFocus();
    EXPECT_EQ(other->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(other->palette().color(QPalette::Base), system.color(QPalette::ToolTipBase));
    spin->setFocus();
    EXPECT_EQ(other->palette().color(QPalette::Text), system.color(QPalette::Text));
    EXPECT_EQ(other->palette().color(QPalette::Base), system.color(QPalette::Base));
}

TEST(FocusColorTest, SettingsColorsAsQColors)
{
    QPalette p;
    p.setColor(QPalette::Active, QPalette::Text, QColor(1, 2, 3));
    p.setColor(QPalette::Active, QPalette::Base, QColor(4, 5, 6));
    EXPECT_EQ(ToQColor(0x000000FF, p), QColor(255, 0, 0));
    EXPECT_EQ(ToQColor(0x00FF0000, p), QColor(0, 0, 255));
    EXPECT_EQ(ToQColor(0x00804020, p), QColor(0x20, 0x40, 0x80));
    EXPECT_EQ(ToQColor(int32_t(0x80000008), p), QColor(1, 2, 3)); // clWindowText
    EXPECT_EQ(ToQColor(int32_t(0x80000005), p), QColor(4, 5, 6)); // clWindow
    EXPECT_FALSE(ToQColor(0x1FFFFFFF, p).isValid());              // clNone
    EXPECT_FALSE(ToQColor(int32_t(0x80000019), p).isValid());     // past the system colours
    EXPECT_FALSE(ToQColor(0x02000000, p).isValid());
    EXPECT_EQ(FromQColor(QColor(0x20, 0x40, 0x80)), 0x00804020);
}

TEST(MnemonicTest, OneLetterPerTextOfAScope)
{
    QSet<QChar> taken;
    EXPECT_EQ(WithMnemonic("Soubor", taken), "&Soubor");
    EXPECT_EQ(WithMnemonic("Úpravy", taken), "&Úpravy"); // Ú is on the U key
    EXPECT_EQ(WithMnemonic("Autor", taken), "&Autor");
    EXPECT_EQ(WithMnemonic("Stroje", taken), "S&troje");
    EXPECT_EQ(WithMnemonic("Zúžit", taken), "&Zúžit");
    EXPECT_EQ(WithMnemonic("Průměr kružnice", taken), "&Průměr kružnice"); // a word's start
    EXPECT_EQ(WithMnemonic("O&pen", taken), "O&pen");                      // kept as it is
    EXPECT_EQ(WithMnemonic("ŠŮ", taken), "ŠŮ"); // S and U taken: no key of its own is left
    EXPECT_EQ(WithMnemonic("ß", taken), "&ß");  // no plain key at all
    EXPECT_EQ(WithMnemonic("???", taken), "???");
    EXPECT_TRUE(taken.contains(QLatin1Char('u')));
    EXPECT_TRUE(taken.contains(QLatin1Char('p')));
    EXPECT_EQ(PlainMnemonicKey("&Úpravy"), int(Qt::Key_U));
    EXPECT_EQ(PlainMnemonicKey("&Autor"), 0);
    EXPECT_EQ(PlainMnemonicKey("&ß"), 0);
}

TEST(SystemFigureTest, MemoryFromProcMeminfo)
{
    const MemoryInfo m = ParseMemInfo("MemTotal:       16314252 kB\n"
                                      "MemFree:         1000000 kB\n"
                                      "MemAvailable:    8000000 kB\n"
                                      "Buffers:          123 kB\n");
    EXPECT_EQ(m.totalKb, 16314252);
    EXPECT_EQ(m.freeKb, 8000000);

    const MemoryInfo old = ParseMemInfo("MemTotal: 2048 kB\nMemFree: 1024 kB\n");
    EXPECT_EQ(old.freeKb, 1024) << "kernels without MemAvailable";

    const MemoryInfo junk = ParseMemInfo("MemTotal: lots kB\n:\nMemFree: -5 kB\n"
                                         "MemAvailable: 99999999999999999999999 kB\n\xff\xfe");
    EXPECT_EQ(junk.totalKb, -1);
    EXPECT_EQ(junk.freeKb, -1);
    EXPECT_EQ(MegabyteText(-1), "?");
    EXPECT_EQ(MegabyteText(2048), "2 MB");
    EXPECT_EQ(MegabyteText(16314252), "15931 MB");
}

TEST(ControlBarTest, DragWithinTheStripFloatAndDockAgain)
{
    QWidget window;
    window.resize(700, 200);
    auto *strip = new TControlBar(&window);
    strip->setGeometry(0, 0, 700, 56);
    auto *a = new QToolBar("A");
    a->addAction("one");
    a->addAction("two");
    auto *b = new QToolBar("B");
    b->addAction("three");
    strip->AddBand(a, QPoint(11, 2));
    strip->AddBand(b, QPoint(350, 2));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(a->pos(), QPoint(11, 2));
    EXPECT_EQ(b->pos(), QPoint(350, 2));
    EXPECT_LE(strip->sizeHint().height(), 56);

    // drag b's grip to the left onto a: it is pushed to a's right
    const QPoint grip(350 - TControlBar::GripWidth / 2, 10);
    QTest::mousePress(strip, Qt::LeftButton, {}, grip);
    QTest::mouseMove(strip, QPoint(20, 10));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_GE(b->x(), a->x() + a->width() + TControlBar::GripWidth);
    EXPECT_EQ(b->y(), 2);

    // the second row
    const QPoint grip2(b->x() - TControlBar::GripWidth / 2, 10);
    QTest::mousePress(strip, Qt::LeftButton, {}, grip2);
    QMouseEvent move(QEvent::MouseMove, QPointF(200, 35), strip->mapToGlobal(QPointF(200, 35)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(200, 35));
    EXPECT_EQ(b->y(), 2 + strip->RowHeight());
    EXPECT_LE(strip->sizeHint().height(), 2 + 2 * strip->RowHeight() + 2);

    strip->Float(b, QPoint(100, 150));
    EXPECT_TRUE(strip->IsFloating(b));
    ASSERT_NE(strip->FloatWindow(b), nullptr);
    EXPECT_EQ(strip->BandPos(b), QPoint(100, 150));
    EXPECT_EQ(strip->FloatWindow(b)->windowTitle(), "B");

    // a double click on the floating window's grip docks it where it was
    QTest::mouseDClick(strip->FloatWindow(b), Qt::LeftButton, {}, QPoint(3, 5));
    EXPECT_FALSE(strip->IsFloating(b));
    EXPECT_EQ(b->parentWidget(), strip);
    EXPECT_EQ(strip->BandPos(b).y(), 2 + strip->RowHeight());

    // a narrower strip shows a bar beyond its edge at the edge, keeping its place
    strip->Dock(b, QPoint(600, 2));
    const QPoint kept = strip->BandPos(b);
    strip->resize(300, 56);
    EXPECT_LE(b->x() + b->width(), 300);
    EXPECT_EQ(strip->BandPos(b), kept);
    strip->resize(700, 56);
    EXPECT_EQ(b->pos(), kept);

    strip->SetBandVisible(b, false);
    EXPECT_FALSE(b->isVisible());
    EXPECT_EQ(strip->sizeHint().height(), 2 + strip->RowHeight() + 2);
}

// A floating bar's window follows its grip, and docks when the grip is let go over the strip.
TEST(ControlBarTest, FloatingWindowDraggedByItsGrip)
{
    QWidget window;
    window.resize(700, 200);
    auto *strip = new TControlBar(&window);
    strip->setGeometry(0, 0, 700, 56);
    auto *bar = new QToolBar("B");
    bar->addAction("three");
    strip->AddBand(bar, QPoint(11, 2));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    strip->Float(bar, QPoint(100, 300));
    QWidget *floating = strip->FloatWindow(bar);
    ASSERT_NE(floating, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(floating));

    const QPoint grip(3, 5);
    const QPoint before = floating->pos();
    QTest::mousePress(floating, Qt::LeftButton, {}, grip);
    const QPointF to = floating->mapToGlobal(QPointF(grip + QPoint(40, 30)));
    QMouseEvent move(QEvent::MouseMove, floating->mapFromGlobal(to), to, Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(floating, &move);
    EXPECT_EQ(floating->pos(), before + QPoint(40, 30));
    EXPECT_TRUE(strip->IsFloating(bar));

    const QPoint overStrip = floating->mapFromGlobal(strip->mapToGlobal(QPoint(200, 10)));
    QTest::mouseRelease(floating, Qt::LeftButton, {}, overStrip);
    EXPECT_FALSE(strip->IsFloating(bar));
    EXPECT_EQ(bar->parentWidget(), strip);
    EXPECT_EQ(strip->BandPos(bar).y(), 2);
}

TEST(AboutBoxTest, ProductVersionAndSystem)
{
    TAboutForm about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    EXPECT_EQ(about.windowTitle(), "O aplikaci");
    EXPECT_EQ(about.lblNazev->text(), "Kruhomer");
    EXPECT_EQ(about.lblVerze->text(), "v. " KRUHOMER_VERSION);
    EXPECT_FALSE(about.lblSystemValue->text().isEmpty());
    if (QFile::exists("/proc/meminfo")) {
        EXPECT_TRUE(about.lblPametValue->text().endsWith(" MB"));
        EXPECT_TRUE(about.lblVolnaValue->text().endsWith(" MB"));
    }
    EXPECT_EQ(about.lblData->text(), "Seznamy a šablony:");
    EXPECT_EQ(about.lblDataValue->text(), DataFolder());
    EXPECT_TRUE(about.lblEmail->text().contains("mailto:" + SupportMailAddress()));
    EXPECT_EQ(MailSubject(), "Kruhomer v." KRUHOMER_VERSION);
    QDir().mkpath(testenv::BinaryDir() + "/screenshots");
    about.grab().save(testenv::BinaryDir() + "/screenshots/about-cs.png");
}

TEST(SplashTest, SizeAndTexts)
{
    TSplashForm splash;
    splash.ShowNow();
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.size(), QSize(406, 316));
    EXPECT_EQ(splash.lblNazev->text(), "Kruhomer");
    EXPECT_EQ(splash.lblVerze->text(), KRUHOMER_VERSION);
    EXPECT_EQ(splash.lblNazev->font().pixelSize(), 32);
    EXPECT_TRUE(splash.lblNazev->font().bold());
    EXPECT_EQ(splash.cursor().shape(), Qt::BusyCursor);
    QDir().mkpath(testenv::BinaryDir() + "/screenshots");
    splash.grab().save(testenv::BinaryDir() + "/screenshots/splash.png");
}

// The pictures drawn when the program was built are the pixels the SVG gives at run time.
TEST(SplashTest, PicturesAreTheirDrawings)
{
    TSplashForm splash;
    const struct {
        const char *label, *image;
        int side;
    } pictures[] = {
        {"Image1", "kruhomer", 144}, {"Image2", "tools", 48}, {"Image3", "machines", 48}};
    for (const auto &p : pictures) {
        const auto *label = splash.findChild<QLabel *>(p.label);
        ASSERT_NE(label, nullptr) << p.label;
        const QImage shown =
            label->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const QImage drawn = QIcon(QStringLiteral(":/app/%1.svg").arg(QLatin1String(p.image)))
                                 .pixmap(p.side, p.side)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(shown.size(), QSize(p.side, p.side)) << p.image;
        EXPECT_EQ(shown, drawn) << p.image;
    }
}

// The help page of the program folder, opened at the context of the focused control.
TEST(HelpTest, F1OpensThePageAtTheControlsContext)
{
    if (!QFile::exists(testenv::BinaryDir() + "/lang/kruhomcz.html"))
        GTEST_SKIP() << "no help page in the build folder";
    SetProgramFolder(testenv::BinaryDir());
    Settings() = SettingsRecord();
    testenv::FakeDialogs dialogs;
    auto w = std::make_unique<TMainForm>(dialogs);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->Panel1->edtPrumer->setFocus();
    QTest::keyClick(w->Panel1->edtPrumer, Qt::Key_F1);
    auto *help = w->findChild<THelpForm *>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->Browser->source().fragment(), "context-3");
    EXPECT_TRUE(help->Browser->source().path().endsWith("/lang/kruhomcz.html"));
    w->aNovinky->trigger();
    EXPECT_EQ(help->Browser->source().fragment(), "context-6");
    w->RichEdit1->setFocus();
    QTest::keyClick(w->RichEdit1, Qt::Key_F1);
    EXPECT_EQ(help->Browser->source().fragment(), "context-1");
    w.reset();
    SetProgramFolder(QString());
}

} // namespace
