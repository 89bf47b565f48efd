/*
 * Drives the export wizard TExportForm and the ExportPicture function through FakeDialogs, which
 * records each message box and answers questions and the typed save dialog from prepared fields.
 * Each ExportWindowTest resets the settings to defaults and points the export folder at a fresh
 * temporary directory. It then builds the form over SampleData, shows it, and replaces its
 * OpenFile hook so that opening a file is only recorded. Tests step through the wizard with
 * btnDalsiClick and btnPredchoziClick or with real mouse and key events, then check the page
 * reached, the result label and the bytes of the written files. The PictureExportDialog tests call
 * ExportPicture directly and feed it save-dialog answers in queue order.
 */
#include "common/dialogs.h"
#include "common/keyfilters.h"
#include "render/export/exportfixture.h"
#include "export/ExportF.h"
#include "settings/settings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

using namespace exporttest;

namespace {

// Records every box and answers the stop question and the pickers as prepared.
class FakeDialogs : public Dialogs {
public:
    // One recorded box; kind is "error", "warning", "info" or "question" as set by the overrides
    // below, and caption and text are kept as passed.
    struct Box {
        QString kind, caption, text;
    };
    QList<Box> boxes;
    // What Question returns; No by default, so a test that prepares no answer declines the stop
    // question.
    QMessageBox::StandardButton answer = QMessageBox::No;
    QStringList savePaths; // the answers of the save dialog, one a showing
    // Written back into the caller's type index by SaveFileNameOfType, as if the user had picked
    // that file type.
    int saveType = 0;
    // typesOffered and proposed keep the type list and the proposed path from the latest
    // SaveFileNameOfType call, for the tests to inspect.
    QStringList typesOffered;
    QString proposed;

    void Error(const QString &c, const QString &t) override { boxes.append({"error", c, t}); }
    void Warning(const QString &c, const QString &t) override { boxes.append({"warning", c, t}); }
    void Information(const QString &c, const QString &t) override { boxes.append({"info", c, t}); }
    // Records the question and returns the prepared answer, whatever buttons are offered.
    QMessageBox::StandardButton Question(const QString &c, const QString &t,
                                         QMessageBox::StandardButtons) override
    {
        boxes.append({"question", c, t});
        return answer;
    }
    // The plain file pickers answer as cancelled, with an empty path.
    QString OpenFileName(QWidget *, const QString &, const QString &, const QString &,
                         const QString &) override
    {
        return {};
    }
    QString SaveFileName(QWidget *, const QString &, const QString &, const QString &,
                         const QString &) override
    {
        return {};
    }
    // Each showing consumes the first queued path; once the queue is empty it returns an empty
    // path, which ExportPicture treats as cancelled.
    QString SaveFileNameOfType(QWidget *, const QString &, const QString &path,
                               const QStringList &types, int &type) override
    {
        proposed = path;
        typesOffered = types;
        // Fails the test unless the caller passes 0 as the starting type.
        EXPECT_EQ(type, 0) << "the first type comes preselected";
        type = saveType;
        return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    }
    // The folder, colour and font pickers report cancellation.
    QString Folder(QWidget *, const QString &, const QString &) override { return {}; }
    bool ChooseColor(QWidget *, QColor &) override { return false; }
    bool ChooseFont(QWidget *, QFont &) override { return false; }
};

class ExportWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Resets the shared settings to a default record so that values saved by an earlier test,
        // such as the encoding, cannot leak in; the trailing slash is kept because the path fields
        // show ExportPath exactly.
        Settings() = SettingsRecord();
        Settings().ExportPath = dir.path() + QLatin1Char('/');
        form = std::make_unique<TExportForm>(nullptr, dialogs);
        // Opening the result then only appends its path to opened, which SpreadsheetOpensWhenAsked
        // checks.
        form->OpenFile = [this](const QString &path) { opened << path; };
        // Loads the sample job; tests call Prepare again to restart the wizard from page 0 with
        // paths and names read afresh from the settings.
        form->Prepare(SampleData());
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    void TearDown() override { form.reset(); }

    QTemporaryDir dir;
    FakeDialogs dialogs;
    std::unique_ptr<TExportForm> form;
    QStringList opened;
};

} // namespace

TEST_F(ExportWindowTest, PagesFollowTheChoice)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Export"));
    EXPECT_EQ(form->Page(), 0);
    EXPECT_FALSE(form->btnPredchozi->isEnabled());
    EXPECT_EQ(form->btnDalsi->text(), QStringLiteral("Další"));
    EXPECT_TRUE(form->Choice(0)->isChecked());
    EXPECT_FALSE(form->btnStop->isVisible());

    // on its circle: a radio button takes clicks only there and on its text
    QTest::mouseClick(form->Choice(1), Qt::LeftButton, {},
                      QPoint(8, form->Choice(1)->height() / 2));
    // Choice 1 leads to page 2 and Kind 2; throughout, choice i gives Kind i + 1, and choices 0 to
    // 3 have the settings pages 1 to 4.
    QTest::mouseClick(form->btnDalsi, Qt::LeftButton);
    EXPECT_EQ(form->Page(), 2);
    EXPECT_EQ(form->Kind(), 2);
    EXPECT_TRUE(form->btnPredchozi->isEnabled());
    QTest::mouseClick(form->btnDalsi, Qt::LeftButton);
    // Page 5 is the summary page shared by every kind, where btnDalsi changes its text and
    // lblPocet shows 8 for the sample data.
    EXPECT_EQ(form->Page(), 5);
    EXPECT_EQ(form->lblDruh->text(), QStringLiteral("Prostý text"));
    EXPECT_EQ(form->lblPocet->text(), QStringLiteral("8"));
    EXPECT_EQ(form->btnDalsi->text(), QStringLiteral("Exportovat"));
    // btnPredchozi retraces the same path: from the summary back to the kind's settings page, then
    // to page 0.
    QTest::mouseClick(form->btnPredchozi, Qt::LeftButton);
    EXPECT_EQ(form->Page(), 2);
    QTest::mouseClick(form->btnPredchozi, Qt::LeftButton);
    EXPECT_EQ(form->Page(), 0);

    // the keyboard: the arrow moves the choice, Enter presses Next
    form->Choice(1)->setFocus();
    // Down on the focused radio button checks Choice(2), and Return sent to the form acts as
    // btnDalsi, reaching that kind's page 3.
    QTest::keyClick(form->Choice(1), Qt::Key_Down);
    EXPECT_TRUE(form->Choice(2)->isChecked());
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_EQ(form->Page(), 3);
}

TEST_F(ExportWindowTest, FoldersAndNamesComeFromTheSettingsAtEachOpening)
{
    // Changed before the second Prepare to show that it refreshes only the folder and name fields
    // from the settings and leaves the switches and the separator as the user set them.
    form->chkXlsPoradi->setChecked(false);
    form->edtCsvZnak->setText(QStringLiteral(","));
    Settings().ExportPath = QStringLiteral("/data/vystup/");
    Settings().ExportFile = QStringLiteral("Deska");
    form->Prepare(SampleData());
    // All four path fields take ExportPath verbatim and are read-only, so the folder can only come
    // from the settings.
    for (QLineEdit *e :
         {form->edtCsvCesta, form->edtTxtCesta, form->edtXlsCesta, form->edtDocCesta}) {
        EXPECT_EQ(e->text(), QStringLiteral("/data/vystup/")) << e->objectName().toStdString();
        EXPECT_TRUE(e->isReadOnly());
    }
    for (QLineEdit *e :
         {form->edtCsvNazev, form->edtTxtNazev, form->edtXlsNazev, form->edtDocNazev})
        EXPECT_EQ(e->text(), QStringLiteral("Deska"));
    EXPECT_FALSE(form->chkXlsPoradi->isChecked()) << "switches keep what the user set";
    EXPECT_EQ(form->edtCsvZnak->text(), QStringLiteral(","));
    EXPECT_EQ(form->edtCsvZnak->maxLength(), 1);

    // the name fields refuse what a file name cannot hold
    int beeps = 0;
    // Routes the refusal beep to a counter; it is reset to empty afterwards so that no later beep
    // calls into this test's captured variable.
    SetBeepHook([&] { ++beeps; });
    form->edtCsvNazev->clear();
    // The slash and the colon are refused with one beep each, so the text becomes abc and beeps
    // ends at 2.
    QTest::keyClicks(form->edtCsvNazev, QStringLiteral("a/b:c"));
    SetBeepHook({});
    EXPECT_EQ(form->edtCsvNazev->text(), QStringLiteral("abc"));
    EXPECT_EQ(beeps, 2);
}

TEST_F(ExportWindowTest, RunWritesShowsTheResultAndFillsAnEmptyName)
{
    form->Choice(1)->setChecked(true);
    // Choice 1 goes to page 2, where edtTxtNazev is emptied, then the second call reaches the
    // summary and the third runs the export.
    form->btnDalsiClick();
    form->edtTxtNazev->clear();
    form->btnDalsiClick();
    bool closeDuringRun = true, stopDuringRun = false;
    // The zero-delay timer can only fire inside the third btnDalsiClick if the export processes
    // events while it runs, so it samples btnZavrit and btnStop mid-run.
    QTimer::singleShot(0, form.get(), [&] {
        closeDuringRun = form->btnZavrit->isEnabled();
        stopDuringRun = form->btnStop->isVisible();
    });
    form->btnDalsiClick();
    EXPECT_FALSE(closeDuringRun);
    EXPECT_TRUE(stopDuringRun);
    EXPECT_FALSE(form->btnStop->isVisible());
    EXPECT_TRUE(form->btnZavrit->isEnabled());
    // After the run the buttons are restored, the success text is shown in green (0, 128, 0), and
    // the summary labels and the progress bar are cleared.
    EXPECT_EQ(form->lblVysledek->text(), QStringLiteral("Export položek skončil úspěšně"));
    EXPECT_EQ(form->lblVysledek->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_TRUE(form->lblDruh->text().isEmpty());
    EXPECT_TRUE(form->lblPocet->text().isEmpty());
    EXPECT_EQ(form->ProgressBar1->value(), 0);
    // The emptied name is filled with Export, and the file is written under it with the .txt
    // extension.
    EXPECT_EQ(form->edtTxtNazev->text(), QStringLiteral("Export"));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("Export.txt"))));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
}

// The encoding chosen on the csv or the txt page is the other's too, written as chosen and kept
// in the settings for the next opening; Windows-1250 comes first.
TEST_F(ExportWindowTest, EncodingChoiceIsKeptAndWritten)
{
    // Default settings start both encoding boxes at index 0.
    EXPECT_EQ(form->cbCsvKodovani->currentIndex(), 0);
    form->Choice(1)->setChecked(true);
    form->btnDalsiClick();
    ASSERT_TRUE(form->cbTxtKodovani->isVisible());
    form->cbTxtKodovani->setFocus();
    // One step down selects UTF-8 on the txt page; the change is mirrored at once into
    // cbCsvKodovani and Settings().ExportEncoding, before any export runs.
    QTest::keyClick(form->cbTxtKodovani, Qt::Key_Down);
    EXPECT_EQ(form->cbTxtKodovani->currentText(), QStringLiteral("UTF-8"));
    EXPECT_EQ(form->cbCsvKodovani->currentIndex(), 1);
    EXPECT_EQ(Settings().ExportEncoding, 1);
    form->btnDalsiClick();
    form->btnDalsiClick();
    // The written text starts with the UTF-8 bytes of its first word; on failure the first 20
    // bytes are printed in hex.
    const QByteArray utf8 = testenv::ReadAll(dir.filePath(QStringLiteral("Export.txt")));
    EXPECT_TRUE(utf8.startsWith(QStringLiteral("Zakázka").toUtf8()))
        << utf8.left(20).toHex().constData();

    // A new Prepare reads ExportEncoding back, so index 1 survives; setting the csv box to 0
    // writes 0 to the settings just as the txt box did.
    form->Prepare(SampleData());
    EXPECT_EQ(form->cbCsvKodovani->currentIndex(), 1);
    form->cbCsvKodovani->setCurrentIndex(0);
    EXPECT_EQ(Settings().ExportEncoding, 0);
    form->Choice(1)->setChecked(true);
    form->btnDalsiClick();
    form->btnDalsiClick();
    form->btnDalsiClick();
    // With index 0 the same word is no longer written in UTF-8 but in the first listed encoding.
    EXPECT_TRUE(
        testenv::ReadAll(dir.filePath(QStringLiteral("Export.txt"))).startsWith("Zak\xE1zka"));
}

TEST_F(ExportWindowTest, StopAsksAndYesWritesNothing)
{
    // Runs the csv export twice: No lets the export go on to a written file, while Yes aborts it
    // without writing.
    for (const auto answer : {QMessageBox::No, QMessageBox::Yes}) {
        dialogs.boxes.clear();
        dialogs.answer = answer;
        // Removing the file first makes its existence depend only on this iteration's run.
        QFile::remove(dir.filePath(QStringLiteral("Export.csv")));
        form->Prepare(SampleData());
        // From page 0 with choice 0, two calls reach the summary through the csv page 1.
        form->btnDalsiClick();
        form->btnDalsiClick();
        // Fires inside the export's event processing; the click raises the stop question exactly
        // once, and FakeDialogs returns the prepared answer.
        QTimer::singleShot(0, form->btnStop,
                           [&] { QTest::mouseClick(form->btnStop, Qt::LeftButton); });
        form->btnDalsiClick();
        ASSERT_EQ(dialogs.boxes.size(), 1);
        EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("Potvrzení"));
        EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Přejete si přerušit export?"));
        const bool written = QFileInfo::exists(dir.filePath(QStringLiteral("Export.csv")));
        if (answer == QMessageBox::No) {
            EXPECT_TRUE(written);
            EXPECT_EQ(form->lblVysledek->text(), QStringLiteral("Export položek skončil úspěšně"));
        } else {
            EXPECT_FALSE(written);
            EXPECT_EQ(form->lblVysledek->text(),
                      QStringLiteral("Export položek byl přerušen uživatelem"));
            // An aborted run is shown in red, the same colour as a write failure.
            EXPECT_EQ(form->lblVysledek->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        }
    }
}

// The drawings' settings pages lie after the progress page; the buttons find them by kind.
TEST_F(ExportWindowTest, DrawingKindsHaveTheirPagesAndWrite)
{
    // Each case gives the wizard item, its settings page, the name field that must hold focus
    // there, the output file and its expected opening bytes.
    const struct {
        int item, page;
        QLineEdit *name;
        const char *file, *start;
    } cases[] = {{4, 6, form->edtDxfNazev, "Export.dxf", "999\r\nKruhomer"},
                 {5, 7, form->edtSvgNazev, "Export.svg", "<?xml"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // The list with its second entry false leaves hole 2 out, so the drawings hold 7 holes.
        form->Prepare(
            SampleData(QLatin1Char(','), {true, false, true, true, true, true, true, true}));
        form->Choice(c.item)->setChecked(true);
        form->btnDalsiClick();
        EXPECT_EQ(form->Page(), c.page);
        // Kind still follows item + 1 even though the page numbers jump to 6 and 7.
        EXPECT_EQ(form->Kind(), c.item + 1);
        EXPECT_TRUE(c.name->hasFocus());
        form->btnDalsiClick();
        EXPECT_EQ(form->Page(), 5);
        // The summary names the kind with the radio button's own text.
        EXPECT_EQ(form->lblDruh->text(), form->Choice(c.item)->text());
        form->btnPredchoziClick();
        EXPECT_EQ(form->Page(), c.page);
        form->btnDalsiClick();
        form->btnDalsiClick();
        EXPECT_EQ(form->lblVysledek->text(), QStringLiteral("Export položek skončil úspěšně"));
        const QByteArray bytes = testenv::ReadAll(dir.filePath(QLatin1String(c.file)));
        EXPECT_TRUE(bytes.startsWith(c.start));
        // hole 2 left out: 7 holes drawn, the progress went through them
        EXPECT_EQ(bytes.count(c.item == 4 ? "HOLES\r\n 10" : "<circle cx"), 7 + (c.item == 5));
        // The progress bar's maximum equals the 7 drawn holes, not the 8 in the listing.
        EXPECT_EQ(form->ProgressBar1->maximum(), 7);
        // Two steps back, from the summary to the drawing page and on to page 0, leave the wizard
        // ready for the next case.
        form->btnPredchoziClick();
        form->btnPredchoziClick();
        EXPECT_EQ(form->Page(), 0);
    }
}

TEST_F(ExportWindowTest, RefusalsReturnToTheKindsPage)
{
    // Without a folder the export refuses before writing: one error box, the wizard returns to
    // choice 3's page 4, and no result is shown.
    Settings().ExportPath.clear();
    form->Prepare(SampleData());
    form->Choice(3)->setChecked(true);
    form->btnDalsiClick();
    form->btnDalsiClick();
    form->btnDalsiClick();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("error"));
    EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("Chyba"));
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Chybí složka pro export"));
    EXPECT_EQ(form->Page(), 4);
    EXPECT_TRUE(form->lblVysledek->text().isEmpty());

    dialogs.boxes.clear();
    Settings().ExportPath = dir.path() + QLatin1Char('/');
    form->Prepare(SampleData());
    form->Choice(0)->setChecked(true);
    form->btnDalsiClick();
    // An empty csv separator is refused the same way and returns to the csv page 1.
    form->edtCsvZnak->clear();
    form->btnDalsiClick();
    form->btnDalsiClick();
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Chybí oddělovací znak"));
    EXPECT_EQ(form->Page(), 1);
    form->edtCsvZnak->setText(QStringLiteral(";"));
}

TEST_F(ExportWindowTest, SpreadsheetOpensWhenAsked)
{
    form->Choice(2)->setChecked(true);
    form->btnDalsiClick();
    // With chkXlsZobrazit checked, the finished xlsx is handed to the OpenFile hook once, by its
    // full path.
    form->chkXlsZobrazit->setChecked(true);
    form->btnDalsiClick();
    form->btnDalsiClick();
    EXPECT_EQ(opened, QStringList{dir.filePath(QStringLiteral("Export.xlsx"))});
    form->chkXlsZobrazit->setChecked(false);
}

TEST_F(ExportWindowTest, WriteFailureIsShownRed)
{
    // A missing subfolder makes the write fail: the label turns red with the error text and one
    // error box is shown, and unlike the refusals the wizard stays on summary page 5.
    Settings().ExportPath = dir.path() + QStringLiteral("/none/");
    form->Prepare(SampleData());
    form->btnDalsiClick();
    form->btnDalsiClick();
    form->btnDalsiClick();
    EXPECT_EQ(form->lblVysledek->text(), QStringLiteral("Export položek skončil s chybou"));
    EXPECT_EQ(form->lblVysledek->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].kind, QStringLiteral("error"));
    EXPECT_EQ(form->Page(), 5);
}

TEST(PictureExportDialog, TypesAndTheExtensionRule)
{
    QTemporaryDir dir;
    FakeDialogs dialogs;
    const PictureSource source = *SampleData().Picture;
    dialogs.savePaths = {dir.filePath(QStringLiteral("plate.bmp"))};
    dialogs.saveType = 0;
    // Type 0 replaces the typed .bmp extension with .jpg: the function returns and writes
    // plate.jpg, and no plate.bmp is created.
    EXPECT_EQ(ExportPicture(nullptr, dialogs, source, QStringLiteral("Export"), 75),
              dir.filePath(QStringLiteral("plate.jpg")));
    // The dialog is offered the default name Export and six types.
    EXPECT_EQ(dialogs.proposed, QStringLiteral("Export"));
    EXPECT_EQ(dialogs.typesOffered.size(), 6);
    EXPECT_TRUE(testenv::ReadAll(dir.filePath(QStringLiteral("plate.jpg"))).startsWith("\xFF\xD8"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("plate.bmp"))));

    // A name without an extension gets type 3's extension, .wmf.
    dialogs.savePaths = {dir.filePath(QStringLiteral("plate"))};
    dialogs.saveType = 3;
    EXPECT_EQ(ExportPicture(nullptr, dialogs, source, QStringLiteral("Export"), 75),
              dir.filePath(QStringLiteral("plate.wmf")));
    EXPECT_TRUE(
        testenv::ReadAll(dir.filePath(QStringLiteral("plate.wmf"))).startsWith("\xD7\xCD\xC6\x9A"));

    // the drawings in millimetres: the kept holes of the job, 8 circles
    const struct {
        int type;
        const char *file, *start, *circle;
    } drawings[] = {{4, "plate.dxf", "999\r\nKruhomer", "CIRCLE\r\n  8\r\nHOLES\r\n"},
                    {5, "plate.svg", "<?xml", "<circle cx="}};
    for (const auto &d : drawings) {
        // Answering with plate.jpg still writes the drawing type's extension, so the chosen type
        // decides the extension whatever was typed.
        dialogs.savePaths = {dir.filePath(QStringLiteral("plate.jpg"))};
        dialogs.saveType = d.type;
        EXPECT_EQ(ExportPicture(nullptr, dialogs, source, QStringLiteral("Export"), 75),
                  dir.filePath(QLatin1String(d.file)));
        const QByteArray bytes = testenv::ReadAll(dir.filePath(QLatin1String(d.file)));
        EXPECT_TRUE(bytes.startsWith(d.start)) << d.file;
        EXPECT_EQ(bytes.count(d.circle), 8 + (d.type == 5))
            << d.file; // the SVG's pitch circle is one too
    }

    dialogs.savePaths.clear(); // cancelled
    // With the answer queue empty, ExportPicture returns an empty path and shows no box.
    EXPECT_TRUE(ExportPicture(nullptr, dialogs, source, QStringLiteral("Export"), 75).isEmpty());
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

// The dialog asks about the name as typed; when the type's extension makes it another file that
// exists, that file is asked about too, and No returns to the dialog.
TEST(PictureExportDialog, ReplacingTheFileTheExtensionMakesIsAsked)
{
    QTemporaryDir dir;
    FakeDialogs dialogs;
    const PictureSource source = *SampleData().Picture;
    // plate.jpg already exists and holds old.
    const QString jpg = dir.filePath(QStringLiteral("plate.jpg"));
    testenv::WriteAll(jpg, "old");
    // Two answers are queued: plate is turned down at the question, and the dialog is shown again
    // and returns other.
    dialogs.savePaths = {dir.filePath(QStringLiteral("plate")),
                         dir.filePath(QStringLiteral("other"))};
    dialogs.answer = QMessageBox::No;
    // Only plate.jpg is asked about; other.jpg does not exist yet, so it is written without a
    // question.
    EXPECT_EQ(ExportPicture(nullptr, dialogs, source, QStringLiteral("Export"), 75),
              dir.filePath(QStringLiteral("other.jpg")));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("Potvrzení"));
    // The question text is the full path, a carriage return, then the question itself.
    EXPECT_EQ(dialogs.boxes[0].text,
              jpg + QStringLiteral("\rSoubor již existuje. Přejete si jej nahradit?"));
    // The second showing proposes the turned-down name plate, not the default Export.
    EXPECT_EQ(dialogs.proposed, dir.filePath(QStringLiteral("plate")));
    // Declining leaves the existing file untouched.
    EXPECT_EQ(testenv::ReadAll(jpg), QByteArray("old"));

    dialogs.boxes.clear();
    dialogs.savePaths = {dir.filePath(QStringLiteral("plate"))};
    // With Yes, one question is asked and plate.jpg is replaced by the written picture.
    dialogs.answer = QMessageBox::Yes;
    EXPECT_EQ(ExportPicture(nullptr, dialogs, source, QStringLiteral("Export"), 75), jpg);
    EXPECT_EQ(dialogs.boxes.size(), 1);
    EXPECT_TRUE(testenv::ReadAll(jpg).startsWith("\xFF\xD8"));
}
