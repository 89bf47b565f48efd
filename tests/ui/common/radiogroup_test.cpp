/*
 * Drives RadioGroup, a titled group of radio buttons chosen by index: how itemIndex follows
 * setItemIndex and user clicks, and when itemIndexChanged is emitted. It also checks that items
 * are translated only when they are marked, and that Tab, Backtab and the arrow keys enter the
 * group at its checked button and choose with it. The groups are built directly, on their own or
 * in a plain widget.
 */
#include "common/radiogroup.h"
#include "common/translate.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"
#include "support/testenv.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QStringList CoordItems()
{
    return {QStringLiteral("XY"), QStringLiteral("XZ +"), QStringLiteral("XZ -"),
            QStringLiteral("YZ +"), QStringLiteral("YZ -")};
}

TEST(RadioGroup, ItemIndexFollowsProgramAndUser)
{
    RadioGroup group(QStringLiteral("Souřadný systém"), CoordItems());
    QSignalSpy changed(&group, &RadioGroup::itemIndexChanged);
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(group.count(), 5);

    group.setItemIndex(2);
    EXPECT_EQ(group.itemIndex(), 2);
    EXPECT_TRUE(group.item(2)->isChecked());
    // Setting the same index again emits nothing.
    group.setItemIndex(2); // no change, no signal
    group.item(4)->click();
    EXPECT_EQ(group.itemIndex(), 4);
    EXPECT_FALSE(group.item(2)->isChecked());
    group.setItemIndex(-1);
    EXPECT_EQ(group.itemIndex(), -1);
    for (int i = 0; i < group.count(); ++i) EXPECT_FALSE(group.item(i)->isChecked()) << i;
    // 7 is outside the five items; the group already had no choice, and it stays at -1 without a
    // signal.
    group.setItemIndex(7); // outside: stays without a choice, no signal
    EXPECT_EQ(group.itemIndex(), -1);

    // Three signals, 2, 4 and -1; the repeated 2 and the out-of-range 7 add none.
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed[0][0].toInt(), 2);
    EXPECT_EQ(changed[1][0].toInt(), 4);
    EXPECT_EQ(changed[2][0].toInt(), -1);

    group.setItemIndex(1);
    // New items reset the choice to -1.
    group.setItems({QStringLiteral("Mimo osy"), QStringLiteral("V osách")});
    EXPECT_EQ(group.itemIndex(), -1);
    EXPECT_EQ(group.items(), (QStringList{QStringLiteral("Mimo osy"), QStringLiteral("V osách")}));
}

TEST(RadioGroup, ItemsTranslateAsTagPlusOnePlusIndex)
{
    testenv::ScratchProgramFolder dir{"lang"};
    ASSERT_TRUE(QFile::copy(testenv::BinaryDir() + QStringLiteral("/lang/english.so"),
                            dir.filePath(QStringLiteral("lang/english.so"))));
    // The copied english.so is what gives the English texts.
    SetLanguage(1);

    QWidget form;
    auto *rgPozice = new RadioGroup(QStringLiteral("Pozice otvorů na kružnici"),
                                    {QStringLiteral("Mimo osy"), QStringLiteral("V osách")}, &form);
    rgPozice->setProperty("tag", textid::OptHolePos);
    // Only the marked group has its items translated; the unmarked one gets its title only.
    MarkItemsTranslated(rgPozice);
    auto *unmarked =
        new RadioGroup(QStringLiteral("Souřadný systém"), {QStringLiteral("Mimo osy")}, &form);
    unmarked->setProperty("tag", textid::OptCoordSystem);
    rgPozice->setColumns(2); // laid out again: the items stay the box's own, in order
    TranslateForm(&form);

    EXPECT_EQ(rgPozice->title(), QStringLiteral("Hole position on the circle"));
    EXPECT_EQ(rgPozice->items(),
              (QStringList{QStringLiteral("Off the axes"), QStringLiteral("On the axes")}));
    EXPECT_EQ(unmarked->title(), QStringLiteral("Coordinate system"));
    EXPECT_EQ(unmarked->items(), QStringList{QStringLiteral("Mimo osy")});
}

TEST(RadioGroup, KeyboardEntersAtTheChoiceAndArrowsChoose)
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *before = new QLineEdit(&form);
    auto *group = new RadioGroup(QStringLiteral("Souřadný systém"), CoordItems(), &form);
    auto *after = new QLineEdit(&form);
    layout->addWidget(before);
    layout->addWidget(group);
    layout->addWidget(after);
    group->setItemIndex(1);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    before->setFocus();
    // Tab enters the group at its checked button, item(1), not at the first one.
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), group->item(1));
    // Down both moves the focus and changes the choice.
    QTest::keyClick(group->item(1), Qt::Key_Down);
    EXPECT_EQ(group->itemIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), group->item(2));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), group->item(2));
}

} // namespace
