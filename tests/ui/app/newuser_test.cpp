// The main window as a new user meets it: no settings, an empty clipboard, no printer, a program
// folder that may not be written. Each case first showed the fault it is named after.
#include "app/HelpF.h"
#include "app/MainF.h"
#include "app/application.h"
#include "app/inputpanel.h"
#include "app/listing.h"
#include "app/statusbar.h"
#include "calc/DegreesF.h"
#include "cnc/CncDefF.h"
#include "cnc/PickF.h"
#include "cnc/cncdef.h"
#include "cnc/lists.h"
#include "common/dialogs.h"
#include "common/programdir.h"
#include "doc/document.h"
#include "common/spinfield.h"
#include "export/ExportF.h"
#include "print/PageSetupF.h"
#include "print/PreviewF.h"
#include "print/printing.h"
#include "settings/OptionsF.h"
#include "settings/lang.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "common/radiogroup.h"
#include "support/testenv.h"
#include "support/mainformtest.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMap>
#include <QScreen>
#include <QScrollBar>
#include <QTextBrowser>
#include <QMessageBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

using testenv::WhenModal;

// Adds one helper to the shared main-window fixture: a snapshot of every text the user can see, so
// a case can compare the snapshots before and after an action and catch a change in any field or
// in the listing at once.
class NewUserTest : public testenv::MainFormTest {
protected:
    // Every text the user can see change: the fields and the listing.
    QStringList Texts() const
    {
        // The fields come in the order Panel1->Fields() gives them and the listing comes last, so
        // two snapshots compare equal only while that order stays the same.
        QStringList t;
        for (QWidget *w : window->Panel1->Fields()) {
            // Only line edits and combo boxes add a text; any other widget in Fields() is skipped,
            // so a change in such a widget would not show up here.
            if (auto *e = qobject_cast<QLineEdit *>(w))
                t << e->text();
            else if (auto *c = qobject_cast<QComboBox *>(w))
                t << c->currentText();
        }
        // The listing counts by its plain text, so a change of formatting alone leaves the
        // snapshot equal.
        t << window->RichEdit1->toPlainText();
        return t;
    }
};

TEST_F(NewUserTest, PasteWithAnEmptyClipboardChangesNothingAnywhere)
{
    TMainForm &w = Open();
    // Fields and listing are filled first, because on an empty window a paste that wiped a text
    // could not be told apart from one that did nothing.
    Compute("8", "100");
    QList<QWidget *> targets = w.Panel1->Fields();
    targets << w.RichEdit1;
    for (QWidget *target : targets) {
        SCOPED_TRACE(target->objectName().toStdString());
        // The clipboard is cleared on every pass, so each target starts from an empty clipboard
        // whatever the earlier passes left there.
        QApplication::clipboard()->clear();
        // Focus decides which control the key and the action work on, so it is moved before each
        // snapshot.
        target->setFocus();
        const QStringList before = Texts();
        QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
        w.aVlozit->trigger(); // the tool-bar button
        // The whole snapshot is compared, not only the target's text, so a paste that landed in
        // some other field or in the listing also fails.
        EXPECT_EQ(Texts(), before);
    }
}

TEST_F(NewUserTest, EditKeysActOnTheFocusedControl)
{
    TMainForm &w = Open();
    // After computing 8 holes on 100, the diameter field is rewritten with three decimals and a
    // comma, which is why the selection below reads "100,000".
    Compute("8", "100");
    const QString listing = w.RichEdit1->toPlainText();
    QLineEdit *pitch = w.Panel1->edtPrumer;
    QLineEdit *hole = w.Panel1->edtOtvor;

    // a diameter copied in one field is pasted into another, the listing untouched
    pitch->setFocus();
    // Select-all in the field must stay in the field: the listing must gain no selection.
    QTest::keyClick(pitch, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(pitch->selectedText(), "100,000");
    EXPECT_FALSE(w.RichEdit1->textCursor().hasSelection());
    QTest::keyClick(pitch, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "100,000");
    hole->setFocus();
    // The field holds "5" before the paste, so the undo below has a known earlier text to bring
    // back.
    hole->setText("5");
    QTest::keyClick(hole, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(hole, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(hole->text(), "100,000");
    QTest::keyClick(hole, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(hole->text(), "5") << "undo in the field";
    // With the caret at 0, aSmazat takes the single character after it, so "5" becomes empty.
    hole->setCursorPosition(0);
    w.aSmazat->trigger();
    EXPECT_EQ(hole->text(), "") << "delete takes the character after the caret in the field";
    // The undo returns "5", so the deletion by aSmazat went through the field's own undo history.
    QTest::keyClick(hole, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(hole->text(), "5");
    QTest::keyClick(hole, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(hole, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(hole->text(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "5");
    // Any edit of a field empties the listing, which is why the listing part below computes again.
    EXPECT_EQ(w.RichEdit1->toPlainText(), "") << "typing in a field clears the results";

    // with the listing focused the keys act on the listing as before
    Compute("8", "100");
    w.RichEdit1->setFocus();
    QTest::keyClick(w.RichEdit1, Qt::Key_A, Qt::ControlModifier);
    // Only the lengths are compared, because QTextCursor::selectedText() gives line breaks as
    // U+2029 paragraph separators, so it never equals toPlainText() although it is as long.
    EXPECT_EQ(w.RichEdit1->textCursor().selectedText().size(), listing.size());
    // With the whole listing selected this key empties it, and the undo after it must bring back
    // exactly the text saved at the start.
    QTest::keyClick(w.RichEdit1, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(w.RichEdit1->toPlainText(), "");
    QTest::keyClick(w.RichEdit1, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.RichEdit1->toPlainText(), listing);
}

TEST_F(NewUserTest, OnTheAxesTakesEffectAtOnceAndIsWrittenAtOnce)
{
    TMainForm &w = Open();
    // The handler is set up before the key that opens the dialog; it picks the second position
    // choice and confirms.
    WhenModal<TOptionsForm>([](TOptionsForm *f) {
        f->rgPozice->item(1)->click();
        f->btnOK->click();
    });
    QTest::keyClick(&w, Qt::Key_F10);
    // The main window is made active again after the dialog, so the keys that follow reach it.
    Reactivate();
    // With this choice the first angle is 0, so of 8 holes on diameter 100 the first sits on the X
    // axis at radius 50: X50,000 and Y0,000.
    EXPECT_EQ(w.Panel1->edtUhel->text(), "0,000");
    Compute("8", "100");
    EXPECT_EQ(w.Results.PairList.value(0), "X50,000;Y0,000");
    // confirmed settings are on disk before the program ends, normally or not
    const QByteArray stored = testenv::ReadAll(registry::DefaultPath());
    // The dword 1 matches the item index 1 clicked in the dialog.
    EXPECT_TRUE(stored.contains("\"HolePos\"=dword:00000001")) << stored.toStdString();
}

TEST_F(NewUserTest, DefaultFirstAngleIsExactSoMirrorHolesAgree)
{
    TMainForm &w = Open();
    // 99 holes give a step of 360/99 = 3.6364°, and the default first angle is half of it, 180/99
    // = 1.81818°, shown as "1,818".
    Compute("99", "500");
    const QStringList pairs = w.Results.PairList;
    ASSERT_EQ(pairs.size(), 99);
    EXPECT_EQ(w.Panel1->edtUhel->text(), "1,818");
    // Pairs read "X…;Y…": y keeps the text after 'Y', x the text before ';', and both take the
    // hole number from 1.
    auto y = [&pairs](int number) { return pairs[number - 1].section(QLatin1Char('Y'), 1); };
    auto x = [&pairs](int number) { return pairs[number - 1].section(QLatin1Char(';'), 0, 0); };
    // Hole 50 sits at 1.81818 + 49 × 3.63636 = 180°, whose sine in floating point rounds to zero
    // with either sign.
    EXPECT_TRUE(y(50) == "0,000" || y(50) == "-0,000") << y(50).toStdString();
    // Hole k is at (2k−1)·180/99° and hole 100−k at 360° minus that, so each pair must have the
    // same X and opposite Y.
    for (int k = 1; k < 50; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(x(k), x(100 - k));
        // For k below 50 the angle is under 180°, so y(k) has no sign and a leading "-" gives its
        // mirror's text.
        EXPECT_EQ(QStringLiteral("-") + y(k), y(100 - k));
    }
    // a second computation keeps the exact angle behind the rewritten text
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(w.Results.PairList, pairs);
    // a typed angle is taken as typed
    w.Panel1->edtUhel->setText("1,8180");
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_NE(w.Results.PairList, pairs);
}

TEST_F(NewUserTest, AngleEnteredInDegreesComesBackAsEntered)
{
    TMainForm &w = Open();
    WhenModal<TDegreesForm>([](TDegreesForm *f) {
        // 12°30'45" is 12 + 30/60 + 45/3600 = 12.5125°, shown with three decimals as "12,512".
        f->seStupne->setText("12");
        f->seMinuty->setText("30");
        f->seVteriny->setText("45");
        f->accept();
    });
    w.Panel1->sbUhel->click();
    Reactivate();
    EXPECT_EQ(w.Panel1->edtUhel->text(), "12,512");
    QString seconds;
    // Converting the shown 12.512° back would give 30.72′, that is 30'43.2", so reading 45 seconds
    // proves that the degrees as entered were kept.
    WhenModal<TDegreesForm>([&seconds](TDegreesForm *f) {
        seconds = f->seStupne->text() + ":" + f->seMinuty->text() + ":" + f->seVteriny->text();
        // Rejecting leaves the angle as it was.
        f->reject();
    });
    w.Panel1->sbUhel->click();
    Reactivate();
    EXPECT_EQ(seconds, "12:30:45");
}

TEST_F(NewUserTest, MessagesSayWhatIsWrong)
{
    TMainForm &w = Open();
    struct Case {
        const char *count, *pitch, *hole;
        const char *says; // what the message must say
        const char *focused;
    };
    const Case cases[] = {
        {"0", "100", "", "Počet otvorů musí být alespoň 1.", nullptr},
        {"8", "1x0", "", "Průměr kružnice: '1x0'", "edtPrumer"},
        {"8", "100", "5,5,5", "Průměr otvoru: '5,5,5'", "edtOtvor"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.says);
        // The list is emptied for each case, so last() is this case's message.
        dialogs.boxes.clear();
        w.Panel1->sePocet->setText(c.count);
        w.Panel1->edtPrumer->setText(c.pitch);
        w.Panel1->edtOtvor->setText(c.hole);
        if (c.focused) QTest::keyClick(&w, Qt::Key_F9);
        ASSERT_FALSE(dialogs.boxes.isEmpty());
        // The message need only contain the expected text; for a bad number it quotes the typed
        // text back.
        EXPECT_TRUE(dialogs.boxes.last().text.contains(QString::fromUtf8(c.says)))
            << dialogs.boxes.last().text.toStdString();
        EXPECT_FALSE(dialogs.boxes.last().text.contains("division")) << "no system jargon";
        if (c.focused) {
            // After the message, focus must be in the field at fault.
            EXPECT_EQ(QApplication::focusWidget()->objectName(), c.focused);
        }
    }
}

TEST_F(NewUserTest, RecentFilesAreKeptAndOpenFromTheFileMenu)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TMainForm &w = Open();
    // With no saved file yet, the menu is disabled.
    EXPECT_FALSE(w.mnuPosledni->isEnabled()) << "nothing yet";
    const QString first = dir.filePath("first.krd"), second = dir.filePath("second.krd");
    Compute("6", "80");
    // Each save dialog takes its answer from saveAnswers, one path per call.
    dialogs.saveAnswers = {first};
    w.aUlozitJako->trigger();
    Compute("12", "200");
    dialogs.saveAnswers = {second};
    w.aUlozitJako->trigger();
    // The newest file comes first.
    EXPECT_EQ(Settings().RecentFiles, QStringList({second, first}));
    const QByteArray stored = testenv::ReadAll(registry::DefaultPath());
    // On disk the list is numbered from 1, so File2 holds the older path.
    EXPECT_TRUE(stored.contains("\"File2\"=\"" + first.toUtf8() + "\"")) << stored.toStdString();

    // The menu is never shown, so its aboutToShow signal is emitted by hand, and the items are
    // read only after it.
    emit w.mnuPosledni->aboutToShow();
    const QList<QAction *> items = w.mnuPosledni->actions();
    ASSERT_EQ(items.size(), 2);
    // The "&2 " prefix makes 2 the menu key of the second entry, which is the older file.
    EXPECT_EQ(items[1]->text(), "&2 " + first);
    items[1]->trigger();
    EXPECT_EQ(w.Document.Path, first);
    // The count 6 from the first computation returning shows the file's content was loaded.
    EXPECT_EQ(w.Panel1->sePocet->text(), "6");
    EXPECT_EQ(Settings().RecentFiles, QStringList({first, second})) << "the opened one comes first";
}

TEST_F(NewUserTest, StatusBarMarksHolesLeftOutAndToolTipsNameTheirKeys)
{
    TMainForm &w = Open();
    // Panel visibility is checked only after Idle() each time, once pending events have run.
    Idle();
    EXPECT_FALSE(w.StatusBar1->Panel(StatusPanel::LeftOut)->isVisible());
    w.Document.job.LeftOutActive = true;
    Idle();
    EXPECT_TRUE(w.StatusBar1->Panel(StatusPanel::LeftOut)->isVisible());
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::LeftOut), "Vynechané otvory");
    // sbZrusit takes the left-out state away again, so the panel hides.
    w.Panel1->sbZrusit->click();
    Idle();
    EXPECT_FALSE(w.StatusBar1->Panel(StatusPanel::LeftOut)->isVisible());

    EXPECT_TRUE(w.aOtevrit->toolTip().endsWith("(Ctrl+O)")) << w.aOtevrit->toolTip().toStdString();
    EXPECT_TRUE(w.Panel1->sbVybrat->toolTip().endsWith("(F7)"))
        << w.Panel1->sbVybrat->toolTip().toStdString();
    // An action with no shortcut shows its tooltip without a bracketed key.
    EXPECT_EQ(w.aNahled->toolTip().contains('('), false) << "no key, no brackets";
}

// pdftotext's reading of a PDF file, one text per page.
QString PdfText(const QString &pdf)
{
    // "-layout" keeps the columns where they stand on the page, and "-" sends the text to standard
    // output; a failure is reported but the text is still returned.
    const testenv::ProcessResult r = testenv::RunProgram("pdftotext", {"-layout", pdf, "-"});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    return QString::fromUtf8(r.out);
}

TEST_F(NewUserTest, PrintWithoutAPrinterWritesThePdfTheCommandLineWrites)
{
    // With a printer present, Ctrl+P would go to it instead of offering a PDF file.
    if (CurrentPrinter()) GTEST_SKIP() << "a printer is installed here";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The trailing slash matters: the proposed name is this folder followed by the job's name with
    // .pdf, as checked below.
    Settings().ExportPath = dir.path() + "/";
    TMainForm &w = Open();
    Compute("8", "100");
    const QString job = dir.filePath("plate.krd");
    dialogs.saveAnswers = {job};
    // Saving first gives the job the name plate.krd, which then shows in the proposed PDF name and
    // in the listing's header.
    w.aUlozitJako->trigger();
    for (const bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "picture" : "listing");
        w.PageControl1->setCurrentWidget(picture ? w.tsObrazek : w.tsKruhomer);
        const QString pdf = dir.filePath(picture ? "picture.pdf" : "listing.pdf");
        dialogs.boxes.clear();
        dialogs.saveAnswers = {pdf};
        QTest::keyClick(&w, Qt::Key_P, Qt::ControlModifier);
        // Kinds() lists the dialogs that were opened; exactly one save dialog must appear.
        ASSERT_EQ(dialogs.Kinds(), QStringList{"save"}) << "Ctrl+P offers the PDF file";
        EXPECT_EQ(dialogs.boxes[0].text, dir.filePath("plate.pdf"))
            << "proposed in the export folder";
        EXPECT_TRUE(dialogs.boxes[0].filter.contains("*.pdf"));

        const QString cliPdf = dir.filePath("cli.pdf");
        // The command line prints the same saved job, with the comma as decimal separator to match
        // the window.
        QStringList args{"print", job, "--pdf", cliPdf, "--decimal-separator", ","};
        if (picture) args << "--picture";
        const testenv::ProcessResult cli =
            testenv::RunProgram(testenv::BinaryDir() + "/kruhomer-cli", args);
        ASSERT_EQ(cli.exit, 0) << cli.err.toStdString();
        const QString text = PdfText(pdf);
        // With 8 holes the first is at 180/8 = 22.5°, and 50 × cos 22.5° = 46.194.
        EXPECT_TRUE(text.contains(picture ? "8" : "X 46,194")) << text.toStdString();
        // the header's time may have moved on a second between the two
        EXPECT_EQ(text.section('\n', 1), PdfText(cliPdf).section('\n', 1))
            << "laid out as the command line lays it out";
        // The first line of the listing is its header, which names the job file.
        EXPECT_TRUE(picture || text.section('\n', 0, 0).contains("plate.krd - Kruhomer"))
            << text.toStdString();
        const testenv::ProcessResult info = testenv::RunProgram("pdfinfo", {pdf});
        EXPECT_TRUE(info.out.contains("Pages:           1")) << info.out.toStdString();
        EXPECT_TRUE(info.out.contains("(A4)")) << info.out.toStdString();
    }

    // the preview's print button writes the same file
    const QString fromPreview = dir.filePath("preview.pdf");
    // After the loop the picture tab is current, so the preview's print is compared with
    // picture.pdf.
    dialogs.saveAnswers = {fromPreview};
    WhenModal<TPreviewForm>([](TPreviewForm *f) {
        f->btnTisk->click();
        f->btnZavrit->click();
    });
    w.aNahled->trigger();
    EXPECT_EQ(PdfText(fromPreview).section('\n', 1),
              PdfText(dir.filePath("picture.pdf")).section('\n', 1));
}

TEST_F(NewUserTest, ToolkitSpeaksTheProgramsLanguage)
{
    struct Case {
        int language;
        const char *cancel, *lookIn, *folder;
    };
    // the kinds of entries come from the program's own texts: the toolkit's Czech lacks them
    testenv::ScratchProgramFolder dir{"lang"};
    for (const char *lib : {"czech.so", "english.so"})
        ASSERT_TRUE(QFile::copy(testenv::BinaryDir() + "/lang/" + lib,
                                dir.filePath(QStringLiteral("lang/") + lib)));
    // Czech comes again after English, so switching back must replace the English texts instead of
    // leaving them loaded.
    for (const Case c :
         {Case{0, "Zrušit", "Hledat v:", "Složka"}, Case{1, "Cancel", "Look in:", "Folder"},
          Case{0, "Zrušit", "Hledat v:", "Složka"}}) {
        SetLanguage(uint8_t(c.language));
        SCOPED_TRACE(c.language);
        LoadToolkitTranslations(c.language);
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        // '&' is removed because the button text carries a mnemonic marker.
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text().remove('&'),
                  QString::fromUtf8(c.cancel));
        EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"),
                  QString::fromUtf8(c.lookIn));
        EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"),
                  QString::fromUtf8(c.folder));
    }
    // Language 0 is loaded again so the cases after this one start in Czech.
    LoadToolkitTranslations(0);
}

TEST_F(NewUserTest, HelpOpensAtItsTopicTheFirstTimeGoesBackAndClosesWithEsc)
{
    if (!QFile::exists(testenv::BinaryDir() + "/lang/kruhomcz.html"))
        GTEST_SKIP() << "no help page built";
    // The program folder becomes the build folder, where the help page was found above.
    SetProgramFolder(testenv::BinaryDir());
    TMainForm &w = Open();
    w.aNovinky->trigger(); // the last topic of the page, the first time the window opens
    auto *help = w.findChild<THelpForm *>();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
    Idle();
    // A scroll position above 0 means the page opened at a topic further down.
    EXPECT_GT(help->Browser->verticalScrollBar()->value(), 0) << "not at the top of the page";
    // On the first opening there is nothing to go back to.
    EXPECT_FALSE(help->btnZpet->isEnabled());

    w.ShowHelp(HelpInputs); // F1 in an input field
    // Opening a second topic leaves history behind, so the back button goes to context-6, the
    // topic opened first.
    EXPECT_EQ(help->Browser->source().fragment(), "context-3");
    ASSERT_TRUE(help->btnZpet->isEnabled());
    help->btnZpet->click();
    EXPECT_EQ(help->Browser->source().fragment(), "context-6");
    help->btnObsah->click();
    // btnObsah returns the page to its top.
    EXPECT_EQ(help->Browser->verticalScrollBar()->value(), 0);

    // The help window is made active so Escape reaches it and not the main window.
    help->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(help));
    QTest::keyClick(help->Browser, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
}

TEST_F(NewUserTest, CncDialogsStartWhereTheHandExpects)
{
    // The scratch folder gets data and outputs subfolders, and both lists below are written into
    // it.
    testenv::ScratchProgramFolder dir{"data", "outputs"};
    // Each section in brackets is one entry, with CRLF line ends; there are two, so Down has just
    // one row to move to.
    testenv::WriteAll(MachinesPath(),
                      "[Fanuc]\r\nSystem=Fanuc 0i-MF\r\n[Heidenhain]\r\nSystem=TNC 640\r\n");
    testenv::WriteAll(
        ToolsPath(),
        "[Vrt\xC3\xA1k 8,5]\r\nDiameter=8,5\r\n[Z\xC3\xA1vitn\xC3\xADk M10]\r\nDiameter=10\r\n");
    QString program, picked, machine;
    QStringList details;
    // The whole dialog is driven inside the handler, and EditCncDefinition below returns only
    // after the reject.
    WhenModal<TCncDefForm>([&](TCncDefForm *f) {
        // the program number opens selected: typing 12 gives 12, not 112
        EXPECT_TRUE(f->seCisloProgramu->hasFocus());
        // The keys go to whatever has focus, so "12" checks focus and the selected text together.
        QTest::keyClicks(QApplication::focusWidget(), "12");
        program = f->seCisloProgramu->text();
        // the pick list opens on its first row selected, each tool with its diameter
        WhenModal<TPickForm>([&](TPickForm *pick) {
            for (int i = 0; i < pick->lbSeznam->count(); ++i)
                details << pick->lbSeznam->item(i)->data(TPickForm::DetailRole).toString();
            // Return with no move must take the first row, which proves a row is selected when the
            // list opens.
            QTest::keyClick(pick->lbSeznam, Qt::Key_Return);
        });
        f->Vrtani.btnNastroj->click();
        picked = f->Vrtani.edtNastroj->text();
        WhenModal<TPickForm>([&](TPickForm *pick) {
            QTest::keyClick(pick->lbSeznam, Qt::Key_Down);
            QTest::keyClick(pick->lbSeznam, Qt::Key_Return);
        });
        f->btnStroj->click();
        machine = f->edtStroj->text();
        f->reject();
    });
    // No parent, the fixture's dialogs and an empty definition.
    EditCncDefinition(nullptr, dialogs, CncDefinition(), {});
    EXPECT_EQ(program, "12");
    EXPECT_EQ(picked, QString::fromUtf8("Vrták 8,5")) << "Enter takes the first row";
    EXPECT_EQ(details, QStringList({QString::fromUtf8("Ø 8,5"), QString::fromUtf8("Ø 10")}));
    EXPECT_EQ(machine, "Heidenhain") << "Down goes to the second row, not past it";
}

TEST_F(NewUserTest, ExportWizardKeepsAFolderChosenWithBrowse)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TMainForm &w = Open();
    Compute("8", "100");
    // The folder browse gets its answer from folderAnswers.
    dialogs.folderAnswers = {dir.path()};
    WhenModal<TExportForm>([](TExportForm *f) {
        // The dialog is closed without exporting, yet the folder chosen with browse must be kept.
        f->btnCsvCesta->click();
        f->btnZavrit->click();
    });
    w.aExport->trigger();
    QString shown;
    WhenModal<TExportForm>([&shown](TExportForm *f) {
        shown = f->edtCsvCesta->text();
        f->btnZavrit->click();
    });
    w.aExport->trigger();
    // The folder comes back with a trailing slash added.
    EXPECT_EQ(shown, dir.path() + "/") << "the next export starts where the last one was pointed";
}

TEST_F(NewUserTest, PrinterSettingsWithoutAPrinterSaySo)
{
    if (CurrentPrinter()) GTEST_SKIP() << "a printer is installed here";
    TMainForm &w = Open();
    WhenModal<TPageSetupForm>([](TPageSetupForm *f) {
        f->btnNastaveniTisku->click();
        f->btnStorno->click();
    });
    w.aNastaveni->trigger();
    // Exactly one dialog, an error box, must appear.
    ASSERT_EQ(dialogs.Kinds(), QStringList{"error"}) << "not silence";
    EXPECT_EQ(dialogs.boxes[0].text, QString::fromUtf8("Nejsou dostupné žádné tiskárny."));
}

// The texts a dialog shows: labels, buttons, the items of its lists and the headers of its views.
QStringList ShownTexts(QWidget *dialog)
{
    QStringList texts;
    // Only visible widgets count, so hidden parts of a dialog add no texts.
    for (QLabel *l : dialog->findChildren<QLabel *>())
        if (l->isVisible()) texts << l->text();
    for (QAbstractButton *b : dialog->findChildren<QAbstractButton *>())
        if (b->isVisible()) texts << b->text() << b->toolTip();
    for (QComboBox *c : dialog->findChildren<QComboBox *>())
        if (c->isVisible())
            for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
    for (QHeaderView *h : dialog->findChildren<QHeaderView *>())
        if (h->isVisible() && h->model())
            for (int i = 0; i < h->count(); ++i)
                texts << h->model()->headerData(i, h->orientation()).toString();
    // Mnemonic markers are removed so "&Save" and "Save" compare equal.
    for (QString &t : texts) t.remove('&');
    // QString() equals any empty string here, so every empty text is dropped.
    texts.removeAll(QString());
    return texts;
}

// The system's file dialog and question, as the program shows them in each language; the
// pictures go to build folder/screenshots/ for a person to look at.
TEST_F(NewUserTest, FileDialogAndQuestionInOneLanguage)
{
    QDir().mkpath(testenv::BinaryDir() + "/screenshots");
    testenv::ScratchProgramFolder dir{"lang"};
    for (const char *lib : {"czech.so", "english.so"})
        ASSERT_TRUE(QFile::copy(testenv::BinaryDir() + "/lang/" + lib,
                                dir.filePath(QStringLiteral("lang/") + lib)));
    QWidget owner;
    // The owner is placed away from the screen's centre, so centring on the owner can be told
    // apart from centring on the screen.
    owner.setGeometry(10, 10, 420, 320); // away from the screen's centre
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    owner.activateWindow();
    // The owner must be active so both dialogs open in front of it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));

    QMap<int, QStringList> shown;
    for (const int language : {0, 1}) {
        const QString code = language == 0 ? "cs" : "en";
        SetLanguage(uint8_t(language));
        LoadToolkitTranslations(language);
        SystemDialogs system;
        // The timer is set before each blocking call; 200 ms later it works on whichever modal
        // dialog is active and then closes it.
        auto capture = [&](const QString &name) {
            // name is copied because the lambda runs after capture() has returned; the other
            // captures are locals that outlive the blocking call.
            QTimer::singleShot(200, [&, name] {
                QWidget *dialog = QApplication::activeModalWidget();
                // An ASSERT inside the lambda returns only from the lambda, not from the test.
                ASSERT_NE(dialog, nullptr);
                // The dialog gets 50 ms to paint before grab().
                Idle(50);
                dialog->grab().save(testenv::BinaryDir() + "/screenshots/newuser-" + name + "-" +
                                    code + ".png");
                shown[language] << ShownTexts(dialog);
                if (name == "question") {
                    // centred on the window in front, not on the screen
                    const QPoint box = dialog->frameGeometry().center();
                    const QPoint screen = dialog->screen()->geometry().center();
                    // The distances are measured as Manhattan lengths between frame centres.
                    const int toOwner = (box - owner.frameGeometry().center()).manhattanLength();
                    EXPECT_LT(toOwner, (box - screen).manhattanLength())
                        << box.x() << "," << box.y();
                    EXPECT_LE(toOwner, 120) << box.x() << "," << box.y();
                }
                // Rejecting ends the blocking call that opened the dialog.
                if (auto *d = qobject_cast<QDialog *>(dialog)) d->reject();
            });
        };
        capture("filedialog");
        system.SaveFileName(&owner, "Kruhomer", dir.filePath("lang/czech.so"), DocumentFilter(),
                            "krd");
        capture("question");
        system.Question("Kruhomer", "?", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    }
    LoadToolkitTranslations(0);
    ASSERT_FALSE(shown[0].isEmpty());
    // a text both languages show alike is no word of either (a name, a path, "OK")
    QStringList english;
    for (const QString &t : shown[1])
        if (!shown[0].contains(t)) english << t;
    // More than five such texts are needed, so the English dialogs really show English.
    ASSERT_GT(english.size(), 5) << "the English dialogs show English words";
    for (const QString &t : english) EXPECT_FALSE(shown[0].contains(t)) << t.toStdString();
    // Each common English word must be missing from the Czech dialogs.
    for (const char *word :
         {"Cancel", "Save", "Look in:", "File name:", "Yes", "No", "Name", "Size"})
        EXPECT_FALSE(shown[0].contains(QLatin1String(word))) << word;
}

} // namespace
