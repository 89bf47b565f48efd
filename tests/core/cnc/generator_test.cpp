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

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

profile::File Template(const char *text)
{
    return profile::File::FromBytes(QByteArray(text));
}

// A job of three kept holes with drilling and tapping numbers that convert.
GeneratorInput Input(QChar sep = QLatin1Char('.'))
{
    GeneratorInput in;
    in.DecimalSeparator = sep;
    in.Inputs.Order = S("Z-12");
    in.Inputs.Author = S("Novák");
    in.Inputs.Drawing = S("V-5");
    in.Inputs.HoleCount = S("4");
    in.Inputs.PitchDiameter = S("100.000");
    in.Inputs.HoleKind = S("M");
    in.Inputs.HoleDiameter = S("10.000");
    in.PairList = {S("X35.355;Y35.355"), S("X-35.355;Y-35.355"), S("X35.355;Y-35.355")};
    CncDefinition &d = in.Definition;
    d.seCisloProgramu = S("1234");
    d.edtStroj = S("Mill");
    d.lblSystem = S("TNC");
    d.Drill.Used = true;
    d.Drill.Tool = S("Drill 8.5");
    d.Drill.Diameter = S("8.5");
    d.Drill.Position = S("4");
    d.Drill.Table = S("14");
    d.Drill.Speed = S("25");
    d.Drill.Feed = S("0.15");
    d.Tap.Used = true;
    d.Tap.Tool = S("Tap M10");
    d.Tap.Diameter = S("10");
    d.Tap.Position = S("5");
    d.Tap.Table = S("15");
    d.Tap.Speed = S("12");
    d.Tap.Feed = S("1.5");
    in.DateText = S("24.12.2024 8:05:09");
    if (sep != QLatin1Char('.'))
        for (QString *t : {&in.Inputs.PitchDiameter, &in.Inputs.HoleDiameter, &d.Drill.Diameter,
                           &d.Drill.Feed, &d.Tap.Feed})
            t->replace(QLatin1Char('.'), sep);
    if (sep != QLatin1Char('.'))
        for (QString &p : in.PairList) p.replace(QLatin1Char('.'), sep);
    return in;
}

Machine Numbered(int first, int increment, int last, bool restart)
{
    Machine m;
    m.Block = S("N");
    m.BlockFirst = first;
    m.BlockIncrement = increment;
    m.BlockLast = last;
    m.StartAfterOverStep = restart;
    return m;
}

const char *kRanges =
    "[Machine]\n"
    "IniS=1\nIniF=2\nDriS=3\nDriF=3\nDPaS=4\nDPaF=4\nDCoo=5\nDFiS=6\nDFiF=6\nTChS=7\nTChF=7\n"
    "TapS=8\nTapF=8\nTPaS=9\nTPaF=9\nTCoo=10\nTFiS=11\nTFiF=11\nFinS=12\nFinF=13\n"
    "L1=ini1\nL2=ini2\nL3=dri\nL4=dpa\nL5=dcoo [NUM] [VALUEX] [VALUEY]\nL6=dfi\nL7=tch\nL8=tap\n"
    "L9=tpa\nL10=tcoo [NUM]\nL11=tfi\nL12=fin1\nL13=fin2\n";

} // namespace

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
        const Program p = Assemble(Template(kRanges), Machine(), in);
        EXPECT_TRUE(p.Errors.isEmpty());
        EXPECT_TRUE(p.Assembled);
        EXPECT_EQ(p.Lines(), c.lines) << c.drill << c.tap;
    }
}

TEST(Generator, MissingKeysAndLines)
{
    GeneratorInput in = Input();
    in.Definition.Tap.Used = false;
    // No keys at all: every range is the single line L0, the coordinate line too.
    // Ini, Dri, DPa, three coordinate lines, DFi, Fin.
    EXPECT_EQ(Assemble(Template("[Machine]\nL1=one\n"), Machine(), in).Lines(),
              QStringList(8, QString()));
    EXPECT_EQ(Assemble(Template("[Other]\nL0=x\n"), Machine(), in).Lines(),
              QStringList(8, QString()));
    EXPECT_EQ(
        Assemble(
            Template("[machine]\nL0=zero [NUM]\nIniS=1\nIniF=3\nL3=three\nDriS=5\nDriF=4\nDPaS=5\n"
                     "DPaF=4\nDFiS=5\nDFiF=4\nFinS=9\nFinF=8\n"),
            Machine(), in)
            .Lines(),
        (QStringList{QString(), QString(), S("three"), S("zero 1"), S("zero 2"), S("zero 3")}));
}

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
        {Numbered(5, 1, 3, false), {S("<BN>"), S("<BN>")}, {S("N3    "), S("N3    ")}},
        {Numbered(9990, 10, 9999, true),
         QStringList(3, S("<BN>")),
         {S("N9990 "), S("N9990 "), S("N9990 ")}},
        {Numbered(2147483600, 1000000000, 2147483647, false),
         QStringList(4, S("<BN>")),
         {S("N2147483600 "), S("N2147483647 "), S("N2147483647 "), S("N2147483647 ")}},
    };
    for (const Case &c : cases) {
        QByteArray text =
            "[Machine]\nIniS=1\nIniF=" + QByteArray::number(c.lines.size()) + "\nFinS=1\nFinF=0\n";
        for (qsizetype i = 0; i < c.lines.size(); ++i)
            text += "L" + QByteArray::number(i + 1) + "=" + c.lines[i].toUtf8() + "\n";
        GeneratorInput in = Input();
        in.Definition.Drill.Used = in.Definition.Tap.Used = false;
        EXPECT_EQ(Assemble(profile::File::FromBytes(text), c.machine, in).Lines(), c.expected)
            << text.constData();
    }
}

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
    in.PairList.clear();
    // Empty fields: the seven distances and dwells of each operation become 0, the rest stay empty.
    const QStringList expected = {
        S("1234|4|M10.000|100.000|Z-12|V-5|Mill|TNC|Novák|(|)"),
        S("Y|Z|X|G19|2.5|24.12.2024 8:05:09|[VALUEX]|[NUM]|[prgnum]|[OTHER]"),
        S("Drill 8.5|4|14|936|140|0|0|0|0|0|0|0|0|"),
        S("Tap M10|5|15|382|573|0|0|0|1|0|0|1.5|0|"),
        S("  ( kept blanks )  "),
    };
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
    d.Tap.Used = false;
    p = Assemble(Template(text), m, in);
    EXPECT_EQ(p.Lines()[2], S("Drill 8.5|4|14|936|140|0.5|-3|2|-25|1|5|10|1|77"));
    EXPECT_EQ(
        p.Lines()[3],
        S("[TAPTOOL]|[TTOOLPOS]|[TOFFSET]|[TSPEED]|[TFEED]|[TREFER]|[TDEPTH]|[TEDWELL]|[TTYPE]|"
          "[TRETDIR]|[TAFTDIR]|[TPITCH]|[TRETRACT]|[TAPSPRG]"));
}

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
    QByteArray text =
        "[Machine]\nIniS=1\nIniF=" + QByteArray::number(lines.size()) +
        "\nFinS=1\nFinF=0\nDriS=1\nDriF=0\nDPaS=1\nDPaF=0\nDFiS=1\nDFiF=0\n"
        "TChS=1\nTChF=0\nTapS=1\nTapF=0\nTPaS=1\nTPaF=0\nTCoo=1\nTCoF=0\nTFiS=1\nTFiF=0\n";
    for (qsizetype i = 0; i < lines.size(); ++i)
        text += "L" + QByteArray::number(i + 1) + "=" + lines[i].toUtf8() + "\n";
    text += coordinate ? "DCoo=99\nL99=" + QByteArray(coordinate) + "\n"
                       : QByteArray("DCoo=1\nDCoF=0\n");
    return profile::File::FromBytes(text);
}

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
    for (const char *same : {"", "-", ".", "1e5", "2,5", " 5", "+-1", "abc"})
        EXPECT_EQ(MeasureText(S(same), both), S(same)) << same;
    EXPECT_EQ(MeasureText(S(".5"), both), S("+.5"));
    EXPECT_EQ(MeasureText(S("+7"), both), S("+7."));
}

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
    EXPECT_EQ(Assemble(IniOnly({S("x"), S("<BN>a"), S("y"), S("<BN>b")}), m, in).Lines(),
              (QStringList{S("x"), S("2    a"), S("y"), S("4    b")}));
    // Coordinate lines are made once for all holes and numbered hole by hole, both ways.
    const QByteArray holes =
        "[Machine]\nIniS=1\nIniF=0\nDriS=1\nDriF=0\nDPaS=1\nDPaF=0\nDFiS=1\nDFiF=0\nFinS=1\n"
        "FinF=0\nDCoo=1\nDCoF=2\nL1=<BN>X[VALUEX]\nL2=[NUM] plain\n";
    in.Definition.Drill.Used = true;
    in.PairList.resize(2);
    EXPECT_EQ(Assemble(Template(holes), m, in).Lines(),
              (QStringList{S("1    X35.355"), S("1 plain"), S("3    X-35.355"), S("2 plain")}));
    m.BlockMarkedOnly = true;
    EXPECT_EQ(Assemble(Template(holes), m, in).Lines(),
              (QStringList{S("1    X35.355"), S("1 plain"), S("2    X-35.355"), S("2 plain")}));
}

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

TEST(Generator, PointTextChangesOnlyNumbers)
{
    const char *cases[][2] = {{"12,5", "12.5"},   {"-0,000", "-0.000"}, {"7", "7"},
                              {"1,2,3", "1,2,3"}, {"-", "-"},           {"", ""},
                              {"abc", "abc"},     {"-2,5e1", "-2.5e1"}, {" 3,5", " 3.5"},
                              {"+1,5", "+1.5"},   {",5", ".5"},         {"5,", "5."},
                              {"-,", "-,"},       {"1.5", "1.5"},       {"--1,5", "--1,5"},
                              {"1,5x", "1,5x"}};
    for (const auto &c : cases) EXPECT_EQ(PointText(S(c[0]), QLatin1Char(',')), S(c[1])) << c[0];
    EXPECT_EQ(PointText(S("1,5"), QLatin1Char('.')), S("1,5"));
}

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

TEST(Generator, FailingExpansionLeavesTheRestAsAssembled)
{
    struct Case {
        const char *field;
        const char *value;
        const char *reason;
    } cases[] = {
        {"tapdiameter", "", "''"},
        {"drillspeed", "abc", "'abc'"},
        {"pitch", ",", "','"},
    };
    for (const Case &c : cases) {
        GeneratorInput in = Input();
        if (QByteArray(c.field) == "tapdiameter") in.Definition.Tap.Diameter = S(c.value);
        if (QByteArray(c.field) == "drillspeed") in.Definition.Drill.Speed = S(c.value);
        if (QByteArray(c.field) == "pitch") in.Definition.Tap.Feed = S(c.value);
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

TEST(Generator, EndlessTemplateIsRefusedBeforeAssembling)
{
    GeneratorInput in = Input();
    QElapsedTimer t;
    t.start();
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

namespace {

// A program folder of its own: data/machines.txt and one template.
class GenerateRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        testenv::WriteAll(MachinesPath(), "[Mill]\r\nCommentBegin=(\r\nCommentEnd=)\r\nBlock="
                                          "N\r\nBlockFirst=10\r\nBlockIncrement=10\r\n"
                                          "BlockLast=9999\r\n");
        testenv::WriteAll(TemplatePath(S("Mill")),
                          "[Machine]\r\nIniS=1\r\nIniF=1\r\nFinS=2\r\nFinF=2\r\nL1=<BN><CB>[ORDER] "
                          "[AUTHOR]<CE>\r\nL2=M30\r\n");
        m_out = m_dir.filePath(QStringLiteral("out.nc"));
    }
    // The note that ends the messages of a failed run when a file was there.
    QString Kept() const { return S("\rSoubor ") + m_out + S(" zůstal beze změny."); }
    GeneratorInput off() const
    {
        GeneratorInput in = Input();
        in.Definition.Drill.Used = in.Definition.Tap.Used = false;
        return in;
    }
    testenv::ScratchProgramFolder m_dir{"data", "outputs"};
    QString m_out;
};

} // namespace

TEST_F(GenerateRun, WritesWindows1250WithCrLf)
{
    testenv::WriteAll(m_out, "old program that is longer than the new one\r\n");
    EXPECT_TRUE(Generate(m_out, off()).isEmpty());
    EXPECT_EQ(testenv::ReadAll(m_out), QByteArray("N10   (Z-12 Nov\xE1k)\r\nM30\r\n"));
    GeneratorInput in = off();
    in.Inputs.Author = S("Łódź ☺");
    EXPECT_TRUE(Generate(m_out, in).isEmpty());
    EXPECT_EQ(testenv::ReadAll(m_out), QByteArray("N10   (Z-12 \xA3\xF3\x64\x9F ?)\r\nM30\r\n"));
}

TEST_F(GenerateRun, FailuresBeforeAssemblingKeepAnExistingFile)
{
    const QByteArray old = "kept\r\n";
    struct Case {
        const char *machine;
        const char *message; // %1: the program folder
    } cases[] = {
        {"", "Nelze identifikovat CNC stroj."},
        {"Lathe", "Nelze nalézt soubor s postprocesorem:\r%1outputs/Lathe.txt"},
        {"../data/machines",
         "Nelze nalézt soubor s postprocesorem:\r%1outputs/../data/machines.txt"},
    };
    for (const Case &c : cases) {
        GeneratorInput in = off();
        in.Definition.edtStroj = S(c.machine);
        const QString message = S(c.message).replace(S("%1"), ProgramFolder());
        testenv::WriteAll(m_out, old);
        EXPECT_EQ(Generate(m_out, in), QStringList{message + Kept()});
        EXPECT_EQ(testenv::ReadAll(m_out), old);
        // Without a file there, an empty one is made, as before.
        QFile::remove(m_out);
        EXPECT_EQ(Generate(m_out, in), QStringList{message});
        EXPECT_TRUE(QFile::exists(m_out));
        EXPECT_EQ(QFileInfo(m_out).size(), 0);
    }

    // The machine list cannot be read.
    QDir d(m_dir.path());
    QFile::remove(d.filePath(QStringLiteral("data/machines.txt")));
    ASSERT_TRUE(d.mkpath(QStringLiteral("data/machines.txt")));
    testenv::WriteAll(m_out, old);
    EXPECT_EQ(Generate(m_out, off()),
              QStringList{S("Při čtení souboru nastala chyba:\rIs a directory.") + Kept()});
    EXPECT_EQ(testenv::ReadAll(m_out), old);
}

TEST_F(GenerateRun, MissingMachineEntryAndFailedWrites)
{
    // A machine without an entry in the list numbers from 0 and has no comment characters.
    GeneratorInput in = off();
    testenv::WriteAll(m_dir.filePath(QStringLiteral("outputs/Unlisted.txt")),
                      "[Machine]\nIniS=1\nIniF=1\nL1=<BN><CB>x\nFinS=1\nFinF=0\n");
    in.Definition.edtStroj = S("Unlisted");
    EXPECT_TRUE(Generate(m_out, in).isEmpty());
    EXPECT_EQ(testenv::ReadAll(m_out), QByteArray("0    x\r\n"));

    // An expansion error leaves a program that was there as it was...
    in = off();
    in.Definition.Tap.Used = true;
    in.Definition.Tap.Diameter.clear();
    const QString failed =
        S("Při generování výstupu nastala chyba:\r'' is not a valid floating point value.");
    EXPECT_EQ(Generate(m_out, in), QStringList{failed + Kept()});
    EXPECT_EQ(testenv::ReadAll(m_out), QByteArray("0    x\r\n"));
    // ...and where there was none, writes the lines, expanded up to the error.
    QFile::remove(m_out);
    EXPECT_EQ(Generate(m_out, in), QStringList{failed});
    // The template has no tapping keys: each of its ranges and coordinate lines is the empty L0.
    EXPECT_EQ(testenv::ReadAll(m_out),
              QByteArray("<BN><CB>[ORDER] [AUTHOR]<CE>\r\n\r\n\r\n\r\n\r\n\r\n\r\nM30\r\n"));

    const QStringList messages =
        Generate(m_dir.filePath(QStringLiteral("no/folder/out.nc")), off());
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(S("Při zápisu do souboru nastala chyba:\r")))
        << messages[0].toStdString();
}

namespace {

// The substitution done literally, one placeholder after the other over the whole line.
QStringList Reference(const QStringList &lines, const Machine &m, const GeneratorInput &in)
{
    const CncDefinition &d = in.Definition;
    const QChar sep = in.DecimalSeparator;
    auto zero = [&](const QString &t) { return t.isEmpty() ? S("0") : PointText(t, sep); };
    const QList<std::pair<QString, QString>> head = {
        {S("[PRGNUM]"), d.seCisloProgramu},
        {S("[HOLESNUM]"), in.Inputs.HoleCount},
        {S("[HOLETYPE]"), in.Inputs.HoleKind + PointText(in.Inputs.HoleDiameter, sep)},
        {S("[DIAMETER]"), PointText(in.Inputs.PitchDiameter, sep)},
        {S("[ORDER]"), CommentText(in.Inputs.Order, m)},
        {S("[DRAWING]"), CommentText(in.Inputs.Drawing, m)},
        {S("[MACHINE]"), CommentText(d.edtStroj, m)},
        {S("[SYSTEM]"), CommentText(d.lblSystem, m)},
        {S("[AUTHOR]"), CommentText(in.Inputs.Author, m)},
        {S("<CB>"), m.CommentBegin},
        {S("<CE>"), m.CommentEnd}};
    const QString first = in.PairList.value(0);
    const qsizetype semi = first.indexOf(QLatin1Char(';'));
    const QList<std::pair<QString, QString>> tail = {
        {S("<A1>"), QString(in.Axis1)},
        {S("<A2>"), QString(in.Axis2)},
        {S("<A3>"), QString(in.ToolAxis)},
        {S("<PLANE>"), in.PlaneCode},
        {S("<SDIST>"), S("50")},
        {S("[KEPTHOLES]"), QString::number(in.PairList.size())},
        {S("[FIRSTX]"), first.isEmpty()
                            ? QString()
                            : PointText(semi < 1 ? QString() : first.mid(1, semi - 1), sep)},
        {S("[FIRSTY]"),
         first.isEmpty() ? QString() : PointText(first.mid(semi < 0 ? 1 : semi + 2), sep)},
        {S("[DRILLTOOL]"), CommentText(d.Drill.Tool, m)},
        {S("[DTOOLPOS]"), d.Drill.Position},
        {S("[DOFFSET]"), d.Drill.Table},
        {S("[DSPEED]"), S("936")},
        {S("[DFEED]"), S("140")},
        {S("[DBDWELL]"), zero(d.edtVProdlevaStart)},
        {S("[DFDEPTH]"), zero(d.edtVPrvni)},
        {S("[DREFER]"), zero(d.Drill.Approach)},
        {S("[DDEPTH]"), zero(d.Drill.Depth)},
        {S("[DEDWELL]"), zero(d.Drill.DwellEnd)},
        {S("[DAMOUNT]"), zero(d.edtVUber)},
        {S("[DRETRACT]"), zero(d.Drill.Retract)},
        {S("[DTYPE]"), QString::number(d.Drill.Kind)},
        {S("[DRILLSPRG]"), d.Drill.Subprogram},
        {S("<date>"), in.DateText}};
    const TStringCollection &sc = StringCollection();
    BlockCounter counter(m);
    QStringList out;
    for (QString line : lines) {
        for (const auto &[find, value] : head) line = sc.ReplaceAll(find, value, line);
        line = sc.ReplaceAll(
            S("<BN>"), m.Block + QString::number(counter.next()).leftJustified(5, QLatin1Char(' ')),
            line);
        for (const auto &[find, value] : tail) line = sc.ReplaceAll(find, value, line);
        out.append(line);
    }
    return out;
}

} // namespace

TEST(Generator, AgreesWithTheLiteralSubstitution)
{
    // Lines and values built from placeholders, their pieces and stray brackets.
    const QStringList pieces = {
        S("[ORDER]"),  S("[DRAWING]"), S("<CB>"),        S("<CE>"),     S("<BN>"),
        S("<A1>"),     S("<date>"),    S("[DSPEED]"),    S("[DDEPTH]"), S("[TAPTOOL]"),
        S("[PRGNUM]"), S("<C"),        S("B>"),          S("[DRA"),     S("WING]"),
        S("["),        S("]"),         S("<"),           S(">"),        S("<A"),
        S("x"),        S(" "),         S("G0 "),         S("[order]"),  S("[VALUEX]"),
        S("[VALUEY]"), S("[NUM]"),     S("[VALUE"),      S("Y]"),       S("[NU"),
        S("M]"),       S("[HOLENO]"),  S("[KEPTHOLES]"), S("[FIRSTX]"), S("(")};
    // Pair items of a listing, and odd ones whose values are empty or not numbers.
    const QStringList pairs = {S("X12,5;Y-3,25"),    S("X-0,000;Y7"), S("X;Y"),
                               S("X;Y1,5"),          S("X1,5;Y"),     S("Xabc;Y[NUM]"),
                               S("X[VALUEY];Y<CB>"), S("X1,2,3;Y-"),  QString()};
    QRandomGenerator rng(20241224);
    auto text = [&](int parts) {
        QString t;
        for (int i = 0; i < parts; ++i) t += pieces[rng.bounded(int(pieces.size()))];
        return t;
    };
    for (int round = 0; round < 3000; ++round) {
        GeneratorInput in = Input(QLatin1Char(','));
        in.Definition.Tap.Used = false;
        in.PairList.clear();
        for (int i = rng.bounded(4); i > 0; --i)
            in.PairList.append(pairs[rng.bounded(int(pairs.size()))]);
        const bool plain = round % 2 == 0; // half the rounds with values free of brackets
        auto value = [&]() {
            if (!plain) return text(rng.bounded(3));
            return rng.bounded(3) == 0 ? S("") : S("v") + QString::number(rng.bounded(100));
        };
        in.Inputs.Order = value();
        in.Inputs.Drawing = value();
        in.Definition.Drill.Tool = value();
        in.DateText = value() + S("d");
        Machine m = Numbered(10, 10, 9999, false);
        m.CommentBegin = value();
        m.CommentEnd = plain ? S("") : text(1);
        QStringList lines;
        QByteArray tmpl = "[Machine]\nIniS=1\nIniF=8\nFinS=1\nFinF=0\nDriS=1\nDriF=0\nDPaS=1\nDPaF="
                          "0\nDFiS=1\nDFiF=0\n"
                          "DCoo=9\n";
        for (int i = 1; i <= 9; ++i) {
            lines.append(S("|") + text(rng.bounded(12)) + S("|"));
            tmpl += "L" + QByteArray::number(i) + "=" + lines.last().toUtf8() + "\n";
        }
        // The coordinate line once per pair item: its four placeholders replaced one by one.
        const QString coordinate = lines.takeLast();
        const TStringCollection &sc = StringCollection();
        for (qsizetype i = 0; i < in.PairList.size(); ++i) {
            const QString &item = in.PairList[i];
            const qsizetype semi = item.indexOf(QLatin1Char(';'));
            QString l = sc.ReplaceAll(
                S("[VALUEX]"),
                PointText(semi < 1 ? QString() : item.mid(1, semi - 1), in.DecimalSeparator),
                coordinate);
            l = sc.ReplaceAll(S("[VALUEY]"),
                              PointText(item.mid(semi < 0 ? 1 : semi + 2), in.DecimalSeparator), l);
            l = sc.ReplaceAll(S("[NUM]"), QString::number(i + 1), l);
            lines.append(sc.ReplaceAll(S("[HOLENO]"), QString::number(i + 1), l));
        }
        const Program p = Assemble(profile::File::FromBytes(tmpl), m, in);
        ASSERT_TRUE(p.Errors.isEmpty());
        ASSERT_EQ(p.Lines(), Reference(lines, m, in)) << tmpl.constData();
    }
}

TEST_F(GenerateRun, NumbersNoControlCouldReadAreRefusedWithoutWriting)
{
    const QString failed = S("Při generování výstupu nastala chyba:\r");
    struct Case {
        void (*change)(GeneratorInput &);
        const char *message; // empty: the run goes through
    } cases[] = {
        {[](GeneratorInput &in) { in.Definition.Drill.Depth = S("NAN"); },
         "The drilling depth 'NAN' is not a number."},
        {[](GeneratorInput &in) { in.Definition.Drill.Approach = S("-INF"); },
         "The drilling approach '-INF' is not a number."},
        {[](GeneratorInput &in) { in.Definition.edtVUber = S("-1.79769313486232E308"); },
         "The drilling step '-1.79769313486232E308' is out of any reasonable range."},
        {[](GeneratorInput &in) { in.Definition.edtVProdlevaStart = S("1E-7"); },
         "The drilling dwell at the start '1E-7' is written with an exponent."},
        {[](GeneratorInput &in) { in.Definition.Drill.Speed = S("inf"); },
         "The drilling cutting speed 'inf' is not a number."},
        {[](GeneratorInput &in) { in.Definition.Tap.Depth = S("NAN"); },
         "The tapping depth 'NAN' is not a number."},
        {[](GeneratorInput &in) { in.Inputs.PitchDiameter = S("1000000000.000"); },
         "The pitch-circle diameter '1000000000.000' is out of any reasonable range."},
        {[](GeneratorInput &in) { in.SafeDistance = std::nan(""); },
         "The safe distance (SaveDist) 'NAN' is not a number."},
        {[](GeneratorInput &in) { in.SafeDistance = -HUGE_VAL; },
         "The safe distance (SaveDist) '-INF' is not a number."},
        {[](GeneratorInput &in) { in.SafeDistance = 1e300; },
         "The safe distance (SaveDist) '1E300' is out of any reasonable range."},
        // Fields of a switched-off operation never reach the program; large but sane numbers pass.
        {[](GeneratorInput &in) {
             in.Definition.Tap.Used = false;
             in.Definition.Tap.Depth = S("NAN");
             in.Definition.Drill.Depth = S("-999999999.999");
             in.SafeDistance = 0.0001;
         },
         ""},
    };
    const QByteArray old = "good program\r\n";
    for (const Case &c : cases) {
        GeneratorInput in = Input();
        c.change(in);
        testenv::WriteAll(m_out, old);
        const QStringList messages = Generate(m_out, in);
        if (!*c.message) {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(S("|")).toStdString();
            continue;
        }
        EXPECT_EQ(messages, QStringList{failed + S(c.message)});
        EXPECT_EQ(testenv::ReadAll(m_out), old) << c.message;
        QFile::remove(m_out);
        EXPECT_EQ(Generate(m_out, in), QStringList{failed + S(c.message)});
        EXPECT_FALSE(QFile::exists(m_out)) << c.message;
    }
}

TEST_F(GenerateRun, TemplatesWithoutTheirSectionAreRefused)
{
    const QString path = TemplatePath(S("Mill"));
    const QByteArray utf16 =
        QByteArray("\xFF\xFE") +
        QByteArray(
            reinterpret_cast<const char *>(S("[Machine]\r\nIniS=1\r\nIniF=1\r\nL1=G0\r\n").utf16()),
            2 * 37);
    struct Case {
        QByteArray bytes;
        const char *fault;
    } cases[] = {
        {"", "Soubor s postprocesorem %1 je prázdný"},
        {QByteArray("\x7F"
                    "ELF\x02\x01\x01\0\0\0[Machine]\nL1=x\n",
                    25),
         "Soubor s postprocesorem %1 není text v UTF-8 ani ve Windows-1250 (je binární nebo v "
         "UTF-16)"},
        {utf16, "Soubor s postprocesorem %1 není text v UTF-8 ani ve Windows-1250 (je binární nebo "
                "v UTF-16)"},
        {"[Mashine]\r\nIniS=1\r\nIniF=25\r\n", "Soubor s postprocesorem %1 nemá oddíl [Machine]"},
        {"IniS=1\nIniF=25\nL1=G0\n", "Soubor s postprocesorem %1 nemá oddíl [Machine]"},
    };
    for (const Case &c : cases) {
        testenv::WriteAll(path, c.bytes);
        QFile::remove(m_out);
        const QString message =
            S("Při generování výstupu nastala chyba:\r") + S(c.fault).arg(path) + QLatin1Char('.');
        EXPECT_EQ(Generate(m_out, off()), QStringList{message});
        EXPECT_EQ(QFileInfo(m_out).size(), 0)
            << c.fault; // nothing assembled: the empty file of such a run
    }
}

TEST_F(GenerateRun, ProgramSizeIsBounded)
{
    // 4 kB of template and machine list that ask for a program of a gigabyte: refused quickly,
    // nothing written.
    testenv::WriteAll(MachinesPath(), "[Mill]\r\nCommentBegin=" + QByteArray(2047, 'c') + "\r\n");
    QByteArray line;
    for (int i = 0; i < 511; ++i) line += "<CB>";
    testenv::WriteAll(TemplatePath(S("Mill")), "[Machine]\r\nDCoo=1\r\nL1=" + line + "\r\n");
    GeneratorInput in = off();
    in.Definition.Drill.Used = true;
    in.Definition.Drill.Feed = S("0.15");
    in.PairList.clear();
    for (int i = 0; i < 999; ++i) in.PairList.append(S("X1.000;Y2.000"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(
        Generate(m_out, in),
        QStringList{S("Při generování výstupu nastala chyba:\rProgram by byl větší než 32 MB.")});
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_FALSE(QFile::exists(m_out));
}

TEST(Generator, ProgramCoordinatesWithTheMachinesDecimals)
{
    const struct {
        double value;
        int decimals;
        const char *text;
    } cases[] = {
        {35.3553390593, 3, "35.355"}, {-0.0002, 3, "0.000"},    {-0.0006, 3, "-0.001"},
        {35.3553390593, 0, "35"},     {1.5, 12, "1.500000000"}, {-1e-12, 0, "0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProgramNumber(c.value, c.decimals), S(c.text)) << c.value << " " << c.decimals;

    // The coordinates from the holes, not the listing's texts; the hole's own number beside the
    // running one; the kept holes counted.
    GeneratorInput in = Input();
    in.PairList = {S("X35;Y35"), S("X-35;Y-35")};
    in.Holes = {{3, 45, 35.3553390593, 35.3553390593, true},
                {7, 225, -35.3553390593, -35.3553390593, true}};
    Machine m = Numbered(10, 10, 9999, false);
    m.ProgramDecimals = 3;
    const QByteArray tmpl =
        "[Machine]\nIniS=1\nIniF=1\nL1=[KEPTHOLES] OF [HOLESNUM] FIRST [FIRSTX] [FIRSTY]\n"
        "DriS=1\nDriF=0\nDPaS=1\nDPaF=0\nDFiS=1\nDFiF=0\nDCoo=2\nL2=X[VALUEX] Y[VALUEY] "
        "[NUM]/[HOLENO]\n"
        "FinS=1\nFinF=0\n";
    in.Definition.Tap.Used = false;
    EXPECT_EQ(Assemble(profile::File::FromBytes(tmpl), m, in).Lines(),
              (QStringList{S("2 OF ") + in.Inputs.HoleCount + S(" FIRST 35.355 35.355"),
                           S("X35.355 Y35.355 1/3"), S("X-35.355 Y-35.355 2/7")}));
    m.ProgramDecimals = -1; // without the key the listing's texts, as always
    EXPECT_EQ(Assemble(profile::File::FromBytes(tmpl), m, in).Lines().value(2), S("X-35 Y-35 2/7"));
    in.Holes.clear(); // without the holes the running number
    EXPECT_EQ(Assemble(profile::File::FromBytes(tmpl), m, in).Lines().value(2), S("X-35 Y-35 2/2"));
}
