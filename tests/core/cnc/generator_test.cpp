// The generator: the line ranges of a template, its placeholders and conditions, block numbers
// and the texts it writes.
#include "generatorcase.h"
#include "cnc/generator.h"
#include "cnc/strcoll.h"
#include "common/profile.h"
#include "common/programdir.h"
#include "support/testenv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <cmath>
#include "qtprint.h"

#include <gtest/gtest.h>

using namespace gentest;

// Each combination of the two flags is checked against kRanges: a switched-off operation drops all
// its ranges, including its coordinate lines. With both on and three holes, 2 Ini lines, 6
// drilling lines, 7 tapping lines and 2 Fin lines give the 17 listed.
TEST(Generator, RangesInTheirOrder)
{
    struct Case {
        bool drill, tap;
        QStringList lines;
    } cases[] = {
        {false, false, {S("ini1"), S("ini2"), S("fin1"), S("fin2")}},
        {true,
         true,
         {S("ini1"), S("ini2"), S("dri"), S("dpa"), S("dcoo 1 35.355 35.355"),
          S("dcoo 2 -35.355 -35.355"), S("dcoo 3 35.355 -35.355"), S("dfi"), S("tch"), S("tap"),
          S("tpa"), S("tcoo 1"), S("tcoo 2"), S("tcoo 3"), S("tfi"), S("fin1"), S("fin2")}},
        {false,
         true,
         {S("ini1"), S("ini2"), S("tap"), S("tpa"), S("tcoo 1"), S("tcoo 2"), S("tcoo 3"), S("tfi"),
          S("fin1"), S("fin2")}},
        {true,
         false,
         {S("ini1"), S("ini2"), S("dri"), S("dpa"), S("dcoo 1 35.355 35.355"),
          S("dcoo 2 -35.355 -35.355"), S("dcoo 3 35.355 -35.355"), S("dfi"), S("fin1"), S("fin2")}},
    };
    for (const Case &c : cases) {
        GeneratorInput in = Input();
        in.Definition.Drill.Used = c.drill;
        in.Definition.Tap.Used = c.tap;
        // The expectation streams both flags so that a failing case shows which combination it
        // was.
        const Program p = Assemble(Template(kRanges), Machine(), in);
        EXPECT_TRUE(p.Errors.isEmpty());
        EXPECT_TRUE(p.Assembled);
        EXPECT_EQ(p.Lines(), c.lines) << c.drill << c.tap;
    }
}

// Tapping is off, so the eight empty lines come from Ini, the four drilling ranges (one line per
// hole for the coordinates) and Fin.
TEST(Generator, MissingKeysAndLines)
{
    GeneratorInput in = Input();
    in.Definition.Tap.Used = false;
    // No keys at all: every range is the single line L0, the coordinate line too.
    // Ini, Dri, DPa, three coordinate lines, DFi, Fin.
    EXPECT_EQ(Assemble(Template("[Machine]\nL1=one\n"), Machine(), in).Lines(),
              QStringList(8, QString()));
    // Keys under a section other than [Machine] are not read, so its L0 does not fill the lines.
    EXPECT_EQ(Assemble(Template("[Other]\nL0=x\n"), Machine(), in).Lines(),
              QStringList(8, QString()));
    // The lower-case section name is still read. L1 and L2 are missing and come out empty, and
    // ranges whose start is above their finish write nothing. The absent DCoo key falls back to
    // L0, so "zero [NUM]" is written once per hole.
    EXPECT_EQ(
        Assemble(
            Template("[machine]\nL0=zero [NUM]\nIniS=1\nIniF=3\nL3=three\nDriS=5\nDriF=4\nDPaS=5\n"
                     "DPaF=4\nDFiS=5\nDFiF=4\nFinS=9\nFinF=8\n"),
            Machine(), in)
            .Lines(),
        (QStringList{QString(), QString(), S("three"), S("zero 1"), S("zero 2"), S("zero 3")}));
}

// The number is left-aligned in five places with at least one blank after it. Every line uses up a
// number, so "plain" takes 10 and "<BN>G0" gets 20. A first value above the last is clamped to it,
// and a step that passes the last either stays there or starts again at the first, depending on
// the last flag of Numbered.
TEST(Generator, BlockNumbers)
{
    struct Case {
        Machine machine;
        QStringList lines, expected;
    } cases[] = {
        {Numbered(10, 5, 20, false),
         QStringList(5, S("<BN>|")),
         {S("N10   |"), S("N15   |"), S("N20   |"), S("N20   |"), S("N20   |")}},
        {Numbered(10, 5, 20, true),
         QStringList(5, S("<BN>|")),
         {S("N10   |"), S("N15   |"), S("N20   |"), S("N10   |"), S("N15   |")}},
        {Numbered(10, 10, 9999, false), {S("plain"), S("<BN>G0")}, {S("plain"), S("N20   G0")}},
        {Machine(), {S("<BN>|"), S("<BN>|")}, {S("0    |"), S("0    |")}},
        // five digits or more: one blank keeps the number apart from the next word
        {Numbered(123456, 1, 999999, false), {S("<BN>|<BN>")}, {S("N123456 |N123456 ")}},
        {Numbered(9990, 10, 99999, false),
         QStringList(2, S("<BN>G0")),
         {S("N9990 G0"), S("N10000 G0")}},
        // carried over several digits, and into a digit more
        {Numbered(1995, 7, 99999, false), QStringList(2, S("<BN>|")), {S("N1995 |"), S("N2002 |")}},
        {Numbered(98, 1, 99999, false),
         QStringList(4, S("<BN>|")),
         {S("N98   |"), S("N99   |"), S("N100  |"), S("N101  |")}},
        {Numbered(5, 1, 3, false), {S("<BN>"), S("<BN>")}, {S("N3    "), S("N3    ")}},
        {Numbered(9990, 10, 9999, true),
         QStringList(3, S("<BN>")),
         {S("N9990 "), S("N9990 "), S("N9990 ")}},
        {Numbered(2147483600, 1000000000, 2147483647, false),
         QStringList(4, S("<BN>")),
         {S("N2147483600 "), S("N2147483647 "), S("N2147483647 "), S("N2147483647 ")}},
    };
    for (const Case &c : cases) {
        // Only an Ini range is written, one Ini line per case line, and Fin is empty (1 to 0). The
        // text is streamed on failure so the template can be read.
        QByteArray text =
            "[Machine]\nIniS=1\nIniF=" + QByteArray::number(c.lines.size()) + "\nFinS=1\nFinF=0\n";
        for (qsizetype i = 0; i < c.lines.size(); ++i)
            text += "L" + QByteArray::number(i + 1) + "=" + c.lines[i].toUtf8() + "\n";
        GeneratorInput in = Input();
        // Both operations are off, so no operation or coordinate range adds lines between the
        // numbered ones.
        in.Definition.Drill.Used = in.Definition.Tap.Used = false;
        EXPECT_EQ(Assemble(profile::File::FromBytes(text), c.machine, in).Lines(), c.expected)
            << text.constData();
    }
}

// One template covers every placeholder. In the first pass, lower-case or unknown names and the
// coordinate placeholders outside a coordinate line stay literal. The expected 936 and 140 agree
// with 25·1000/(π·8.5) ≈ 936.2 rounded, then 936·0.15 ≈ 140.4. For the tap, 12·1000/(π·10) ≈ 382
// and 382·1.5 = 573.
TEST(Generator, EverySubstitution)
{
    const char *text =
        "[Machine]\nIniS=1\nIniF=5\nFinS=1\nFinF=0\nDriS=1\nDriF=0\nDPaS=1\nDPaF=0\nDFiS=1\nDFiF="
        "0\n"
        "TChS=1\nTChF=0\nTapS=1\nTapF=0\nTPaS=1\nTPaF=0\nTFiS=1\nTFiF=0\n"
        "L1=[PRGNUM]|[HOLESNUM]|[HOLETYPE]|[DIAMETER]|[ORDER]|[DRAWING]|[MACHINE]|[SYSTEM]|[AUTHOR]"
        "|<CB>|<CE>\n"
        "L2=<A1>|<A2>|<A3>|<PLANE>|<SDIST>|<date>|[VALUEX]|[NUM]|[prgnum]|[OTHER]\n"
        "L3=[DRILLTOOL]|[DTOOLPOS]|[DOFFSET]|[DSPEED]|[DFEED]|[DBDWELL]|[DFDEPTH]|[DREFER]|[DDEPTH]"
        "|"
        "[DEDWELL]|[DAMOUNT]|[DRETRACT]|[DTYPE]|[DRILLSPRG]\n"
        "L4=[TAPTOOL]|[TTOOLPOS]|[TOFFSET]|[TSPEED]|[TFEED]|[TREFER]|[TDEPTH]|[TEDWELL]|[TTYPE]|"
        "[TRETDIR]|[TAFTDIR]|[TPITCH]|[TRETRACT]|[TAPSPRG]\n"
        "L5='  <CB> kept blanks <CE>  '\n";
    Machine m;
    m.CommentBegin = S("(");
    m.CommentEnd = S(")");
    GeneratorInput in = Input();
    in.Axis1 = QLatin1Char('Y');
    in.Axis2 = QLatin1Char('Z');
    in.ToolAxis = QLatin1Char('X');
    in.PlaneCode = S("G19");
    in.SafeDistance = 2.5;
    // With holes present, the absent DCoo key would add an empty L0 line per hole, so the list is
    // cleared to keep the output at the five Ini lines.
    in.PairList.clear();
    // Empty fields: the seven distances and dwells of each operation become 0, the rest stay empty.
    const QStringList expected = {
        S("1234|4|M10.000|100.000|Z-12|V-5|Mill|TNC|Novák|(|)"),
        S("Y|Z|X|G19|2.5|24.12.2024 8:05:09|[VALUEX]|[NUM]|[prgnum]|[OTHER]"),
        S("Drill 8.5|4|14|936|140|0|0|0|0|0|0|0|0|"),
        S("Tap M10|5|15|382|573|0|0|0|1|0|0|1.5|0|"),
        S("  ( kept blanks )  "),
    };
    // L5 shows that the enclosing single quotes are removed while the blanks inside them are kept.
    Program p = Assemble(Template(text), m, in);
    EXPECT_TRUE(p.Errors.isEmpty()) << p.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(p.Lines(), expected);

    // Fields as typed; an operation switched off keeps its placeholders.
    CncDefinition &d = in.Definition;
    d.edtVProdlevaStart = S("0.5");
    d.edtVPrvni = S("-3");
    d.Drill.Approach = S("2");
    d.Drill.Depth = S("-25");
    d.Drill.DwellEnd = S("1");
    d.edtVUber = S("5");
    d.Drill.Retract = S("10");
    d.Drill.Kind = 1;
    d.Drill.Subprogram = S("77");
    // Tapping is off while the template still uses its placeholders, so line four must stay
    // exactly as written.
    d.Tap.Used = false;
    p = Assemble(Template(text), m, in);
    EXPECT_EQ(p.Lines()[2], S("Drill 8.5|4|14|936|140|0.5|-3|2|-25|1|5|10|1|77"));
    EXPECT_EQ(
        p.Lines()[3],
        S("[TAPTOOL]|[TTOOLPOS]|[TOFFSET]|[TSPEED]|[TFEED]|[TREFER]|[TDEPTH]|[TEDWELL]|[TTYPE]|"
          "[TRETDIR]|[TAFTDIR]|[TPITCH]|[TRETRACT]|[TAPSPRG]"));
}

// Placeholders are filled in a fixed order. A value that brings in a placeholder filled later in
// that order gets it replaced, while one filled earlier stays literal. The last case shows that an
// empty [ORDER] joins "<C" and "B>" into a comment-begin mark.
TEST(Generator, SubstitutionOrderShowsThroughValues)
{
    struct Case {
        const char *line, *order, *drawing, *tool, *date, *expected;
    } cases[] = {
        {"[ORDER]", "at <date>", "", "", "today", "at today"},    // <date> comes after [ORDER]
        {"[ORDER]", "see [DRAWING]", "V-5", "", "", "see V-5"},   // later placeholders are filled
        {"[DRAWING]", "Z", "see [ORDER]", "", "", "see [ORDER]"}, // earlier ones are not
        {"[DRILLTOOL]", "", "", "d [DSPEED]/[PRGNUM]", "", "d 936/[PRGNUM]"},
        {"<date>", "", "", "", "[ORDER] <date>", "[ORDER] <date>"}, // nothing after the date
        {"<C[ORDER]B>", "", "", "", "", "("},                       // a placeholder made by joining
    };
    for (const Case &c : cases) {
        GeneratorInput in = Input();
        in.Inputs.Order = S(c.order);
        in.Inputs.Drawing = S(c.drawing);
        in.Definition.Drill.Tool = S(c.tool);
        in.DateText = S(c.date);
        Machine m;
        m.CommentBegin = S("(");
        // Every case line is followed by ")" and every expectation has the same ")" appended.
        // Drilling ranges are empty, and tapping and the holes are switched off below, so L1 is
        // the only output line.
        const QByteArray text =
            "[Machine]\nIniS=1\nIniF=1\nFinS=1\nFinF=0\nDriS=1\nDriF=0\nDPaS=1\nDPaF=0\nDFiS=1\n"
            "DFiF=0\nL1=" +
            QByteArray(c.line) + ")\n";
        in.Definition.Tap.Used = false;
        in.PairList.clear();
        EXPECT_EQ(Assemble(profile::File::FromBytes(text), m, in).Lines(),
                  QStringList{S(c.expected) + S(")")})
            << c.line;
    }
}

// Under a decimal comma, measure fields are written with a point, exponents included ("-2,5e1" to
// "-2.5e1"). Free-text fields such as the order and the tool name stay as typed. DCoo and TCoo
// both point at L4, so each of the four holes appears once for drilling and once for tapping,
// eight lines in all.
TEST(Generator, NumbersWrittenWithAPoint)
{
    GeneratorInput in = Input(QLatin1Char(','));
    in.Inputs.Order = S("1,5"); // not a number field: as typed
    in.Definition.Drill.Tool = S("Vrták 8,5");
    in.Definition.edtVProdlevaStart = S("0,5");
    in.Definition.Drill.Depth = S("-2,5e1");
    in.Definition.Drill.Approach = S("2.5"); // not a number with a comma: as typed
    in.Definition.Tap.Depth = S("-20,25");
    in.SafeDistance = 12.75;
    // A fourth hole with comma decimals shows that coordinates are converted as well.
    in.PairList.append(S("X-0,5;Y1,000"));
    const char *text =
        "[Machine]\nIniS=1\nIniF=3\nFinS=1\nFinF=0\nDCoo=4\nTCoo=4\nDriS=1\nDriF=0\nDPaS=1\nDPaF="
        "0\n"
        "DFiS=1\nDFiF=0\nTChS=1\nTChF=0\nTapS=1\nTapF=0\nTPaS=1\nTPaF=0\nTFiS=1\nTFiF=0\n"
        "L1=[ORDER] [HOLETYPE] [DIAMETER] <SDIST>\n"
        "L2=[DRILLTOOL] [DBDWELL] [DDEPTH] [DREFER] [DSPEED] [DFEED]\n"
        "L3=[TDEPTH] [TPITCH] [TFEED]\n"
        "L4=[VALUEX] [VALUEY]\n";
    const Program p = Assemble(Template(text), Machine(), in);
    EXPECT_TRUE(p.Errors.isEmpty()) << p.Errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(p.Lines().mid(0, 3),
              (QStringList{S("1,5 M10.000 100.000 12.75"), S("Vrták 8,5 0.5 -2.5e1 2.5 936 140"),
                           S("-20.25 1.5 573")}));
    EXPECT_EQ(p.Lines().mid(3),
              (QStringList{S("35.355 35.355"), S("-35.355 -35.355"), S("35.355 -35.355"),
                           S("-0.5 1.000"), S("35.355 35.355"), S("-35.355 -35.355"),
                           S("35.355 -35.355"), S("-0.5 1.000")}));
}

// A template of Ini lines only, with its other ranges empty, and a drilling coordinate line
// when one is given.
profile::File IniOnly(const QStringList &lines, const char *coordinate = nullptr)
{
    // Every range except Ini runs from 1 to 0 and so writes nothing, the tapping coordinate range
    // included.
    QByteArray text =
        "[Machine]\nIniS=1\nIniF=" + QByteArray::number(lines.size()) +
        "\nFinS=1\nFinF=0\nDriS=1\nDriF=0\nDPaS=1\nDPaF=0\nDFiS=1\nDFiF=0\n"
        "TChS=1\nTChF=0\nTapS=1\nTapF=0\nTPaS=1\nTPaF=0\nTCoo=1\nTCoF=0\nTFiS=1\nTFiF=0\n";
    for (qsizetype i = 0; i < lines.size(); ++i)
        text += "L" + QByteArray::number(i + 1) + "=" + lines[i].toUtf8() + "\n";
    // A given coordinate line sits at L99, outside the Ini lines, and without a DCoF key it is the
    // single drilling coordinate line for each hole. Without one, the drilling coordinate range is
    // empty too.
    text += coordinate ? "DCoo=99\nL99=" + QByteArray(coordinate) + "\n"
                       : QByteArray("DCoo=1\nDCoF=0\n");
    return profile::File::FromBytes(text);
}

// DecimalPoint adds a trailing point to whole measures, and ExplicitSign adds "+" to non-negative
// ones; "-0" keeps its minus. Speeds, feeds, positions, the program number and the tool are never
// marked. [DEDWELLMS] shows 0.25 s as 250 with no marks, [DWHOLEDEPTH] is 25.5 from a depth of
// -25,5, and the empty [DAMOUNT] becomes 0.
TEST(Generator, OptionalNumberKeys)
{
    GeneratorInput in = Input(QLatin1Char(','));
    CncDefinition &d = in.Definition;
    d.Drill.Approach = S("2");
    d.Drill.Depth = S("-25,5");
    d.edtVUber = S("");
    d.Drill.DwellEnd = S("0,25");
    d.Tap.Depth = S("-0");
    d.Drill.Tool = S("T8"); // not a measure
    in.SafeDistance = 50;
    in.PairList = {S("X46,194;Y-19,134"), S("X0,000;Y50,000")};
    const QStringList lines = {
        S("<SDIST> [DREFER] [DDEPTH] [DAMOUNT] [DRETRACT] [DEDWELL] [DWHOLEDEPTH] [DEDWELLMS]"),
        S("[TDEPTH] [TPITCH] [TREFER] [DSPEED] [DFEED] [DTOOLPOS] [PRGNUM] [DRILLTOOL]")};
    struct Case {
        bool point, sign;
        QStringList expected;
    } cases[] = {
        {false,
         false,
         {S("50 2 -25.5 0 0 0.25 25.5 250"), S("-0 1.5 0 936 140 4 1234 T8"), S("X46.194 Y-19.134"),
          S("X0.000 Y50.000")}},
        {true,
         false,
         {S("50. 2. -25.5 0. 0. 0.25 25.5 250"), S("-0. 1.5 0. 936 140 4 1234 T8"),
          S("X46.194 Y-19.134"), S("X0.000 Y50.000")}},
        {false,
         true,
         {S("+50 +2 -25.5 +0 +0 +0.25 +25.5 250"), S("-0 +1.5 +0 936 140 4 1234 T8"),
          S("X+46.194 Y-19.134"), S("X+0.000 Y+50.000")}},
        {true,
         true,
         {S("+50. +2. -25.5 +0. +0. +0.25 +25.5 250"), S("-0. +1.5 +0. 936 140 4 1234 T8"),
          S("X+46.194 Y-19.134"), S("X+0.000 Y+50.000")}},
    };
    for (const Case &c : cases) {
        Machine m;
        m.DecimalPoint = c.point;
        m.ExplicitSign = c.sign;
        const Program p = Assemble(IniOnly(lines, "X[VALUEX] Y[VALUEY]"), m, in);
        EXPECT_TRUE(p.Errors.isEmpty()) << p.Errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(p.Lines(), c.expected) << c.point << c.sign;
    }
    // A text that is no plain number stays as typed.
    Machine both;
    both.DecimalPoint = both.ExplicitSign = true;
    // Texts that are not plain numbers are never marked, including an exponent form and a comma
    // number.
    for (const char *same : {"", "-", ".", "1e5", "2,5", " 5", "+-1", "abc"})
        EXPECT_EQ(MeasureText(S(same), both), S(same)) << same;
    // A point already present keeps a point from being added, but the sign is still set. An
    // existing "+" is not doubled.
    EXPECT_EQ(MeasureText(S(".5"), both), S("+.5"));
    EXPECT_EQ(MeasureText(S("+7"), both), S("+7."));
}

// With BlockMarkedOnly, only lines carrying <BN> take a number, and every <BN> in one line shows
// that line's number. A <BN> brought in by a value counts too. The cleared Block text leaves the
// numbers without a prefix letter, and double-quoted lines lose their quotes.
TEST(Generator, BlockNumbersOnlyForMarkedLines)
{
    Machine m = Numbered(0, 1, 9999, false);
    m.Block.clear();
    m.BlockMarkedOnly = true;
    GeneratorInput in = Input();
    in.Definition.Drill.Used = in.Definition.Tap.Used = false;
    in.Inputs.Order = S("<BN>"); // a number where a value brings the mark in, and only there
    const Program p =
        Assemble(IniOnly({S("0  BEGIN"), S("<BN>a ~"), S("\"  cont ~\""), S("\"  cont\""),
                          S("<BN>b"), S("[ORDER]c"), S("plain"), S("<BN>d <BN>")}),
                 m, in);
    EXPECT_EQ(p.Lines(), (QStringList{S("0  BEGIN"), S("1    a ~"), S("  cont ~"), S("  cont"),
                                      S("2    b"), S("3    c"), S("plain"), S("4    d 4    ")}));
    // Off, every line uses up a number.
    m.BlockMarkedOnly = false;
    // With the flag off, "x" and "y" use up 1 and 3, so the marked lines show 2 and 4.
    EXPECT_EQ(Assemble(IniOnly({S("x"), S("<BN>a"), S("y"), S("<BN>b")}), m, in).Lines(),
              (QStringList{S("x"), S("2    a"), S("y"), S("4    b")}));
    // Coordinate lines are made once for all holes and numbered hole by hole, both ways.
    const QByteArray holes =
        "[Machine]\nIniS=1\nIniF=0\nDriS=1\nDriF=0\nDPaS=1\nDPaF=0\nDFiS=1\nDFiF=0\nFinS=1\n"
        "FinF=0\nDCoo=1\nDCoF=2\nL1=<BN>X[VALUEX]\nL2=[NUM] plain\n";
    in.Definition.Drill.Used = true;
    // Resizing keeps the first two holes of Input.
    in.PairList.resize(2);
    EXPECT_EQ(Assemble(Template(holes), m, in).Lines(),
              (QStringList{S("1    X35.355"), S("1 plain"), S("3    X-35.355"), S("2 plain")}));
    m.BlockMarkedOnly = true;
    EXPECT_EQ(Assemble(Template(holes), m, in).Lines(),
              (QStringList{S("1    X35.355"), S("1 plain"), S("2    X-35.355"), S("2 plain")}));
}

// Conditions are read only while they follow each other at the very start of a line, and a line
// whose conditions fail is dropped. An empty field, Kind 0, an unknown key and the placeholders of
// a switched-off operation count as unset. "0,0" under the point separator is not a number, so
// [DFDEPTH] counts as set. [!KEY=v] holds when the value differs from v.
TEST(Generator, LineConditions)
{
    GeneratorInput in = Input();
    CncDefinition &d = in.Definition;
    d.Tap.Used = false;
    d.edtVUber = S("5");
    d.Drill.DwellEnd = S("");
    d.edtVPrvni = S("0,0"); // no number under the point: a text, so set
    d.Drill.Kind = 0;
    in.PlaneCode = S("G18");
    const QStringList lines = {
        S("[?DAMOUNT]step"),
        S("[!DAMOUNT]no step"),
        S("[?DEDWELL]dwell"),
        S("[!DEDWELL]no dwell"),
        S("[?DTYPE]flush"),
        S("[!DTYPE]break"),
        S("[?DAMOUNT][!DTYPE]both"),
        S("[?DAMOUNT][?DTYPE]not"),
        S("[!PLANE=G17]other plane"),
        S("[?PLANE=G17]xy"),
        S("[?TPITCH]tapping off"),
        S("[!TPITCH]no tapping"),
        S("[?UNKNOWN]unknown"),
        S("[?DFDEPTH]text"),
        S("[?DAMOUNT=5][!DRILLTOOL=]equal"),
        S("[?DAMOUNT] [!DAMOUNT]kept as is"),
        S("x[!DAMOUNT]inside"),
        S("[?DAMOUNT"),
        S("[NUM]stays"),
    };
    const Program p = Assemble(IniOnly(lines), Machine(), in);
    EXPECT_EQ(p.Lines(),
              (QStringList{S("step"), S("no dwell"), S("break"), S("both"), S("other plane"),
                           S("no tapping"), S("text"), S("equal"), S(" [!DAMOUNT]kept as is"),
                           S("x[!DAMOUNT]inside"), S("[?DAMOUNT"), S("[NUM]stays")}));
}

// DCoo 5 to DCoF 7 gives three template lines per hole. The [?DAMOUNT] line drops because the
// field is empty, and the tapping coordinate range from 8 to 7 writes nothing even though tapping
// is on.
TEST(Generator, SeveralLinesPerHole)
{
    GeneratorInput in = Input();
    in.Definition.edtVUber = S("");
    const char *text = "[Machine]\nIniS=1\nIniF=0\nDriS=1\nDriF=0\nDPaS=1\nDPaF=0\nDFiS=1\nDFiF="
                       "0\nTChS=1\nTChF=0\n"
                       "TapS=1\nTapF=0\nTPaS=1\nTPaF=0\nTFiS=1\nTFiF=0\nFinS=1\nFinF=0\n"
                       "DCoo=5\nDCoF=7\nL5=a[NUM] [VALUEX]\nL6=[?DAMOUNT]peck "
                       "[NUM]\nL7=[!DAMOUNT]b[NUM] [VALUEY]\n"
                       "TCoo=8\nTCoF=7\nL8=never\n";
    const Program p = Assemble(Template(text), Machine(), in);
    EXPECT_EQ(p.Lines(), (QStringList{S("a1 35.355"), S("b1 35.355"), S("a2 -35.355"),
                                      S("b2 -35.355"), S("a3 35.355"), S("b3 -35.355")}));
}

TEST(Generator, PlaneWarning)
{
    GeneratorInput in = Input();
    // Input's default plane and axes give no warning. The YZ plane with the tool along X gives a
    // message that names the plane, its code and the tool axis.
    EXPECT_TRUE(PlaneWarning(in).isEmpty());
    in.Axis1 = QLatin1Char('Y');
    in.Axis2 = QLatin1Char('Z');
    in.ToolAxis = QLatin1Char('X');
    in.PlaneCode = S("G19");
    EXPECT_EQ(PlaneWarning(in),
              S("Rovina YZ (G19): nástroj pracuje v ose X. Program počítá s vřetenem v ose X a s "
                "délkovou "
                "korekcí nástroje v této ose; před spuštěním to ověřte na stroji"));
}

// Only a whole number text with an optional single sign or leading blank, at least one digit, one
// separator and an optional exponent is rewritten. A second separator, a trailing letter, a
// doubled sign or a lone "-," stays as it is.
TEST(Generator, PointTextChangesOnlyNumbers)
{
    const char *cases[][2] = {{"12,5", "12.5"},   {"-0,000", "-0.000"}, {"7", "7"},
                              {"1,2,3", "1,2,3"}, {"-", "-"},           {"", ""},
                              {"abc", "abc"},     {"-2,5e1", "-2.5e1"}, {" 3,5", " 3.5"},
                              {"+1,5", "+1.5"},   {",5", ".5"},         {"5,", "5."},
                              {"-,", "-,"},       {"1.5", "1.5"},       {"--1,5", "--1,5"},
                              {"1,5x", "1,5x"}};
    for (const auto &c : cases) EXPECT_EQ(PointText(S(c[0]), QLatin1Char(',')), S(c[1])) << c[0];
    // With a point separator nothing is rewritten, so a comma stays.
    EXPECT_EQ(PointText(S("1,5"), QLatin1Char('.')), S("1,5"));
}

// Items are taken apart by position, not by their letters. "Xabc" has no ';' and yields an empty
// [VALUEX] with "abc" as [VALUEY]. An empty item, ";Q" and "X;Y" give two empty values.
TEST(Generator, PairItemsAreTakenApartByPosition)
{
    GeneratorInput in = Input();
    in.Definition.Tap.Used = false;
    in.PairList = {S("X1;Y2"), S("Xabc"), QString(), S(";Q"), S("X;Y")};
    const char *text = "[Machine]\nIniS=1\nIniF=0\nDriS=1\nDriF=0\nDPaS=1\nDPaF=0\nDFiS=1\nDFiF="
                       "0\nFinS=1\nFinF=0\n"
                       "DCoo=1\nL1=[NUM]:[VALUEX]|[VALUEY]\n";
    EXPECT_EQ(Assemble(Template(text), Machine(), in).Lines(),
              (QStringList{S("1:1|2"), S("2:|abc"), S("3:|"), S("4:|"), S("5:|")}));
}

// [VALUEX] is filled before [VALUEY], and [VALUEY] before [NUM]. For hole one, the empty X joins
// "[VALUE" and "Y]" into [VALUEY], which is then filled (empty), and the empty Y joins [NUM],
// which becomes 1. For hole two, X is "1", so "[VALUE1Y]" stays literal.
TEST(Generator, EmptyCoordinatesJoinThePlaceholdersAroundThem)
{
    GeneratorInput in = Input();
    in.Definition.Tap.Used = false;
    in.PairList = {S("X;Y"), S("X1;Y")};
    const char *text = "[Machine]\nIniS=1\nIniF=0\nDriS=1\nDriF=0\nDPaS=1\nDPaF=0\nDFiS=1\nDFiF="
                       "0\nFinS=1\nFinF=0\n"
                       "DCoo=1\nL1=[VALUE[VALUEX]Y]|[NU[VALUEY]M]\n";
    EXPECT_EQ(Assemble(Template(text), Machine(), in).Lines(),
              (QStringList{S("|1"), S("[VALUE1Y]|2")}));
}

// A cutting-data field that holds no finite number leaves the lines assembled but unexpanded and
// adds exactly one error naming the field and its text. NaN and the overflowing 1e999 are refused
// like text. Coordinate lines still carry their hole values, which are filled while assembling.
TEST(Generator, FailingExpansionLeavesTheRestAsAssembled)
{
    // the message names the cutting-data field that holds no number
    struct Case {
        const char *field;
        const char *value;
        const char *reason;
    } cases[] = {
        {"tapdiameter", "", "Závitování, průměr nástroje: ''"},
        {"drillspeed", "abc", "Vrtání, řezná rychlost: 'abc'"},
        {"pitch", ",", "Závitování, stoupání: ','"},
        {"drillfeed", ",", "Vrtání, posuv na otáčku: ','"},
        {"drillspeed", "-", "Vrtání, řezná rychlost: '-'"},
        {"tapdiameter", "NaN", "Závitování, průměr nástroje: 'NaN'"},
        {"pitch", "1e999", "Závitování, stoupání: '1e999'"},
    };
    for (const Case &c : cases) {
        GeneratorInput in = Input();
        if (QByteArray(c.field) == "tapdiameter") in.Definition.Tap.Diameter = S(c.value);
        if (QByteArray(c.field) == "drillspeed") in.Definition.Drill.Speed = S(c.value);
        if (QByteArray(c.field) == "pitch") in.Definition.Tap.Feed = S(c.value);
        if (QByteArray(c.field) == "drillfeed") in.Definition.Drill.Feed = S(c.value);
        const Program p = Assemble(Template(kRanges), Machine(), in);
        EXPECT_TRUE(p.Assembled);
        EXPECT_EQ(p.Errors, QStringList{S("Při generování výstupu nastala chyba:\r") + S(c.reason) +
                                        S(" is not a valid floating point value.")});
        ASSERT_EQ(p.Lines().size(), 17);
        EXPECT_EQ(p.Lines()[0], S("ini1"));
        EXPECT_EQ(p.Lines()[4], S("dcoo 1 35.355 35.355")); // assembled, not expanded
    }

    // Values that would blow a line up stop the expansion at that line, in good time.
    GeneratorInput in = Input();
    in.Definition.Drill.Used = in.Definition.Tap.Used = false;
    in.Inputs.Order = S("[DRAWING]").repeated(28);
    in.Inputs.Drawing = S("[AUTHOR]").repeated(31);
    in.Inputs.Author = S("<CB>").repeated(63);
    Machine m;
    m.CommentBegin = QString(2047, QLatin1Char('c'));
    const QByteArray text = "[Machine]\nIniS=1\nIniF=3\nFinS=1\nFinF=0\nL1=short\nL2=" +
                            QByteArray("[ORDER]").repeated(290) + "\nL3=<BN>\n";
    QElapsedTimer t;
    t.start();
    const Program p = Assemble(profile::File::FromBytes(text), m, in);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(p.Lines()[0], S("short"));
    EXPECT_EQ(p.Lines()[1], S("[ORDER]").repeated(290));
    EXPECT_EQ(p.Lines()[2], S("<BN>"));
    ASSERT_EQ(p.Errors.size(), 1);
    EXPECT_TRUE(p.Errors[0].startsWith(S("Při generování výstupu nastala chyba:\r")))
        << p.Errors[0].toStdString();
}

// The cutting data are read as the checks read them: with the job's separator or with a point.
// A pasted "25.5" under a decimal comma passes the checks, so it makes the program too.
TEST(Generator, CuttingDataWithAPointUnderADecimalComma)
{
    // The reference speed and feed are taken from the comma version first. The same fields are
    // then rewritten with points and Speed becomes "25.0", and the result must not change.
    GeneratorInput in = Input(QLatin1Char(','));
    const auto [speed, feed] = OperationSpeedAndFeed(in.Definition.Drill, false, QLatin1Char(','));
    for (QString *t :
         {&in.Definition.Drill.Speed, &in.Definition.Drill.Diameter, &in.Definition.Drill.Feed})
        t->replace(QLatin1Char(','), QLatin1Char('.'));
    in.Definition.Drill.Speed = S("25.0");
    EXPECT_EQ(OperationSpeedAndFeed(in.Definition.Drill, false, QLatin1Char(',')),
              std::make_pair(speed, feed));
    EXPECT_EQ(speed, S("936"));
    EXPECT_EQ(feed, S("140"));
}

TEST(Generator, EndlessTemplateIsRefusedBeforeAssembling)
{
    GeneratorInput in = Input();
    QElapsedTimer t;
    t.start();
    // A range of two billion lines is refused before any line is built: nothing is assembled and
    // exactly one error is given.
    const Program p = Assemble(Template("[Machine]\nIniS=0\nIniF=2000000000\n"), Machine(), in);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(p.Assembled);
    EXPECT_TRUE(p.Lines().isEmpty());
    EXPECT_EQ(p.Errors.size(), 1);
    // Negative and extreme keys are plain ranges.
    const Program q =
        Assemble(Template("[Machine]\nIniS=-2147483648\nIniF=-2147483647\nL-2147483647=low\n"
                          "FinS=2147483647\nFinF=2147483647\nL2147483647=high\n"),
                 Machine(), [] {
                     GeneratorInput g = Input();
                     g.Definition.Drill.Used = g.Definition.Tap.Used = false;
                     return g;
                 }());
    EXPECT_EQ(q.Lines(), (QStringList{QString(), S("low"), S("high")}));
}

// At midnight only the short date is written. Otherwise the time follows, with no leading zero on
// the hour in the Czech locale and no "UTC" suffix in the C locale.
TEST(Generator, DateText)
{
    const QLocale c(QLocale::C);
    const QLocale cz(QLocale::Czech, QLocale::Czechia);
    const QDateTime midnight(QDate(2024, 12, 24), QTime(0, 0));
    const QDateTime morning(QDate(2024, 12, 24), QTime(8, 5, 9));
    EXPECT_EQ(DateTimeText(midnight, cz), cz.toString(midnight.date(), QLocale::ShortFormat));
    EXPECT_EQ(DateTimeText(morning, cz),
              cz.toString(morning.date(), QLocale::ShortFormat) + S(" 8:05:09"));
    EXPECT_FALSE(DateTimeText(morning, c).contains(S("UTC")));
    EXPECT_TRUE(DateTimeText(morning, c).endsWith(S("08:05:09")))
        << DateTimeText(morning, c).toStdString();
}
