// The programs the shipped templates make, run for every definition the program window
// accepts (drilling with and without a step, either kind, with a dwell; tapping; both) and
// every coordinate system. The ISO programs (LinuxCNC, Fanuc) go through the real LinuxCNC
// interpreter, rs274 from linuxcnc-uspace; the Sinumerik and Heidenhain programs through
// small readers of their own. Each run must drill and tap exactly the kept holes where the
// job puts them, with the tools, speeds, feeds and depths of the definition, and travel in
// the plane only at the safe distance.
#include "doc/document.h"
#include "cnc/cutting.h"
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

constexpr double kSafe = 50;

// One hole as the control makes it.
struct Made {
    bool tapped = false;
    int tool = -1;
    double a1 = 0, a2 = 0; // position in the plane
    double start = NAN;    // tool-axis height where the feed begins
    double bottom = NAN;   // deepest point
    double peck = 0;       // depth of the first plunge below the start when pecking, else 0
    double feed = 0;       // mm/min, or the pitch for tapping
    double speed = 0;
    double dwell = 0; // at the bottom
};

struct Trace {
    std::vector<Made> holes;
    QStringList faults;
    int floating = 0; // holes tapped with a floating holder
};

int PlaneOf(const QString &code)
{
    return code == QLatin1String("G18") ? 18 : code == QLatin1String("G19") ? 19 : 17;
}

// The plane's two axes and the tool axis, as indexes of X, Y, Z.
struct Axes {
    int a1 = 0, a2 = 1, tool = 2;
    static Axes Of(int plane)
    {
        if (plane == 18) return {0, 2, 1};
        if (plane == 19) return {1, 2, 0};
        return {};
    }
};

int AxisIndex(QChar letter)
{
    return letter.unicode() - 'X';
}

// The job, the definition and what the program must hold.
struct Variant {
    const char *name;
    bool drill, tap;
    const char *step; // empty: none
    int kind;         // drilling kind
    const char *dwell;
    int tapKind = 1; // 0 a floating holder, 1 with sensor (rigid)
};

const Variant kVariants[] = {
    {"peck drilling, flushing", true, false, "5", 1, ""},
    {"peck drilling, chip breaking", true, false, "5", 0, ""},
    {"drilling without a step", true, false, "", 0, ""},
    {"drilling without a step, dwell", true, false, "", 1, "0.5"},
    {"tapping", false, true, "", 0, ""},
    {"drilling and tapping", true, true, "5", 1, ""},
    {"floating tapping", false, true, "", 0, "", 0},
    {"chip breaking and floating tapping", true, true, "5", 0, "", 0},
    {"tapping without holder", false, true, "", 0, "", 2},
};

struct JobCase {
    QString count, pitch;
    int precision;
    QList<bool> kept; // empty: all
    QChar sep;
};

// One job per coordinate system: XY, "XZ +", "XZ -", "YZ +", "YZ -".
JobCase JobFor(int coordSystem)
{
    switch (coordSystem) {
    case 0:
        return {QStringLiteral("8"),
                QStringLiteral("100"),
                3,
                {true, true, true, false, true, true, true, true},
                QLatin1Char('.')};
    case 1:
        return {QStringLiteral("12"), QStringLiteral("80"), 3, {}, QLatin1Char('.')};
    case 2:
        return {QStringLiteral("12"), QStringLiteral("250,5"), 2, {}, QLatin1Char(',')};
    case 3:
        return {QStringLiteral("250"), QStringLiteral("2000"), 4, {}, QLatin1Char('.')};
    default:
        return {QStringLiteral("6"),
                QStringLiteral("64"),
                3,
                {true, false, true, true, true, true},
                QLatin1Char('.')};
    }
}

struct Computed {
    GeneratorInput input;
    QList<::Hole> holes; // the kept ones, in order
};

Computed Compute(int coordSystem, const Variant &s, const char *machine)
{
    const JobCase c = JobFor(coordSystem);
    Computed out;
    JobDocument doc;
    doc.CoordSystem = coordSystem;
    InputTexts &in = doc.Inputs;
    in.PitchDiameter = c.pitch;
    in.HoleKind = QStringLiteral("M");
    in.HoleDiameter = QStringLiteral("10");
    in.Order = QStringLiteral("Z-1");
    SetHoleCount(doc, c.count, 0, c.precision, c.sep);
    if (!c.kept.isEmpty()) {
        doc.job.LeftOutActive = true;
        doc.job.Kept = c.kept;
    }
    const JobResults result = ComputeJob(doc, c.precision, c.sep);
    for (const ::Hole &h : result.Holes)
        if (h.Kept) out.holes.append(h);

    GeneratorInput &g = out.input;
    g.Inputs = in;
    g.PairList = result.PairList;
    g.TakeAxes(doc.job);
    g.DecimalSeparator = c.sep;
    g.SafeDistance = kSafe;
    g.DateText = QStringLiteral("24.12.2024 8:05:09");
    g.TakeHoles(result.Holes);
    CncDefinition &d = g.Definition;
    const auto local = [&](const char *text) {
        return QString::fromLatin1(text).replace(QLatin1Char('.'), c.sep);
    };
    d.edtStroj = QString::fromLatin1(machine);
    d.Drill.Used = s.drill;
    d.Tap.Used = s.tap;
    d.Drill.Tool = QStringLiteral("Drill 8.5");
    d.Drill.Diameter = local("8.5");
    d.Drill.Position = QStringLiteral("4");
    d.Drill.Table = QStringLiteral("24");
    d.Drill.Speed = QStringLiteral("25");
    d.Drill.Feed = local("0.15");
    d.Drill.Kind = s.kind;
    d.Drill.Approach = QStringLiteral("2");
    d.Drill.Depth = local("-25.5");
    d.Drill.Retract = QStringLiteral("5");
    d.edtVUber = QString::fromLatin1(s.step);
    d.Drill.DwellEnd = local(s.dwell);
    d.Tap.Tool = QStringLiteral("Tap M10");
    d.Tap.Diameter = QStringLiteral("10");
    d.Tap.Position = QStringLiteral("16");
    d.Tap.Table = QStringLiteral("36");
    d.Tap.Speed = QStringLiteral("12");
    d.Tap.Feed = local("1.5");
    d.Tap.Approach = QStringLiteral("5");
    d.Tap.Depth = QStringLiteral("-20");
    d.Tap.Retract = QStringLiteral("3");
    d.Tap.Kind = s.tapKind;
    return out;
}

// The holes a trace must hold, and the moves it must not make.
void Check(const Trace &t, const Computed &job, const Variant &s, double dwellUnit = 1)
{
    for (const QString &f : t.faults) ADD_FAILURE() << f.toStdString();
    const qsizetype n = job.holes.size();
    const qsizetype want = (s.drill ? n : 0) + (s.tap ? n : 0);
    ASSERT_EQ(qsizetype(t.holes.size()), want);
    // To the program's 3 decimals (the shipped machines' ProgramDecimals), and the 4 decimals
    // of the interpreter's output.
    const double tolerance = 0.5e-3 + 1e-4;
    const int drillSpeed = cutting::Speed(25, 8.5), tapSpeed = cutting::Speed(12, 10);
    for (qsizetype i = 0; i < want; ++i) {
        const Made &h = t.holes[size_t(i)];
        const ::Hole &at = job.holes[i % n];
        const bool tapping = !s.drill || i >= n;
        SCOPED_TRACE(QStringLiteral("%1 %2")
                         .arg(tapping ? "tapped hole" : "drilled hole")
                         .arg(i % n + 1)
                         .toStdString());
        EXPECT_NEAR(h.a1, at.Pos1, tolerance);
        EXPECT_NEAR(h.a2, at.Pos2, tolerance);
        EXPECT_EQ(h.tapped, tapping);
        if (tapping) {
            EXPECT_EQ(h.tool, 16);
            EXPECT_DOUBLE_EQ(h.speed, tapSpeed);
            EXPECT_DOUBLE_EQ(h.feed, 1.5);
            EXPECT_DOUBLE_EQ(h.start, 5);
            EXPECT_DOUBLE_EQ(h.bottom, -20);
        } else {
            EXPECT_EQ(h.tool, 4);
            EXPECT_DOUBLE_EQ(h.speed, drillSpeed);
            EXPECT_DOUBLE_EQ(h.feed, double(cutting::RoundClamped(0.15 * drillSpeed)));
            EXPECT_DOUBLE_EQ(h.start, 2);
            EXPECT_DOUBLE_EQ(h.bottom, -25.5);
            EXPECT_DOUBLE_EQ(h.peck, *s.step ? 5 : 0);
            EXPECT_DOUBLE_EQ(h.dwell, *s.dwell ? 0.5 * dwellUnit : 0);
        }
    }
}

// ---- rs274 ---------------------------------------------------------------------------------

QString Rs274()
{
    static const QString path = QStandardPaths::findExecutable(QStringLiteral("rs274"));
    return path;
}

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
    QTemporaryDir dir;
    if (!dir.isValid()) {
        t.faults.append(QStringLiteral("no temporary folder"));
        return t;
    }
    const QString tools = dir.filePath(QStringLiteral("tools.tbl")),
                  params = dir.filePath(QStringLiteral("params.var"));
    const QString program = dir.filePath(QStringLiteral("program.ngc")),
                  out = dir.filePath(QStringLiteral("canon.txt"));
    testenv::WriteAll(tools, "T4 P4 D8.5\nT16 P16 D10\nT24 P24\nT36 P36\n");
    // G28's point, in the interpreter's own units (inches): far above the work on every axis.
    testenv::WriteAll(params, "5161\t20.0\n5162\t20.0\n5163\t20.0\n5220\t1.0\n");
    testenv::WriteAll(program, EncodeProgram(lines));
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Rs274(), {QStringLiteral("-t"), tools, QStringLiteral("-v"), params,
                      QStringLiteral("-g"), program, out});
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
    }
    canon = QString::fromUtf8(testenv::ReadAll(out));
    const QString said =
        QString::fromUtf8(p.readAll()).remove(QStringLiteral("executing")).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0 || !said.isEmpty())
        t.faults.append(
            QStringLiteral("rs274 refused the program (exit %1): %2").arg(p.exitCode()).arg(said));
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

// ---- Sinumerik and Heidenhain ---------------------------------------------------------------

// What the two readers share: the position, the tool, the speed and the cycle run at a hole.
class OwnReader {
public:
    explicit OwnReader(const GeneratorInput &in)
        : m_a1(AxisIndex(in.Axis1)), m_a2(AxisIndex(in.Axis2)), m_toolAxis(AxisIndex(in.ToolAxis)),
          m_plane(in.PlaneCode)
    {}

protected:
    void fault(const QString &why, const QString &line)
    {
        m_trace.faults.append(why + QStringLiteral(" in: ") + line);
    }

    // A move: the plane only at the safe distance or above.
    void move(const std::map<int, double> &to, const QString &line)
    {
        const bool plane = to.count(m_a1) || to.count(m_a2);
        if (to.count(m_toolAxis)) m_height = to.at(m_toolAxis);
        if (plane && !(m_height >= kSafe - 1e-9))
            fault(QStringLiteral("move in the plane below the safe distance"), line);
        for (const auto &[axis, v] : to) m_pos[size_t(axis)] = v;
    }

    // A cycle at the current position: from `start` down to `bottom`, back up to `back`.
    void cycle(Made h, double back, const QString &line)
    {
        if (!(h.start < m_height + 1e-9))
            fault(QStringLiteral("the cycle starts above the tool"), line);
        if (!(h.bottom < h.start)) fault(QStringLiteral("the cycle does not go down"), line);
        if (!(back >= kSafe - 1e-9))
            fault(QStringLiteral("the cycle returns below the safe distance"), line);
        h.a1 = m_pos[size_t(m_a1)];
        h.a2 = m_pos[size_t(m_a2)];
        h.tool = m_tool;
        h.speed = m_speed;
        if (!m_turning && !h.tapped)
            fault(QStringLiteral("drilling with the spindle standing"), line);
        m_trace.holes.push_back(h);
        m_height = back;
    }

    static std::optional<double> Number(const QString &text)
    {
        bool ok = false;
        const double v = text.toDouble(&ok);
        return ok ? std::optional<double>(v) : std::nullopt;
    }

    int m_a1, m_a2, m_toolAxis;
    QString m_plane;
    Trace m_trace;
    std::array<double, 3> m_pos{NAN, NAN, NAN};
    double m_height = NAN, m_speed = 0;
    int m_tool = -1;
    bool m_turning = false;
};

// A Sinumerik main program: blocks "N10 ...", comments after ";", modal cycle calls (MCALL)
// executed at every following position.
class SinumerikReader : public OwnReader {
public:
    using OwnReader::OwnReader;

    Trace read(const QStringList &lines)
    {
        static const QRegularExpression block(QStringLiteral("^N(\\d+) +"));
        static const QRegularExpression call(
            QStringLiteral("^MCALL(?: (CYCLE8[1-4]|CYCLE840)\\(([^()]*)\\))?$"));
        static const QRegularExpression word(
            QStringLiteral("^([A-Z]+)([-+]?(?:\\d+\\.?\\d*|\\.\\d+))?$"));
        bool ended = false;
        for (const QString &line : lines) {
            // The numbers start again after the highest one (the machine's restart switch).
            QString text = line;
            const auto b = block.match(text);
            if (!b.hasMatch()) {
                fault(QStringLiteral("a block without its number"), line);
                continue;
            }
            text = text.mid(b.capturedLength());
            text = text.left(text.indexOf(QLatin1Char(';')) < 0 ? text.size()
                                                                : text.indexOf(QLatin1Char(';')))
                       .trimmed();
            if (text.isEmpty()) continue;
            if (ended) fault(QStringLiteral("a block after the end"), line);
            if (text.startsWith(QLatin1String("MCALL"))) {
                const auto m = call.match(text);
                if (!m.hasMatch()) fault(QStringLiteral("not a cycle call"), line);
                m_cycle = m.captured(1);
                m_args = m.captured(2).split(QLatin1Char(','));
                continue;
            }
            std::map<int, double> to;
            bool supa = false;
            for (const QString &w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const auto m = word.match(w);
                if (!m.hasMatch()) {
                    fault(QStringLiteral("not a word: ") + w, line);
                    continue;
                }
                const QString a = m.captured(1);
                const double v = m.captured(2).toDouble();
                if (a == QLatin1String("G") && (v == 17 || v == 18 || v == 19)) {
                    if (QStringLiteral("G%1").arg(int(v)) != m_plane)
                        fault(QStringLiteral("the program's plane is not the job's"), line);
                } else if (a == QLatin1String("G") || a == QLatin1String("SUPA")) {
                    supa = supa || a == QLatin1String("SUPA");
                } else if (a == QLatin1String("X") || a == QLatin1String("Y") ||
                           a == QLatin1String("Z")) {
                    // The machine's zero in the tool axis lies above the work.
                    to[AxisIndex(a[0])] = supa && AxisIndex(a[0]) == m_toolAxis ? 1000 : v;
                } else if (a == QLatin1String("T"))
                    m_selected = int(v);
                else if (a == QLatin1String("D")) {
                } else if (a == QLatin1String("S"))
                    m_speed = v;
                else if (a == QLatin1String("F"))
                    m_feed = v;
                else if (a == QLatin1String("M")) {
                    if (v == 6)
                        m_tool = m_selected;
                    else if (v == 3)
                        m_turning = true;
                    else if (v == 5)
                        m_turning = false;
                    else if (v == 30)
                        ended = true;
                    else if (v != 8 && v != 9)
                        fault(QStringLiteral("unknown M%1").arg(v), line);
                } else
                    fault(QStringLiteral("unknown address ") + a, line);
            }
            const bool plane = to.count(m_a1) || to.count(m_a2);
            move(to, line);
            if (plane && !m_cycle.isEmpty()) run(line);
        }
        if (!ended) m_trace.faults.append(QStringLiteral("no M30"));
        return m_trace;
    }

private:
    void run(const QString &line)
    {
        const auto arg = [&](int i) { return Number(m_args.value(i)); };
        const int count = m_cycle == QLatin1String("CYCLE81")    ? 4
                          : m_cycle == QLatin1String("CYCLE82")  ? 6
                          : m_cycle == QLatin1String("CYCLE840") ? 9
                                                                 : 12;
        if (m_args.size() < count || m_args.size() > 12)
            return fault(QStringLiteral("wrong number of parameters"), line);
        const auto rtp = arg(0), rfp = arg(1), sdis = arg(2), dp = arg(3);
        if (!rtp || !rfp || !sdis || !dp)
            return fault(QStringLiteral("RTP, RFP, SDIS or DP missing"), line);
        if (!m_args.value(4).isEmpty()) fault(QStringLiteral("DPR given beside DP"), line);
        Made h;
        h.start = *rfp + *sdis;
        h.bottom = *dp;
        if (m_cycle == QLatin1String("CYCLE840")) {
            // A floating holder without encoder (ENC 1): the feed programmed before, reversing
            // with M4 (SDR 4).
            h.tapped = true;
            const auto sdr = arg(6), sdac = arg(7), enc = arg(8);
            if (!sdr || *sdr != 4) fault(QStringLiteral("SDR not 4"), line);
            if (!sdac || (*sdac != 3 && *sdac != 4 && *sdac != 5))
                fault(QStringLiteral("SDAC not 3, 4 or 5"), line);
            if (!enc || *enc != 1) fault(QStringLiteral("ENC not 1"), line);
            if (!m_turning)
                fault(QStringLiteral("tapping without encoder with the spindle standing"), line);
            h.feed = m_speed > 0 ? m_feed / m_speed : 0;
            ++m_trace.floating;
        } else if (m_cycle == QLatin1String("CYCLE84")) {
            h.tapped = true;
            const auto sdac = arg(6), pit = arg(8), sst = arg(10);
            if (!sdac || (*sdac != 3 && *sdac != 4 && *sdac != 5))
                fault(QStringLiteral("SDAC not 3, 4 or 5"), line);
            if (!pit || *pit == 0) fault(QStringLiteral("no pitch"), line);
            h.feed = pit.value_or(0);
            if (!sst || *sst != m_speed)
                fault(QStringLiteral("SST is not the spindle speed"), line);
        } else {
            h.feed = m_feed;
            h.dwell = m_cycle == QLatin1String("CYCLE81")
                          ? 0
                          : arg(5 + (m_cycle == QLatin1String("CYCLE83") ? 3 : 0)).value_or(-1);
            if (m_cycle == QLatin1String("CYCLE83")) {
                const auto fdpr = arg(6), dam = arg(7), vari = arg(11);
                if (!m_args.value(5).isEmpty() || !fdpr || !(*fdpr > 0))
                    fault(QStringLiteral("no first depth FDPR"), line);
                if (!dam || !(*dam > 0)) fault(QStringLiteral("no degression DAM"), line);
                if (!vari || (*vari != 0 && *vari != 1))
                    fault(QStringLiteral("VARI not 0 or 1"), line);
                h.peck = dam.value_or(0);
            }
        }
        cycle(h, *rtp, line);
    }

    QString m_cycle;
    QStringList m_args;
    double m_feed = 0;
    int m_selected = -1;
};

// A Heidenhain conversational program: "0  BEGIN PGM name MM", numbered blocks 1, 2, 3 ...,
// cycle parameters on continuation lines, every coordinate and parameter with its sign.
class HeidenhainReader : public OwnReader {
public:
    using OwnReader::OwnReader;

    Trace read(const QStringList &lines)
    {
        static const QRegularExpression begin(QStringLiteral("^0  BEGIN PGM (\\S+) MM$"));
        static const QRegularExpression numbered(QStringLiteral("^(\\d+) +(\\S.*)$"));
        static const QRegularExpression param(
            QStringLiteral("^ +Q(\\d+)=([-+]\\d+(?:\\.\\d+)?) ;[A-Z0-9 .-]+( ~)?$"));
        static const QRegularExpression toolCall(
            QStringLiteral("^TOOL CALL (\\d+) ([XYZ]) S(\\d+)$"));
        static const QRegularExpression linear(
            QStringLiteral("^L((?: [XYZ][-+]\\d+(?:\\.\\d+)?)+) R0 FMAX((?: M\\d+)*)$"));
        static const QRegularExpression cycleDef(
            QStringLiteral("^CYCL DEF (200 DRILLING|203 UNIVERSAL DRILLING|206 TAPPING NEW|207 "
                           "RIGID TAPPING) ~$"));
        if (lines.isEmpty()) return m_trace;
        const auto head = begin.match(lines.first());
        if (!head.hasMatch()) fault(QStringLiteral("no BEGIN PGM"), lines.first());
        long long expected = 1;
        bool continued = false, stopped = false, ended = false;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QString &line = lines[i];
            if (continued) {
                const auto m = param.match(line);
                if (!m.hasMatch()) {
                    fault(QStringLiteral("not a signed cycle parameter"), line);
                    continued = false;
                    continue;
                }
                m_params[m.captured(1).toInt()] = m.captured(2).toDouble();
                m_order.push_back(m.captured(1).toInt());
                continued = !m.captured(3).isEmpty();
                continue;
            }
            const auto n = numbered.match(line);
            if (!n.hasMatch()) {
                fault(QStringLiteral("a block without its number"), line);
                continue;
            }
            if (n.captured(1).toLongLong() != expected)
                fault(QStringLiteral("block number %1 expected").arg(expected), line);
            expected = n.captured(1).toLongLong() + 1;
            const QString text = n.captured(2);
            if (ended) fault(QStringLiteral("a block after the end"), line);
            if (text.startsWith(QLatin1Char(';'))) continue;
            if (stopped && !text.startsWith(QLatin1String("END PGM ")))
                fault(QStringLiteral("a block after M30"), line);
            if (text.startsWith(QLatin1String("END PGM "))) {
                if (text != QStringLiteral("END PGM %1 MM").arg(head.captured(1)))
                    fault(QStringLiteral("END PGM names another program"), line);
                ended = true;
                continue;
            }
            if (const auto m = toolCall.match(text); m.hasMatch()) {
                m_tool = m.captured(1).toInt();
                m_speed = m.captured(3).toDouble();
                if (AxisIndex(m.captured(2)[0]) != m_toolAxis)
                    fault(QStringLiteral("the tool axis is not the job's"), line);
                m_turning = false;
                continue;
            }
            if (text == QLatin1String("M140 MB MAX")) {
                m_height = 1000; // the end of the travel, high above the work
                continue;
            }
            if (text == QLatin1String("M30")) {
                stopped = true;
                continue;
            }
            if (const auto m = cycleDef.match(text); m.hasMatch()) {
                m_cycle = m.captured(1).left(3).toInt();
                m_params.clear();
                m_order.clear();
                continued = true;
                continue;
            }
            const auto m = linear.match(text);
            if (!m.hasMatch()) {
                fault(QStringLiteral("unknown block"), line);
                continue;
            }
            std::map<int, double> to;
            for (const QString &c : m.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                to[AxisIndex(c[0])] = c.mid(1).toDouble();
            bool call = false;
            for (const QString &w : m.captured(2).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const int code = w.mid(1).toInt();
                if (code == 13 || code == 3)
                    m_turning = true;
                else if (code == 5)
                    m_turning = false;
                else if (code == 99)
                    call = true;
                else if (code == 30 || code == 2)
                    stopped = true;
                else if (code != 9 && code != 8)
                    fault(QStringLiteral("unknown ") + w, line);
            }
            move(to, line);
            if (call) run(line);
        }
        if (!ended || !stopped)
            m_trace.faults.append(QStringLiteral("no M30 and END PGM at the end"));
        return m_trace;
    }

private:
    void run(const QString &line)
    {
        static const std::map<int, std::vector<int>> order = {
            {200, {200, 201, 206, 202, 210, 203, 204, 211}},
            {203, {200, 201, 206, 202, 210, 203, 204, 212, 213, 205, 211, 208, 256}},
            {206, {200, 201, 206, 211, 203, 204}},
            {207, {200, 201, 239, 203, 204}}};
        const std::vector<int> &needed = order.at(m_cycle);
        if (m_order != needed)
            fault(QStringLiteral("the cycle's parameters are not those of cycle %1 in its order")
                      .arg(m_cycle),
                  line);
        for (int q : needed)
            if (!m_params.count(q)) return fault(QStringLiteral("Q%1 missing").arg(q), line);
        Made h;
        const double surface = m_params[203];
        h.start = surface + m_params[200];
        h.bottom = surface + m_params[201];
        if (m_cycle == 207) {
            h.tapped = true;
            h.feed = m_params[239];
        } else if (m_cycle == 206) {
            // A floating holder: the feed per minute over the spindle speed is the pitch.
            h.tapped = true;
            h.feed = m_speed > 0 ? m_params[206] / m_speed : 0;
            ++m_trace.floating;
        } else {
            h.feed = m_params[206];
            h.dwell = m_params[211];
            const double plunge = m_params[202];
            if (!(plunge > 0)) fault(QStringLiteral("plunging depth Q202 not above 0"), line);
            // The whole depth as one plunge, or the steps.
            h.peck = plunge >= -m_params[201] ? 0 : plunge;
        }
        cycle(h, surface + m_params[204], line);
    }

    int m_cycle = 0;
    std::map<int, double> m_params;
    std::vector<int> m_order;
};

class OwnReaders : public ::testing::TestWithParam<std::tuple<const char *, int>> {
protected:
    void SetUp() override { SetProgramFolder(testenv::SourceDir()); }
    void TearDown() override { SetProgramFolder(QString()); }
};

} // namespace

TEST_P(OwnReaders, ReadAsDefined)
{
    const auto [machine, coordSystem] = GetParam();
    const bool heidenhain = QString::fromLatin1(machine).startsWith(QLatin1String("Heidenhain"));
    for (const Variant &s : kVariants) {
        SCOPED_TRACE(s.name);
        const Computed job = Compute(coordSystem, s, machine);
        const Program p = BuildProgram(job.input);
        ASSERT_TRUE(p.Errors.isEmpty()) << p.Errors.join(QLatin1Char('\n')).toStdString();
        const Trace t = heidenhain ? HeidenhainReader(job.input).read(p.Lines())
                                   : SinumerikReader(job.input).read(p.Lines());
        Check(t, job, s);
        EXPECT_EQ(t.floating, s.tap && s.tapKind == 0 ? job.holes.size() : 0);
        if (HasFailure()) {
            ADD_FAILURE() << p.Lines().join(QLatin1Char('\n')).toStdString();
            return;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, OwnReaders,
                         ::testing::Combine(::testing::Values("Sinumerik 840D sl",
                                                              "Heidenhain TNC 640"),
                                            ::testing::Range(0, 5)),
                         [](const auto &info) {
                             return QString::fromLatin1(std::get<0>(info.param))
                                        .remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")))
                                        .toStdString() +
                                    "_cs" + std::to_string(std::get<1>(info.param));
                         });

namespace {

class IsoPrograms : public ::testing::TestWithParam<std::tuple<const char *, int>> {
protected:
    void SetUp() override { SetProgramFolder(testenv::SourceDir()); }
    void TearDown() override { SetProgramFolder(QString()); }
};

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
            EXPECT_FALSE(p.Text.contains(QLatin1String("M29"))) << "M29 in a floating-tap program";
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

class Shipped : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override { SetProgramFolder(testenv::SourceDir()); }
    void TearDown() override { SetProgramFolder(QString()); }
};

} // namespace

TEST_P(Shipped, NoJobOrToolTextChangesAProgramLine)
{
    const QString machine = QString::fromLatin1(GetParam());
    const bool iso = ReadByRs274(machine);
    if (iso)
        ASSERT_FALSE(Rs274().isEmpty())
            << "rs274 (Debian package linuxcnc-uspace) is not installed";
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
            EXPECT_FALSE(p.Text.mid(1).contains(QLatin1Char('%')) &&
                         !p.Text.endsWith(QLatin1String("%\r\n")))
                << "a % inside the program";
            EXPECT_EQ(p.Text.count(QLatin1Char('%')), clean.Text.count(QLatin1Char('%')));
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
    if (Pattern(machine)) EXPECT_LT(p.LineCount(), 200) << "the circle laid out by the control";
    if (machine.startsWith(QLatin1String("LinuxCNC")) || machine == QLatin1String("GRBL"))
        EXPECT_EQ(numberedLines, 0) << "no block numbers at all";
    else if (!Pattern(machine))
        EXPECT_GT(numberedLines, 2 * 999) << "every hole's block numbered";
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
