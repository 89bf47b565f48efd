// The CNC output window with the generator behind it, and the main window's machining commands
// from a typed job to a program.
#include "app/MainF.h"
#include "cnc/CncDefF.h"
#include "cnc/CncOutF.h"
#include "cnc/ListEditF.h"
#include "cnc/PickF.h"
#include "cnc/generator.h"
#include "cnc/lists.h"
#include "common/dialogs.h"
#include "common/keyfilters.h"
#include "common/radiogroup.h"
#include "common/programdir.h"
#include "common/spinfield.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "cncwindowtest.h"
#include "support/testenv.h"
#include "support/mainformtest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

using cncwindowtest::CncWindowsTest;
using cncwindowtest::kMachines;
using cncwindowtest::kTools;
using cncwindowtest::S;
using testenv::WhenShownThen;

// On first use the output window shows an empty path, a disabled OK button and the external editor
// checked. The choice made is kept in two places, `last` and the settings file at
// registry::DefaultPath, and the second half of the test reads it back from the settings file
// alone.
TEST_F(CncWindowsTest, OutputWindowFirstUseAndItsMemory)
{
    const QString settings = registry::DefaultPath();
    CncOutputChoice last;
    // The save dialog's answer points into this folder, so it must exist before the generator
    // writes there; the name holds a space and a non-ASCII letter.
    ASSERT_TRUE(QDir(m_dir->path()).mkpath(S("out")));
    const QString chosen = QDir(m_dir->path()).filePath(S("out/díl 1.nc"));
    // Queued answer for the save dialog that the Uložit button opens; the dialog returns this path
    // instead of asking anyone.
    dialogs.saveAnswers = {chosen};
    WhenShown<TCncOutForm>([&](TCncOutForm *w) {
        EXPECT_EQ(w->windowTitle(), S("Uložení CNC výstupu"));
        EXPECT_EQ(w->edtSoubor->text(), QString());
        EXPECT_FALSE(w->btnOK->isEnabled());
        EXPECT_TRUE(w->chkExterniEditor->isChecked());
        EXPECT_FALSE(w->lblRovina->isVisible()) << "an XY job needs no warning";
        Type(w->edtSoubor, S("a\\b/c:d*e?f\"g<h>i|j"));
        EXPECT_EQ(w->edtSoubor->text(), S("abcdefghij"));
        EXPECT_EQ(beeps, 9);
        EXPECT_TRUE(w->btnOK->isEnabled());
        QTest::mouseClick(w->btnUlozit, Qt::LeftButton);
        ASSERT_EQ(dialogs.Kinds(), QStringList{S("save")});
        // The save dialog is offered the typed name as its proposal, and its answer then replaces
        // the field's text.
        EXPECT_EQ(dialogs.boxes[0].text, S("abcdefghij")) << "proposed";
        EXPECT_EQ(dialogs.boxes[0].filter, S("Všechny soubory (*)"));
        EXPECT_EQ(w->edtSoubor->text(), chosen);
        // Cleared so that every box counted after the run comes from the generator, not from the
        // save dialog.
        dialogs.boxes.clear();
        // Unchecked so the run starts no editor, and so the remembered choice carries false as its
        // second field.
        w->chkExterniEditor->setChecked(false);
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
    });
    GeneratorInput in; // no machine: the generator's message alone
    // The editor path names no file; with the editor unchecked it is never started, so the run's
    // result does not depend on it.
    CncOutputCommand(nullptr, dialogs, in, last, settings, S("/nonexistent/editor"));
    EXPECT_EQ(last, (CncOutputChoice{chosen, false}));
    // The empty default passed in is not used, because the stored pair is found; both parts of the
    // choice were written, not only the path.
    EXPECT_EQ(ReadCncOutputChoice(settings, {}), (CncOutputChoice{chosen, false}));
    ASSERT_EQ(dialogs.boxes.size(), 1) << "no word of a finished run after a failed one";
    EXPECT_EQ(dialogs.boxes[0].kind, S("error"));
    EXPECT_EQ(dialogs.boxes[0].caption, S("Chyba"));
    EXPECT_EQ(dialogs.boxes[0].text, S("Nelze identifikovat CNC stroj."));
    EXPECT_TRUE(QFile::exists(chosen)) << "an empty program";

    // The next showing proposes the same path; Storno writes nothing and runs nothing.
    dialogs.boxes.clear();
    // A fresh, empty choice: whatever the next window proposes can only come from the settings
    // file.
    CncOutputChoice fresh;
    WhenShown<TCncOutForm>([&](TCncOutForm *w) {
        EXPECT_EQ(w->edtSoubor->text(), chosen);
        EXPECT_FALSE(w->chkExterniEditor->isChecked());
        w->edtSoubor->setText(S("other.nc"));
        QTest::mouseClick(w->btnStorno, Qt::LeftButton);
    });
    // After Storno nothing is generated, so no message box may appear either.
    CncOutputCommand(nullptr, dialogs, in, fresh, settings, S("/nonexistent/editor"));
    EXPECT_EQ(ReadCncOutputChoice(settings, {}).File, chosen);
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

// A job outside the XY plane: the window says where the tool works before anything is written.
TEST_F(CncWindowsTest, OutputWindowWarnsOfAnotherPlane)
{
    // A job in the YZ plane: axes Y and Z, tool along X, plane code G19, the values the warning
    // text is built from.
    GeneratorInput in;
    in.Axis1 = QLatin1Char('Y');
    in.Axis2 = QLatin1Char('Z');
    in.ToolAxis = QLatin1Char('X');
    in.PlaneCode = S("G19");
    CncOutputChoice last;
    WhenShown<TCncOutForm>([&](TCncOutForm *w) {
        EXPECT_TRUE(w->lblRovina->isVisible());
        // The label shows PlaneWarning's text with a full stop added by the window.
        EXPECT_EQ(w->lblRovina->text(), PlaneWarning(in) + S("."));
        EXPECT_TRUE(w->lblRovina->text().startsWith(S("Rovina YZ (G19): nástroj pracuje v ose X.")))
            << w->lblRovina->text().toStdString();
        // At least two font lines tall, so the long sentence wraps instead of being cut off.
        EXPECT_GE(w->lblRovina->height(), 2 * w->lblRovina->fontMetrics().height())
            << "wrapped and shown whole";
        QTest::mouseClick(w->btnStorno, Qt::LeftButton);
    });
    // Storno again: no warning box and no program follow the plane warning.
    CncOutputCommand(nullptr, dialogs, in, last, registry::DefaultPath(), S("/nonexistent/editor"));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(CncWindowsTest, TheEditorGetsThePathAsItsOneArgument)
{
    // A stand-in editor that writes down its arguments, one a line.
    const QString editor = QDir(m_dir->path()).filePath(S("editor.sh"));
    // The script writes each argument it receives on its own line, so the number of lines equals
    // the number of arguments.
    const QString record = QDir(m_dir->path()).filePath(S("args.txt"));
    // Every argument goes into the record file, so a path split into several arguments would show
    // up as several lines.
    testenv::WriteAll(
        editor, ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + "'\n")
                    .toUtf8());
    // Without the execute bit for the owner the script could not be started as a program.
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Fanuc template: L1 carries the [PRGNUM] placeholder and L2 a literal M30; the file uses CRLF
    // line ends, as does the expected output.
    testenv::WriteAll(
        TemplatePath(S("Fanuc")),
        "[Machine]\r\nIniS=1\r\nIniF=1\r\nL1=O[PRGNUM]\r\nFinS=2\r\nFinF=2\r\nL2=M30\r\n");
    GeneratorInput in;
    in.Definition.edtStroj = S("Fanuc");
    in.Definition.seCisloProgramu = S("7");
    // With drilling off, only the template's fixed lines reach the program.
    in.Definition.Drill.Used = false;
    // The output name holds spaces, a semicolon, $(x) and double quotes, all of which must reach
    // the editor as one argument, unchanged.
    const QString out = QDir(m_dir->path()).filePath(S("a b; $(x) \"q\".nc"));

    // With the editor not asked for, the program is still written ([PRGNUM] becomes 7), one info
    // box reports it, and the call returns false.
    EXPECT_FALSE(GenerateCncOutput(dialogs, in, {out, false}, editor));
    EXPECT_EQ(testenv::ReadAll(out), QByteArray("O7\r\nM30\r\n"));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].kind, S("info"));
    // Gives an editor started by mistake time to write its record before the check that it did
    // not.
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(record));

    // Asking for the editor makes the call return true; the editor runs on its own, so the test
    // waits up to 5 s for its newline.
    EXPECT_TRUE(GenerateCncOutput(dialogs, in, {out, true}, editor));
    EXPECT_TRUE(QTest::qWaitFor([&] { return testenv::ReadAll(record).endsWith('\n'); }, 5000));
    // Exactly one line equal to the path: the editor got one argument, unchanged.
    EXPECT_EQ(QString::fromUtf8(testenv::ReadAll(record)), out + QLatin1Char('\n'));
}

namespace {

// A run of the output window: the definition, the answers given and the boxes shown.
struct RunCase {
    // Shown by SCOPED_TRACE so a failing expectation names its case.
    const char *name;
    // Drill tool name, approach and template name, each converted with S() when the case is run.
    const char *tool, *approach, *template_;
    // Replies to question boxes, used in order; empty where no question is expected.
    QList<QMessageBox::StandardButton> answers;
    QStringList kinds;     // of the boxes, in order
    const char *firstText; // of the first box
    // Whether the old program is replaced and the editor opened; both must agree with this flag.
    bool written;
};

// Five cases, covering an unknown tool, a negative approach declined and accepted, a machine
// without a template, and a clean run. The unknown tool brings two errors joined by \r: with no
// tool taken, cutting speed and diameter stay 0, so the spindle speed works out to 0 as well. An
// approach of -2 lies below the surface at Z 0, which is only a warning, so a question is asked.
QList<RunCase> RunCases()
{
    return {
        {"a tool not in the list",
         "Vrták 9",
         "2",
         "Fanuc",
         {},
         {S("error")},
         "Vrtání: nástroj 'Vrták 9' není v seznamu nástrojů\r"
         "Vrtání: otáčky vřetena vycházejí 0 (řezná rychlost 0 m/min, průměr 0 mm)",
         false},
        {"a warning declined",
         "Vrták 8,5",
         "-2",
         "Fanuc",
         {QMessageBox::No},
         {S("question")},
         nullptr,
         false},
        {"a warning accepted",
         "Vrták 8,5",
         "-2",
         "Fanuc",
         {QMessageBox::Yes},
         {S("question"), S("info")},
         nullptr,
         true},
        {"no template", "Vrták 8,5", "2", "Haas", {}, {S("error")}, nullptr, false},
        {"all well", "Vrták 8,5", "2", "Fanuc", {}, {S("info")}, nullptr, true},
    };
}

} // namespace

// What comes after the output window: an error of the definition ends the run with its message
// alone, warnings are asked about, a failed run says nothing of a finished one and opens no
// editor, and a finished run names the file it wrote.
TEST_F(CncWindowsTest, OnlyAWrittenProgramIsReportedFinishedAndOpened)
{
    const QString editor = QDir(m_dir->path()).filePath(S("editor.sh"));
    const QString record = QDir(m_dir->path()).filePath(S("opened.txt"));
    // This script records only its first argument, which is the path of the file it was asked to
    // open.
    testenv::WriteAll(editor, ("#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + record + "'\n").toUtf8());
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only the Fanuc template is written here; the "no template" case expects an error for Haas.
    // L1 uses the drill placeholders, so a drilling run fills in tool position, speed, feed, depth
    // and reference.
    testenv::WriteAll(
        TemplatePath(S("Fanuc")),
        "[Machine]\r\nIniS=1\r\nIniF=1\r\nL1=T[DTOOLPOS] S[DSPEED] F[DFEED] Z[DDEPTH] R[DREFER]\r\n"
        "FinS=2\r\nFinF=2\r\nL2=M30\r\n");
    // The warning text the question box must contain in both negative-approach cases.
    const QString out = QDir(m_dir->path()).filePath(S("program.nc"));
    const QString warning = S("Vrtání: nájezd -2 neleží nad povrchem obrobku (0 v ose Z)");
    // Each case starts from the same state, which lets a failing run be told apart from a writing
    // one.
    for (const RunCase &c : RunCases()) {
        SCOPED_TRACE(c.name);
        QFile::remove(out);
        QFile::remove(record);
        // An old program is in place before each run; a run that stops must leave these exact
        // bytes.
        testenv::WriteAll(out, "the old program\r\n");
        dialogs.boxes.clear();
        dialogs.questionAnswers = c.answers;
        GeneratorInput in;
        in.PairList = {S("X10.000;Y0.000")};
        in.Definition.edtStroj = S(c.template_);
        in.Definition.Drill.Tool = S(c.tool);
        // Copies the listed tool's data into the drill definition with '.' as the decimal
        // separator; an unknown tool leaves speed and diameter at 0.
        TakeTool(in.Definition.Drill, ReadTool(in.Definition.Drill.Tool), QLatin1Char('.'));
        in.Definition.Drill.Approach = S(c.approach);
        in.Definition.Drill.Depth = S("-10");
        const bool opened = GenerateCncOutput(dialogs, in, {out, true}, editor);
        EXPECT_EQ(dialogs.Kinds(), c.kinds);
        if (c.firstText) {
            EXPECT_EQ(dialogs.boxes.value(0).text, S(c.firstText));
        }
        // Every case lists at least one kind, so first() has an element to return.
        if (c.kinds.first() == S("question")) {
            EXPECT_EQ(dialogs.boxes[0].caption, S("Varování"));
            // The question joins an intro line, the warning and the closing question with \r, and
            // a blank line before the question.
            EXPECT_EQ(dialogs.boxes[0].text, S("Definice programu obsahuje neobvyklé hodnoty:\r") +
                                                 warning + S("\r\rVytvořit program přesto?"));
        }
        const QByteArray now = testenv::ReadAll(out);
        // The file counts as written only if its content differs from the old program.
        EXPECT_EQ(now != "the old program\r\n", c.written) << now.toStdString();
        EXPECT_EQ(opened, c.written);
        if (c.written) {
            // The last box of a written run names the file that was written.
            EXPECT_EQ(dialogs.boxes.last().text,
                      S("Generování CNC výstupu skončilo.\rProgram byl zapsán do souboru ") + out +
                          S("."));
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return testenv::ReadAll(record).endsWith('\n'); }, 5000));
        } else {
            // A failed run must not start the editor, even on the old program still in place.
            QTest::qWait(50);
            EXPECT_FALSE(QFile::exists(record)) << "the editor opened the old program";
        }
    }
}

namespace {

// The main window on the shipped lists and templates of the build folder.
class MachiningTest : public testenv::MainFormTest {
protected:
    // The program folder points at the build folder, so the shipped machine and tool lists and
    // templates are read.
    void SetUp() override
    {
        WindowTest::SetUp();
        SetProgramFolder(testenv::BinaryDir());
    }
    // The window is destroyed first, while the program folder is still set, and only then is the
    // folder cleared and the base torn down.
    void TearDown() override
    {
        window.reset();
        SetProgramFolder(QString());
        MainFormTest::TearDown();
    }
    // The menu's entries are enabled in response to aboutToShow, so it is emitted before reading
    // them. The result lists definition, machines, tools and generate, in that order.
    QList<bool> MenuStates()
    {
        emit window->mnuObrabeni->aboutToShow();
        return {window->aDefinice->isEnabled(), window->aStroje->isEnabled(),
                window->aNastroje->isEnabled(), window->aGenerovat->isEnabled()};
    }
};

// Picks `name` in the next pick list by typing its first letters, as a keyboard user would.
void PickByKeyboard(const QString &name)
{
    // Pressing the pick button blocks inside the pick window's modal loop, so the typing is armed
    // in advance. A timer checks every 5 ms for the pick window, then stops and deletes itself.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name] {
        auto *pick = qobject_cast<TPickForm *>(QApplication::activeModalWidget());
        // Keeps polling until the active modal widget is a visible pick window.
        if (!pick || !pick->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        pick->lbSeznam->setFocus();
        // The typed letters move the list's current row to the matching name; Return then accepts
        // that choice.
        QTest::keyClicks(pick->lbSeznam, name);
        ASSERT_NE(pick->lbSeznam->currentItem(), nullptr) << name.toStdString();
        EXPECT_EQ(pick->lbSeznam->currentItem()->text(), name);
        QTest::keyClick(pick->lbSeznam, Qt::Key_Return);
    });
    timer->start();
}

// Fills the definition window by keyboard alone: the pick buttons by Space, the values typed.
void DefineByKeyboard(TCncDefForm *d)
{
    EXPECT_FALSE(d->btnOK->isEnabled());
    // The pick must be armed before Space, because the key press does not return until the pick
    // window closes.
    PickByKeyboard(QStringLiteral("LinuxCNC"));
    d->btnStroj->setFocus();
    QTest::keyClick(d->btnStroj, Qt::Key_Space);
    PickByKeyboard(QStringLiteral("Drill 8.5 HSS-Co"));
    QTest::keyClick(d->Vrtani.btnNastroj, Qt::Key_Space);
    QTest::keyClicks(d->seCisloProgramu, QStringLiteral("2")); // "12"
    d->Vrtani.edtNajezd->setFocus();
    QTest::keyClicks(d->Vrtani.edtNajezd, QStringLiteral("2"));
    d->Vrtani.edtHloubka->setFocus();
    QTest::keyClicks(d->Vrtani.edtHloubka, QStringLiteral("-20,5"));
    d->edtVUber->setFocus();
    QTest::keyClicks(d->edtVUber, QStringLiteral("4"));
    d->Zavitovani.chkPouzit->setFocus();
    // Space on the tapping check box turns tapping on, which makes its pick button and fields
    // usable.
    QTest::keyClick(d->Zavitovani.chkPouzit, Qt::Key_Space);
    PickByKeyboard(QStringLiteral("Tap M10x1.5 HSS-E"));
    QTest::keyClick(d->Zavitovani.btnNastroj, Qt::Key_Space);
    d->Zavitovani.edtNajezd->setFocus();
    QTest::keyClicks(d->Zavitovani.edtNajezd, QStringLiteral("5"));
    d->Zavitovani.edtHloubka->setFocus();
    QTest::keyClicks(d->Zavitovani.edtHloubka, QStringLiteral("-16"));
    EXPECT_TRUE(d->btnOK->isEnabled());
    // Return accepts the whole window, so the definition is handed to the main window.
    QTest::keyClick(d, Qt::Key_Return);
}

// The command line of the same job and definition, the program written to `out`.
QStringList SameJobByOptions(const QString &out)
{
    // The same job as typed in the window, down to the comma decimal separator that "-20,5" needs,
    // and the same program folder.
    return {QStringLiteral("cnc"),
            QStringLiteral("--holes"),
            QStringLiteral("6"),
            QStringLiteral("--diameter"),
            QStringLiteral("120"),
            QStringLiteral("--hole-kind"),
            QStringLiteral("M"),
            QStringLiteral("--hole-diameter"),
            QStringLiteral("10"),
            QStringLiteral("--decimal-separator"),
            QStringLiteral(","),
            QStringLiteral("--program-folder"),
            testenv::BinaryDir(),
            QStringLiteral("--machine"),
            QStringLiteral("LinuxCNC"),
            QStringLiteral("--program"),
            QStringLiteral("12"),
            QStringLiteral("--drill"),
            QStringLiteral("Drill 8.5 HSS-Co"),
            QStringLiteral("--drill-approach"),
            QStringLiteral("2"),
            QStringLiteral("--drill-depth"),
            QStringLiteral("-20,5"),
            QStringLiteral("--drill-step"),
            QStringLiteral("4"),
            QStringLiteral("--tap"),
            QStringLiteral("Tap M10x1.5 HSS-E"),
            QStringLiteral("--tap-approach"),
            QStringLiteral("5"),
            QStringLiteral("--tap-depth"),
            QStringLiteral("-16"),
            QStringLiteral("-o"),
            out};
}

} // namespace

// The four machining commands are enabled only while a listing exists, that is, after F9 computes
// it.
TEST_F(MachiningTest, MenuFollowsTheListing)
{
    TMainForm &w = Open();
    EXPECT_EQ(MenuStates(), (QList<bool>{false, false, false, false}));
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(MenuStates(), (QList<bool>{true, true, true, true}));
    w.Panel1->edtPrumer->setText(QStringLiteral("90")); // a change empties the listing
    EXPECT_EQ(MenuStates(), (QList<bool>{false, false, false, false}));
    dialogs.boxes.clear();
    // Ctrl+F9 with the command disabled must show nothing.
    QTest::keyClick(&w, Qt::Key_F9,
                    Qt::ControlModifier); // the shortcut follows the disabled command
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

namespace {
// Six M10 holes on a 120 mm circle, typed, then F9.
void TypeSixHolesAndCompute(TMainForm &w)
{
    // Six holes, a 120 mm circle, hole kind M and hole size 10, the same values as
    // SameJobByOptions.
    w.Panel1->sePocet->setText(QStringLiteral("6"));
    w.Panel1->edtPrumer->setText(QStringLiteral("120"));
    w.Panel1->cbOtvor->setEditText(QStringLiteral("M"));
    w.Panel1->edtOtvor->setText(QStringLiteral("10"));
    QTest::keyClick(&w, Qt::Key_F9);
}
} // namespace

TEST_F(MachiningTest, FromATypedJobToAProgramAsTheCommandLineMakesIt)
{
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("okno.nc"));
    TMainForm &w = Open();
    TypeSixHolesAndCompute(w);
    ASSERT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes.first().text.toStdString();

    WhenShownThen<TCncDefForm>(DefineByKeyboard);
    // Cleared first, so the next check proves that accepting the definition marks the document
    // changed.
    w.Document.Changed = false;
    w.aDefinice->trigger();
    EXPECT_TRUE(w.Document.Changed);
    EXPECT_EQ(w.Document.Definition.edtStroj, QStringLiteral("LinuxCNC"));
    EXPECT_EQ(w.Document.Definition.seCisloProgramu, QStringLiteral("12"));
    EXPECT_EQ(w.Document.Definition.Drill.Position, QStringLiteral("4"));

    dialogs.saveAnswers = {out};
    // The save dialog's answer fills the path; the editor is turned off, and Return accepts the
    // window.
    WhenShownThen<TCncOutForm>([&](TCncOutForm *o) {
        QTest::mouseClick(o->btnUlozit, Qt::LeftButton);
        o->chkExterniEditor->setChecked(false);
        QTest::keyClick(o, Qt::Key_Return);
    });
    // The Ctrl+F9 shortcut reaches the window only while it is active, so activation is awaited
    // before the key press.
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(w.aGenerovat->isEnabled());
    QWidget *focus = QApplication::focusWidget();
    // The key goes to whichever widget has focus, as a real key press would.
    QTest::keyClick(focus ? focus : &w, Qt::Key_F9, Qt::ControlModifier);
    // A save box from the window's save button, then the finished-run info; no error or question
    // came in between.
    ASSERT_EQ(dialogs.Kinds(), (QStringList{QStringLiteral("save"), QStringLiteral("info")}))
        << dialogs.boxes.value(1).text.toStdString();
    const QByteArray program = testenv::ReadAll(out);
    ASSERT_FALSE(program.isEmpty());

    // The same program from options alone.
    const QString cliOut = tmp.filePath(QStringLiteral("cli.nc"));
    // The command line runs with its own config folder inside the temporary directory, so the two
    // programs differ only in the output path.
    const testenv::ProcessResult r = testenv::RunProgram(
        QStringLiteral(KRUHOMER_CLI), SameJobByOptions(cliOut),
        {{QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config"))}});
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    // Removes each "(LinuxCNC …)" comment from both programs before comparing them, since its
    // contents may differ between the two runs.
    static const QRegularExpression date(QStringLiteral("\\(LinuxCNC [^)]*\\)"));
    EXPECT_EQ(QString::fromLatin1(testenv::ReadAll(cliOut)).replace(date, QString()),
              QString::fromLatin1(program).replace(date, QString()));
    // The depth typed with a comma appears as Z-20.5 in the program.
    EXPECT_TRUE(program.contains("Z-20.5")) << program.toStdString();
}

namespace {

// Closes the next modal window that opens within `ms`, whatever it is, and tells its class; a
// window that should not have opened thus fails the test instead of hanging it.
std::shared_ptr<QString> CloseAnyModal(int ms = 100)
{
    // The shared string outlives this function: the single-shot lambda fills it with the modal
    // window's class name after the caller has gone on. It stays empty if no modal window
    // appeared.
    auto seen = std::make_shared<QString>();
    QTimer::singleShot(ms, [seen] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            *seen = QString::fromLatin1(modal->metaObject()->className());
            // Only dialogs are rejected; any other modal window is only named.
            if (auto *dialog = qobject_cast<QDialog *>(modal)) dialog->reject();
        }
    });
    return seen;
}

} // namespace

// A change of the job clears its results with its listing: until the next computation no
// command makes a program, a printout or an export of holes the window no longer shows.
TEST_F(MachiningTest, AChangedJobHasNoResultsUntilComputed)
{
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("okno.nc"));
    TMainForm &w = Open();
    TypeSixHolesAndCompute(w);
    WhenShownThen<TCncDefForm>(DefineByKeyboard);
    w.aDefinice->trigger();
    ASSERT_EQ(w.Document.Definition.edtStroj, QStringLiteral("LinuxCNC"));
    ASSERT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes.first().text.toStdString();

    // Setting the diameter alone clears the results, with no computation and no menu opened.
    w.Panel1->edtPrumer->setText(QStringLiteral("200")); // the menu is not opened
    EXPECT_TRUE(w.Results.Lines.isEmpty());
    EXPECT_TRUE(w.Results.PairList.isEmpty());
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // Armed before the key press; a window opened by mistake is closed after 100 ms and named,
    // instead of blocking the test.
    auto seen = CloseAnyModal();
    QTest::keyClick(&w, Qt::Key_F9, Qt::ControlModifier);
    // Waits longer than the 100 ms timer, so the closer has already run when the string is read.
    Idle(150);
    EXPECT_EQ(*seen, QString()) << "Ctrl+F9 asked for the output of the old holes";
    EXPECT_FALSE(QFileInfo::exists(out));

    // the shop printouts and the export find nothing, also with a line typed into the listing
    w.RichEdit1->append(QStringLiteral("poznámka"));
    for (const char *name : {"aSablonaNahled", "aListNahled"}) {
        dialogs.boxes.clear();
        seen = CloseAnyModal();
        w.findChild<QAction *>(QLatin1String(name))->trigger();
        Idle(150);
        EXPECT_EQ(*seen, QString()) << name;
        ASSERT_EQ(dialogs.Kinds(), QStringList{QStringLiteral("warning")}) << name;
        EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Není co tisknout!"));
    }
    dialogs.boxes.clear();
    seen = CloseAnyModal();
    w.aExport->trigger();
    Idle(150);
    EXPECT_EQ(*seen, QString());
    ASSERT_EQ(dialogs.Kinds(), QStringList{QStringLiteral("warning")});
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Není co exportovat!"));

    // computed again: the program is that of the new circle
    dialogs.boxes.clear();
    // F9 again computes holes for the 200 mm circle and enables generation at once.
    QTest::keyClick(&w, Qt::Key_F9);
    ASSERT_TRUE(w.aGenerovat->isEnabled()) << "the shortcut works at once after a computation";
    // The path is typed directly, with no save dialog, so the only box is the finished-run info.
    WhenShownThen<TCncOutForm>([&out](TCncOutForm *o) {
        o->edtSoubor->setText(out);
        o->chkExterniEditor->setChecked(false);
        QTest::keyClick(o, Qt::Key_Return);
    });
    QTest::keyClick(&w, Qt::Key_F9, Qt::ControlModifier);
    ASSERT_EQ(dialogs.Kinds(), QStringList{QStringLiteral("info")})
        << dialogs.boxes.value(0).text.toStdString();
    const QByteArray program = testenv::ReadAll(out);
    // 86.603 is 100 × cos 30°, a coordinate on the new 200 mm circle; 51.962 is 60 × cos 30°, the
    // same point on the old 120 mm circle, which must be gone.
    EXPECT_TRUE(program.contains("X86.603")) << program.constData();
    EXPECT_FALSE(program.contains("X51.962")) << program.constData();
}
