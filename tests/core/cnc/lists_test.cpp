#include "cnc/lists.h"
#include "common/error.h"
#include "common/programdir.h"
#include "support/memorybound.h"
#include "support/testenv.h"

#include <QDir>
#include <QTemporaryDir>
#include "qtprint.h"

#include <gtest/gtest.h>
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <variant>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// A program folder of its own with an empty data/ folder.
class ListsTest : public ::testing::Test {
protected:
    testenv::ScratchProgramFolder m_dir{"data"};
};

} // namespace

TEST_F(ListsTest, MachinesWithTheCallersDefaults)
{
    testenv::WriteAll(MachinesPath(),
                      "[Mill]\r\nSystem=Heidenhain\r\nBlockFirst=abc\r\nBlockIncrement=0x10\r\n"
                      "StartAfterOverStep=2\r\n[MILL]\r\nSystem=Second\r\nBlockLast=5\r\n");
    EXPECT_EQ(ListNames(MachinesPath()), (QStringList{S("Mill"), S("MILL")}));
    for (const char *name : {"Mill", "MILL", "mill"}) {
        const Machine m = ReadMachine(S(name));
        EXPECT_EQ(m.System, S("Heidenhain")) << name;
        EXPECT_EQ(m.BlockFirst, 0);      // not a number: the generator's default
        EXPECT_EQ(m.BlockIncrement, 16); // hexadecimal
        EXPECT_EQ(m.BlockLast, 0);       // the second section is never read
        EXPECT_TRUE(m.StartAfterOverStep);
    }
    const Machine editor = ReadMachine(S("Mill"), NewMachine());
    EXPECT_EQ(editor.BlockFirst, 10);
    EXPECT_EQ(editor.BlockLast, 9999);
    EXPECT_EQ(ReadMachine(S("Unknown"), NewMachine()), NewMachine());
}

TEST_F(ListsTest, MissingToolListAndTextsKeptAsTyped)
{
    EXPECT_TRUE(ListNames(ToolsPath()).isEmpty());
    const Tool none = ReadTool(S("Drill 5"));
    EXPECT_EQ(none.Diameter, S("0"));
    EXPECT_EQ(none.Position, 0);
    EXPECT_EQ(none.Offset, 0);
    EXPECT_EQ(none.Speed, S("0"));
    EXPECT_EQ(none.Feed, S("0"));

    Tool t;
    t.Diameter = S("6,8");
    t.Position = -3;
    t.Offset = 12;
    t.Speed = S("25");
    t.Feed = S("0,12");
    WriteTool(S("Vrták 6,8"), t);
    EXPECT_EQ(testenv::ReadAll(ToolsPath()),
              QByteArray(
                  "[Vrt\xE1k "
                  "6,8]\r\nDiameter=6,8\r\nPosition=-3\r\nOffset=12\r\nSpeed=25\r\nFeed=0,12\r\n"));
    EXPECT_EQ(ReadTool(S("vrták 6,8")), t);
}

TEST_F(ListsTest, RenamingWritesEveryKeyUnderTheNewName)
{
    Machine m = NewMachine();
    WriteMachine(S("Nový stroj"), m);
    m.System = S("Sinumerik");
    WriteMachine(S("DMU 50"), m, MachinesPath(), S("Nový stroj"));
    EXPECT_EQ(
        testenv::ReadAll(MachinesPath()),
        QByteArray(
            "[DMU "
            "50]\r\nSystem=Sinumerik\r\nCommentBegin=\r\nCommentEnd=\r\nBlock=\r\nBlockFirst=10\r\n"
            "BlockIncrement=5\r\nBlockLast=9999\r\nStartAfterOverStep=0\r\n"));

    // Onto another machine's name: that section takes the values.
    testenv::WriteAll(ToolsPath(), "[A]\r\nDiameter=5\r\n[B]\r\nDiameter=8\r\nPosition=2\r\n");
    Tool a = ReadTool(S("A"), NewTool());
    WriteTool(S("B"), a, ToolsPath(), S("A"));
    EXPECT_EQ(ListNames(ToolsPath()), QStringList{S("B")});
    EXPECT_EQ(ReadTool(S("B")), a);
}

TEST_F(ListsTest, OptionalKeysOffByDefaultAndWrittenOnlyWhenUsed)
{
    testenv::WriteAll(MachinesPath(), "[Fanuc]\r\nDecimalPoint=1\r\nExplicitSign=0x1\r\n[TNC]"
                                      "\r\nBlockMarkedOnly=1\r\n[Old]\r\nBlock=N\r\n");
    const Machine fanuc = ReadMachine(S("Fanuc")), tnc = ReadMachine(S("TNC")),
                  old = ReadMachine(S("Old"));
    EXPECT_TRUE(fanuc.DecimalPoint && fanuc.ExplicitSign && !fanuc.BlockMarkedOnly);
    EXPECT_TRUE(!tnc.DecimalPoint && !tnc.ExplicitSign && tnc.BlockMarkedOnly);
    EXPECT_TRUE(!old.DecimalPoint && !old.ExplicitSign && !old.BlockMarkedOnly);

    // A machine that does not use them is written as it always was; one that does gets them, and
    // a key once there is kept, switched off as 0.
    testenv::WriteAll(MachinesPath(), "");
    Machine m = NewMachine();
    WriteMachine(S("M"), m);
    const QByteArray classic =
        "[M]\r\nSystem=\r\nCommentBegin=\r\nCommentEnd=\r\nBlock=\r\nBlockFirst=10\r\n"
        "BlockIncrement=5\r\nBlockLast=9999\r\nStartAfterOverStep=0\r\n";
    EXPECT_EQ(testenv::ReadAll(MachinesPath()), classic);
    m.ExplicitSign = true;
    WriteMachine(S("M"), m);
    EXPECT_EQ(testenv::ReadAll(MachinesPath()), classic + "ExplicitSign=1\r\n");
    EXPECT_EQ(ReadMachine(S("M")), m);
    m.ExplicitSign = false;
    m.BlockMarkedOnly = true;
    WriteMachine(S("M"), m);
    EXPECT_EQ(testenv::ReadAll(MachinesPath()),
              classic + "ExplicitSign=0\r\nBlockMarkedOnly=1\r\n");
    EXPECT_EQ(ReadMachine(S("M")), m);
    // The program's decimals: none (-1) unless the key is there, kept when renamed.
    EXPECT_EQ(m.ProgramDecimals, -1);
    m.ProgramDecimals = 3;
    WriteMachine(S("N"), m, MachinesPath(), S("M"));
    EXPECT_EQ(testenv::ReadAll(MachinesPath()), QByteArray(classic).replace("[M]", "[N]") +
                                                    "BlockMarkedOnly=1\r\nProgramDecimals=3\r\n");
    EXPECT_EQ(ReadMachine(S("N")), m);
}

TEST_F(ListsTest, UnreadableListGivesTheMessage)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("data/machines.txt")));
    try {
        ReadMachine(S("Mill"));
        ADD_FAILURE() << "read a folder";
    } catch (const Error &e) {
        EXPECT_EQ(ReadErrorText(e.text()), S("Při čtení souboru nastala chyba:\rIs a directory."));
    }
    EXPECT_THROW(WriteMachine(S("Mill"), Machine()), Error);
    EXPECT_EQ(WriteErrorText(S("Disk full")),
              S("Při zápisu do souboru nastala chyba:\rDisk full."));
}

namespace {

// Sets the field to a value other than its default and returns the text it is written as.
template <typename Entry> QByteArray SetOther(const ListField<Entry> &field, Entry &entry)
{
    return std::visit(
        [&](auto member) {
            auto &value = entry.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, QString>) {
                value = S("x");
                return QByteArray("x");
            } else if constexpr (std::is_same_v<Value, bool>) {
                value = !value;
                return QByteArray(value ? "1" : "0");
            } else {
                value = 7;
                return QByteArray("7");
            }
        },
        field.member);
}

// Each field of the table on its own: written under its key, read back into its member and no
// other, and no two fields share a key or a control.
template <typename Entry> void EachFieldOnItsOwn(const QString &path, const Entry &fresh)
{
    QStringList keys, controls;
    for (const ListField<Entry> &field : ListFields<Entry>()) {
        SCOPED_TRACE(field.key.toStdString());
        EXPECT_FALSE(keys.contains(field.key, Qt::CaseInsensitive));
        keys.append(field.key);
        if (field.control) {
            EXPECT_FALSE(controls.contains(QLatin1String(field.control)));
            controls.append(QLatin1String(field.control));
            EXPECT_NE(field.text, 0);
            EXPECT_LE(field.min, field.max);
        }
        Entry changed = fresh;
        const QByteArray value = SetOther(field, changed);
        ASSERT_NE(changed, fresh);
        testenv::WriteAll(path, "");
        WriteListEntry(path, S("E"), changed);
        EXPECT_TRUE(
            testenv::ReadAll(path).contains("\r\n" + field.key.toLatin1() + "=" + value + "\r\n"));
        EXPECT_EQ(ReadListEntry(path, S("E"), fresh), changed);
        // the field's key alone changes the member and no other
        testenv::WriteAll(path, "[E]\r\n" + field.key.toLatin1() + "=" + value + "\r\n");
        EXPECT_EQ(ReadListEntry(path, S("E"), fresh), changed);
        // and the editor's write of the one key gives it too
        testenv::WriteAll(path, "");
        WriteListField(path, S("E"), field, changed);
        EXPECT_EQ(testenv::ReadAll(path), "[E]\r\n" + field.key.toLatin1() + "=" + value + "\r\n");
    }
}

} // namespace

TEST_F(ListsTest, EveryFieldOfTheTablesOnItsOwn)
{
    EachFieldOnItsOwn(MachinesPath(), NewMachine());
    EachFieldOnItsOwn(ToolsPath(), NewTool());
}

// While a run holds its lists, each file is read once; a write through the lists is seen at
// once, and after the run the files are read again.
TEST_F(ListsTest, ReadOnceWhileARunHoldsTheLists)
{
    testenv::WriteAll(ToolsPath(), "[Drill 5]\r\nDiameter=5\r\n");
    {
        const ListsReadOnce run;
        EXPECT_EQ(ReadTool(S("Drill 5")).Diameter, S("5"));
        testenv::WriteAll(ToolsPath(), "[Drill 6]\r\nDiameter=6\r\n");
        EXPECT_EQ(ListNames(ToolsPath()), QStringList{S("Drill 5")});
        EXPECT_EQ(ReadTool(S("Drill 5")).Diameter, S("5"));
        Tool t = ReadTool(S("Drill 7"));
        t.Diameter = S("7");
        WriteTool(S("Drill 7"), t);
        EXPECT_EQ(ListNames(ToolsPath()), (QStringList{S("Drill 6"), S("Drill 7")}));
    }
    testenv::WriteAll(ToolsPath(), "[Drill 8]\r\nDiameter=8\r\n");
    EXPECT_EQ(ListNames(ToolsPath()), QStringList{S("Drill 8")});
}

namespace {

constexpr qint64 kCap = 1 << 20; // of every list

// `head`, then `piece` with `%` counted on in hex, as often as it fits, then line ends to
// exactly `size` bytes.
QByteArray Filled(QByteArray head, qint64 size, const char *piece)
{
    for (int n = 0;; ++n) {
        const QByteArray p = QByteArray(piece).replace("%", QByteArray::number(n, 16));
        if (head.size() + p.size() > size) break;
        head += p;
    }
    return head.leftJustified(size, '\n');
}

} // namespace

TEST_F(ListsTest, ListsAtTheCapCostMemoryInProportion)
{
    // The worst cases per byte at the cap: empty sections, sections of one name, distinct keys,
    // lines of one byte. Measured about 8 to 16 bytes a byte at the peak (the file, its text,
    // the lines, the tables); 255 before, for sections of one name.
    constexpr quint64 kBound = (8 << 20) + 32 * kCap;
    // Line ends of one kind, so that the file written back is no larger.
    const QByteArray head = "[Mill]\nSystem=Heidenhain\nBlockIncrement=5\n";
    for (const char *piece : {"[]\n", "[Mill]\nSystem=x\n", "k%=\n", "a\n", "[%]\n"}) {
        SCOPED_TRACE(piece);
        // Room for the keys written, so that the file stays within the cap.
        const QByteArray machines = Filled(head, kCap - 4096, piece);
        const QByteArray tools = Filled("[Drill]\nDiameter=8\n", kCap - 4096, piece);
        const auto readAndWrite = [&] {
            testenv::WriteAll(MachinesPath(), machines);
            testenv::WriteAll(ToolsPath(), tools);
            const Machine m = ReadMachine(S("mill"));
            const Tool t = ReadTool(S("drill"));
            if (m.System != S("Heidenhain") || m.BlockIncrement != 5 || t.Diameter != S("8") ||
                ListNames(MachinesPath()).first() != S("Mill"))
                return false;
            Machine changed = m;
            changed.System = S("Fanuc");
            WriteMachine(S("Mill"), changed);
            return ReadMachine(S("MILL")).System == S("Fanuc");
        };
        EXPECT_EQ(testenv::RunWithin(kBound, readAndWrite), testenv::Within::Yes);
        // The bound is one a run can break: a tenth of it is not enough.
        if (testenv::kAddressSpaceMeasured) {
            EXPECT_NE(testenv::RunWithin(kBound / 10, readAndWrite), testenv::Within::Yes);
        }
    }

    // A byte over the cap: not read, not written, the file named and left as it is.
    const QByteArray over = Filled(head, kCap + 1, "[]\n");
    for (const QString &path : {MachinesPath(), ToolsPath()}) {
        testenv::WriteAll(path, over);
        const QString message = path + S(" is larger than 1 MB, far beyond any real file of its "
                                         "kind; it was not read and is left as it is");
        for (const auto &use : std::initializer_list<std::function<void()>>{
                 [&] { ListNames(path); }, [&] { ReadListEntry(path, S("Mill"), Machine()); },
                 [&] { WriteListEntry(path, S("Mill"), Machine()); },
                 [&] { EraseListEntry(path, S("Mill")); }}) {
            try {
                use();
                ADD_FAILURE() << "a list over the cap was used";
            } catch (const Error &e) {
                EXPECT_EQ(e.text(), message);
            }
        }
        EXPECT_EQ(testenv::ReadAll(path), over);
    }
}
