/*
 * Exercises the print preview window TPreviewForm, the page setup dialog TPageSetupForm and the
 * main window's preview command under the WindowTest fixture, whose dialogs record boxes and whose
 * beeps are counted. EngineWithPages builds a TPrintPreview laid out on a fixed page and filled
 * with numbered lines, and the preview tests page through it and zoom it. The page setup tests
 * hand TPageSetupForm a sample PageSetup and PageSetupHooks whose minimums, printer answer and
 * saving are set by the test. Commands that run a modal window (ShowPreview, ShowPageSetup and
 * aNahled) are answered from zero-delay timers that find the window through
 * QApplication::activeModalWidget.
 */
#include "app/MainF.h"
#include "app/inputpanel.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/keyfilters.h"
#include "common/spinfield.h"
#include "print/PageSetupF.h"
#include "print/PreviewF.h"
#include "print/printing.h"
#include "previewzoom.h"
#include "printpreview.h"
#include "support/testenv.h"
#include "support/windowtest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QApplication>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// One page record used for every orientation; the zoom test takes 600 and 7016 from it to compute
// the panel height.
const PageDevice kPrinter{600, 600, 4960, 7016, 100, 100, 4760, 6816};

std::unique_ptr<TPrintPreview> EngineWithPages(int pages)
{
    // The page source ignores the orientation and always yields kPrinter, so the layout does not
    // depend on an installed printer.
    auto e = std::make_unique<TPrintPreview>(
        [](TPrinterOrientation) { return std::optional<PageDevice>(kPrinter); });
    e->ApplyStoredLayout();
    e->DllFolder = testenv::BinaryDir() + QLatin1Char('/');
    e->OnOwnerHeight = [](int, int &, bool &force) { force = true; };
    QStringList lines;
    // One line per requested page; the first preview test asserts that three lines give PageCount
    // 3, and zero lines give an engine with no page.
    for (int i = 0; i < pages; ++i) lines << QStringLiteral("line %1").arg(i + 1);
    e->BuildText(lines);
    return e;
}

// The enabled state of the four navigation buttons, compared as one value through the defaulted
// C++20 equality.
struct NavState {
    bool first, previous, next, last;
    bool operator==(const NavState &) const = default;
};
NavState Nav(const TPreviewForm &f)
{
    return {f.btnPrvni->isEnabled(), f.btnPredchozi->isEnabled(), f.btnDalsi->isEnabled(),
            f.btnPosledni->isEnabled()};
}

class PrintWindows : public testenv::WindowTest {};

} // namespace

TEST_F(PrintWindows, PreviewPagesThroughWithTheButtons)
{
    auto engine = EngineWithPages(3);
    ASSERT_EQ(engine->PageCount(), 3);
    TPreviewForm form(*engine, {});
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The status bar counts pages from 1, while CurrentPage is zero-based, so the last of 3 pages
    // is index 2.
    EXPECT_EQ(form.StatusBar[0]->text(), QStringLiteral("Strana 1 z 3"));
    EXPECT_EQ(Nav(form), (NavState{false, false, true, true}));
    QTest::mouseClick(form.btnDalsi, Qt::LeftButton);
    EXPECT_EQ(form.StatusBar[0]->text(), QStringLiteral("Strana 2 z 3"));
    EXPECT_EQ(Nav(form), (NavState{true, true, true, true}));
    QTest::mouseClick(form.btnPosledni, Qt::LeftButton);
    EXPECT_EQ(form.CurrentPage(), 2);
    EXPECT_EQ(Nav(form), (NavState{true, true, false, false}));
    // PageUp steps back one page, like btnPredchozi.
    QTest::keyClick(&form, Qt::Key_PageUp);
    EXPECT_EQ(form.CurrentPage(), 1);
    QTest::mouseClick(form.btnPrvni, Qt::LeftButton);
    EXPECT_EQ(form.CurrentPage(), 0);

    // the page shows: dark text on the white panel
    const QImage shot = form.pnlStranka->grab().toImage();
    EXPECT_GT(shot.width(), 100);
    bool ink = false;
    for (int y = 0; y < shot.height() && !ink; ++y)
        for (int x = 0; x < shot.width() && !ink; ++x) ink = qGray(shot.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
}

TEST_F(PrintWindows, PreviewWithOneOrNoPage)
{
    auto one = EngineWithPages(1);
    TPreviewForm a(*one, {});
    a.show();
    // A single page disables all four buttons.
    EXPECT_EQ(Nav(a), (NavState{false, false, false, false}));
    auto none = EngineWithPages(0);
    TPreviewForm b(*none, {});
    b.show();
    // An empty engine still shows page 1 against a count of 0 and keeps every button disabled.
    EXPECT_EQ(b.StatusBar[0]->text(), QStringLiteral("Strana 1 z 0"));
    EXPECT_EQ(Nav(b), (NavState{false, false, false, false}));
    b.pnlStranka->grab(); // paints the blank panel without a page
}

TEST_F(PrintWindows, PreviewZoomMenuAndMouse)
{
    auto engine = EngineWithPages(2);
    engine->ZoomOption = zoCustom;
    engine->ZoomValue = 100;
    TPreviewForm form(*engine, {});
    form.resize(900, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.StatusBar[1]->text(), QStringLiteral("100%"));

    // Each left click raises the zoom by half: 100 → 150 → 225 → 337.5, rounded to 338 → 507; the
    // fifth click leaves 507, so zooming in stops there.
    const QList<int> expected{150, 225, 338, 507, 507};
    for (int value : expected) {
        QTest::mouseClick(form.pnlStranka, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(engine->ZoomValue, value);
        EXPECT_EQ(form.StatusBar[1]->text(), QStringLiteral("%1%").arg(value));
    }
    const int dpi = form.logicalDpiY();
    // At 507 % the panel height is screen dpi × 5.07 × 7016 / 600; at 96 dpi that gives 5691
    // pixels.
    EXPECT_EQ(form.pnlStranka->height(), int(dpi * 5.07 * 7016 / 600));
    for (int value : {338, 225}) {
        // Right clicks divide by 1.5: 507 → 338 → 225.
        QTest::mouseClick(form.pnlStranka, Qt::RightButton, {}, QPoint(10, 10));
        EXPECT_EQ(engine->ZoomValue, value);
    }

    // The fixed 50 % item keeps the custom option and sets ZoomValue to 50.
    form.mnuVelikost->findChild<QAction *>(QStringLiteral("mi50"))->trigger();
    EXPECT_EQ(engine->ZoomOption, zoCustom);
    EXPECT_EQ(engine->ZoomValue, 50);
    EXPECT_EQ(form.StatusBar[1]->text(), QStringLiteral("50%"));

    form.mnuVelikost->findChild<QAction *>(QStringLiteral("miCelaStranka"))->trigger();
    EXPECT_EQ(engine->ZoomOption, zoToPage);
    // The whole-page zoom fits the panel height into the viewport with 10 pixels above and below,
    // give or take one for rounding.
    const QSize client = form.ScrollBox->viewport()->size();
    EXPECT_NEAR(form.pnlStranka->height(), client.height() - 20, 1);
    EXPECT_EQ(form.pnlStranka->y(), 10);
    form.mnuVelikost->findChild<QAction *>(QStringLiteral("miNaSirku"))->trigger();
    EXPECT_EQ(engine->ZoomOption, zoToWidth);
    EXPECT_NEAR(form.pnlStranka->width(), form.ScrollBox->viewport()->width() - 20, 1);
    // the limit still looks at the last custom value
    EXPECT_EQ(engine->ZoomValue, 50);
}

TEST_F(PrintWindows, PreviewPrintHidesPrintsAndClosesEvenWhenCancelled)
{
    auto engine = EngineWithPages(2);
    bool visibleWhilePrinting = true;
    int prints = 0;
    // The callback reads the form through self, which can only be set after the form exists.
    TPreviewForm *self = nullptr;
    TPreviewForm form(*engine, [&] {
        ++prints;
        visibleWhilePrinting = self->isVisible();
    });
    self = &form;
    form.show();
    // The callback does nothing, as after a cancelled print, yet the form is hidden before it runs
    // and still ends rejected.
    QTest::mouseClick(form.btnTisk, Qt::LeftButton);
    EXPECT_EQ(prints, 1);
    EXPECT_FALSE(visibleWhilePrinting);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), QDialog::Rejected);
}

TEST_F(PrintWindows, NoPreviewOfPagesStillBeingRecorded)
{
    // finished pages show (the watch below sees the window); pages mid-build show nothing and
    // no message
    for (const bool building : {false, true}) {
        auto engine = EngineWithPages(2);
        // BeginPages leaves the engine recording; ShowPreview then returns without showing
        // anything, and Building stays set.
        if (building) engine->BeginPages();
        bool shown = false;
        // The timer is bound to watch so that, when no modal window runs it, destroying watch at
        // the end of the iteration drops the pending call instead of letting it fire in the next
        // one.
        QObject watch;
        QTimer::singleShot(0, &watch, [&] {
            if (auto *preview = qobject_cast<TPreviewForm *>(QApplication::activeModalWidget())) {
                shown = true;
                preview->reject();
            }
        });
        ShowPreview(nullptr, *engine, {});
        EXPECT_EQ(shown, !building) << building;
        EXPECT_EQ(engine->Building(), building);
    }
}

TEST_F(PrintWindows, PrintingWithoutAPrinterSaysSo)
{
    // Only meaningful without an installed printer, so the test is skipped otherwise.
    if (CurrentPrinter()) GTEST_SKIP() << "a printer is installed here";
    auto engine = EngineWithPages(1);
    try {
        // PrintWithDialog must throw Error; reaching FAIL means it returned normally.
        PrintWithDialog(nullptr, *engine);
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.text(), QStringLiteral("Nejsou dostupné žádné tiskárny."));
    }
    EXPECT_THROW(PrintRange(*engine, 0, 0), Error);
    // the pages are laid out on the PDF page then, as the PDF command writes them
    EXPECT_EQ(PrinterSource()(poLandscape), PdfPageDevice(PdfDpi, poLandscape));
}

namespace {
// MarginRight 0.25 is shown as 0,250, with a comma and three decimals, FooterAlign 1 selects
// Vpravo, and PageNumPrint 1 checks rbNahore.
PageSetup Sample()
{
    PageSetup s;
    s.Units = 0;
    s.MarginsByPrinter = false;
    s.MarginLeft = 0.3;
    s.MarginRight = 0.25;
    s.MarginTop = 0.8;
    s.MarginBottom = 1;
    s.HeaderMargin = 0.3;
    s.FooterMargin = 0.5;
    s.HeaderText = QStringLiteral("%f %d %t");
    s.FooterPrint = true;
    s.FooterText = QStringLiteral("pata");
    s.FooterAlign = 1;
    s.PageNumPrint = 1;
    s.PageNumText = QStringLiteral("Strana");
    return s;
}

PageSetupHooks Hooks(QList<PageSetup> &saved, bool printerConfirms = true)
{
    PageSetupHooks h;
    // By the assertions below, the first, second, fourth and sixth minimums show up as edtOOkrajL
    // 0,100, edtOOkrajH 0,600, edtOOkrajD 0,700 and edtPOkraj 0,200.
    h.minimums = [] { return std::array<double, 6>{0.1, 0.6, 0.2, 0.7, 0.1, 0.2}; };
    h.printerSetup = [printerConfirms](QWidget *) { return printerConfirms; };
    // Each save is appended to the test's list, so its size counts how many times the dialog
    // saved.
    h.save = [&saved](const PageSetup &s) { saved << s; };
    return h;
}
} // namespace

TEST_F(PrintWindows, PageSetupShowsAndGivesBackTheSetup)
{
    QList<PageSetup> saved;
    TPageSetupForm form(dialogs, Sample(), 0, testenv::BinaryDir() + QLatin1Char('/'),
                        Hooks(saved));
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vzhled stránky"));
    EXPECT_EQ(form.edtOOkrajP->text(), QStringLiteral("0,250"));
    EXPECT_EQ(form.cbPZarovnani->currentText(), QStringLiteral("Vpravo"));
    EXPECT_TRUE(form.rbNahore->isChecked());
    EXPECT_EQ(form.lblHPismo->text(), QStringLiteral("Courier New, 10"));
    // With nothing edited, Value returns the setup it was given.
    EXPECT_EQ(form.Value(), Sample());

    // "Uložit" saves and stays; OK saves and closes
    QTest::mouseClick(form.btnUlozit, Qt::LeftButton);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(form.isVisible());
    form.edtHText->setText(QStringLiteral("Hlava"));
    // OK saves the edited header text as a second entry and accepts the dialog.
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[1].HeaderText, QStringLiteral("Hlava"));
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(PrintWindows, PageSetupMarginsFromThePrinter)
{
    QList<PageSetup> saved;
    PageSetup s = Sample();
    s.MarginLeft = 0.05; // below the minimum 0.1
    TPageSetupForm form(dialogs, s, 0, {}, Hooks(saved));
    form.show();
    // printer setup with own margins lifts only the fields below their minimum
    QTest::mouseClick(form.btnNastaveniTisku, Qt::LeftButton);
    // 0.05 lies below the minimum 0.1 and is raised to it, while the top margin 0.8 is above its
    // 0.6 and stays.
    EXPECT_EQ(form.edtOOkrajL->text(), QStringLiteral("0,100"));
    EXPECT_EQ(form.edtOOkrajH->text(), QStringLiteral("0,800"));
    // checking "Okraje dle tiskárny" puts every minimum in; unchecking changes nothing
    form.chkOkraje->setChecked(true);
    EXPECT_EQ(form.edtOOkrajH->text(), QStringLiteral("0,600"));
    EXPECT_EQ(form.edtPOkraj->text(), QStringLiteral("0,200"));
    form.chkOkraje->setChecked(false);
    EXPECT_EQ(form.edtOOkrajD->text(), QStringLiteral("0,700"));

    // a second separator and letters are refused with a beep
    form.edtOOkrajL->clear();
    // The second comma and the x are refused with one beep each, leaving 1,5 and beeps at 2.
    QTest::keyClicks(form.edtOOkrajL, QStringLiteral("1,,5x"));
    EXPECT_EQ(form.edtOOkrajL->text(), QStringLiteral("1,5"));
    EXPECT_EQ(beeps, 2);

    // a field without a number: the error is shown, nothing saved, the dialog stays
    form.edtOOkrajP->setText(QStringLiteral(","));
    QTest::mouseClick(form.btnOK, Qt::LeftButton);
    EXPECT_TRUE(saved.isEmpty());
    ASSERT_EQ(dialogs.Kinds(), QStringList{QStringLiteral("error")});
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("Okraje, Vpravo: ',' is not a valid floating point value"));
    EXPECT_TRUE(form.isVisible());
}

TEST_F(PrintWindows, PageSetupFontButtons)
{
    QList<PageSetup> saved;
    TPageSetupForm form(dialogs, Sample(), 0, {}, Hooks(saved));
    QFont chosen(QStringLiteral("Liberation Serif"));
    chosen.setPointSize(14);
    chosen.setBold(true);
    // The fake font dialog returns this font; only the footer font button is pressed, so only
    // FooterFont changes.
    dialogs.fontAnswer = chosen;
    QTest::mouseClick(form.btnPismoP, Qt::LeftButton);
    EXPECT_EQ(form.lblPPismo->text(), QStringLiteral("Liberation Serif, 14"));
    const PageSetup v = form.Value();
    EXPECT_EQ(v.FooterFont.Name, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(v.FooterFont.Size, 14);
    EXPECT_TRUE(v.FooterFont.Bold);
    EXPECT_EQ(v.HeaderFont, Sample().HeaderFont);
}

TEST_F(PrintWindows, PageSetupCommandAppliesAndSavesTheFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pageset.cfg"));
    auto engine = EngineWithPages(1);
    // no file: the default margins (15 mm, more than the printer's minimums), header on, page
    // number "Strana" at the bottom
    QTimer::singleShot(0, [&] {
        auto *form = qobject_cast<TPageSetupForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->chkOkraje->isChecked());
        EXPECT_EQ(form->edtOOkrajH->text(),
                  QStringLiteral("2,000")); // 1.5 cm and half a centimetre
        // The top field equals MarginText of DefaultMargin(1) with a comma separator.
        EXPECT_EQ(form->edtOOkrajH->text(), MarginText(engine->DefaultMargin(1), QLatin1Char(',')));
        EXPECT_EQ(form->edtHText->text(), QStringLiteral("%f %d %t"));
        EXPECT_EQ(form->edtCSText->text(), QStringLiteral("Strana"));
        EXPECT_TRUE(form->rbDole->isChecked());
        EXPECT_EQ(form->cbCSZarovnani->currentIndex(), 2);
        // Inches, printer margins turned off and a left margin of 1,5 must all reach the engine
        // and the file after OK.
        form->rbPalce->setChecked(true);
        form->chkOkraje->setChecked(false);
        form->edtOOkrajL->setText(QStringLiteral("1,5"));
        QTest::mouseClick(form->btnOK, Qt::LeftButton);
    });
    EXPECT_EQ(ShowPageSetup(nullptr, dialogs, *engine, file), QDialog::Accepted);
    EXPECT_EQ(engine->PageUnits(), puInches);
    EXPECT_EQ(engine->TextOptions.MarginLeft, 1.5);
    EXPECT_EQ(engine->TextOptions.PageNumText, QStringLiteral("Strana"));
    EXPECT_EQ(ReadPageSetup(file, PageSetup(), QLatin1Char(',')).MarginLeft, 1.5);
    // The file stores the number with a comma and ends its lines with CRLF.
    EXPECT_TRUE(testenv::ReadAll(file).contains("MarginLeft=1,5\r\n"));
}

TEST_F(PrintWindows, MainWindowPreviewsTheReportOrThePicture)
{
    TMainForm w(dialogs);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Idle();
    w.aNahled->trigger(); // nothing computed yet
    ASSERT_EQ(dialogs.Kinds(), QStringList{QStringLiteral("warning")});
    EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("Varování"));
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Není co tisknout!"));

    w.Panel1->sePocet->setText(QStringLiteral("40"));
    w.Panel1->edtPrumer->setText(QStringLiteral("100"));
    w.Panel1->edtOtvor->setText(QStringLiteral("5"));
    w.aVypocet->trigger();
    ASSERT_FALSE(w.RichEdit1->toPlainText().isEmpty());
    // Each tab's preview opens modally; a zero-delay timer reads the page count from its status
    // bar and closes it.
    for (QWidget *tab : {w.tsKruhomer, w.tsObrazek}) {
        w.PageControl1->setCurrentWidget(tab);
        QString shown;
        QTimer::singleShot(0, [&] {
            auto *preview = qobject_cast<TPreviewForm *>(QApplication::activeModalWidget());
            ASSERT_NE(preview, nullptr);
            shown = preview->StatusBar[0]->text();
            preview->btnZavrit->click();
        });
        w.aNahled->trigger();
        // without a printer the pages are those of the PDF file (kruhomer-cli print gives the
        // 40 lines two pages within the default margins)
        const int pages = tab == w.tsKruhomer && !CurrentPrinter() ? 2 : 1;
        EXPECT_EQ(shown, QStringLiteral("Strana 1 z %1").arg(pages));
        EXPECT_EQ(w.PrintPreview1->PageCount(), pages);
    }
    // Neither preview added a box; the only one is the warning raised before the calculation.
    EXPECT_EQ(dialogs.boxes.size(), 1);
}
