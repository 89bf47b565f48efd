// The main window's Export command: the wizard on the listing tab, the picture on the picture tab.
#include "app/MainF.h"
#include "app/inputpanel.h"
#include "app/listing.h"
#include "calc/picture.h"
#include "common/spinfield.h"
#include "export/ExportF.h"
#include "settings/settings.h"
#include "support/testenv.h"
#include "support/windowtest.h"

#include <QAction>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Shows the real main window with the fixture's dialogs and points the export folder at a
// temporary directory; TearDown destroys the window before the base fixture's own teardown.
class MainExportTest : public testenv::WindowTest {
protected:
    void SetUp() override
    {
        testenv::WindowTest::SetUp();
        window = std::make_unique<TMainForm>(dialogs);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        Settings().ExportPath = dir.path() + QLatin1Char('/');
    }
    void TearDown() override
    {
        window.reset();
        testenv::WindowTest::TearDown();
    }
    // Puts 8, 100 and 10 into sePocet, edtPrumer and edtOtvor and runs aVypocet, filling the
    // listing that the export reads.
    void Compute()
    {
        window->Panel1->sePocet->setText(QStringLiteral("8"));
        window->Panel1->edtPrumer->setText(QStringLiteral("100"));
        window->Panel1->edtOtvor->setText(QStringLiteral("10"));
        window->aVypocet->trigger();
    }

    QTemporaryDir dir;
    std::unique_ptr<TMainForm> window;
};

} // namespace

TEST_F(MainExportTest, NothingToExportWithAnEmptyListing)
{
    // Before any calculation, both tabs refuse with the same single warning instead of opening
    // anything.
    for (QWidget *tab : {window->tsKruhomer, window->tsObrazek}) {
        dialogs.boxes.clear();
        window->PageControl1->setCurrentWidget(tab);
        window->aExport->trigger();
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("warning"));
        EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("Varování"));
        EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Není co exportovat!"));
    }
}

TEST_F(MainExportTest, ListingTabRunsTheWizardWithTheListingAsShown)
{
    Compute();
    window->RichEdit1->append(QStringLiteral("poznámka")); // the user's edit goes along
    bool shown = false;
    // aExport->trigger() returns only after the wizard closes, so the wizard is driven from a
    // zero-delay timer that fires inside its event loop; it exports choice 1 and then closes.
    QTimer::singleShot(0, window.get(), [&] {
        auto *form = window->findChild<TExportForm *>(QStringLiteral("ExportForm"));
        ASSERT_NE(form, nullptr);
        shown = form->isVisible();
        form->Choice(1)->setChecked(true);
        form->btnDalsiClick();
        form->btnDalsiClick();
        form->btnDalsiClick();
        form->btnZavrit->click();
    });
    window->aExport->trigger();
    EXPECT_TRUE(shown);
    const QByteArray text = testenv::ReadAll(dir.filePath(QStringLiteral("Export.txt")));
    // With edtPrumer 100 the radius is 50, and the eighth hole's numbers match 50·cos 22.5° ≈
    // 46.194 and −50·sin 22.5° ≈ −19.134; the user's appended line follows it, with CRLF endings.
    EXPECT_TRUE(text.contains("Druh otvoru         : D10,000\r\n")) << text.constData();
    EXPECT_TRUE(text.endsWith("8.    X  46,194   Y -19,134\r\npozn\xE1mka\r\n"))
        << text.constData();
}

// The drawings take the computed holes from the main window: all 8 of the job.
TEST_F(MainExportTest, WizardWritesTheDrawingsOfTheJob)
{
    Compute();
    for (int item : {4, 5}) {
        // item is captured by reference, which holds because the lambda runs during the trigger of
        // the same iteration.
        QTimer::singleShot(0, window.get(), [&] {
            auto *form = window->findChild<TExportForm *>(QStringLiteral("ExportForm"));
            ASSERT_NE(form, nullptr);
            form->Choice(item)->setChecked(true);
            form->btnDalsiClick();
            form->btnDalsiClick();
            form->btnDalsiClick();
            form->btnZavrit->click();
        });
        window->aExport->trigger();
    }
    const QByteArray dxf = testenv::ReadAll(dir.filePath(QStringLiteral("Export.dxf")));
    // The eighth hole appears once in each drawing: the DXF keeps y positive at 19.134172, while
    // the SVG, whose y axis points down, writes cy as −19.134172; radius 5 is half of edtOtvor's
    // 10.
    EXPECT_EQ(
        dxf.count(
            "CIRCLE\r\n  8\r\nHOLES\r\n 10\r\n46.193977\r\n 20\r\n19.134172\r\n 40\r\n5.0\r\n"),
        1)
        << dxf.constData();
    EXPECT_EQ(dxf.count("CIRCLE\r\n  8\r\nHOLES\r\n"), 8);
    const QByteArray svg = testenv::ReadAll(dir.filePath(QStringLiteral("Export.svg")));
    EXPECT_EQ(svg.count("<circle cx=\"46.193977\" cy=\"-19.134172\" r=\"5\"/>"), 1)
        << svg.constData();
    // Nine circles in the SVG: the 8 holes plus the pitch circle.
    EXPECT_EQ(svg.count("<circle "), 9);
}

TEST_F(MainExportTest, PictureTabSavesThePictureAtItsScale)
{
    Compute();
    window->PageControl1->setCurrentWidget(window->tsObrazek);
    dialogs.saveAnswers = {dir.filePath(QStringLiteral("deska.png"))};
    window->aExport->trigger();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    // The save dialog is the only box, and it proposes Export in the export folder.
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("save"));
    EXPECT_EQ(dialogs.boxes[0].text, dir.filePath(QStringLiteral("Export")))
        << "in the export folder";
    // The answer was named deska.png, yet deska.jpg is checked, so the written name follows the
    // type chosen in the dialog rather than the typed extension.
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("deska.jpg"))).size(), QSize(145, 145));
}

// A drawing beyond the largest bitmap is written scaled down, and the window says so after the
// file is written (a picture of its own size is written without a word: the test above).
TEST_F(MainExportTest, PictureTabTellsOfABitmapScaledDown)
{
    window->Panel1->sePocet->setText(QStringLiteral("4"));
    window->Panel1->edtPrumer->setText(QStringLiteral("100"));
    // An edtOtvor of 20000 with four holes makes the drawing wider than 4096 pixels, which the
    // ASSERT_GT confirms before anything is saved.
    window->Panel1->edtOtvor->setText(QStringLiteral("20000"));
    window->aVypocet->trigger();
    window->PageControl1->setCurrentWidget(window->tsObrazek);
    const QSize drawing = window->ScrollBox1->Image()->size();
    ASSERT_GT(drawing.width(), 4096);
    dialogs.saveAnswers = {dir.filePath(QStringLiteral("deska.jpg"))};
    window->aExport->trigger();
    // The warning must come after the save box, in that order.
    ASSERT_EQ(dialogs.Kinds(), (QStringList{QStringLiteral("save"), QStringLiteral("warning")}));
    EXPECT_EQ(dialogs.boxes[1].caption, QStringLiteral("Varování"));
    EXPECT_EQ(dialogs.boxes[1].text,
              QStringLiteral("Obrázek o %1 x %2 bodech byl zmenšen na 4096 x 4096 bodů, "
                             "největší obrázek, jaký program vytvoří.")
                  .arg(drawing.width())
                  .arg(drawing.height()));
    // The saved image is reduced to exactly 4096 by 4096.
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("deska.jpg"))).size(), QSize(4096, 4096));
}
