// The hole selection and the angle entry: their rules as a user meets them, the keyboard, and
// the value each gives back.
#include "calc/DegreesF.h"
#include "calc/HoleSelF.h"
#include "calc/picture.h"
#include "common/spinfield.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "support/testenv.h"
#include "support/windowtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// "1,2,5": the ticked lines.
QString Ticked(const QList<bool> &ticks)
{
    QStringList out;
    for (int i = 0; i < ticks.size(); ++i)
        if (ticks[i]) out << QString::number(i + 1);
    return out.join(QLatin1Char(','));
}

// Runs `act` on the modal dialog once it is up (the dialog's own event loop is running).
void WhenModal(std::function<void(QWidget *)> act)
{
    QTimer::singleShot(0, [act] {
        QWidget *modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        modal->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        act(modal);
    });
}

void Type(SpinField *field, const QString &text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

PictureInputs Job(int holes)
{
    PictureInputs in;
    in.HoleCount = holes;
    in.PitchDiameter = 100;
    in.FirstAngle = 22.5;
    return in;
}

class HoleSelTest : public testenv::WindowTest {
protected:
    THoleSelForm &Open(int holes)
    {
        form = std::make_unique<THoleSelForm>(dialogs);
        form->Setup(Job(holes));
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return *form;
    }
    void TearDown() override
    {
        form.reset();
        WindowTest::TearDown();
    }
    std::unique_ptr<THoleSelForm> form;
};

TEST_F(HoleSelTest, OpensWithEveryHoleTickedAndTheRangeUpToTheCount)
{
    THoleSelForm &f = Open(8);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Výběr otvorů"));
    EXPECT_GE(f.width(), 297);
    EXPECT_GE(f.height(), 392);
    EXPECT_EQ(f.CheckListBox1->count(), 8);
    EXPECT_EQ(f.CheckListBox1->item(7)->text(), QStringLiteral("8"));
    EXPECT_EQ(Ticked(f.Ticks()), QStringLiteral("1,2,3,4,5,6,7,8"));
    for (QCheckBox *b : {f.chkPrvni, f.chkDruhy, f.chkTreti, f.chkCtvrty})
        EXPECT_TRUE(b->isChecked());
    EXPECT_EQ(f.sePrvni->text(), QStringLiteral("0"));
    EXPECT_EQ(f.sePrvni->maximum(), 8);
    EXPECT_EQ(f.sePosledni->maximum(), 8);
    EXPECT_TRUE(f.imgOtvory->HasPicture());
    EXPECT_EQ(f.imgOtvory->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(f.CheckListBox1->size(), QSize(137, 137));
    EXPECT_EQ(f.imgOtvory->size(), QSize(137, 137));
}

TEST_F(HoleSelTest, QuadrantsAreGroupsOfHoleNumbers)
{
    THoleSelForm &f = Open(8);
    QTest::mouseClick(f.chkDruhy, Qt::LeftButton);
    EXPECT_EQ(Ticked(f.Ticks()), QStringLiteral("1,2,5,6,7,8"));

    Open(12);
    form->chkDruhy->click();
    form->chkTreti->click();
    form->chkCtvrty->click();
    EXPECT_EQ(Ticked(form->Ticks()), QStringLiteral("1,2,3"));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(HoleSelTest, TenHolesWarnOnlyWhenABoxIsUnticked)
{
    THoleSelForm &f = Open(10);
    f.chkTreti->click();
    ASSERT_EQ(dialogs.Kinds(), QStringList{QStringLiteral("warning")});
    EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("Varování"));
    EXPECT_EQ(dialogs.boxes[0].text,
              QStringLiteral("Nelze rozdělit otvory mezi jednotlivé kvadranty."));
    EXPECT_EQ(f.Ticks(), QList<bool>(10, true));
    f.chkTreti->click(); // ticked again: no warning
    EXPECT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(f.Ticks(), QList<bool>(10, true));
}

TEST_F(HoleSelTest, RangeTicksItsHolesAndLeavesTheQuadrantBoxes)
{
    THoleSelForm &f = Open(8);
    Type(f.sePosledni, QStringLiteral("5")); // the first is still 0: nothing happens
    EXPECT_EQ(Ticked(f.Ticks()), QStringLiteral("1,2,3,4,5,6,7,8"));
    Type(f.sePrvni, QStringLiteral("3"));
    EXPECT_EQ(Ticked(f.Ticks()), QStringLiteral("3,4,5"));
    for (QCheckBox *b : {f.chkPrvni, f.chkDruhy, f.chkTreti, f.chkCtvrty})
        EXPECT_TRUE(b->isChecked());

    Type(f.sePrvni, QStringLiteral("6")); // 6 to 5: none
    EXPECT_EQ(Ticked(f.Ticks()), QString());
    EXPECT_TRUE(f.imgOtvory->HasPicture()); // the circle without holes

    // a quadrant click puts the range back to 0
    f.chkCtvrty->click();
    EXPECT_EQ(f.sePrvni->text(), QStringLiteral("0"));
    EXPECT_EQ(f.sePosledni->text(), QStringLiteral("0"));
    EXPECT_EQ(Ticked(f.Ticks()), QStringLiteral("1,2,3,4,5,6"));
}

TEST_F(HoleSelTest, KeyboardTicksLinesAndWalksTheFields)
{
    THoleSelForm &f = Open(8);
    f.chkPrvni->setFocus();
    QStringList order;
    for (int i = 0; i < 8; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{"chkPrvni", "chkDruhy", "chkTreti", "chkCtvrty", "sePrvni",
                                  "sePosledni", "CheckListBox1", "Button1"}));

    f.CheckListBox1->setFocus();
    f.CheckListBox1->setCurrentRow(1);
    QTest::keyClick(f.CheckListBox1, Qt::Key_Space);
    EXPECT_EQ(Ticked(f.Ticks()), QStringLiteral("1,3,4,5,6,7,8"));
    QTest::keyClick(f.CheckListBox1, Qt::Key_Down);
    QTest::keyClick(f.CheckListBox1, Qt::Key_Space);
    EXPECT_EQ(Ticked(f.Ticks()), QStringLiteral("1,4,5,6,7,8"));
}

TEST_F(HoleSelTest, OkGivesTheTicksAndStornoNothing)
{
    std::optional<QList<bool>> kept;
    WhenModal([](QWidget *w) {
        auto *f = qobject_cast<THoleSelForm *>(w);
        ASSERT_NE(f, nullptr);
        f->chkDruhy->click();
        QTest::keyClick(f->CheckListBox1, Qt::Key_Return); // the default button
    });
    kept = EditKeptHoles(nullptr, dialogs, Job(8));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(Ticked(*kept), QStringLiteral("1,2,5,6,7,8"));

    // opened again: every hole ticked; changes then cancelled give nothing back
    WhenModal([](QWidget *w) {
        auto *f = qobject_cast<THoleSelForm *>(w);
        EXPECT_EQ(Ticked(f->Ticks()), QStringLiteral("1,2,3,4,5,6,7,8"));
        f->chkPrvni->click();
        QTest::keyClick(f->CheckListBox1, Qt::Key_Escape);
    });
    EXPECT_FALSE(EditKeptHoles(nullptr, dialogs, Job(8)).has_value());
}

TEST_F(HoleSelTest, NineHundredNinetyNineHolesStayQuick)
{
    THoleSelForm &f = Open(996);
    QElapsedTimer timer;
    timer.start();
    f.chkDruhy->click();
    QApplication::processEvents();
    EXPECT_LT(timer.elapsed(), 100); // a generous bound for a loaded test machine
    EXPECT_EQ(f.Ticks().count(false), 249);
}

class DegreesTest : public testenv::WindowTest {};

TEST_F(DegreesTest, ShowsTheAngleSplitAndGivesItBack)
{
    TDegreesForm f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Stupně"));
    EXPECT_GE(f.width(), 234);
    EXPECT_GE(f.height(), 93);
    f.SetAngle(22.5);
    EXPECT_EQ(f.seStupne->text(), QStringLiteral("22"));
    EXPECT_EQ(f.seMinuty->text(), QStringLiteral("30"));
    EXPECT_EQ(f.seVteriny->text(), QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(f.Angle(), 22.5);
    f.SetAngle(0);
    EXPECT_EQ(f.seStupne->text() + f.seMinuty->text() + f.seVteriny->text(), QStringLiteral("000"));
    EXPECT_EQ(f.seStupne->maximum(), 359);
    EXPECT_EQ(f.seMinuty->maximum(), 59);
    EXPECT_EQ(f.seVteriny->maximum(), 59);
    EXPECT_EQ(f.seStupne->maxLength(), 3);
    EXPECT_EQ(f.seMinuty->maxLength(), 2);
}

TEST_F(DegreesTest, EnterTakesTheValueAsTypedAndOkByMouseItsLimit)
{
    WhenModal([](QWidget *w) {
        auto *f = qobject_cast<TDegreesForm *>(w);
        ASSERT_NE(f, nullptr);
        Type(f->seMinuty, QStringLiteral("75"));
        QTest::keyClick(f->seMinuty, Qt::Key_Return);
    });
    std::optional<double> angle = EditDegrees(nullptr, 22.5);
    ASSERT_TRUE(angle.has_value());
    EXPECT_DOUBLE_EQ(*angle, 22 + 75 / 60.0);

    WhenModal([](QWidget *w) {
        auto *f = qobject_cast<TDegreesForm *>(w);
        Type(f->seMinuty, QStringLiteral("75"));
        QTest::mouseClick(f->btnOK, Qt::LeftButton); // the field loses the focus first
    });
    angle = EditDegrees(nullptr, 22.5);
    ASSERT_TRUE(angle.has_value());
    EXPECT_DOUBLE_EQ(*angle, 22 + 59 / 60.0);

    WhenModal([](QWidget *w) {
        auto *f = qobject_cast<TDegreesForm *>(w);
        Type(f->seStupne, QStringLiteral("90"));
        QTest::keyClick(f->seStupne, Qt::Key_Escape);
    });
    EXPECT_FALSE(EditDegrees(nullptr, 22.5).has_value());
}

TEST_F(DegreesTest, KeyboardFiltersAndOrder)
{
    TDegreesForm f;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.seStupne->setFocus();
    f.seStupne->clear();
    QTest::keyClicks(f.seStupne, QStringLiteral("a1,5"));
    EXPECT_EQ(f.seStupne->text(), QStringLiteral("15"));
    EXPECT_EQ(beeps, 2);
    QTest::keyClick(f.seStupne, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.seMinuty);
    QTest::keyClick(f.seMinuty, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.seVteriny);
    QTest::keyClick(f.seVteriny, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f.btnOK);
}

TEST_F(DegreesTest, EnglishTexts)
{
    testenv::ScratchProgramFolder dir{"lang"};
    ASSERT_TRUE(QFile::copy(testenv::BinaryDir() + QStringLiteral("/lang/english.so"),
                            dir.filePath(QStringLiteral("lang/english.so"))));
    SetLanguage(1);
    TDegreesForm f;
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Degrees, Minutes, Seconds"));
    EXPECT_EQ(f.lblMinuty->text().remove(QLatin1Char('&')), QStringLiteral("Minutes"));
    EXPECT_EQ(f.btnStorno->text(), QStringLiteral("Cancel"));
    THoleSelForm h(dialogs);
    EXPECT_EQ(h.windowTitle(), QStringLiteral("Hole Selection"));
    EXPECT_EQ(h.chkDruhy->text().remove(QLatin1Char('&')), QStringLiteral("2nd quadrant"));
}

} // namespace
