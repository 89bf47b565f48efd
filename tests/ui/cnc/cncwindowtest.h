// The fixture of the CNC window suites: a program folder of its own with a machine list and a
// tool list.
#pragma once
#include "cnc/PickF.h"
#include "support/mainformtest.h"
#include "support/testenv.h"

#include <QListWidget>
#include <QTest>
#include <functional>
#include <optional>

namespace cncwindowtest {

// Turns the tests' UTF-8 literals, accented names included, into QString.
inline QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Heidenhain has only a System key, so its other keys are missing and the editor shows the
// new-entry values for them.
inline const char kMachines[] =
    "[Fanuc]\r\nSystem=Fanuc 0i-MF\r\nCommentBegin=(\r\nCommentEnd=)\r\nBlock=N\r\n"
    "BlockFirst=10\r\nBlockIncrement=10\r\nBlockLast=9999\r\nStartAfterOverStep=0\r\n"
    "[Heidenhain]\r\nSystem=TNC 640\r\n";
inline const char kTools[] =
    "[Vrták 8,5]\r\nDiameter=8,5\r\nPosition=4\r\nOffset=14\r\nSpeed=25\r\nFeed=0,15\r\n"
    "[Závitník M10]\r\nDiameter=10\r\nPosition=5\r\nOffset=15\r\nSpeed=12\r\nFeed=1,5\r\n";

// A program folder of its own with the two lists.
class CncWindowsTest : public testenv::WindowTest {
protected:
    // Each test gets a new scratch folder with data and outputs subfolders, with both lists
    // written from the constants.
    void SetUp() override
    {
        WindowTest::SetUp();
        m_dir.emplace(std::initializer_list<const char *>{"data", "outputs"});
        testenv::WriteAll(MachinesPath(), kMachines);
        testenv::WriteAll(ToolsPath(), kTools);
    }
    void TearDown() override
    {
        // The folder is dropped before the base class tears down.
        m_dir.reset();
        WindowTest::TearDown();
    }

    template <typename T> static void WhenShown(std::function<void(T *)> answer)
    {
        testenv::WhenShownThen<T>(answer);
    }

    // Asserts that exactly one row has that name and makes it current without clicking.
    static void SelectRow(TPickForm *pick, const QString &name)
    {
        const auto found = pick->lbSeznam->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        pick->lbSeznam->setCurrentItem(found.first());
    }

    static void Type(QWidget *w, const QString &text)
    {
        w->setFocus();
        QTest::keyClicks(w, text);
    }

    std::optional<testenv::ScratchProgramFolder> m_dir;
};

} // namespace cncwindowtest
