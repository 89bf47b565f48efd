// The main window under the offscreen platform: start-up and placement, the input panel, the
// compute command, the listing's commands, the status bar and the picture's scale figures.
#include "app/MainF.h"
#include "app/controlbar.h"
#include "calc/picture.h"
#include "common/dialogs.h"
#include "common/keyfilters.h"
#include "common/spinfield.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "support/testenv.h"
#include "support/mainformtest.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPrinterInfo>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

// Fixture over the shared main-form harness, which supplies Open, Idle, the recorded message boxes
// and beeps, the font answer and the settings record. The helpers below drive the window through
// its fields and keys, the way a user would.
class MainWindowTest : public testenv::MainFormTest {
protected:
    // Closes and destroys the window, which records and saves the settings.
    void CloseAndDestroy()
    {
        // Closing comes before destruction because closing is where the placement and options are
        // written to the settings file. Resetting the in-memory record afterwards makes the next
        // Open read that file rather than reuse what is still held in memory.
        window->close();
        window.reset();
        Settings() = SettingsRecord();
    }

    void Type(QWidget *w, const QString &text)
    {
        // Focus comes first, so the keys arrive as they would when the user types in this field,
        // through its key filter.
        w->setFocus();
        QTest::keyClicks(w, text);
    }

    void Compute(const QString &count, const QString &pitch, const QString &hole = {})
    {
        // Fills the count, pitch diameter and hole diameter fields with setText, which bypasses
        // the key filters, then presses F9 at the window, the compute shortcut. An empty hole
        // argument leaves that field empty, which the computation reads as zero.
        window->Panel1->sePocet->setText(count);
        window->Panel1->edtPrumer->setText(pitch);
        window->Panel1->edtOtvor->setText(hole);
        QTest::keyClick(window.get(), Qt::Key_F9);
    }

    // toPlainText separates the listing's blocks with a newline, so each element is one printed
    // line of the listing.
    QStringList Lines() const { return window->RichEdit1->toPlainText().split(QLatin1Char('\n')); }
};

// Starts with no settings file at all, so every figure checked here is a built-in default.
TEST_F(MainWindowTest, FirstStartWithEmptySettings)
{
    TMainForm &w = Open();
    EXPECT_EQ(w.size(), QSize(700, 500));
    EXPECT_EQ(w.pos(), QPoint(0, 0));
    EXPECT_FALSE(w.isMaximized());
    EXPECT_FALSE(w.ControlBar1->IsFloating(w.tlbStandard));
    EXPECT_EQ(w.tlbStandard->pos(), QPoint(11, 2));
    EXPECT_TRUE(w.tlbStandard->isVisible());
    EXPECT_FALSE(w.tlbFormat->isVisible());
    EXPECT_LE(w.ControlBar1->height(), 56);
    EXPECT_EQ(w.Panel1->sePocet->text(), "8");
    EXPECT_EQ(w.Panel1->sePocet->maximum(), 99);
    // With the default eight holes the step is 360 / 8 = 45 degrees, and the angle field shows
    // half of it, 22,500; numbers use a comma as the decimal separator.
    EXPECT_EQ(w.Panel1->edtUhel->text(), "22,500");
    EXPECT_EQ(w.Panel1->cbOtvor->currentText(), "D");
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::CoordSystem), "XY");
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Step),
              ": 45,000"); // text 1041 has no built-in text for the status bar
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Modified), "");
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Hint), "Připraven");
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Position), "1 : 1");
    EXPECT_FALSE(w.Document.Changed);
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    EXPECT_EQ(w.PageControl1->currentWidget(), w.tsKruhomer);
    EXPECT_TRUE(w.mnuFormat->menuAction()->isVisible());
    EXPECT_FALSE(w.mnuZobrazit->menuAction()->isVisible());
}

TEST_F(MainWindowTest, RestartRestoresPlacementAndFloatingToolBar)
{
    {
        TMainForm &w = Open();
        w.move(40, 30);
        w.resize(820, 610);
        // One bar is floated at a screen point and the other is docked at a strip position, so
        // both kinds of placement have to survive the restart.
        w.ControlBar1->Float(w.tlbStandard, QPoint(300, 200));
        w.ControlBar1->Dock(w.tlbFormat, QPoint(380, 2));
        CloseAndDestroy();
    }
    // The settings file is a registry export in text form, and dword values are hexadecimal, so
    // the width 820 is stored as 00000334.
    const QByteArray reg = testenv::ReadAll(registry::DefaultPath());
    EXPECT_TRUE(reg.contains("\"Maximized\"=dword:00000000")) << reg.constData();
    EXPECT_TRUE(reg.contains("\"Width\"=dword:00000334"));
    EXPECT_TRUE(reg.contains("\"StandardFloat\"=dword:00000001"));

    TMainForm &w = Open();
    EXPECT_EQ(w.pos(), QPoint(40, 30));
    EXPECT_EQ(w.size(), QSize(820, 610));
    // ASSERT because FloatWindow is only meaningful for a floating bar.
    ASSERT_TRUE(w.ControlBar1->IsFloating(w.tlbStandard));
    EXPECT_EQ(w.ControlBar1->FloatWindow(w.tlbStandard)->pos(), QPoint(300, 200));
    EXPECT_TRUE(w.tlbStandard->isVisible());
    EXPECT_FALSE(w.ControlBar1->IsFloating(w.tlbFormat));
    EXPECT_EQ(w.ControlBar1->BandPos(w.tlbFormat), QPoint(380, 2));

    // docked again and closed: the next start finds it in the strip
    w.ControlBar1->Dock(w.tlbStandard, QPoint(11, 2));
    CloseAndDestroy();
    TMainForm &again = Open();
    EXPECT_FALSE(again.ControlBar1->IsFloating(again.tlbStandard));
    EXPECT_EQ(again.tlbStandard->pos(), QPoint(11, 2));
}

TEST_F(MainWindowTest, RestartRestoresMaximisedWindowAndKeepsOldBounds)
{
    {
        // Two runs: the first records normal bounds at 25, 35, and the second only maximises the
        // window.
        TMainForm &w = Open();
        w.move(25, 35);
        w.resize(710, 520);
        CloseAndDestroy();
    }
    {
        TMainForm &w = Open();
        w.showMaximized();
        Idle();
        ASSERT_TRUE(w.isMaximized());
        CloseAndDestroy();
    }
    // Left 00000019 is 25, the left edge from the first run. Saving a maximised window therefore
    // keeps the normal bounds instead of storing the maximised ones.
    const QByteArray reg = testenv::ReadAll(registry::DefaultPath());
    EXPECT_TRUE(reg.contains("\"Maximized\"=dword:00000001"));
    EXPECT_TRUE(reg.contains("\"Left\"=dword:00000019")) << "bounds of the earlier run stay";

    TMainForm &w = Open();
    EXPECT_TRUE(w.isMaximized());
}

TEST_F(MainWindowTest, BrokenSettingsFileIsReportedAndStartUpGoesOn)
{
    // The settings directory may not exist yet, so it is created before the file is written.
    QDir().mkpath(QFileInfo(registry::DefaultPath()).path());
    // Left is stored as a quoted string where a dword is expected, which the reader has to reject.
    testenv::WriteAll(registry::DefaultPath(),
                      "Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                      "\"Maximized\"=dword:00000000\r\n\"Left\"=\"nonsense\"\r\n");
    TMainForm &w = Open();
    // Exactly one error box appears and start-up continues; the defaults stay in force, as the
    // count of 8 and the 700 by 500 size show.
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].caption, "Chyba");
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith("Při čtení z registrů nastala chyba:\r"));
    EXPECT_EQ(w.Panel1->sePocet->text(), "8");
    EXPECT_EQ(w.size(), QSize(700, 500));
}

TEST_F(MainWindowTest, HoleCountLimitFromSettingsStaysWithinItsRange)
{
    // Zero, all bits set and 10000 (0x2710) probe the lower edge, a value that is either negative
    // or huge, and one above the 999 ceiling. Each value must yield a maximum between 1 and 999
    // that is not below the minimum.
    for (const char *stored : {"00000000", "ffffffff", "00002710"}) {
        QDir().mkpath(QFileInfo(registry::DefaultPath()).path());
        testenv::WriteAll(registry::DefaultPath(),
                          QByteArray("Windows Registry Editor Version 5.00\r\n\r\n"
                                     "[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                                     "\"HolesMax\"=dword:") +
                              stored + "\r\n");
        TMainForm &w = Open();
        EXPECT_GE(w.Panel1->sePocet->maximum(), 1) << stored;
        EXPECT_LE(w.Panel1->sePocet->maximum(), 999) << stored;
        EXPECT_GE(w.Panel1->sePocet->maximum(), w.Panel1->sePocet->minimum()) << stored;
        // The window is dropped and the in-memory record reset, so the next pass opens on its own
        // freshly written file.
        window.reset();
        Settings() = SettingsRecord();
    }
}

// The radius is 50, the step is 45 degrees and the first hole sits at half a step, 22.5 degrees.
// So X = 50 cos 22.5° = 46,194 and Y = 50 sin 22.5° = 19,134, and each further hole turns 45
// degrees counterclockwise.
TEST_F(MainWindowTest, ComputeEightHolesOfDiameter100)
{
    TMainForm &w = Open();
    Compute("8", "100");
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    // After a computation the input fields are rewritten with three decimals.
    EXPECT_EQ(w.Panel1->edtPrumer->text(), "100,000");
    EXPECT_EQ(w.Panel1->edtOtvor->text(), "0,000");
    EXPECT_EQ(w.Panel1->edtUhel->text(), "22,500");
    EXPECT_EQ(Lines(), QStringList({
                           "1.    X  46,194   Y  19,134",
                           "2.    X  19,134   Y  46,194",
                           "3.    X -19,134   Y  46,194",
                           "4.    X -46,194   Y  19,134",
                           "5.    X -46,194   Y -19,134",
                           "6.    X -19,134   Y -46,194",
                           "7.    X  19,134   Y -46,194",
                           "8.    X  46,194   Y -19,134",
                       }));
    // PairList keeps a compact form of each line: no spaces, with X and Y joined by a semicolon.
    ASSERT_EQ(w.Results.PairList.size(), 8);
    EXPECT_EQ(w.Results.PairList[0], "X46,194;Y19,134");
    EXPECT_TRUE(w.PictureValid());
    EXPECT_EQ(w.ZoomPercent(), 100);
    // At 100% the picture is 135 pixels square with no hole; ZoomFigures gets 145 with a hole of
    // 10, so the hole diameter adds to the side.
    EXPECT_EQ(w.ScrollBox1->Image()->size(), QSize(135, 135));
    EXPECT_TRUE(w.Panel1->imgNahled->HasPicture());
    EXPECT_TRUE(w.Document.Changed) << "the computation rewrites the listing";
    Idle();
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Modified), "Změněno");
}

TEST_F(MainWindowTest, ComputeWithEmptyFieldsGivesZeros)
{
    TMainForm &w = Open();
    w.Panel1->sePocet->setText("4");
    // The angle and pitch are emptied; empty fields read as zero and are rewritten as 0,000.
    w.Panel1->edtUhel->clear();
    w.Panel1->edtPrumer->clear();
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_TRUE(dialogs.boxes.isEmpty());
    EXPECT_EQ(w.Panel1->edtPrumer->text(), "0,000");
    EXPECT_EQ(w.Panel1->edtUhel->text(), "0,000");
    // With a zero diameter every hole falls on the centre, but the listing still has one line per
    // hole.
    EXPECT_EQ(Lines(), QStringList({"1.    X 0,000   Y 0,000", "2.    X 0,000   Y 0,000",
                                    "3.    X 0,000   Y 0,000", "4.    X 0,000   Y 0,000"}));
    EXPECT_TRUE(w.PictureValid());
}

TEST_F(MainWindowTest, ComputeWithTextThatIsNoNumberShowsErrorAndLeavesResultsEmpty)
{
    TMainForm &w = Open();
    // The listing is filled first, so the test proves that a failed computation empties it.
    Compute("8", "100");
    ASSERT_FALSE(w.RichEdit1->toPlainText().isEmpty());
    w.Panel1->edtOtvor->setText("5");
    w.Panel1->edtPrumer->setText("1x0"); // pasted text passes the key filter
    QTest::keyClick(&w, Qt::Key_F9);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].kind, "error");
    EXPECT_EQ(dialogs.boxes[0].caption, "Chyba");
    // The message is a fixed prefix, a carriage return, the label of the failing field and the
    // conversion error for its text.
    EXPECT_EQ(
        dialogs.boxes[0].text,
        "Při výpočtu nastala chyba:\rPrůměr kružnice: '1x0' is not a valid floating point value.");
    EXPECT_EQ(w.Panel1->edtOtvor->text(), "5,000")
        << "the field before the failing one is rewritten";
    // The failing field keeps its raw text, so the offending input stays in view.
    EXPECT_EQ(w.Panel1->edtPrumer->text(), "1x0");
    EXPECT_EQ(w.RichEdit1->toPlainText(), "");
    EXPECT_FALSE(w.PictureValid());
    EXPECT_FALSE(w.Panel1->imgNahled->HasPicture());
}

TEST_F(MainWindowTest, HoleCountTakesTypedValueAndLimitsItWhenLeft)
{
    TMainForm &w = Open();
    w.Panel1->sePocet->setFocus();
    w.Panel1->sePocet->selectAll();
    // The maximum of 99 is not enforced while typing. 200 is taken as typed, and the document and
    // the step follow at once: 360 / 200 = 1,800, with the angle at half that, 0,900.
    QTest::keyClicks(w.Panel1->sePocet, "200");
    EXPECT_EQ(w.Panel1->sePocet->text(), "200");
    EXPECT_EQ(w.Document.job.HoleCount, 200);
    EXPECT_EQ(w.Panel1->edtUhel->text(), "0,900");
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Step), ": 1,800");
    w.Panel1->edtPrumer->setFocus();
    // Leaving the field limits the value to the maximum and writes the limit back into the
    // document.
    EXPECT_EQ(w.Panel1->sePocet->text(), "99");
    EXPECT_EQ(w.Document.job.HoleCount, 99);

    w.Panel1->sePocet->setFocus();
    w.Panel1->sePocet->selectAll();
    // Typing 0 recomputes at once and 360 / 0 fails. One error box appears, and the step still
    // shows 360 / 99 = 3,636 from the limited count.
    QTest::keyClick(w.Panel1->sePocet, Qt::Key_0);
    ASSERT_EQ(dialogs.boxes.size(), 1) << "a count of 0 divides by zero";
    EXPECT_TRUE(dialogs.boxes[0].text.startsWith("Při výpočtu nastala chyba:\r"));
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Step), ": 3,636")
        << "the step keeps its previous value";
    w.Panel1->edtPrumer->setFocus();
    // On leaving, 0 is raised to the minimum, 1.
    EXPECT_EQ(w.Panel1->sePocet->text(), "1");
}

TEST_F(MainWindowTest, KeyFiltersBeepAndDropRefusedCharacters)
{
    TMainForm &w = Open();
    w.Panel1->edtPrumer->clear();
    // The pitch field refuses a, the second comma, x and the minus, one beep each: it takes a
    // single decimal comma and no sign.
    Type(w.Panel1->edtPrumer, "1a2,5,x-");
    EXPECT_EQ(w.Panel1->edtPrumer->text(), "12,5");
    EXPECT_EQ(beeps, 4);

    // beeps is a running count kept by the harness, so it is zeroed before each part.
    beeps = 0;
    w.Panel1->sePocet->clear();
    // The count field takes a minus only at the start. The second minus and the comma are refused,
    // which gives two beeps.
    Type(w.Panel1->sePocet, "-1-,2");
    EXPECT_EQ(w.Panel1->sePocet->text(), "-12");
    EXPECT_EQ(beeps, 2);

    beeps = 0;
    Type(w.Panel1->edtZakazka, "Order 7/2, \"a\"");
    EXPECT_EQ(w.Panel1->edtZakazka->text(), "Order 7/2, \"a\"") << "the order field takes any text";
    EXPECT_EQ(beeps, 0);
}

TEST_F(MainWindowTest, TypingClearsResultsAndShowsChangedAtNextIdle)
{
    TMainForm &w = Open();
    Compute("8", "100");
    // Changed is cleared by hand and the panel settled with Idle, so the panel can be seen going
    // from empty to changed.
    w.Document.Changed = false;
    Idle();
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Modified), "");
    // Any edit in the input panel invalidates the listing and the picture at once, not at idle.
    Type(w.Panel1->edtZakazka, "A");
    EXPECT_EQ(w.RichEdit1->toPlainText(), "");
    EXPECT_FALSE(w.PictureValid());
    EXPECT_FALSE(w.Panel1->imgNahled->HasPicture());
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Modified), "")
        << "panel 1 follows at the next idle moment";
    Idle();
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Modified), "Změněno");
}

TEST_F(MainWindowTest, CaretPositionInStatusBar)
{
    TMainForm &w = Open();
    Compute("8", "100");
    QTextCursor c = w.RichEdit1->textCursor();
    c.setPosition(w.RichEdit1->document()->findBlockByNumber(2).position());
    w.RichEdit1->setTextCursor(c);
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Position), "3 : 1");
    c.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 4);
    w.RichEdit1->setTextCursor(c);
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Position), "3 : 5");
}

TEST_F(MainWindowTest, StyleCommandsOnWholeListingAndOnSelection)
{
    TMainForm &w = Open();
    Compute("8", "100");
    // charFormat returns the format of the character before the cursor, hence pos + 1 to read the
    // character at pos. Resolving against the document's default font also counts bold that comes
    // only from the listing font.
    auto boldAt = [&](int pos) {
        QTextCursor c(w.RichEdit1->document());
        c.setPosition(pos + 1);
        return c.charFormat().font().resolve(w.RichEdit1->document()->defaultFont()).bold();
    };
    w.RichEdit1->setFocus();
    QTextCursor c = w.RichEdit1->textCursor();
    // A caret at 10 lies inside the first line, with nothing selected.
    c.setPosition(10);
    w.RichEdit1->setTextCursor(c);
    ASSERT_TRUE(w.aTucne->isChecked()) << "the listing's font is bold";

    // With no selection, Ctrl+B applies to the whole listing and to the listing font, and it
    // leaves the caret at the start with no selection.
    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(w.aTucne->isChecked());
    EXPECT_FALSE(boldAt(0));
    // characterCount includes the final paragraph separator and boldAt adds one, so count - 2
    // reads the last real character.
    EXPECT_FALSE(boldAt(w.RichEdit1->document()->characterCount() - 2));
    EXPECT_EQ(w.RichEdit1->textCursor().position(), 0);
    EXPECT_FALSE(w.RichEdit1->textCursor().hasSelection());
    EXPECT_FALSE(w.RichEdit1->ListingFont().Bold);

    QTest::keyClick(&w, Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(w.aTucne->isChecked());
    EXPECT_TRUE(boldAt(0));
    EXPECT_TRUE(boldAt(40));
    EXPECT_TRUE(w.RichEdit1->ListingFont().Bold);

    // italic on the second line only
    const QTextBlock second = w.RichEdit1->document()->findBlockByNumber(1);
    c.setPosition(second.position());
    // A block's length counts its separator, so length - 1 ends the selection at the line's last
    // character.
    c.setPosition(second.position() + second.length() - 1, QTextCursor::KeepAnchor);
    w.RichEdit1->setTextCursor(c);
    // With a selection, the style goes to the selected text only, so the listing font stays
    // upright.
    QTest::keyClick(&w, Qt::Key_I, Qt::ControlModifier);
    // Unlike boldAt there is no resolve here: only italic set on the characters themselves counts.
    auto italicAt = [&](int pos) {
        QTextCursor k(w.RichEdit1->document());
        k.setPosition(pos + 1);
        return k.charFormat().fontItalic();
    };
    EXPECT_TRUE(italicAt(second.position()));
    EXPECT_FALSE(italicAt(0));
    EXPECT_FALSE(italicAt(w.RichEdit1->document()->findBlockByNumber(2).position()));
    EXPECT_FALSE(w.RichEdit1->ListingFont().Italic);

    // the marks follow the caret
    c.setPosition(second.position() + 3);
    w.RichEdit1->setTextCursor(c);
    // The check mark mirrors the character at the caret: italic inside the second line and upright
    // on the first.
    EXPECT_TRUE(w.aKurziva->isChecked());
    c.setPosition(3);
    w.RichEdit1->setTextCursor(c);
    EXPECT_FALSE(w.aKurziva->isChecked());
}

TEST_F(MainWindowTest, AlignmentCommandsKeepOneMark)
{
    TMainForm &w = Open();
    Compute("8", "100");
    QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
    EXPECT_TRUE(w.aVpravo->isChecked());
    // ListingAlignment numbers the choices as this test shows: 0 left, 1 right, 2 centre. Block 4,
    // a middle line, shows that the choice covers the whole listing.
    EXPECT_EQ(w.RichEdit1->ListingAlignment(), 1);
    EXPECT_EQ(w.RichEdit1->document()->findBlockByNumber(4).blockFormat().alignment(),
              Qt::AlignRight);
    QTest::keyClick(&w, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(w.aVlevo->isChecked());
    EXPECT_FALSE(w.aVpravo->isChecked());
    EXPECT_FALSE(w.aNaStred->isChecked());
    EXPECT_EQ(w.RichEdit1->ListingAlignment(), 0);
    // a new computation keeps the alignment
    QTest::keyClick(&w, Qt::Key_M, Qt::ControlModifier);
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(w.RichEdit1->ListingAlignment(), 2);
    EXPECT_EQ(w.RichEdit1->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST_F(MainWindowTest, ListingFontAndAlignmentAreSavedAndRestored)
{
    {
        TMainForm &w = Open();
        QFont font("Liberation Serif", 10);
        font.setItalic(true);
        // The harness answers the font dialog that F8 opens with this font, without user input.
        dialogs.fontAnswer = font;
        QTest::keyClick(&w, Qt::Key_F8);
        QTest::keyClick(&w, Qt::Key_R, Qt::ControlModifier);
        CloseAndDestroy();
    }
    const QByteArray reg = testenv::ReadAll(registry::DefaultPath());
    // The font is stored as one text value, and the restored pixel size of 13 corresponds to the
    // -13 in it.
    EXPECT_TRUE(reg.contains("\"OutputFont\"=\"-2147483640 -13 0 96 10 NYNN-Liberation Serif\""))
        << reg.constData();
    EXPECT_TRUE(reg.contains("\"Alignment\"=dword:00000001"));
    TMainForm &w = Open();
    EXPECT_EQ(w.RichEdit1->document()->defaultFont().family(), "Liberation Serif");
    EXPECT_EQ(w.RichEdit1->document()->defaultFont().pixelSize(), 13);
    EXPECT_TRUE(w.RichEdit1->document()->defaultFont().italic());
    EXPECT_EQ(w.RichEdit1->ListingAlignment(), 1);
    EXPECT_TRUE(w.aVpravo->isChecked());
}

TEST_F(MainWindowTest, LongListingLinesCanBeScrolledTo)
{
    TMainForm &w = Open();
    // A 28-point monospaced font and a pitch of 123456789 produce coordinate lines wider than the
    // viewport.
    dialogs.fontAnswer = QFont("Liberation Mono", 28);
    QTest::keyClick(&w, Qt::Key_F8);
    Compute("8", "123456789");
    // Idle lets the layout settle before the scroll bar is checked.
    Idle();
    const QScrollBar *bar = w.RichEdit1->horizontalScrollBar();
    EXPECT_GT(w.RichEdit1->document()->idealWidth(), w.RichEdit1->viewport()->width());
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GT(bar->maximum(), 0);
}

TEST_F(MainWindowTest, EditCommandsInAFieldLeaveTheListingAlone)
{
    TMainForm &w = Open();
    w.Panel1->edtZakazka->setText("order text");
    Compute("8", "100");
    QTextCursor c = w.RichEdit1->textCursor();
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    // A two-character selection in the listing is kept, to show that the field's commands never
    // touch it.
    w.RichEdit1->setTextCursor(c);
    w.Panel1->edtZakazka->setFocus();
    w.Panel1->edtZakazka->selectAll();
    QApplication::clipboard()->clear();
    // The clipboard is emptied first, so its text can only come from this Ctrl+C in the focused
    // field.
    QTest::keyClick(w.Panel1->edtZakazka, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "order text");

    // select all selects the field, not the listing; delete empties the field
    w.Panel1->edtZakazka->deselect();
    QTest::keyClick(w.Panel1->edtZakazka, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(w.Panel1->edtZakazka->selectedText(), "order text");
    EXPECT_EQ(w.RichEdit1->textCursor().selectedText(), "1.");
    // Ctrl+Delete is the delete command's shortcut, checked in HintsAndTexts, and it acts on the
    // focused field.
    QTest::keyClick(w.Panel1->edtZakazka, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(w.Panel1->edtZakazka->text(), "");
    QTest::keyClick(w.Panel1->edtZakazka, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w.Panel1->edtZakazka->text(), "order text") << "undo in the field";
}

TEST_F(MainWindowTest, TabsSwitchMenusAndPanelTwo)
{
    TMainForm &w = Open();
    Compute("8", "100");
    w.PageControl1->setCurrentWidget(w.tsObrazek);
    // On the picture tab the position panel shows the zoom percent instead of the caret position.
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Position), "100%");
    EXPECT_TRUE(w.mnuZobrazit->menuAction()->isVisible());
    EXPECT_FALSE(w.mnuFormat->menuAction()->isVisible());
    // F9 on the picture tab recomputes, and the panel keeps showing the percent.
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Position), "100%") << "after F9 on the picture tab";
    w.PageControl1->setCurrentWidget(w.tsKruhomer);
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Position), "1 : 1");
    EXPECT_TRUE(w.mnuFormat->menuAction()->isVisible());
    EXPECT_FALSE(w.mnuZobrazit->menuAction()->isVisible());
}

TEST_F(MainWindowTest, ZoomFigures)
{
    TMainForm &w = Open();
    Compute("8", "100", "10");
    w.PageControl1->setCurrentWidget(w.tsObrazek);
    // A hole of 10 makes the side 145, which is 10 more than the 135 without one.
    EXPECT_EQ(w.ScrollBox1->Image()->size(), QSize(145, 145));
    w.aZvetsit->trigger();
    EXPECT_EQ(w.ScrollBox1->Image()->size(), QSize(205, 205));
    // At 160% the circle is 160 and the hole 16, both 1.6 times the 100 and 10 entered. The
    // percent is circle / pitch * 100 = 160 / 100 * 100.
    EXPECT_DOUBLE_EQ(w.ScrollBox1->CircleSize(), 160);
    EXPECT_DOUBLE_EQ(w.ScrollBox1->HoleSize(), 16);
    EXPECT_EQ(w.ZoomPercent(), 160);
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Position), "160%");
    // a step changes the circle by the scale step and the hole diameter
    w.aZmensit->trigger();
    EXPECT_EQ(w.ScrollBox1->Image()->size(), QSize(165, 165));
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Position), "120%");
    w.aNormalni->trigger();
    EXPECT_EQ(w.ScrollBox1->Image()->size(), QSize(145, 145));
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Position), "100%");
    w.aCelyObrazek->trigger();
    // The whole picture fits the circle into the box height less 70, and the percent follows the
    // same formula with the pitch of 100.
    const double circle = w.ScrollBox1->height() - 70;
    EXPECT_DOUBLE_EQ(w.ScrollBox1->CircleSize(), circle);
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Position),
              QString::number(qRound(circle / 100 * 100)) + "%");

    // nothing to scale before a computation
    Type(w.Panel1->edtZakazka, "x");
    w.aZvetsit->trigger();
    EXPECT_FALSE(w.PictureValid());
}

TEST_F(MainWindowTest, ConfirmedOptionsClearResultsButKeepChanged)
{
    TMainForm &w = Open();
    Compute("8", "100");
    w.Document.Changed = false;
    // The options are changed directly in the record and then accepted, as the options dialog
    // would do on confirmation.
    Settings().HolesMax = 6;
    Settings().CoordSystem = 4;
    Settings().FlatPanel = true;
    w.OptionsAccepted();
    // Clearing the results is no edit of the document, so Changed keeps its earlier value.
    EXPECT_FALSE(w.Document.Changed);
    EXPECT_EQ(w.RichEdit1->toPlainText(), "");
    EXPECT_FALSE(w.PictureValid());
    EXPECT_EQ(w.Panel1->sePocet->maximum(), 6);
    // The count of 8 is above the new maximum of 6, so it is reduced to 6.
    EXPECT_EQ(w.Panel1->sePocet->text(), "6");
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::CoordSystem), "YZ -");
    EXPECT_TRUE(w.Panel1->sbZrusit->autoRaise());
    QTest::keyClick(&w, Qt::Key_F9);
    // Under coordinate system 4 the listing's first line starts with Y and a minus.
    EXPECT_TRUE(Lines().first().startsWith("1.    Y -")) << Lines().first().toStdString();
}

TEST_F(MainWindowTest, HintsAndTexts)
{
    TMainForm &w = Open();
    EXPECT_EQ(w.Panel1->edtZakazka->statusTip(), "Zadejte název zakázky");
    EXPECT_EQ(w.Panel1->edtZakazka->toolTip(), "") << "input fields hint in the status bar only";
    EXPECT_EQ(w.Panel1->sbVybrat->statusTip(), "Vyjme označené otvory z výpočtu");
    EXPECT_EQ(w.Panel1->sbVybrat->toolTip(), "Vyjme označené otvory z výpočtu (F7)");
    EXPECT_EQ(w.aNahled->toolTip(), "Náhled");
    EXPECT_EQ(w.aNahled->statusTip(), "Náhled před tiskem");
    EXPECT_EQ(w.aVypocet->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(w.aSmazat->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Delete));
    EXPECT_EQ(w.tlbFormat->windowTitle(), "Formát");

    // a hint under the mouse goes to panel 0, and back to "Připraven" when it goes away
    QStatusTipEvent tip(w.aVypocet->statusTip());
    QApplication::sendEvent(&w, &tip);
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Hint), "Provede výpočet souřadnic");
    // An empty tip clears the hint, and the ready text returns at the next idle moment.
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(&w, &none);
    Idle();
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Hint), "Připraven");

    // and so do the hints of the menus' items, the listing's context menu among them
    w.PopupMenu1->popup(w.mapToGlobal(QPoint(300, 200)));
    // Making an action active in an open menu sends its status tip to the window, as a highlighted
    // item does.
    w.PopupMenu1->setActiveAction(w.aKopirovat);
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Hint), "Zkopíruje označený text do schránky");
    w.PopupMenu1->close();
    w.mnuNapoveda->popup(w.mapToGlobal(QPoint(300, 20)));
    w.mnuNapoveda->setActiveAction(w.aOAplikaci);
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::Hint), "Zobrazí informace o aplikaci");
    w.mnuNapoveda->close();

    // every menu title and every label with a field answers its own Alt key
    QSet<QChar> keys;
    // Returns the lower-cased character after the first '&', or a null QChar when there is no '&'
    // or it ends the text.
    auto mnemonic = [](const QString &t) {
        const qsizetype i = t.indexOf('&');
        return i >= 0 && i + 1 < t.size() ? t[i + 1].toLower() : QChar();
    };
    for (QMenu *m : {w.mnuSoubor, w.mnuUpravy, w.mnuFormat, w.mnuZobrazit, w.mnuObrabeni,
                     w.mnuNastroje, w.mnuNapoveda}) {
        const QChar k = mnemonic(m->title());
        EXPECT_FALSE(k.isNull()) << m->title().toStdString();
        EXPECT_FALSE(keys.contains(k)) << m->title().toStdString();
        keys.insert(k);
    }
    for (QLabel *l :
         {w.Panel1->lblZakazka, w.Panel1->lblAutor, w.Panel1->lblVykres, w.Panel1->lblPocet,
          w.Panel1->lblPrumer, w.Panel1->lblOtvor, w.Panel1->lblUhel}) {
        const QChar k = mnemonic(l->text());
        EXPECT_FALSE(k.isNull()) << l->text().toStdString();
        EXPECT_FALSE(keys.contains(k)) << l->text().toStdString();
        keys.insert(k);
    }
}

TEST_F(MainWindowTest, WiderWindowWidensTheHintPanelOnly)
{
    TMainForm &w = Open();
    Idle();
    QList<int> before;
    // Index 0 is the hint panel, and TStatusBar::Count covers all eight panels.
    for (int i = 0; i < TStatusBar::Count; ++i)
        before.append(w.StatusBar1->Panel(StatusPanel(i))->width());
    // the hint panel is the client width less the seven others: 700 - 430
    EXPECT_EQ(before[0], 270);
    w.resize(900, 500);
    Idle();
    // Only the hint panel takes the 200 pixels of added width.
    EXPECT_EQ(w.StatusBar1->Panel(StatusPanel::Hint)->width(), before[0] + 200);
    for (int i = 1; i < 8; ++i)
        EXPECT_EQ(w.StatusBar1->Panel(StatusPanel(i))->width(), before[i]) << i;
    // The step panel keeps its fixed width of 120.
    EXPECT_EQ(w.StatusBar1->Panel(StatusPanel::Step)->width(), 120);
}

TEST_F(MainWindowTest, ChoosingAHoleKindFromTheListMovesToTheHoleDiameter)
{
    TMainForm &w = Open();
    QComboBox *kind = w.Panel1->cbOtvor;
    kind->setFocus();
    // the arrow keys go through the kinds and stay in the box
    QTest::keyClick(kind, Qt::Key_Down);
    EXPECT_EQ(kind->currentText(), "M");
    EXPECT_TRUE(kind->hasFocus());
    QTest::keyClick(kind, Qt::Key_Up);
    EXPECT_EQ(kind->currentText(), "D");
    EXPECT_TRUE(w.Document.Changed);
    // a kind taken from the open list moves on
    kind->showPopup();
    // Idle lets the list appear before keys are sent to its view.
    Idle();
    QTest::keyClick(kind->view(), Qt::Key_Down);
    // Return takes the highlighted kind and closes the list, then focus moves on to the hole
    // diameter field.
    QTest::keyClick(kind->view(), Qt::Key_Return);
    Idle();
    EXPECT_EQ(kind->currentText(), "M");
    EXPECT_TRUE(w.Panel1->edtOtvor->hasFocus());
}

TEST_F(MainWindowTest, PreviewClickWithoutPrinterSaysSo)
{
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "a printer is installed; a click would print";
    TMainForm &w = Open();
    // Before a computation there is no picture, so a click does nothing.
    QTest::mouseClick(w.Panel1->imgNahled, Qt::LeftButton);
    EXPECT_TRUE(dialogs.boxes.isEmpty()) << "nothing to print before a computation";
    Compute("8", "100");
    // After a computation the click tries to print, and with no printer it reports that instead.
    QTest::mouseClick(w.Panel1->imgNahled, Qt::LeftButton);
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].caption, "Chyba");
    EXPECT_EQ(dialogs.boxes[0].text, "Nejsou dostupné žádné tiskárny");
}

TEST_F(MainWindowTest, NeverShownWindowDoesNotOverwriteSettings)
{
    QDir().mkpath(QFileInfo(registry::DefaultPath()).path());
    const QByteArray stored = "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                              "\"HolesMax\"=dword:000003e7\r\n";
    testenv::WriteAll(registry::DefaultPath(), stored);
    {
        // The window is built on the stack and destroyed without Open or show, so the file must
        // stay byte-for-byte unchanged.
        TMainForm w(dialogs);
    }
    EXPECT_EQ(testenv::ReadAll(registry::DefaultPath()), stored);
}

// The command icons are read when first needed; whether drawn in a menu, on a tool bar or at a
// higher pixel ratio, they look as the resource read directly does.
TEST_F(MainWindowTest, CommandIconsDrawAsTheirImages)
{
    TMainForm &w = Open();
    // Each case pairs an icon as the window holds it with the name of the resource it has to
    // match.
    const struct {
        QIcon icon;
        const char *file;
    } cases[] = {
        {w.aOAplikaci->icon(), "about"}, // in a menu only, never drawn yet
        {w.aTucne->icon(), "bold"},      // on the hidden format bar
        {w.aNovy->icon(), "new"},        // on the standard bar
        {w.Panel1->sbZrusit->icon(), "unselect"},
        {w.windowIcon(), "kruhomer"},
    };
    // Draws the icon centred in a 20 by 18 rectangle of a transparent 24 by 20 image, as a menu or
    // tool bar paints it; mode selects normal or disabled rendering.
    auto painted = [](const QIcon &icon, QIcon::Mode mode) {
        QImage image(24, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        icon.paint(&p, QRect(2, 1, 20, 18), Qt::AlignCenter, mode);
        return image;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        // The reference icon is read straight from the :/app/<name>.svg resource.
        const QIcon direct(QStringLiteral(":/app/%1.svg").arg(QLatin1String(c.file)));
        ASSERT_FALSE(direct.isNull());
        EXPECT_FALSE(c.icon.isNull());
        EXPECT_EQ(c.icon.actualSize(QSize(16, 16)), direct.actualSize(QSize(16, 16)));
        // At pixel ratios 1 and 2 the disabled pixmaps must agree in both ratio and pixels.
        for (qreal ratio : {1.0, 2.0}) {
            const QPixmap deferred = c.icon.pixmap(QSize(16, 16), ratio, QIcon::Disabled);
            const QPixmap read = direct.pixmap(QSize(16, 16), ratio, QIcon::Disabled);
            EXPECT_EQ(deferred.devicePixelRatio(), read.devicePixelRatio());
            EXPECT_EQ(deferred.toImage(), read.toImage());
        }
        EXPECT_EQ(painted(c.icon, QIcon::Normal), painted(direct, QIcon::Normal));
    }
}

} // namespace
