#include "cnc/cncdef.h"
#include "cnc/cncoutput.h"
#include "cnc/lists.h"
#include "common/error.h"
#include "doc/jobrecord.h"
#include "support/testenv.h"

#include <QTemporaryDir>
#include <algorithm>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "qtprint.h"

#include <gtest/gtest.h>

namespace {
QString S(const char *text)
{
    return QString::fromUtf8(text);
}
} // namespace

TEST(CncDefinition, FirstOpeningAndOk)
{
    CncDefinition d;
    EXPECT_TRUE(d.Drill.Used);
    EXPECT_FALSE(d.Tap.Used);
    EXPECT_EQ(d.seCisloProgramu, S("1"));
    EXPECT_EQ(d.Drill.Kind, 0);
    EXPECT_EQ(d.Tap.Kind, 1);
    EXPECT_FALSE(DefinitionOkEnabled(d)) << "no machine yet";
    d.edtStroj = S("Fanuc");
    EXPECT_TRUE(DefinitionOkEnabled(d));

    // OK fills the three drilling numbers the generator cannot do without; tapping stays.
    d.Drill.Speed = S("25");
    AcceptDefinition(d);
    EXPECT_EQ(d.Drill.Diameter, S("0"));
    EXPECT_EQ(d.Drill.Speed, S("25"));
    EXPECT_EQ(d.Drill.Feed, S("0"));
    EXPECT_EQ(d.Tap.Diameter, QString());
    EXPECT_EQ(d.Tap.Speed, QString());
    EXPECT_EQ(d.Tap.Feed, QString());
    EXPECT_EQ(d.Drill.Approach, QString()) << "only the three fields";
}

TEST(CncDefinition, ToolValuesReplaceTheTypedOnes)
{
    CncOperation op;
    op.Tool = S("Závitník M10");
    op.Diameter = S("99");
    op.Depth = S("-20");
    Tool t;
    t.Diameter = S("10");
    t.Position = -7;
    t.Offset = 31;
    t.Speed = S("12,5");
    t.Feed = S("1,5");
    TakeTool(op, t, QLatin1Char(','));
    EXPECT_EQ(op.Diameter, S("10"));
    EXPECT_EQ(op.Position, S("-7"));
    EXPECT_EQ(op.Table, S("31"));
    EXPECT_EQ(op.Speed, S("12,5"));
    EXPECT_EQ(op.Feed, S("1,5"));
    EXPECT_EQ(op.Tool, S("Závitník M10")) << "the name is the caller's";
    EXPECT_EQ(op.Depth, S("-20")) << "cycle values are not the tool's";

    TakeTool(op, Tool(), QLatin1Char(',')); // a tool the list does not have
    EXPECT_EQ(op.Diameter, S("0"));
    EXPECT_EQ(op.Position, S("0"));
    EXPECT_EQ(op.Feed, S("0"));

    // A list written with the other separator still gives numbers the generator can read.
    t.Diameter = S("8.5");
    t.Speed = S("abc");
    t.Feed = S("0.15");
    TakeTool(op, t, QLatin1Char(','));
    EXPECT_EQ(op.Diameter, S("8,5"));
    EXPECT_EQ(op.Speed, S("abc")) << "no number: as it stands";
    EXPECT_EQ(op.Feed, S("0,15"));
    t.Diameter = S("8,5");
    TakeTool(op, t, QLatin1Char('.'));
    EXPECT_EQ(op.Diameter, S("8.5"));
    TakeTool(op, t, QLatin1Char(','));
    EXPECT_EQ(op.Diameter, S("8,5"));
}

TEST(CncDefinition, SubprogramNumbersStayWithin16Bits)
{
    const struct {
        const char *typed, *kept;
    } cases[] = {
        {"", ""},
        {"0", "0"},
        {"32767", "32767"},
        {"32768", "32767"},
        {"99999", "32767"},
        {"-32767", "-32767"},
        {"-32768", "-32767"},
        {"-40000", "-32767"},
        {"123456789012345678901", "32767"},
        {"007", "007"},
        {"abc", "abc"},
        {"-", "-"},
    };
    for (const auto &c : cases) EXPECT_EQ(LimitSubprogram(S(c.typed)), S(c.kept)) << c.typed;
}

TEST(CncLists, RenameMeetsAnotherEntryInAnyCase)
{
    const QStringList names = {S("Fanuc"), S("Heidenhain"), S("Vrták Ø5")};
    EXPECT_TRUE(NameTaken(names, 0, S("heidenhain")));
    EXPECT_TRUE(NameTaken(names, 0, S("HEIDENHAIN")));
    EXPECT_TRUE(NameTaken(names, 0, S("VRTÁK Ø5")));
    EXPECT_FALSE(NameTaken(names, 0, S("FANUC"))) << "its own name in another case";
    EXPECT_FALSE(NameTaken(names, 0, S("Sinumerik")));
    EXPECT_TRUE(NameTaken(names, -1, S("fanuc"))) << "a new entry";
    // Two entries that the file already holds as one: renaming either meets the other.
    EXPECT_TRUE(NameTaken({S("Mill"), S("MILL")}, 1, S("mill")));
}

TEST(CncOutput, ChoiceLastsInTheSettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.reg"));
    // First use: nothing stored, the window's own values stay.
    EXPECT_EQ(ReadCncOutputChoice(path, {}), (CncOutputChoice{QString(), true}));
    EXPECT_FALSE(CncOutputOkEnabled(QString()));
    EXPECT_TRUE(CncOutputOkEnabled(S("a")));

    testenv::WriteAll(
        path,
        "Windows Registry Editor Version 5.00\r\n\r\n"
        "[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n\"Precision\"=dword:00000004\r\n");
    WriteCncOutputChoice(path, {S("/tmp/díl \"1\".nc"), false});
    const QByteArray text = testenv::ReadAll(path);
    EXPECT_TRUE(text.contains("\"Precision\"=dword:00000004")) << "other values stay";
    EXPECT_TRUE(text.contains("\"LastOutputFile\"=\"/tmp/díl \\\"1\\\".nc\"")) << text.constData();
    EXPECT_TRUE(text.contains("\"OpensEditor\"=dword:00000000")) << text.constData();
    EXPECT_EQ(ReadCncOutputChoice(path, {S("other"), true}),
              (CncOutputChoice{S("/tmp/díl \"1\".nc"), false}));

    // A value of the wrong type fails the read, as the registry would.
    testenv::WriteAll(
        path, "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n\"OpensEditor\"=\"1\"\r\n");
    EXPECT_THROW(ReadCncOutputChoice(path, {}), Error);
}

// A line added to the definition's table gets bytes of its own in the job document and names no
// other field has: an offset or a name copied from the line above is caught here.
TEST(CncFields, EachFieldHasItsOwnBytesAndNames)
{
    JobRecord r;
    struct Span {
        int at, size;
        std::string what;
    };
    std::vector<Span> spans = {{4816, 4, "the coordinate system"}};
    ForEachCncField(r, r, [&](const CncField &f, CncPage page, auto &raw, auto &) {
        const bool text = std::is_same_v<std::remove_cvref_t<decltype(raw)>, QString>;
        // a text is its length byte and its room
        const int size = text ? f.range.on(page).max + 1 : int(sizeof raw);
        spans.push_back({f.at.on(page), size, f.controlName(page).toStdString()});
    });
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) { return a.at < b.at; });
    for (size_t i = 1; i < spans.size(); ++i)
        EXPECT_GE(spans[i].at, spans[i - 1].at + spans[i - 1].size)
            << spans[i].what << " overlaps " << spans[i - 1].what;
    EXPECT_LE(spans.back().at + spans.back().size, JobRecord::Size) << spans.back().what;

    std::set<QString> controls, options;
    for (const CncField &f : CncFields())
        for (const CncPage page : {CncPage::None, CncPage::Drill, CncPage::Tap}) {
            if (!f.on(page)) continue;
            EXPECT_TRUE(controls.insert(f.controlName(page)).second) << f.name;
            if (!f.optionName(page).isEmpty()) {
                EXPECT_TRUE(options.insert(f.optionName(page)).second) << f.name;
            }
        }
}

// The table's lines read back the members they name: each page's control name and option for a
// few fields, and the texts reached through FieldText.
TEST(CncFields, NamesOnEachPage)
{
    const struct {
        const char *member;
        CncPage page;
        const char *control, *option;
    } cases[] = {
        {"Diameter", CncPage::Drill, "edtVPrumer", "drill-diameter"},
        {"Diameter", CncPage::Tap, "edtZPrumer", "tap-diameter"},
        {"Feed", CncPage::Drill, "edtVPosuv", "drill-feed"},
        {"Feed", CncPage::Tap, "edtZStoupani", "tap-pitch"},
        {"Used", CncPage::Tap, "chkZavitovat", ""},
        {"seCisloProgramu", CncPage::None, "seCisloProgramu", "program"},
        {"edtVUber", CncPage::Drill, "edtVUber", "drill-step"},
        {"edtZSmerPo", CncPage::Tap, "edtZSmerPo", "tap-after-direction"},
    };
    CncDefinition d;
    d.Tap.Diameter = S("6,8");
    d.edtVUber = S("2");
    for (const auto &c : cases) {
        const CncField *f = nullptr;
        for (const CncField &row : CncFields())
            if (std::string(row.name) == c.member) f = &row;
        ASSERT_NE(f, nullptr) << c.member;
        ASSERT_TRUE(f->on(c.page)) << c.member;
        EXPECT_EQ(f->controlName(c.page), S(c.control)) << c.member;
        EXPECT_EQ(f->optionName(c.page), S(c.option)) << c.member;
    }
    const auto row = [](const char *member) {
        for (const CncField &f : CncFields())
            if (std::string(f.name) == member) return f;
        return CncFields().front();
    };
    EXPECT_EQ(*FieldText(d, row("Diameter"), CncPage::Tap), S("6,8"));
    EXPECT_EQ(*FieldText(d, row("edtVUber"), CncPage::Drill), S("2"));
    EXPECT_EQ(FieldText(d, row("Used"), CncPage::Drill), nullptr) << "a check box has no text";
}
