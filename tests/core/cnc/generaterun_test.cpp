// The generator run to a file: what it writes, what it refuses before writing, and its agreement
// with a literal substitution of every placeholder.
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
    // one '?' for a character Windows-1250 lacks, also for one of two halves
    in.Inputs.Author = S("Łódź ☺ \U0001F600");
    EXPECT_TRUE(Generate(m_out, in).isEmpty());
    EXPECT_EQ(testenv::ReadAll(m_out), QByteArray("N10   (Z-12 \xA3\xF3\x64\x9F ? ?)\r\nM30\r\n"));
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
    const QString failed = S("Při generování výstupu nastala chyba:\rZávitování, průměr nástroje: "
                             "'' is not a valid floating "
                             "point value.");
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
    const QString text = S("[Machine]\r\nIniS=1\r\nIniF=1\r\nL1=G0\r\n");
    const QByteArray utf16 =
        QByteArray("\xFF\xFE") +
        QByteArray(reinterpret_cast<const char *>(text.utf16()), 2 * text.size());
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
    // Holes without a pair list (the command line makes none for such a machine): the same
    // program; a machine that needs the listing's texts gets no program at all.
    const QStringList withPairs = Assemble(profile::File::FromBytes(tmpl), m, in).Lines();
    m.ProgramDecimals = 3;
    const QStringList expected = Assemble(profile::File::FromBytes(tmpl), m, in).Lines();
    in.PairList.clear();
    EXPECT_EQ(Assemble(profile::File::FromBytes(tmpl), m, in).Lines(), expected);
    m.ProgramDecimals = -1;
    const Program none = Assemble(profile::File::FromBytes(tmpl), m, in);
    EXPECT_FALSE(none.Assembled);
    EXPECT_EQ(none.LineCount(), 0);
    EXPECT_EQ(none.Errors.size(), 1);
    in.PairList = {S("X35;Y35"), S("X-35;Y-35")};
    ASSERT_EQ(Assemble(profile::File::FromBytes(tmpl), m, in).Lines(), withPairs);

    in.Holes.clear(); // without the holes the running number
    EXPECT_EQ(Assemble(profile::File::FromBytes(tmpl), m, in).Lines().value(2), S("X-35 Y-35 2/2"));
}
