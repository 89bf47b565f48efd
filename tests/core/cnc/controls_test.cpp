// The programs the shipped templates make, run for every definition the program window
// accepts (drilling with and without a step, either kind, with a dwell; tapping; both) and
// every coordinate system. The ISO programs (LinuxCNC, Fanuc) go through the real LinuxCNC
// interpreter, rs274 from linuxcnc-uspace; the Sinumerik and Heidenhain programs through
// small readers of their own. Each run must drill and tap exactly the kept holes where the
// job puts them, with the tools, speeds, feeds and depths of the definition, and travel in
// the plane only at the safe distance.
#include "controlscase.h"
#include "cnc/generator.h"
#include "common/programdir.h"
#include "support/testenv.h"
#include "qtprint.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace {

using namespace controlstest;

// ---- rs274 ---------------------------------------------------------------------------------

using cncrun::Rs274;

// Reads the interpreter's canonical commands. Moves are in X, Y, Z of the program.
class Canon {
public:
    Canon(int plane) : m_axes(Axes::Of(plane)) {}

    Trace read(const QString &text)
    {
        // "   23 N..... NAME(arguments)": the name is the word before the opening bracket.
        for (QStringView line : QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const qsizetype open = line.indexOf(QLatin1Char('(')),
                            close = line.lastIndexOf(QLatin1Char(')'));
            if (open < 0 || close < open) continue;
            const qsizetype blank = line.first(open).lastIndexOf(QLatin1Char(' '));
            const QStringView name = line.sliced(blank + 1, open - blank - 1);
            QList<double> args;
            for (QStringView a : line.sliced(open + 1, close - open - 1).split(QLatin1Char(','))) {
                for (QStringView b : a.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    args.append(b.toDouble());
            }
            if (name == QLatin1String("STRAIGHT_TRAVERSE"))
                traverse(args);
            else if (name == QLatin1String("STRAIGHT_FEED"))
                feed(args);
            else if (name == QLatin1String("RIGID_TAP"))
                rigidTap(args);
            else if (name == QLatin1String("SET_FEED_RATE"))
                m_feed = args.value(0);
            else if (name == QLatin1String("SET_FEED_MODE"))
                m_perRev = args.value(1) == 1;
            else if (name == QLatin1String("START_SPEED_FEED_SYNC"))
                m_pitch = args.value(0);
            else if (name == QLatin1String("SET_SPINDLE_SPEED"))
                m_speed = args.value(1);
            else if (name == QLatin1String("SELECT_TOOL"))
                m_selected = int(args.value(0));
            else if (name == QLatin1String("CHANGE_TOOL"))
                m_tool = m_selected;
            else if (name == QLatin1String("DWELL") && m_open && !m_open->tapped)
                m_open->dwell = args.value(0);
            else if (name == QLatin1String("SELECT_PLANE"))
                m_planeRight = line.contains(planeName());
            else if (name == QLatin1String("PROGRAM_END"))
                m_ended = true;
            else if (name == QLatin1String("DISABLE_FEED_OVERRIDE"))
                m_g84 = true;
            else if (name == QLatin1String("ENABLE_FEED_OVERRIDE"))
                m_g84 = false;
        }
        if (!m_ended) m_trace.faults.append(QStringLiteral("the program does not end"));
        return m_trace;
    }

private:
    QString planeName() const
    {
        return m_axes.tool == 2   ? QStringLiteral("CANON_PLANE_XY")
               : m_axes.tool == 1 ? QStringLiteral("CANON_PLANE_XZ")
                                  : QStringLiteral("CANON_PLANE_YZ");
    }

    std::array<double, 3> to(const QList<double> &a) const
    {
        return {a.value(0), a.value(1), a.value(2)};
    }

    bool inPlane(const std::array<double, 3> &p) const
    {
        return std::abs(p[size_t(m_axes.a1)] - m_pos[size_t(m_axes.a1)]) > 1e-9 ||
               std::abs(p[size_t(m_axes.a2)] - m_pos[size_t(m_axes.a2)]) > 1e-9;
    }

    void traverse(const QList<double> &a)
    {
        const auto p = to(a);
        if (inPlane(p)) {
            const double from = m_pos[size_t(m_axes.tool)], there = p[size_t(m_axes.tool)];
            if (from < kSafe - 1e-9 || there < kSafe - 1e-9)
                m_trace.faults.append(QStringLiteral("rapid move in the plane below the safe "
                                                     "distance, from %1 to %2 on the tool axis")
                                          .arg(from)
                                          .arg(there));
            m_open = nullptr;
        }
        m_pos = p;
    }

    void feed(const QList<double> &a)
    {
        auto p = to(a);
        // This interpreter (2.9.0~pre1) writes the feed moves of G84 outside the XY plane in the
        // plane's own axis order: (Y, Z, X) in XZ, (Z, X, Y) in YZ.
        if (m_g84 && m_axes.tool == 1)
            p = {p[2], p[0], p[1]};
        else if (m_g84 && m_axes.tool == 0)
            p = {p[1], p[2], p[0]};
        if (inPlane(p)) m_trace.faults.append(QStringLiteral("feed move in the plane"));
        const double from = m_pos[size_t(m_axes.tool)], there = p[size_t(m_axes.tool)];
        if (there < from) plunge(from, there, false);
        m_pos = p;
    }

    void rigidTap(const QList<double> &a)
    {
        const auto p = to(a);
        if (inPlane(p)) m_trace.faults.append(QStringLiteral("tapping move in the plane"));
        plunge(m_pos[size_t(m_axes.tool)], p[size_t(m_axes.tool)], true);
        // and back up to where it started
    }

    void plunge(double from, double there, bool rigid)
    {
        if (!m_planeRight)
            m_trace.faults.append(QStringLiteral("a hole made in another plane than the job's"));
        if (m_open && m_open->tool == m_tool) {
            // A further peck of the same hole.
            if (there < m_open->bottom) m_open->bottom = there;
            if (m_open->peck == 0) m_open->peck = m_open->start - m_firstBottom;
            return;
        }
        Made h;
        h.tool = m_tool;
        h.a1 = m_pos[size_t(m_axes.a1)];
        h.a2 = m_pos[size_t(m_axes.a2)];
        h.start = from;
        h.bottom = there;
        h.speed = m_speed;
        h.tapped = rigid || m_perRev || m_g84;
        // G84 in feed per minute: a floating holder, the feed over the spindle speed the pitch
        const bool floating = m_g84 && !m_perRev && !rigid;
        h.feed = rigid ? m_pitch : floating ? (m_speed > 0 ? m_feed / m_speed : 0) : m_feed;
        if (floating) ++m_trace.floating;
        m_firstBottom = there;
        m_trace.holes.push_back(h);
        m_open = &m_trace.holes.back();
    }

    Axes m_axes;
    Trace m_trace;
    std::array<double, 3> m_pos{0, 0, 0};
    Made *m_open = nullptr; // the hole being made, until the next move in the plane
    double m_firstBottom = 0, m_feed = 0, m_pitch = 0, m_speed = 0;
    bool m_perRev = false, m_planeRight = false, m_g84 = false, m_ended = false;
    int m_selected = -1, m_tool = -1;
};

// Runs the program through rs274 with a tool table holding the definition's tools and offsets
// (all lengths 0) and the reference point of G28 high above the work. `canon` receives the
// interpreter's output.
Trace RunRs274(const QStringList &lines, int plane, QString &canon)
{
    Trace t;
    const cncrun::Rs274Run r =
        cncrun::RunRs274(lines, "T4 P4 D8.5\nT16 P16 D10\nT24 P24\nT36 P36\n", 60000);
    canon = r.canon;
    if (r.Refused())
        t.faults.append(
            QStringLiteral("rs274 refused the program (exit %1): %2").arg(r.exitCode).arg(r.said));
    if (!t.faults.isEmpty()) return t;
    return Canon(plane).read(canon);
}

// A Fanuc program as LinuxCNC can run it: "M29 S..." (rigid mode, which takes the standing
// spindle over at that speed) becomes "S... M3". Every length must carry a decimal point.
QStringList FanucForLinuxCnc(const QStringList &lines, QStringList &faults)
{
    static const QRegularExpression m29(QStringLiteral("\\bM29 (S\\d+)"));
    static const QRegularExpression length(QStringLiteral("\\b([XYZRQ])([-+]?\\d+)(?![.\\d])"));
    QStringList out;
    for (QString line : lines) {
        QString code = line;
        code.remove(QRegularExpression(QStringLiteral("\\(.*\\)")));
        if (auto m = length.match(code); m.hasMatch())
            faults.append(QStringLiteral("a length without a decimal point: ") + line);
        line.replace(m29, QStringLiteral("\\1 M3"));
        out.append(line);
    }
    return out;
}

} // namespace

namespace {

class IsoPrograms : public cncrun::ShippedFolderWithParam<std::tuple<const char *, int>> {};

} // namespace

TEST_P(IsoPrograms, RunInTheInterpreterAsDefined)
{
    ASSERT_FALSE(Rs274().isEmpty()) << "rs274 (Debian package linuxcnc-uspace) is not installed";
    const auto [machine, coordSystem] = GetParam();
    const bool fanuc = QString::fromLatin1(machine).startsWith(QLatin1String("Fanuc"));
    for (const Variant &s : kVariants) {
        SCOPED_TRACE(s.name);
        const Computed job = Compute(coordSystem, s, machine);
        const Program p = BuildProgram(job.input);
        ASSERT_TRUE(p.Errors.isEmpty()) << p.Errors.join(QLatin1Char('\n')).toStdString();
        QStringList faults;
        const QStringList lines = fanuc ? FanucForLinuxCnc(p.Lines(), faults) : p.Lines();
        QString canon;
        Trace t = RunRs274(lines, PlaneOf(job.input.PlaneCode), canon);
        t.faults += faults;
        Check(t, job, s, fanuc ? 1000 : 1); // Fanuc's G82 dwell is in milliseconds
        // A floating holder gets no rigid mode: no M29, no G33.1, G84 at pitch x rpm per minute.
        EXPECT_EQ(t.floating, s.tap && s.tapKind == 0 ? job.holes.size() : 0);
        if (s.tap && s.tapKind == 0) {
            EXPECT_FALSE(p.Text.contains("M29")) << "M29 in a floating-tap program";
            EXPECT_FALSE(canon.contains(QLatin1String("RIGID_TAP")))
                << "rigid tapping for a floating holder";
        }
        if (HasFailure()) {
            ADD_FAILURE() << p.Lines().join(QLatin1Char('\n')).toStdString() << "\n"
                          << canon.toStdString();
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, IsoPrograms,
                         ::testing::Combine(::testing::Values("LinuxCNC", "Fanuc 0i-MF"),
                                            ::testing::Range(0, 5)),
                         [](const auto &info) {
                             return QString::fromLatin1(std::get<0>(info.param))
                                        .remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")))
                                        .toStdString() +
                                    "_cs" + std::to_string(std::get<1>(info.param));
                         });

namespace {

// Texts a job or a tool may carry that would end a comment, start one, end the program or
// start a new line, in every form the generator could put them together.
const char *const kHostile[] = {
    "X) G0 Z-30 (",
    "Flange (rev B)",
    "100% done",
    "a\nG0 Z-30",
    "a\r\nM30",
    "<CE> G0 Z-30 <CB>",
    "<C<CE>E> G0 Z-30 <<CB>CB>",
    "; G0 Z-30",
    "x\tG0\x0bZ-30",
    "(MSG, STOP)",
};

// The program with the job's and the tools' texts set to `text`.
Program WithTexts(const char *machine, const QString &text)
{
    Computed job = Compute(0, kVariants[5], machine);
    InputTexts &t = job.input.Inputs;
    t.Order = t.Drawing = t.Author = text;
    job.input.Definition.lblSystem = text;
    job.input.Definition.Drill.Tool = job.input.Definition.Tap.Tool = text;
    return BuildProgram(job.input);
}

// The interpreter's commands without its comments and its own numbering.
QStringList Commands(const QString &canon)
{
    QStringList out;
    for (const QString &line : canon.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.contains(QLatin1String("COMMENT(")) || line.contains(QLatin1String("MESSAGE(")))
            continue;
        const qsizetype at = line.indexOf(QLatin1String("N..... "));
        out.append(at < 0 ? line : line.mid(at + 7));
    }
    return out;
}

// Each line without its comment (";" to the end of the line).
QStringList WithoutComments(const QStringList &lines)
{
    QStringList out;
    for (const QString &l : lines)
        out.append(
            l.left(l.indexOf(QLatin1Char(';')) < 0 ? l.size() : l.indexOf(QLatin1Char(';'))));
    return out;
}

// The machines whose programs LinuxCNC's interpreter reads (Fanuc's through FanucForLinuxCnc).
bool ReadByRs274(const QString &machine)
{
    return machine.startsWith(QLatin1String("LinuxCNC")) ||
           machine.startsWith(QLatin1String("Fanuc")) || machine == QLatin1String("GRBL");
}

// A pattern variant lays out a whole circle at the control: a few blocks whatever the count.
bool Pattern(const QString &machine)
{
    return machine.contains(QLatin1String(" - "));
}

class Shipped : public cncrun::ShippedFolderWithParam<const char *> {};

} // namespace

TEST_P(Shipped, NoJobOrToolTextChangesAProgramLine)
{
    const QString machine = QString::fromLatin1(GetParam());
    const bool iso = ReadByRs274(machine);
    if (iso) {
        ASSERT_FALSE(Rs274().isEmpty())
            << "rs274 (Debian package linuxcnc-uspace) is not installed";
    }
    const Program clean = WithTexts(GetParam(), QStringLiteral("Plain text 1"));
    ASSERT_TRUE(clean.Errors.isEmpty());
    QString cleanCanon;
    QStringList faults;
    if (iso) {
        const QStringList lines = machine.startsWith(QLatin1String("Fanuc"))
                                      ? FanucForLinuxCnc(clean.Lines(), faults)
                                      : clean.Lines();
        const Trace t = RunRs274(lines, 17, cleanCanon);
        ASSERT_TRUE(t.faults.isEmpty()) << t.faults.join(QLatin1Char('\n')).toStdString();
    }
    for (const char *hostile : kHostile) {
        SCOPED_TRACE(hostile);
        const Program p = WithTexts(GetParam(), QString::fromLatin1(hostile));
        ASSERT_TRUE(p.Errors.isEmpty());
        ASSERT_EQ(p.LineCount(), clean.LineCount()) << p.Text.toStdString();
        if (iso) {
            // The real interpreter reads the same commands, only the comments differ.
            const QStringList lines = machine.startsWith(QLatin1String("Fanuc"))
                                          ? FanucForLinuxCnc(p.Lines(), faults)
                                          : p.Lines();
            QString canon;
            const Trace t = RunRs274(lines, 17, canon);
            EXPECT_TRUE(t.faults.isEmpty())
                << t.faults.join(QLatin1Char('\n')).toStdString() << "\n"
                << p.Text.toStdString();
            EXPECT_EQ(Commands(canon), Commands(cleanCanon)) << p.Text.toStdString();
            EXPECT_FALSE(p.Text.mid(1).contains('%') && !p.Text.endsWith("%\r\n"))
                << "a % inside the program";
            EXPECT_EQ(p.Text.count('%'), clean.Text.count('%'));
        } else {
            // Everything before the comment of each line as in the clean program.
            EXPECT_EQ(WithoutComments(p.Lines()), WithoutComments(clean.Lines()))
                << p.Text.toStdString();
        }
    }
}

TEST_P(Shipped, NoBlockNumberRepeatsWith999HolesDrilledAndTapped)
{
    JobDocument doc;
    doc.Inputs.PitchDiameter = QStringLiteral("3000");
    doc.Inputs.HoleKind = QStringLiteral("M");
    doc.Inputs.HoleDiameter = QStringLiteral("10");
    SetHoleCount(doc, QStringLiteral("999"), 0, 3, QLatin1Char('.'));
    const JobResults r = ComputeJob(doc, 3, QLatin1Char('.'));
    ASSERT_EQ(r.PairList.size(), 999);
    GeneratorInput in = ProgramInput(doc, r, 50, QLatin1Char('.'));
    in.DateText = QStringLiteral("24.12.2024 8:05:09");
    in.Definition = Compute(0, kVariants[5], GetParam()).input.Definition;
    const Program p = BuildProgram(in);
    ASSERT_TRUE(p.Errors.isEmpty()) << p.Errors.join(QLatin1Char('\n')).toStdString();
    const QString machine = QString::fromLatin1(GetParam());
    // Fanuc and Sinumerik "N123 ...", Heidenhain "123 ..." (not its continuation lines).
    static const QRegularExpression numbered(QStringLiteral("^N?(\\d+) "));
    std::map<long long, int> seen;
    int numberedLines = 0;
    for (const QString &line : p.Lines()) {
        const auto m = numbered.match(line);
        if (!m.hasMatch()) continue;
        ++numberedLines;
        if (++seen[m.captured(1).toLongLong()] == 2)
            ADD_FAILURE() << "block number " << m.captured(1).toStdString() << " again";
    }
    if (Pattern(machine)) {
        EXPECT_LT(p.LineCount(), 200) << "the circle laid out by the control";
    }
    if (machine.startsWith(QLatin1String("LinuxCNC")) || machine == QLatin1String("GRBL")) {
        EXPECT_EQ(numberedLines, 0) << "no block numbers at all";
    } else if (!Pattern(machine)) {
        EXPECT_GT(numberedLines, 2 * 999) << "every hole's block numbered";
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, Shipped,
                         ::testing::Values("LinuxCNC", "Fanuc 0i-MF", "Sinumerik 840D sl",
                                           "Heidenhain TNC 640", "GRBL", "LinuxCNC - polar pattern",
                                           "Fanuc 0i-MF - G16", "Sinumerik 840D sl - HOLES2",
                                           "Heidenhain TNC 640 - PATTERN DEF"),
                         [](const auto &info) {
                             return QString::fromLatin1(info.param)
                                 .remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")))
                                 .toStdString();
                         });
