// The main window's hole selection, angle entry and options commands, and the rough edges a new
// user met: the alignment after the first computation, the picture and the focus, the access
// letters, the tab order, the window titles.
#include "app/HelpF.h"
#include "app/MainF.h"
#include "app/application.h"
#include "app/inputpanel.h"
#include "app/listing.h"
#include "app/statusbar.h"
#include "calc/DegreesF.h"
#include "calc/HoleSelF.h"
#include "calc/picture.h"
#include "common/programdir.h"
#include "common/radiogroup.h"
#include "export/ExportF.h"
#include "exportrun.h"
#include "report.h"
#include "common/spinfield.h"
#include "settings/OptionsF.h"
#include "settings/settings.h"
#include "support/testenv.h"
#include "support/mainformtest.h"

#include <QApplication>
#include <QFile>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>

namespace {

using testenv::WhenModal;

// Presses a key and waits until the command it starts has run (a button's key clicks it after
// a short animation).
void Press(QWidget *w, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(w, key, modifiers);
    QTest::qWait(250);
}

class MainCommandsTest : public testenv::MainFormTest {
protected:
    QStringList Numbers() const
    {
        QStringList out;
        for (const QString &line : window->RichEdit1->toPlainText().split(QLatin1Char('\n')))
            if (!line.isEmpty()) out << line.section(QLatin1Char('.'), 0, 0);
        return out;
    }
};

TEST_F(MainCommandsTest, HoleSelectionLeavesHolesOutAtTheNextComputation)
{
    TMainForm &w = Open();
    Compute(QStringLiteral("8"), QStringLiteral("100"));
    ASSERT_EQ(Numbers().size(), 8);
    w.Document.Changed = false;

    // Storno: nothing changes
    WhenModal<THoleSelForm>([](THoleSelForm *f) {
        f->chkPrvni->click();
        f->reject();
    });
    Press(&w, Qt::Key_F7);
    Reactivate();
    EXPECT_EQ(Numbers().size(), 8);
    EXPECT_FALSE(w.Document.job.LeftOutActive);
    EXPECT_FALSE(w.Document.Changed);

    WhenModal<THoleSelForm>([](THoleSelForm *f) {
        EXPECT_EQ(f->CheckListBox1->count(), 8);
        f->chkDruhy->click();
        f->accept();
    });
    w.Panel1->sbVybrat->click();
    Reactivate();
    EXPECT_TRUE(w.RichEdit1->toPlainText().isEmpty());
    EXPECT_FALSE(w.PictureValid());
    EXPECT_FALSE(w.Panel1->imgNahled->HasPicture());
    EXPECT_TRUE(w.Document.job.LeftOutActive);
    EXPECT_TRUE(w.Document.Changed);
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "5", "6", "7", "8"}));

    w.Document.Changed = false;
    Press(&w, Qt::Key_F7, Qt::ShiftModifier); // sbZrusit
    EXPECT_FALSE(w.Document.job.LeftOutActive);
    EXPECT_TRUE(w.Document.Changed) << "a saved selection cancelled is a change to save";
    EXPECT_EQ(Numbers().size(), 6); // the listing stays until the next computation
    EXPECT_EQ(w.Results.PairList.size(), 6) << "and the results it shows with it";
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(Numbers().size(), 8);
}

TEST_F(MainCommandsTest, AngleEntryWritesTheAngleBack)
{
    TMainForm &w = Open();
    QLineEdit *edtUhel = w.Panel1->edtUhel;
    edtUhel->clear();
    WhenModal<TDegreesForm>([](TDegreesForm *f) {
        EXPECT_EQ(f->seStupne->text() + f->seMinuty->text() + f->seVteriny->text(), "000");
        f->reject();
    });
    w.Panel1->sbUhel->click();
    Reactivate();
    EXPECT_EQ(edtUhel->text(), "0"); // the "0" stays after Storno

    edtUhel->setText(QStringLiteral("22,5"));
    w.Document.Changed = false;
    WhenModal<TDegreesForm>([](TDegreesForm *f) {
        EXPECT_EQ(f->seStupne->text(), "22");
        EXPECT_EQ(f->seMinuty->text(), "30");
        EXPECT_EQ(f->seVteriny->text(), "0");
        f->seVteriny->setText(QStringLiteral("36"));
        f->accept();
    });
    Press(&w, Qt::Key_F6);
    Reactivate();
    EXPECT_EQ(edtUhel->text(), "22,510");
    EXPECT_EQ(QApplication::focusWidget(), edtUhel);
    EXPECT_TRUE(w.Document.Changed);
    EXPECT_TRUE(dialogs.boxes.isEmpty());

    edtUhel->setText(QStringLiteral("1,2,3"));
    w.Panel1->sbUhel->click(); // no window opens
    ASSERT_EQ(dialogs.Kinds(), QStringList{"error"});
    EXPECT_EQ(dialogs.boxes[0].caption, "Kruhomer");
    EXPECT_EQ(dialogs.boxes[0].text, "První úhel: '1,2,3' is not a valid floating point value");
}

TEST_F(MainCommandsTest, ConfirmedOptionsApplyAndKeepChanged)
{
    TMainForm &w = Open();
    Compute(QStringLiteral("80"), QStringLiteral("100"));
    ASSERT_FALSE(w.RichEdit1->toPlainText().isEmpty());
    w.Document.Changed = false;
    WhenModal<TOptionsForm>([](TOptionsForm *f) {
        f->sePocet->setText(QStringLiteral("50"));
        f->rgSystem->item(1)->click();
        f->chkPlochaPanel->setChecked(true);
        f->btnOK->click();
    });
    QTest::keyClick(&w, Qt::Key_F10);
    Reactivate();
    EXPECT_EQ(Settings().HolesMax, 50);
    EXPECT_EQ(Settings().SaveDist, -50.0);
    EXPECT_EQ(w.Panel1->sePocet->maximum(), 50);
    EXPECT_EQ(w.Panel1->sePocet->text(), "50");
    EXPECT_EQ(w.StatusBar1->Text(StatusPanel::CoordSystem), "XZ +");
    EXPECT_TRUE(w.Panel1->sbVybrat->autoRaise());
    EXPECT_TRUE(w.RichEdit1->toPlainText().isEmpty());
    EXPECT_FALSE(w.PictureValid());
    EXPECT_FALSE(w.Document.Changed);
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(Numbers().size(), 50);
    EXPECT_TRUE(w.RichEdit1->toPlainText().contains(QStringLiteral("Z"))) << "XZ +";

    // confirmed options run the count change: a typed first angle gives way to the default
    // of the hole position, as a new count would
    w.Panel1->sePocet->setText(QStringLiteral("8"));
    w.Panel1->edtUhel->setText(QStringLiteral("10"));
    WhenModal<TOptionsForm>([](TOptionsForm *f) {
        f->sePocet->setText(QStringLiteral("99"));
        f->btnOK->click();
    });
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_EQ(w.Panel1->edtUhel->text(), "22,500");
}

TEST_F(MainCommandsTest, AlignmentShowsAtOnceAfterTheFirstComputation)
{
    TMainForm &w = Open();
    Compute(QStringLiteral("8"), QStringLiteral("100"));
    auto firstLineLeft = [&w] {
        QTextCursor c(w.RichEdit1->document()->firstBlock());
        return w.RichEdit1->cursorRect(c).left();
    };
    const int left = firstLineLeft();
    QTest::keyClick(w.RichEdit1, Qt::Key_R, Qt::ControlModifier);
    Idle();
    const int right = firstLineLeft();
    EXPECT_GT(right, left + 100);
    QTest::keyClick(w.RichEdit1, Qt::Key_M, Qt::ControlModifier);
    Idle();
    EXPECT_GT(firstLineLeft(), left + 40);
    EXPECT_LT(firstLineLeft(), right);
    QTest::keyClick(w.RichEdit1, Qt::Key_L, Qt::ControlModifier);
    Idle();
    EXPECT_EQ(firstLineLeft(), left);
}

TEST_F(MainCommandsTest, ClickOnThePictureLeavesTheFocusInTheField)
{
    TMainForm &w = Open();
    Compute(QStringLiteral("8"), QStringLiteral("100"));
    w.PageControl1->setCurrentWidget(w.tsObrazek);
    Idle();
    ASSERT_TRUE(w.PictureValid());
    w.Panel1->sePocet->setFocus();
    QTest::mouseClick(w.ScrollBox1->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    Idle();
    EXPECT_EQ(QApplication::focusWidget(), w.Panel1->sePocet);
    EXPECT_TRUE(w.PictureValid());
    EXPECT_NE(w.ZoomPercent(), 100); // the fit happened
    EXPECT_EQ(w.ScrollBox1->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w.ScrollBox1->Image()->focusPolicy(), Qt::NoFocus);
}

TEST_F(MainCommandsTest, TabWalksTheFieldsAndTheirButtonsAndAltLettersAreOnePerWindow)
{
    TMainForm &w = Open();
    w.Panel1->edtZakazka->setFocus();
    QStringList order;
    for (int i = 0; i < 12; ++i) {
        QWidget *f = QApplication::focusWidget();
        order << (f->objectName().isEmpty() && f->parentWidget() ? f->parentWidget()->objectName()
                                                                 : f->objectName());
        QTest::keyClick(f, Qt::Key_Tab);
    }
    // each small button right after its field, so the keyboard reaches it without its key
    EXPECT_EQ(order.mid(0, 11),
              (QStringList{"edtZakazka", "edtAutor", "edtVykres", "sePocet", "sbVybrat", "sbZrusit",
                           "edtPrumer", "cbOtvor", "edtOtvor", "edtUhel", "sbUhel"}));

    // menu titles, tabs and labels share one scope: one key each
    QSet<QChar> keys;
    QStringList texts;
    for (QAction *a : w.menuBar()->actions()) texts << a->text();
    for (int i = 0; i < w.PageControl1->count(); ++i) texts << w.PageControl1->tabText(i);
    for (QLabel *l : w.findChildren<QLabel *>())
        if (l->buddy()) texts << l->text();
    for (const QString &t : texts) {
        const qsizetype i = t.indexOf(QLatin1Char('&'));
        if (i < 0 || i + 1 >= t.size()) continue;
        const QChar key = QString(t[i + 1]).normalized(QString::NormalizationForm_D)[0].toLower();
        EXPECT_FALSE(keys.contains(key)) << t.toStdString();
        keys.insert(key);
    }
    EXPECT_TRUE(w.mnuUpravy->title().startsWith(QStringLiteral("&Ú")));

    // Alt+U opens the edit menu; the author's letter goes to the author
    w.Panel1->edtZakazka->setFocus();
    QTest::keyClick(&w, Qt::Key_U, Qt::AltModifier);
    Idle();
    EXPECT_TRUE(w.mnuUpravy->isVisible());
    QTest::keyClick(w.mnuUpravy, Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    Idle();
    EXPECT_FALSE(w.mnuUpravy->isVisible());
    const QString author = w.Panel1->lblAutor->text();
    const qsizetype amp = author.indexOf(QLatin1Char('&'));
    ASSERT_GE(amp, 0);
    ASSERT_NE(author[amp + 1].toLower(), QLatin1Char('u'));
    QTest::keyClick(&w, Qt::Key(author[amp + 1].toUpper().unicode()), Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), w.Panel1->edtAutor);
}

TEST(ApplicationNames, TheToolkitAddsNothingToTitles)
{
    const QString name = QApplication::applicationName();
    SetApplicationNames(QStringLiteral("5.0.0"), QStringLiteral("cz.velmora.kruhomer"));
    EXPECT_EQ(QApplication::applicationName(), "Kruhomer");
    EXPECT_EQ(QApplication::applicationDisplayName(), "Kruhomer");
    // no display name of its own: it follows the name, so none is added to a window's title
    QApplication::setApplicationName(QStringLiteral("Probe"));
    EXPECT_EQ(QApplication::applicationDisplayName(), "Probe");
    QApplication::setApplicationName(name);
}

} // namespace

// F1 in the options and export windows opens their help topics, readable beside them.
TEST_F(MainCommandsTest, F1InTheOptionsAndExportWindows)
{
    if (!QFile::exists(testenv::BinaryDir() + QStringLiteral("/lang/kruhomcz.html")))
        GTEST_SKIP() << "no help page in the build folder";
    SetProgramFolder(testenv::BinaryDir());
    TMainForm &w = Open();
    auto topic = [&w] {
        const auto *help = w.findChild<THelpForm *>();
        return help && help->isVisible() ? help->Browser->source().fragment() : QString();
    };
    // computed first: the help window opened next may keep the focus from the main window
    Compute(QStringLiteral("8"), QStringLiteral("100"));
    ASSERT_FALSE(w.RichEdit1->toPlainText().isEmpty());
    WhenModal<TOptionsForm>([](TOptionsForm *f) {
        QTest::keyClick(f, Qt::Key_F1);
        f->btnStorno->click();
    });
    QTest::keyClick(&w, Qt::Key_F10);
    EXPECT_EQ(topic(), QStringLiteral("context-2"));
    WhenModal<TExportForm>([](TExportForm *f) {
        QTest::keyClick(f, Qt::Key_F1);
        f->btnZavrit->click();
    });
    w.aExport->trigger();
    EXPECT_EQ(topic(), QStringLiteral("context-4"));
    EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes.value(0).text.toStdString();
}

// Export and print read the job and its results: the texts as the computation left them, the
// computed pairs and holes, and the listing as the user left it; a change of the inputs clears
// the listing they read.
TEST_F(MainCommandsTest, ExportAndPrintReadTheJobAndItsResults)
{
    TMainForm &w = Open();
    w.Panel1->edtZakazka->setText(QStringLiteral("Z-17"));
    w.Panel1->edtOtvor->setText(QStringLiteral("6,5"));
    Compute(QStringLiteral("6"), QStringLiteral("80"));
    ASSERT_EQ(w.Results.Holes.size(), 6);
    w.RichEdit1->append(QStringLiteral("poznámka"));
    const QStringList edited = w.Results.Lines + QStringList{QStringLiteral("poznámka")};

    const ExportData data = w.CurrentExportData();
    const ReportInput report = w.CurrentReportInput();
    const struct {
        const char *what;
        InputTexts fields;
        QStringList lines;
    } reads[] = {{"export", data.Inputs, data.Lines}, {"report", report.Fields, report.Listing}};
    for (const auto &r : reads) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(r.fields.Order, QStringLiteral("Z-17"));
        EXPECT_EQ(r.fields.HoleCount, QStringLiteral("6"));
        EXPECT_EQ(r.fields.PitchDiameter, QStringLiteral("80,000")) << "as normalised";
        EXPECT_EQ(r.fields.HoleDiameter, QStringLiteral("6,500"));
        EXPECT_EQ(r.fields.FirstAngle, w.Panel1->edtUhel->text());
        EXPECT_EQ(r.lines, edited);
    }
    EXPECT_EQ(data.PairList, w.Results.PairList);
    ASSERT_TRUE(data.Picture.has_value());
    EXPECT_EQ(data.Picture->Holes.size(), 6);

    w.Panel1->edtPrumer->setText(QStringLiteral("90"));
    EXPECT_EQ(w.CurrentExportData().Inputs.PitchDiameter, QStringLiteral("90"));
    EXPECT_EQ(w.CurrentReportInput().Listing, QStringList{QString()}) << "nothing to print";
}
