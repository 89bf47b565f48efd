// The file commands of the main window: New, Open, Save, Save As and the close query, with the
// save question, the captions and what a cancel or a failure leaves behind.
#include "app/MainF.h"
#include "calc/picture.h"
#include "common/spinfield.h"
#include "doc/jobrecord.h"
#include "settings/settings.h"
#include "support/testenv.h"
#include "support/windowtest.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

class FileCommandsTest : public testenv::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        window = std::make_unique<TMainForm>(dialogs);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    void TearDown() override
    {
        window->Document.Changed = false; // nothing asks at the end
        window.reset();
        WindowTest::TearDown();
    }

    QString Path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    TInputPanel &Panel() const { return *window->Panel1; }

    // A job with every kind of input, a selection, a coordinate system and a definition.
    void EnterJob()
    {
        Settings().CoordSystem = 3;
        window->OptionsAccepted();
        TInputPanel &p = Panel();
        p.edtZakazka->setText("Příruba DN 100");
        p.edtAutor->setText("Dvořák");
        p.edtVykres->setText("V-0815");
        p.sePocet->setText("12");
        p.edtPrumer->setText("140,5");
        p.cbOtvor->setEditText("M");
        p.edtOtvor->setText("10");
        p.edtUhel->setText("7,25");
        window->Document.job.LeftOutActive = true;
        window->Document.job.Kept = QList<bool>(12, true);
        window->Document.job.Kept[1] = window->Document.job.Kept[10] = false;
        CncDefinition &d = window->Document.Definition;
        d.seCisloProgramu = "4711";
        d.edtStroj = "Fanuc 0i";
        d.lblSystem = "Fanuc";
        d.Drill.Tool = "Vrták 8,5";
        d.Drill.Diameter = "8,5";
        d.Drill.Depth = "-25,5";
        d.Drill.Subprogram = "12";
        d.Drill.Kind = 1;
        d.Tap.Used = true;
        d.Tap.Feed = "1,5";
        d.Tap.Kind = -1;
        QTest::keyClick(window.get(), Qt::Key_F9);
    }

    // Numbers in the three fields that saving converts (an empty one does not convert).
    void Numbers()
    {
        Panel().edtPrumer->setText("100");
        Panel().edtOtvor->setText("10");
    }

    // The picture tab's drawing as it is painted.
    QImage Picture() const
    {
        const TPictureImage *image = window->ScrollBox1->Image();
        QImage out(image->size(), QImage::Format_ARGB32);
        out.fill(Qt::white);
        QPainter p(&out);
        image->Render(p);
        return out;
    }

    QStringList Listing() const { return window->RichEdit1->toPlainText().split('\n'); }

    QTemporaryDir dir;
    std::unique_ptr<TMainForm> window;
};

TEST_F(FileCommandsTest, SaveNewOpenGivesTheJobBack)
{
    EnterJob();
    const QStringList listing = Listing();
    const InputTexts inputs = Panel().Read();
    const QStringList pairs = window->Results.PairList;
    const QImage picture = Picture();
    const JobDocument before = window->Document;
    ASSERT_EQ(listing.size(), 10);
    ASSERT_TRUE(window->Document.Changed);

    dialogs.saveAnswers = {Path("plate.krd")};
    window->aUlozit->trigger(); // no document yet: Save runs Save As
    EXPECT_EQ(dialogs.Kinds(), QStringList({"save"}));
    EXPECT_EQ(dialogs.boxes[0].caption, "Uložit jako");
    EXPECT_EQ(dialogs.boxes[0].text, "") << "a new job proposes no name";
    EXPECT_EQ(dialogs.boxes[0].filter, "Kruhomer (*.krd)");
    EXPECT_EQ(dialogs.boxes[0].suffix, "krd");
    EXPECT_EQ(window->windowTitle(), "plate.krd - Kruhomer");
    EXPECT_FALSE(window->Document.Changed);
    EXPECT_EQ(window->Document.Path, Path("plate.krd"));
    EXPECT_EQ(QFileInfo(Path("plate.krd")).size(), 5320);

    window->aNovy->trigger();
    EXPECT_EQ(dialogs.Kinds(), QStringList({"save"})) << "an unchanged job asks nothing";
    EXPECT_EQ(window->windowTitle(), "Kruhomer");
    EXPECT_EQ(Panel().edtZakazka->text(), "");
    EXPECT_EQ(Panel().sePocet->text(), "8");
    EXPECT_EQ(Panel().edtPrumer->text(), "");
    EXPECT_EQ(Panel().cbOtvor->currentText(), "D");
    EXPECT_EQ(Panel().edtUhel->text(), "22,500");
    EXPECT_FALSE(window->Document.job.LeftOutActive);
    EXPECT_EQ(window->RichEdit1->toPlainText(), "");
    EXPECT_FALSE(window->PictureValid());
    EXPECT_FALSE(window->Document.Changed);
    EXPECT_TRUE(window->Document.Path.isEmpty());
    EXPECT_EQ(window->Document.Definition, before.Definition) << "New keeps the definition";
    EXPECT_EQ(window->Document.CoordSystem, 3) << "and the coordinate system";

    Settings().CoordSystem = 0;
    window->OptionsAccepted();
    dialogs.openAnswers = {Path("plate.krd")};
    window->aOtevrit->trigger();
    EXPECT_EQ(dialogs.Kinds(), QStringList({"save", "open"}));
    EXPECT_EQ(dialogs.boxes[1].filter, "Kruhomer (*.krd)");
    EXPECT_EQ(window->windowTitle(), "plate.krd - Kruhomer");
    EXPECT_FALSE(window->Document.Changed);
    EXPECT_EQ(Panel().Read().Order, inputs.Order);
    EXPECT_EQ(Panel().Read().Author, inputs.Author);
    EXPECT_EQ(Panel().Read().Drawing, inputs.Drawing);
    EXPECT_EQ(Panel().Read().HoleCount, inputs.HoleCount);
    EXPECT_EQ(Panel().Read().PitchDiameter, inputs.PitchDiameter);
    EXPECT_EQ(Panel().Read().HoleKind, inputs.HoleKind);
    EXPECT_EQ(Panel().Read().HoleDiameter, inputs.HoleDiameter);
    EXPECT_EQ(Panel().Read().FirstAngle, inputs.FirstAngle);
    EXPECT_EQ(window->Document.job.Kept, before.job.Kept);
    EXPECT_EQ(window->Document.CoordSystem, 3);
    EXPECT_EQ(Settings().CoordSystem, 3) << "opening sets the coordinate system setting";
    EXPECT_EQ(window->StatusBar1->Text(StatusPanel::CoordSystem), "YZ +");
    EXPECT_EQ(window->Document.Definition, before.Definition);
    EXPECT_TRUE(window->Document.Definition.Drill.Feed.isEmpty()) << "empty fields stay empty";
    EXPECT_EQ(Listing(), listing);
    EXPECT_EQ(window->Results.PairList, pairs);
    EXPECT_TRUE(window->PictureValid());
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(window->StatusBar1->Text(StatusPanel::Step), ": 30,000");

    // saved again unchanged: the same bytes
    const QByteArray bytes = testenv::ReadAll(Path("plate.krd"));
    window->aUlozit->trigger();
    EXPECT_EQ(testenv::ReadAll(Path("plate.krd")), bytes);
}

TEST_F(FileCommandsTest, UnchangedJobAsksNothing)
{
    EXPECT_FALSE(window->Document.Changed);
    window->aNovy->trigger();
    dialogs.openAnswers = {Path("missing.krd")};
    window->aOtevrit->trigger();
    EXPECT_EQ(dialogs.Kinds(), QStringList({"open", "error"}));
    dialogs.boxes.clear();
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

// The question for a changed job: its text with and without a document, and what each answer does
// to New, Open and closing.
TEST_F(FileCommandsTest, SaveQuestionAndItsAnswers)
{
    const struct {
        const char *command;
        QList<QMessageBox::StandardButton> answers;
        QStringList saveAnswers;
        QStringList kinds;
        bool goesOn;
    } cases[] = {
        {"new", {QMessageBox::Cancel}, {}, {"question"}, false},
        {"new", {QMessageBox::Yes}, {}, {"question", "save"}, false}, // save dialog cancelled
        {"new", {QMessageBox::No}, {}, {"question"}, true},
        {"new", {QMessageBox::Yes}, {"saved.krd"}, {"question", "save"}, true},
        {"open", {QMessageBox::Cancel}, {}, {"open", "question"}, false},
        {"open", {QMessageBox::Yes}, {}, {"open", "question", "save"}, false},
        {"open", {QMessageBox::No}, {}, {"open", "question"}, true},
        {"close", {QMessageBox::Cancel}, {}, {"question"}, false},
        {"close", {QMessageBox::Yes}, {}, {"question", "save"}, false},
        {"close", {QMessageBox::No}, {}, {"question"}, true},
    };
    JobRecord other;
    other.HoleCount = 5;
    other.Order = "other";
    testenv::WriteAll(Path("other.krd"), other.Encode());
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.kinds.join(',').toStdString());
        window = std::make_unique<TMainForm>(dialogs);
        window->show();
        Numbers();
        Panel().edtZakazka->setText("typed");
        ASSERT_TRUE(window->Document.Changed);
        dialogs.boxes.clear();
        dialogs.questionAnswers = c.answers;
        dialogs.saveAnswers.clear();
        for (const QString &name : c.saveAnswers) dialogs.saveAnswers << dir.filePath(name);
        dialogs.openAnswers = {Path("other.krd")};
        const QString command = QLatin1String(c.command);
        bool closed = false;
        if (command == "new")
            window->aNovy->trigger();
        else if (command == "open")
            window->aOtevrit->trigger();
        else
            closed = window->close();

        EXPECT_EQ(dialogs.Kinds(), c.kinds);
        const qsizetype q = c.kinds.indexOf("question");
        ASSERT_GE(q, 0);
        EXPECT_EQ(dialogs.boxes[q].caption, "Potvrzení");
        EXPECT_EQ(dialogs.boxes[q].text, "Uložit soubor?");
        const QString order = Panel().edtZakazka->text();
        if (command == "new") {
            EXPECT_EQ(order, c.goesOn ? "" : "typed");
        } else if (command == "open") {
            EXPECT_EQ(order, c.goesOn ? "other" : "typed");
        } else {
            EXPECT_EQ(closed, c.goesOn);
        }
        if (!c.goesOn) {
            EXPECT_TRUE(window->Document.Changed) << "a cancel changes nothing";
        }
        window->Document.Changed = false;
    }
}

TEST_F(FileCommandsTest, QuestionNamesTheDocumentAndSavesIntoIt)
{
    Numbers();
    dialogs.saveAnswers = {Path("plate.krd")};
    window->aUlozitJako->trigger();
    ASSERT_EQ(window->Document.Path, Path("plate.krd"));
    Panel().edtAutor->setText("Novák");
    dialogs.boxes.clear();
    dialogs.questionAnswers = {QMessageBox::Yes};
    window->aNovy->trigger();
    EXPECT_EQ(dialogs.Kinds(), QStringList({"question"})) << "saved to its own path, no dialog";
    EXPECT_EQ(dialogs.boxes[0].text, "Uložit soubor\r\"" + Path("plate.krd") + "\"?");
    EXPECT_EQ(OpenJobDocument(Path("plate.krd"), Settings(), QLatin1Char(',')).Inputs.Author,
              "Novák");
    EXPECT_EQ(Panel().edtAutor->text(), "");
    EXPECT_EQ(window->windowTitle(), "Kruhomer");
}

TEST_F(FileCommandsTest, SaveAsProposesTheCurrentNameAndKeepsItWhenCancelled)
{
    Numbers();
    dialogs.saveAnswers = {Path("a.krd")};
    window->aUlozitJako->trigger();
    Panel().edtAutor->setText("x");
    window->aUlozitJako->trigger(); // cancelled
    ASSERT_EQ(dialogs.Kinds(), QStringList({"save", "save"}));
    EXPECT_EQ(dialogs.boxes[1].text, Path("a.krd"));
    EXPECT_EQ(window->Document.Path, Path("a.krd"));
    EXPECT_TRUE(window->Document.Changed);
    EXPECT_EQ(window->windowTitle(), "a.krd - Kruhomer");
}

TEST_F(FileCommandsTest, FailedSavesAndTheirMessages)
{
    // the Save command with a document: the save-failed message, the caption set, still changed
    Numbers();
    dialogs.saveAnswers = {Path("plate.krd")};
    window->aUlozitJako->trigger();
    const QByteArray saved = testenv::ReadAll(Path("plate.krd"));
    window->setWindowTitle("something else");
    Panel().edtPrumer->setText("1x"); // pasted past the key filter
    window->aUlozit->trigger();
    ASSERT_EQ(dialogs.Kinds(), QStringList({"save", "error"}));
    EXPECT_EQ(dialogs.boxes[1].caption, "Chyba");
    EXPECT_EQ(dialogs.boxes[1].text,
              "Při ukládání souboru nastala chyba:\rPrůměr kružnice: '1x' is not a valid floating "
              "point value.");
    EXPECT_EQ(window->windowTitle(), "plate.krd - Kruhomer");
    EXPECT_TRUE(window->Document.Changed);
    EXPECT_EQ(testenv::ReadAll(Path("plate.krd")), saved) << "the document is left whole";

    // from the question: the message, then the command goes on
    dialogs.boxes.clear();
    dialogs.questionAnswers = {QMessageBox::Yes};
    window->aNovy->trigger();
    EXPECT_EQ(dialogs.Kinds(), QStringList({"question", "error"}));
    EXPECT_EQ(Panel().edtPrumer->text(), "");

    // Save As onto a path that cannot be written: the error's own text under the application
    // title, and neither the name nor the flag changes
    Numbers();
    dialogs.boxes.clear();
    dialogs.saveAnswers = {Path("no/such/folder/x.krd")};
    window->setWindowTitle("kept");
    window->aUlozitJako->trigger();
    ASSERT_EQ(dialogs.Kinds(), QStringList({"save", "error"}));
    EXPECT_EQ(dialogs.boxes[1].caption, "Kruhomer");
    EXPECT_FALSE(dialogs.boxes[1].text.startsWith("Při ukládání"))
        << dialogs.boxes[1].text.toStdString();
    EXPECT_FALSE(dialogs.boxes[1].text.isEmpty());
    EXPECT_TRUE(window->Document.Path.isEmpty());
    EXPECT_TRUE(window->Document.Changed);
    EXPECT_EQ(window->windowTitle(), "kept");

    // and from the question that asked before closing: the window stays
    dialogs.boxes.clear();
    dialogs.questionAnswers = {QMessageBox::Yes};
    dialogs.saveAnswers = {Path("no/such/folder/x.krd")};
    EXPECT_FALSE(window->close());
    EXPECT_EQ(dialogs.Kinds(), QStringList({"question", "save", "error"}));
    EXPECT_TRUE(window->isVisible());
}

TEST_F(FileCommandsTest, FailedOpenLeavesTheJobAsItWas)
{
    QDir().mkpath(Path("folder.krd"));
    testenv::WriteAll(Path("short.krd"), "not a job document");
    EnterJob();
    const QStringList listing = Listing();
    const JobDocument before = window->Document;
    const struct {
        const char *name;
        const char *reason;
    } cases[] = {
        {"missing.krd", "No such file or directory"},
        {"folder.krd", nullptr},
        {"short.krd", "Not a job document"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.boxes.clear();
        dialogs.questionAnswers = {QMessageBox::No};
        dialogs.openAnswers = {Path(c.name)};
        window->aOtevrit->trigger();
        ASSERT_EQ(dialogs.Kinds(), QStringList({"open", "question", "error"}));
        EXPECT_EQ(dialogs.boxes[2].caption, "Chyba");
        EXPECT_TRUE(dialogs.boxes[2].text.startsWith("Při otevírání souboru nastala chyba:\r"));
        EXPECT_TRUE(dialogs.boxes[2].text.endsWith("."));
        if (c.reason) {
            EXPECT_EQ(dialogs.boxes[2].text,
                      QStringLiteral("Při otevírání souboru nastala chyba:\r") + c.reason + ".");
        }
        EXPECT_EQ(Listing(), listing);
        EXPECT_EQ(Panel().edtZakazka->text(), before.Inputs.Order);
        EXPECT_EQ(window->Document.Inputs.PitchDiameter, before.Inputs.PitchDiameter);
        EXPECT_EQ(window->Document.job.Kept, before.job.Kept);
        EXPECT_EQ(window->Document.Definition, before.Definition);
        EXPECT_TRUE(window->Document.Changed) << "unsaved changes stay marked";
        EXPECT_EQ(window->windowTitle(), "Kruhomer");
    }
    // a cancelled open dialog changes nothing and asks nothing more
    dialogs.boxes.clear();
    window->aOtevrit->trigger();
    EXPECT_EQ(dialogs.Kinds(), QStringList({"open"}));
    EXPECT_TRUE(window->Document.Changed);
    EXPECT_EQ(Listing(), listing);
}

TEST_F(FileCommandsTest, OpenAppliesTheCountBeforeTheSelection)
{
    // written by a program with a larger limit: 20 holes, 2 and 15 left out
    JobRecord r;
    r.HoleCount = 20;
    r.LeftOutActive = 1;
    for (int i = 0; i < 20; ++i) r.Kept[size_t(i)] = (i == 1 || i == 14) ? 0 : 1;
    r.PitchDiameter = 100;
    r.FirstAngle = 9;
    r.CoordSystem = 9; // no such system
    r.HoleKind = "D";
    testenv::WriteAll(Path("big.krd"), r.Encode());
    Settings().HolesMax = 10;
    window->OptionsAccepted();
    window->OpenFile(Path("big.krd"));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    EXPECT_EQ(Panel().sePocet->text(), "10");
    EXPECT_EQ(Panel().edtUhel->text(), "9,000") << "the document's angle, not the count's default";
    ASSERT_EQ(window->Document.job.Kept.size(), 10);
    EXPECT_FALSE(window->Document.job.Kept[1]);
    EXPECT_EQ(Listing().size(), 9);
    EXPECT_EQ(window->Document.CoordSystem, 0);
    EXPECT_EQ(window->StatusBar1->Text(StatusPanel::CoordSystem), "XY");
    EXPECT_EQ(window->StatusBar1->Text(StatusPanel::Step), ": 36,000");
}

} // namespace
