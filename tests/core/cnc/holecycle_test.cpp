// Controls without drilling cycles and controls that lay out the circle themselves: the GRBL
// program (every hole as plain moves) and the LinuxCNC pattern run through rs274, the other
// pattern calls read back by small parsers of their own, each against the job's values.
#include "doc/document.h"
#include "cnc/checks.h"
#include "cnc/generator.h"
#include "cnc/lists.h"
#include "cnc/holecycle.h"
#include "common/profile.h"
#include "common/programdir.h"
#include "cncrun.h"
#include "support/testenv.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>

namespace {

using cncrun::kSafe;
using cncrun::ShippedFolder;

// One circle job: the hole count and pitch circle diameter as typed, the holes to drop, and which
// coordinate system the circle lies in.
struct JobCase {
    const char *count, *pcd;
    const char *first; // null: the default first angle
    // Hole numbers counted from 1, as the listing numbers them; MakeJob turns each into a cleared
    // entry of a kept mask.
    QList<int> leftOut;
    int coordSystem = 0;
};

struct DefCase {
    const char *name;
    bool drill, tap;
    const char *step;
    int kind; // 0 chip breaking, 1 flushing
    const char *dwell;
    // Empty means no retract value; the chip breaking case with "1" and the template test with "2"
    // are the ones that set it.
    const char *retract = "";
    int tapKind = 0; // 0 a floating holder, 1 with sensor (rigid)
    // Only a flushing drill dwells at the top, so a value here with chip breaking adds no dwells
    // to the count the GRBL test expects.
    const char *dwellStart = "";
};

// The generator's input together with the holes the circle keeps, in listing order, which every
// check compares the machine's motion against.
struct Job {
    GeneratorInput input;
    QList<::Hole> kept;
};

// Builds the circle through cncrun::ComputeCircle, then fills in one fixed drill of 8.5 and one
// fixed M10 tap. Only the switches, the peck step, kinds, retract and dwells come from the case.
// The depths -25.5 and -20 and the approaches 2 and 5 are what the expected peck counts and
// bottoms below are derived from.
Job MakeJob(const char *machine, const JobCase &j, const DefCase &s)
{
    cncrun::CircleInputs circleIn;
    circleIn.count = QString::fromLatin1(j.count);
    circleIn.pitch = QString::fromLatin1(j.pcd);
    circleIn.coordSystem = j.coordSystem;
    // Left unset when null, so the circle keeps its own default first angle.
    if (j.first) circleIn.firstAngle = QString::fromLatin1(j.first);
    if (!j.leftOut.isEmpty()) {
        // The mask is only built when holes are dropped. It is sized from the count text, so "8"
        // with {4} gives eight entries with the fourth cleared.
        circleIn.kept = QList<bool>(circleIn.count.toInt(), true);
        for (int n : j.leftOut) circleIn.kept[n - 1] = false;
    }
    const cncrun::CircleJob circle = cncrun::ComputeCircle(circleIn);
    Job out{circle.input, circle.kept};
    CncDefinition &d = out.input.Definition;
    d.edtStroj = QString::fromLatin1(machine);
    d.Drill.Used = s.drill;
    d.Tap.Used = s.tap;
    d.Drill.Tool = QStringLiteral("Drill 8.5 HSS-Co");
    d.Drill.Diameter = QStringLiteral("8.5");
    d.Drill.Position = QStringLiteral("4");
    d.Drill.Table = QStringLiteral("4");
    d.Drill.Speed = QStringLiteral("25");
    d.Drill.Feed = QStringLiteral("0.15");
    d.Drill.Kind = s.kind;
    d.Drill.Approach = QStringLiteral("2");
    d.Drill.Depth = QStringLiteral("-25.5");
    d.Drill.Retract = QString::fromLatin1(s.retract);
    d.edtVUber = QString::fromLatin1(s.step);
    d.Drill.DwellEnd = QString::fromLatin1(s.dwell);
    d.edtVProdlevaStart = QString::fromLatin1(s.dwellStart);
    d.Tap.Tool = QStringLiteral("Tap M10x1.5 HSS-E");
    d.Tap.Diameter = QStringLiteral("10");
    d.Tap.Position = QStringLiteral("16");
    d.Tap.Table = QStringLiteral("16");
    d.Tap.Speed = QStringLiteral("12");
    d.Tap.Feed = QStringLiteral("1.5");
    d.Tap.Approach = QStringLiteral("5");
    d.Tap.Depth = QStringLiteral("-20");
    d.Tap.Kind = s.tapKind;
    return out;
}

double Value(const QString &t)
{
    return t.toDouble();
}

// ---- rs274 ---------------------------------------------------------------------------------

// A hole as the interpreter made it: where in the plane, the bottom of every feed down, the feed
// rate and the spindle speed of the way in, and whether the spindle reversed at the bottom.
struct Visit {
    // The hole's two in-plane coordinates, taken from the position where its first feed down
    // began.
    double a1 = 0, a2 = 0;
    // Each downward feed or rigid tap adds its end point here, so a drill pecked six times has six
    // bottoms and the deepest is the smallest.
    std::vector<double> bottoms;
    double feed = 0, speed = 0;
    bool reversed = false;
};

// What a whole program run gives: visits in execution order, every rule it broke as text, and the
// dwells counted over the whole program rather than per hole.
struct Trace {
    std::vector<Visit> visits;
    QStringList faults;
    int dwells = 0;
};

// Indices into an (x, y, z) triple: the two plane axes and the tool axis. The defaults are XY with
// Z as the tool axis.
struct Axes {
    int a1 = 0, a2 = 1, tool = 2;
};

// G18 gives plane X, Z with tool axis Y, and G19 gives Y, Z with tool axis X. Any other code, G17
// included, falls back to XY with Z.
Axes AxesOf(const QString &plane)
{
    if (plane == QLatin1String("G18")) return {0, 2, 1};
    if (plane == QLatin1String("G19")) return {1, 2, 0};
    return {};
}

// Runs the program through rs274 and walks its canonical calls, tracking the position, feed and
// speed. Downward feeds that follow one another at a single plane position are grouped into one
// Visit, and a rapid across the plane closes it. The result lists the faults instead of stopping,
// so a test can show all of them at once.
Trace Rs274(const QStringList &lines, const Axes &axes)
{
    Trace run;
    // The tool text gives positions 4 and 16 with diameters 8.5 and 10, the same ones MakeJob
    // gives the drill and the tap.
    const cncrun::Rs274Run r = cncrun::RunRs274(lines, "T4 P4 D8.5\nT16 P16 D10\n", 120000);
    // Anything the interpreter printed counts as a refusal even when it exits with 0, and then no
    // calls are read.
    if (r.exitCode != 0 || !r.said.isEmpty()) {
        run.faults.append(QStringLiteral("rs274 refused the program: ") + r.said);
        return run;
    }
    std::array<double, 3> pos{0, 0, 0};
    double feed = 0, speed = 0;
    // The visit that later feeds down still belong to. It is only replaced while null, and a push
    // only happens then, so it always points at the current last element.
    Visit *open = nullptr;
    bool ended = false;
    const QString &text = r.canon;
    // Each line that has parentheses is read as a call name with comma-separated numbers; every
    // other line is skipped.
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype o = line.indexOf(QLatin1Char('(')), c = line.lastIndexOf(QLatin1Char(')'));
        if (o < 0 || c < o) continue;
        // The word just before the opening parenthesis, so any fields that lead the line are
        // dropped.
        const QStringView name = line.first(o).trimmed().split(QLatin1Char(' ')).last();
        QList<double> a;
        for (QStringView v : line.sliced(o + 1, c - o - 1).split(QLatin1Char(',')))
            a.append(v.trimmed().toDouble());
        // The first three arguments taken as x, y, z. Missing ones read 0, which matters only for
        // calls that are not moves.
        const std::array<double, 3> to{a.value(0), a.value(1), a.value(2)};
        // A tolerance of 1e-9 keeps printing noise from counting as a sideways move.
        const bool inPlane = std::abs(to[size_t(axes.a1)] - pos[size_t(axes.a1)]) > 1e-9 ||
                             std::abs(to[size_t(axes.a2)] - pos[size_t(axes.a2)]) > 1e-9;
        const double from = pos[size_t(axes.tool)], there = to[size_t(axes.tool)];
        if (name == QLatin1String("STRAIGHT_TRAVERSE")) {
            // A rapid across the plane must start and end at or above kSafe. A rapid along the
            // tool axis alone may go lower, which is how each hole is approached.
            if (inPlane && (from < kSafe - 1e-9 || there < kSafe - 1e-9))
                run.faults.append(
                    QStringLiteral("a move in the plane below the safe height: %1 to %2")
                        .arg(from)
                        .arg(there));
            // Moving sideways ends the hole, so the next feed down opens a new visit even if it
            // comes back to the same spot.
            if (inPlane) open = nullptr;
            pos = to;
        } else if (name == QLatin1String("STRAIGHT_FEED")) {
            if (inPlane) run.faults.append(QStringLiteral("a feed move in the plane"));
            // Only feeds that go deeper count; feeding back up or sideways adds no bottom.
            if (there < from) {
                if (!open) {
                    run.visits.push_back(
                        {pos[size_t(axes.a1)], pos[size_t(axes.a2)], {}, feed, speed, false});
                    open = &run.visits.back();
                }
                open->bottoms.push_back(there);
            }
            pos = to;
        } else if (name == QLatin1String("RIGID_TAP")) {
            // to the bottom and back to where it began, synchronised with the spindle
            if (inPlane) run.faults.append(QStringLiteral("a tapping move in the plane"));
            // Opens the visit here too, because a rigid tap can be the first cut at a hole. The
            // position is not updated, since the tap ends where it began.
            if (!open) {
                run.visits.push_back(
                    {pos[size_t(axes.a1)], pos[size_t(axes.a2)], {}, feed, speed, false});
                open = &run.visits.back();
            }
            open->bottoms.push_back(there);
        } else if (name == QLatin1String("SET_FEED_RATE")) {
            feed = a.value(0);
        } else if (name == QLatin1String("SET_SPINDLE_SPEED")) {
            // The speed is read from the call's second argument.
            speed = a.value(1);
        } else if (name == QLatin1String("START_SPINDLE_COUNTERCLOCKWISE")) {
            // The reversal only counts when the tool is still at the last bottom, so a spindle
            // start at the top does not mark a tap as reversed.
            if (open && !open->bottoms.empty() &&
                std::abs(pos[size_t(axes.tool)] - open->bottoms.back()) < 1e-9)
                open->reversed = true;
        } else if (name == QLatin1String("DWELL")) {
            ++run.dwells;
        } else if (name == QLatin1String("PROGRAM_END")) {
            ended = true;
        }
    }
    // A program that stops without PROGRAM_END is a fault even when every hole was reached.
    if (!ended) run.faults.append(QStringLiteral("the program does not end"));
    return run;
}

// The visits of one operation are the kept holes in order, at the listing's positions.
void ExpectHoles(const std::vector<Visit> &visits, size_t from, const QList<::Hole> &kept,
                 double depth)
{
    // The operation's visits must all exist past `from`; drilling fills the first kept.size()
    // visits and tapping the ones after them.
    ASSERT_GE(visits.size(), from + size_t(kept.size()));
    for (qsizetype i = 0; i < kept.size(); ++i) {
        const Visit &v = visits[from + size_t(i)];
        EXPECT_NEAR(v.a1, kept[i].Pos1, 0.001) << "hole " << kept[i].Number;
        EXPECT_NEAR(v.a2, kept[i].Pos2, 0.001) << "hole " << kept[i].Number;
        // Only the deepest point is compared with the depth, because the other bottoms are
        // intermediate pecks.
        EXPECT_NEAR(*std::min_element(v.bottoms.begin(), v.bottoms.end()), depth, 1e-4)
            << "hole " << kept[i].Number;
    }
}

// ---- GRBL ----------------------------------------------------------------------------------

// Words GRBL 1.1 accepts, and comments in parentheses without nesting. Empty when all is well.
QString GrblFault(const QString &line)
{
    // A letter, then a signed number with digits before or after a point. Lower case and a bare
    // sign fail here and come back as "no word".
    static const QRegularExpression word(QStringLiteral("^([A-Z])([-+]?(?:\\d+\\.?\\d*|\\.\\d+))"));
    // Numbers are compared as text, so G00 or M03 are refused even though they mean the same as G0
    // and M3.
    static const QStringList g = {"0", "1", "4", "17", "18", "19", "20", "21", "90", "91", "94"};
    static const QStringList m = {"0", "2", "3", "4", "5", "8", "9", "30"};
    QString rest;
    int depth = 0;
    // Comment text is dropped, with depth tracking the parentheses, so only the words outside
    // comments are checked.
    for (QChar c : line) {
        if (c == QLatin1Char('(')) {
            if (++depth > 1) return QStringLiteral("a nested comment");
        } else if (c == QLatin1Char(')')) {
            if (--depth < 0) return QStringLiteral("a comment end without its begin");
        } else if (depth == 0) {
            rest += c;
        }
    }
    if (depth != 0) return QStringLiteral("an open comment");
    rest = rest.trimmed();
    while (!rest.isEmpty()) {
        const auto mt = word.match(rest);
        if (!mt.hasMatch()) return QStringLiteral("no word at '%1'").arg(rest);
        const QString letter = mt.captured(1), number = mt.captured(2);
        // G and M numbers are checked before the letter set, so an unknown G code is reported by
        // its number, for example "G81".
        if (letter == QLatin1String("G") && !g.contains(number))
            return QStringLiteral("G%1").arg(number);
        if (letter == QLatin1String("M") && !m.contains(number))
            return QStringLiteral("M%1").arg(number);
        // Any letter outside G, M, S, F, P, X, Y, Z is refused. T is among them, which is why a
        // tool change must be a pause with the tool named.
        if (!QStringLiteral("GMSFPXYZ").contains(letter))
            return QStringLiteral("the word %1").arg(letter);
        rest = rest.mid(mt.capturedLength()).trimmed();
    }
    return {};
}

struct GrblCase {
    DefCase def;
    JobCase job;
};

// Peck counts follow from approach 2 and depth -25.5, a plunge of 27.5. A step of 5 gives 6 pecks,
// 4 gives 7, 5.5 gives exactly 5, and 40 gives 1.
const GrblCase kGrbl[] = {
    {{"flushing pecks", true, false, "5", 1, ""}, {"8", "100", nullptr, {}}},
    {{"chip breaking pecks with a retract", true, false, "4", 0, "", "1"},
     {"6", "80", "15", {2, 5}}},
    {{"a step that divides the depth", true, false, "5.5", 1, ""}, {"5", "60", nullptr, {}}},
    {{"a step larger than the depth", true, false, "40", 1, ""}, {"4", "60", nullptr, {}}},
    {{"no step, a dwell", true, false, "", 1, "0.5"}, {"12", "250.5", nullptr, {}}},
    {{"flushing pecks, dwells at the top and the bottom", true, false, "6", 1, "0.5", "", 0, "1.5"},
     {"5", "90", nullptr, {3}}},
    {{"chip breaking, a dwell at the top unused", true, false, "6", 0, "", "", 0, "1.5"},
     {"5", "90", nullptr, {}}},
    {{"floating tap", false, true, "", 0, ""}, {"8", "100", nullptr, {4}}},
    {{"drilling and tapping", true, true, "5", 1, ""}, {"8", "100", nullptr, {1, 8}}},
    {{"drilling and tapping in XZ", true, true, "5", 0, ""}, {"6", "100", nullptr, {}, 1}},
    {{"drilling and tapping in YZ", true, true, "", 1, ""}, {"6", "100", nullptr, {3}, 3}},
};

void PrintTo(const GrblCase &c, std::ostream *os)
{
    *os << c.def.name;
}

// Runs each case against the shipped program folder that ShippedFolder provides.
class Grbl : public ShippedFolder, public ::testing::WithParamInterface<GrblCase> {};

TEST_P(Grbl, OnlyGrblWordsEveryHoleAtDepthInPecksOfAStep)
{
    const GrblCase &c = GetParam();
    const Job job = MakeJob("GRBL", c.job, c.def);
    const Program p = BuildProgram(job.input);
    ASSERT_TRUE(p.Errors.isEmpty()) << p.Errors.join(QLatin1Char('\n')).toStdString();
    const QStringList lines = p.Lines();
    for (const QString &l : lines) EXPECT_EQ(GrblFault(l), QString()) << l.toStdString();
    // A second tool is a pause with the tool named; GRBL has no tool changer.
    const qsizetype pause = lines.indexOf(QStringLiteral("M0"));
    // Only a job that both drills and taps needs the pause, because the tool is changed by hand
    // between the two.
    EXPECT_EQ(pause >= 0, c.def.drill && c.def.tap);
    if (pause >= 0) {
        // The tap's name must appear in one of the two lines just before M0, so the operator knows
        // which tool to fit.
        EXPECT_TRUE(
            lines.mid(pause - 2, 2).join(QLatin1Char(' ')).contains(job.input.Definition.Tap.Tool));
    }

    const Trace run = Rs274(lines, AxesOf(job.input.PlaneCode));
    ASSERT_TRUE(run.faults.isEmpty()) << run.faults.join(QLatin1Char('\n')).toStdString();
    const qsizetype n = job.kept.size();
    // One visit per kept hole for each operation. Eight holes with 1 and 8 left out, drilled and
    // tapped, give 6 × 2 = 12.
    ASSERT_EQ(run.visits.size(), size_t(n * (int(c.def.drill) + int(c.def.tap))));
    const CncDefinition &d = job.input.Definition;
    if (c.def.drill) {
        ExpectHoles(run.visits, 0, job.kept, Value(d.Drill.Depth));
        const double approach = Value(d.Drill.Approach), step = Value(d.edtVUber);
        for (qsizetype i = 0; i < n; ++i) {
            const std::vector<double> &b = run.visits[size_t(i)].bottoms;
            // Each peck must go below the previous bottom, starting from the approach height, and
            // no deeper than one step below it.
            double last = approach;
            for (double bottom : b) {
                EXPECT_LT(bottom, last) << "a peck that goes no deeper";
                if (step > 0) {
                    EXPECT_GE(bottom, last - step - 1e-9) << "a peck deeper than one step";
                }
                last = bottom;
            }
            // The 1e-9 keeps a step that divides the plunge exactly from gaining one more peck:
            // 27.5 / 5.5 = 5 gives 5, not 6. An empty step reads 0 and means a single plunge.
            const double pecks =
                step > 0 ? std::ceil((approach - Value(d.Drill.Depth)) / step - 1e-9) : 1;
            EXPECT_EQ(double(b.size()), std::max(1.0, pecks));
        }
        // Flushing dwells at the approach after every peck but the last; every hole at its bottom.
        const double pecks =
            step > 0 ? std::ceil((approach - Value(d.Drill.Depth)) / step - 1e-9) : 1;
        const bool top = d.Drill.Kind == 1 && Value(d.edtVProdlevaStart) > 0,
                   bottom = Value(d.Drill.DwellEnd) > 0;
        if (!c.def.tap) {
            // Top dwells come after every peck but the last, and one comes at the bottom. Step 6
            // gives ceil(27.5 / 6) = 5 pecks, so 4 + 1 = 5 dwells a hole; with 4 holes kept that
            // makes 20. The check is left out when tapping is on, since the tap adds dwells of its
            // own.
            EXPECT_EQ(run.dwells, n * ((top ? int(pecks) - 1 : 0) + (bottom ? 1 : 0)));
        }
    }
    if (c.def.tap) {
        // Tapping visits follow all the drilling visits, so they start at n when the job also
        // drills.
        const size_t from = c.def.drill ? size_t(n) : 0;
        ExpectHoles(run.visits, from, job.kept, Value(d.Tap.Depth));
        for (size_t i = from; i < run.visits.size(); ++i) {
            const Visit &v = run.visits[i];
            EXPECT_EQ(v.bottoms.size(), 1u);
            // Feed per minute equals the pitch of 1.5 times the rpm read at that hole. The 0.5
            // leaves room for the rounding of the printed numbers.
            EXPECT_NEAR(v.feed, Value(d.Tap.Feed) * v.speed, 0.5)
                << "a floating tap is fed at pitch x rpm";
            EXPECT_GT(v.speed, 0);
            EXPECT_TRUE(v.reversed) << "the spindle reverses at the bottom";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Grbl, ::testing::ValuesIn(kGrbl), [](const auto &info) {
    QString n = QString::fromLatin1(info.param.def.name);
    // Test names come from the case names, with every character other than a letter or digit
    // replaced by an underscore: "floating tap" becomes floating_tap.
    n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")), QStringLiteral("_"));
    return n.toStdString();
});

// ---- LinuxCNC pattern ----------------------------------------------------------------------

struct PatternCase {
    const char *name;
    JobCase job;
    DefCase def;
    bool pattern; // the loop, else positions
};

// Only whole circles in XY are expected to use the loop. Dropping a hole or moving to another
// plane means listing the positions instead.
const PatternCase kLinuxCnc[] = {
    {"eight_holes", {"8", "100", nullptr, {}}, {"", true, true, "", 1, ""}, true},
    {"rigid_tapping", {"12", "160", "5", {}}, {"", false, true, "", 1, "", "", 1}, true},
    {"rigid_tapping_holes_left_out",
     {"12", "160", "5", {6}},
     {"", false, true, "", 1, "", "", 1},
     false},
    {"nine_hundred_ninety_nine_holes",
     {"999", "2000", "7.25", {}},
     {"", true, false, "6", 1, ""},
     true},
    {"holes_left_out", {"8", "100", nullptr, {4}}, {"", true, true, "", 1, ""}, false},
    {"another_plane", {"6", "100", nullptr, {}, 1}, {"", true, false, "", 1, ""}, false},
};

void PrintTo(const PatternCase &c, std::ostream *os)
{
    *os << c.name;
}

class LinuxCncPattern : public ShippedFolder, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(LinuxCncPattern, ReachesEveryHoleOfTheListing)
{
    const PatternCase &c = GetParam();
    const Job job = MakeJob("LinuxCNC - polar pattern", c.job, c.def);
    const Program p = BuildProgram(job.input);
    ASSERT_TRUE(p.Errors.isEmpty()) << p.Errors.join(QLatin1Char('\n')).toStdString();
    // " while " marks the loop form. Its absence means the holes were written out as positions.
    EXPECT_EQ(p.Text.contains(" while "), c.pattern);
    // The pattern is a few lines whatever the count; positions are a line per hole.
    if (c.pattern) {
        // 999 holes written as a loop must still stay under 80 lines, which shows the size does
        // not grow with the count.
        EXPECT_LT(p.LineCount(), 80);
    }
    const Trace run = Rs274(p.Lines(), AxesOf(job.input.PlaneCode));
    ASSERT_TRUE(run.faults.isEmpty()) << run.faults.join(QLatin1Char('\n')).toStdString();
    const qsizetype n = job.kept.size();
    ASSERT_EQ(run.visits.size(), size_t(n * (int(c.def.drill) + int(c.def.tap))));
    if (c.def.drill) {
        ExpectHoles(run.visits, 0, job.kept, Value(job.input.Definition.Drill.Depth));
    }
    if (c.def.tap) {
        ExpectHoles(run.visits, c.def.drill ? size_t(n) : 0, job.kept,
                    Value(job.input.Definition.Tap.Depth));
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LinuxCncPattern, ::testing::ValuesIn(kLinuxCnc),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- the pattern calls of Fanuc, Sinumerik and Heidenhain ----------------------------------

// What a pattern call says about the circle, read back from the program.
struct Circle {
    // NaN by default, so a value that a parser never found fails every EXPECT_EQ and EXPECT_NEAR
    // it meets.
    double cx = NAN, cy = NAN, radius = NAN, start = NAN, step = NAN;
    // -1 marks a count that was never set.
    int count = -1;
    double depth = NAN, approach = NAN; // of the cycle the pattern calls
};

// Unlike Value, text that does not parse gives NaN rather than 0, so a misread field cannot pass
// by accident.
double Num(const QString &t)
{
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : NAN;
}

// HOLES2(CPA, CPO, RAD, STA1, INDA, NUM) after MCALL CYCLE8x(RTP, RFP, SDIS, DP, ...).
std::optional<Circle> Sinumerik(const QStringList &lines)
{
    // The call must take a whole numbered line; its six arguments are split on commas with no
    // other parsing.
    static const QRegularExpression call(QStringLiteral("^N\\d+\\s+HOLES2\\(([^)]*)\\)$"));
    static const QRegularExpression cycle(
        QStringLiteral("^N\\d+\\s+MCALL CYCLE8\\d+\\(([^)]*)\\)$"));
    // Starts at the second line and stops one before the end, so the lines before and after a
    // match always exist.
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const auto m = call.match(lines[i]);
        if (!m.hasMatch()) continue;
        const QStringList a = m.captured(1).split(QLatin1Char(','));
        const auto before = cycle.match(lines[i - 1]);
        // When the call is found but its surroundings are wrong, the result is an all-NaN Circle
        // rather than nullopt. The whole-circle checks then fail on the values, and the
        // split-circle checks fail because a value is present.
        if (a.size() != 6 || !before.hasMatch() || !lines[i + 1].endsWith(QLatin1String(" MCALL")))
            return Circle{};
        const QStringList cy = before.captured(1).split(QLatin1Char(','));
        Circle c{Num(a[0]), Num(a[1]), Num(a[2]), Num(a[3]), Num(a[4]), a[5].toInt()};
        // The third and fourth cycle arguments, SDIS and DP, give the approach and the depth;
        // value() on a missing one yields NaN through Num.
        c.approach = Num(cy.value(2));
        c.depth = Num(cy.value(3));
        return c;
    }
    return std::nullopt;
}

// PATTERN DEF / CIRC1 ( X Y D START NUM Z ) / CYCL CALL PAT, after a CYCL DEF with Q200 and Q201.
std::optional<Circle> Heidenhain(const QStringList &lines)
{
    static const QRegularExpression circ(
        QStringLiteral("^\\s+CIRC1 \\( X([-+][\\d.]+) Y([-+][\\d.]+) D([\\d.]+) START([-+][\\d.]+) "
                       "NUM(\\d+) Z([-+][\\d.]+) \\)$"));
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        const auto m = circ.match(lines[i]);
        if (!m.hasMatch()) continue;
        // CIRC1 only counts with PATTERN DEF on the line before and CYCL CALL PAT on the line
        // after; otherwise the result is an all-NaN Circle.
        if (!lines[i - 1].endsWith(QLatin1String("PATTERN DEF ~")) ||
            !lines[i + 1].endsWith(QLatin1String("CYCL CALL PAT FMAX")))
            return Circle{};
        // D is a diameter, so it is halved to a radius. CIRC1 has no angle step, so the step is
        // set to 0 to meet the same check as Sinumerik's INDA.
        Circle c{
            Num(m.captured(1)),   Num(m.captured(2)), Num(m.captured(3)) / 2, Num(m.captured(4)), 0,
            m.captured(5).toInt()};
        // Walks back from PATTERN DEF and stops at the CYCL DEF line, so only the Q lines between
        // the cycle definition and the pattern are read.
        for (qsizetype j = i - 1; j >= 0 && !lines[j].contains(QLatin1String("CYCL DEF")); --j) {
            static const QRegularExpression q(QStringLiteral("^\\s+Q(200|201)=([-+][\\d.]+) "));
            // Q200 goes to the approach and Q201 to the depth; any other Q is ignored by the
            // expression.
            if (const auto qm = q.match(lines[j]); qm.hasMatch())
                (qm.captured(1) == QLatin1String("200") ? c.approach : c.depth) =
                    Num(qm.captured(2));
        }
        return c;
    }
    return std::nullopt;
}

// #1 holes, #2 first angle, #3 radius, G16, and the cycle in the WHILE loop with X#3 and the angle
// of hole #4 as Y.
std::optional<Circle> Fanuc(const QStringList &lines)
{
    static const QRegularExpression set(QStringLiteral("^N\\d+\\s+#([1-4])=([-+]?[\\d.]+)"));
    // The cycle's Y is the angle of hole #4: #2 + #4 × 360 / #1. With 8 holes starting at 0,
    // counter 2 gives 90°. The Z and R words give the depth and the approach.
    static const QRegularExpression cycle(QStringLiteral(
        "^N\\d+\\s+G98 G8[1-3] X#3 Y\\[#2\\+#4\\*360\\./#1\\] Z([-\\d.]+) R([-\\d.]+) "));
    Circle c;
    bool polar = false, loop = false, found = false;
    for (const QString &l : lines) {
        // A later assignment to the same variable replaces an earlier one, so the last value set
        // before G15 is the one checked.
        if (const auto m = set.match(l); m.hasMatch()) {
            const double v = Num(m.captured(2));
            switch (m.captured(1).toInt()) {
            case 1:
                c.count = int(v);
                break;
            case 2:
                c.start = v;
                break;
            case 3:
                c.radius = v;
                break;
            default:
                c.step = v; // the counter's start
            }
        } else if (l.endsWith(QLatin1String(" G16"))) {
            polar = true;
        } else if (l.endsWith(QLatin1String(" WHILE[#4LT#1]DO1"))) {
            // The loop only counts once G16 has been seen, so a WHILE without polar mode is never
            // taken as the pattern.
            loop = polar;
        } else if (const auto m = cycle.match(l); m.hasMatch() && loop && !found) {
            c.depth = Num(m.captured(1));
            c.approach = Num(m.captured(2));
            found = true;
        } else if (l.endsWith(QLatin1String(" G15")) && found) {
            c.cx = c.cy = 0; // G16 under G90: the polar origin is the work zero
            return c;
        }
    }
    // Polar mode or a cycle that never reached G15 is a malformed call, so an all-NaN Circle is
    // returned. A program without G16 gives nullopt.
    if (found || polar) return Circle{};
    return std::nullopt;
}

struct CallCase {
    const char *machine;
    std::optional<Circle> (*read)(const QStringList &);
    // Used to count the lines that go to a hole by themselves; a pattern call must leave none, and
    // a listed circle must have one per kept hole.
    QRegularExpression position; // a line that goes to one hole
};

class PatternCalls : public ShippedFolder, public ::testing::WithParamInterface<int> {};

TEST_P(PatternCalls, ParametersInTheirOrderFromTheJob)
{
    const CallCase calls[] = {
        {"Fanuc 0i-MF - G16", Fanuc,
         QRegularExpression(QStringLiteral(" G8\\d [XYZ]-?[\\d.]+ [XYZ]-?[\\d.]+ "))},
        {"Sinumerik 840D sl - HOLES2", Sinumerik,
         QRegularExpression(QStringLiteral(" G0 [XYZ]-?[\\d.]+ [XYZ]-?[\\d.]+ "))},
        {"Heidenhain TNC 640 - PATTERN DEF", Heidenhain,
         QRegularExpression(QStringLiteral(" L [XYZ][-+][\\d.]+ [XYZ][-+][\\d.]+ R0 FMAX M99"))},
    };
    const CallCase &call = calls[GetParam()];
    // The cases run from 8 to 999 holes, with first angles of the default, 10 and 0.125. One case
    // drops hole 3 and one uses coordinate system 2.
    const JobCase jobs[] = {{"8", "100", nullptr, {}},
                            {"12", "250.5", "10", {}},
                            {"999", "2000", "0.125", {}},
                            {"8", "100", nullptr, {3}},
                            {"6", "100", nullptr, {}, 2}};
    for (const JobCase &j : jobs) {
        SCOPED_TRACE(std::string(j.count) + " holes, " + j.pcd +
                     (j.leftOut.isEmpty() ? "" : ", holes left out") + " in coordinate system " +
                     std::to_string(j.coordSystem));
        const Job job = MakeJob(call.machine, j, {"", true, false, "", 1, ""});
        const Program p = BuildProgram(job.input);
        ASSERT_TRUE(p.Errors.isEmpty()) << p.Errors.join(QLatin1Char('\n')).toStdString();
        const QStringList lines = p.Lines();
        const std::optional<Circle> c = call.read(lines);
        const qsizetype positions = lines.filter(call.position).size();
        // Only a circle with every hole and coordinate system 0 may become a pattern call.
        const bool whole = j.leftOut.isEmpty() && j.coordSystem == 0;
        if (!whole) {
            EXPECT_FALSE(c.has_value())
                << "a pattern for a circle with holes left out or outside XY";
            // Without a pattern, each kept hole gets its own positioning line, so 8 holes with
            // hole 3 left out give 7.
            EXPECT_EQ(positions, job.kept.size());
            continue;
        }
        ASSERT_TRUE(c.has_value()) << "no pattern call";
        EXPECT_EQ(positions, 0);
        // The expected values are the job's own inputs read back as numbers, so the program's
        // figures are compared with what was typed.
        const double pcd = Value(job.input.Inputs.PitchDiameter);
        EXPECT_EQ(c->cx, 0);
        EXPECT_EQ(c->cy, 0);
        EXPECT_NEAR(c->radius, pcd / 2, 1e-9);
        EXPECT_NEAR(c->start, Value(job.input.Inputs.FirstAngle), 1e-6);
        // The count is compared with the typed count as a double, so 999 must come back as exactly
        // 999.
        EXPECT_EQ(c->count, Value(job.input.Inputs.HoleCount));
        EXPECT_EQ(c->step, 0); // Sinumerik's INDA 0 and Fanuc's counter start
        EXPECT_EQ(c->depth, Value(job.input.Definition.Drill.Depth));
        EXPECT_EQ(c->approach, Value(job.input.Definition.Drill.Approach));
        // The first hole of the pattern is the listing's first hole.
        const double a = c->start * M_PI / 180;
        EXPECT_NEAR(c->radius * std::cos(a), job.kept[0].Pos1, 1e-6);
        EXPECT_NEAR(c->radius * std::sin(a), job.kept[0].Pos2, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, PatternCalls, ::testing::Values(0, 1, 2), [](const auto &info) {
    return std::string(info.param == 0 ? "Fanuc" : info.param == 1 ? "Sinumerik" : "Heidenhain");
});

// ---- a hole's own values in a template -----------------------------------------------------

TEST(HoleValues, AngleAndPecksHoleByHoleWithTheirConditions)
{
    // A template whose header keys and lines L1, L10 to L13 test the per-hole and per-peck tokens.
    // [!X] and [?X] on a line make it depend on a condition.
    const QByteArray tmpl =
        "[Machine]\r\nIniS=1\r\nIniF=1\r\nDriS=1\r\nDriF=0\r\nDPaS=1\r\nDPaF=0\r\n"
        "DCoo=10\r\nDCoF=13\r\nDPeS=11\r\nDPeF=12\r\nDFiS=1\r\nDFiF=0\r\nFinS=1\r\nFinF=0\r\n"
        "L1=[LEFTOUT] OF [HOLECOUNT] LEFT OUT, STEP [ANGLESTEP]\r\n"
        "L10=H[HOLENO] A[HOLEANGLE]\r\n"
        "L11=[!PECKLAST]P[PECKNUM] D[PECKDEPTH] B[PECKBACK]\r\n"
        "L12=[?PECKLAST][?DTYPE]P[PECKNUM] D[PECKDEPTH] LAST\r\n"
        "L13=[?PECKFIRST]NEVER\r\n";
    // Seven holes on PCD 90 starting at 3.5° with holes 2 and 6 dropped leave 5 kept. The step is
    // 10, flushing, and the retract is 2.
    Job job = MakeJob("none", {"7", "90", "3.5", {2, 6}}, {"", true, false, "10", 1, "", "2"});
    const Program p = Assemble(profile::File::FromBytes(tmpl), Machine(), job.input);
    ASSERT_TRUE(p.Errors.isEmpty());
    const QStringList lines = p.Lines();
    // 360 / 7 = 51.428571 is the angle between holes, given after the count of holes left out and
    // the hole count.
    EXPECT_EQ(lines.value(0), QStringLiteral("2 OF 7 LEFT OUT, STEP 51.428571"));
    // Per hole: its line, two pecks of 10 from the approach 2 (to -8 and -18), the last to -25.5.
    ASSERT_EQ(lines.size(), 1 + job.kept.size() * 4);
    // Each kept hole takes four lines: its head, two pecks that are not last, then the last. The
    // NEVER line must not appear, otherwise the count would no longer be four per hole.
    for (qsizetype i = 0; i < job.kept.size(); ++i) {
        const QStringList hole = lines.mid(1 + i * 4, 4);
        const QStringList head = hole[0].split(QLatin1Char(' '));
        EXPECT_EQ(head[0], QLatin1Char('H') + QString::number(job.kept[i].Number));
        EXPECT_NEAR(head[1].mid(1).toDouble(), job.kept[i].Angle, 1e-6);
        // The clearance is the retract of 2 from the case, so the back-off after a peck ends 2
        // above its bottom.
        const double approach = 2, step = 10, clearance = 2;
        for (int k = 1; k <= 2; ++k) {
            const QStringList w = hole[k].split(QLatin1Char(' '));
            EXPECT_EQ(w[0], QStringLiteral("P%1").arg(k));
            // Peck k ends at 2 - 10k, giving -8 and then -18; the back-offs are -6 and -16.
            EXPECT_NEAR(w[1].mid(1).toDouble(), approach - k * step, 1e-9);
            EXPECT_NEAR(w[2].mid(1).toDouble(), approach - k * step + clearance, 1e-9);
        }
        // The third peck is clipped to the depth, -25.5 rather than -28, and is the one that takes
        // the LAST line.
        EXPECT_EQ(hole[3], QStringLiteral("P3 D-25.5 LAST"));
    }
}

// ---- tapping kinds a machine can drive -----------------------------------------------------

TEST(TapKinds, KindsTheMachineCannotDriveAreRefused)
{
    // Each row gives the machine's tapping kinds, the job's kind and operations, and whether
    // exactly one error naming the machine is expected.
    struct Row {
        const char *kinds; // the machine's TapKinds; null: no key
        int kind;
        bool drill, tap;
        bool refused;
    } rows[] = {
        {nullptr, 0, true, true, false}, {nullptr, 1, false, true, false},
        {nullptr, 2, true, true, false}, {"0", 0, true, true, false},
        {"0", 1, true, true, true},      {"0", 2, false, true, true},
        {"0", 1, true, false, false}, // tapping off: nothing to refuse
        {"12", 0, false, true, true},    {"-", 0, false, true, true},
        {"-", 1, true, false, false},
    };
    for (const Row &r : rows) {
        Job job = MakeJob("Router", {"8", "100", nullptr, {}}, {"", r.drill, r.tap, "", 1, ""});
        job.input.Definition.Tap.Kind = r.kind;
        Machine m;
        m.ProgramDecimals = 3;
        // Leaving the key unset keeps Machine's default, so the null rows accept kinds 0, 1 and 2
        // alike.
        if (r.kinds) m.TapKinds = QString::fromLatin1(r.kinds);
        // The list holds the tool names the check is given, here both of the job's tools.
        const ProgramCheck c = CheckProgram(
            job.input, m, {job.input.Definition.Drill.Tool, job.input.Definition.Tap.Tool});
        // Only errors that name the machine are counted, so errors of any other kind in the same
        // check do not change the result.
        const QStringList named = c.Errors.filter(QStringLiteral("Router"));
        EXPECT_EQ(named.size(), r.refused ? 1 : 0)
            << (r.kinds ? r.kinds : "no key") << " kind " << r.kind << ": "
            << c.Errors.join(QLatin1Char('|')).toStdString();
    }
}

TEST(TapKinds, ReadFromTheListAndKeptWhenTheEntryIsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("machines.txt"));
    // GRBL has the key and Mill has none, so the same file shows both the value that was read and
    // the default.
    testenv::WriteAll(path,
                      "[GRBL]\r\nSystem=GRBL 1.1\r\nTapKinds=0\r\n\r\n[Mill]\r\nSystem=X\r\n");
    EXPECT_EQ(ReadMachine(QStringLiteral("GRBL"), Machine(), path).TapKinds, QStringLiteral("0"));
    const Machine mill = ReadMachine(QStringLiteral("Mill"), Machine(), path);
    // An entry without the key reads as "012", so every kind is allowed.
    EXPECT_EQ(mill.TapKinds, QStringLiteral("012"));
    // Renamed, the key goes with the entry; an entry that never had it gets none.
    WriteMachine(QStringLiteral("GRBL router"),
                 ReadMachine(QStringLiteral("GRBL"), Machine(), path), path,
                 QStringLiteral("GRBL"));
    // Writing Mill back must not add the default it was read with, which the last check below
    // confirms.
    WriteMachine(QStringLiteral("Mill"), mill, path, QString());
    EXPECT_EQ(ReadMachine(QStringLiteral("GRBL router"), Machine(), path).TapKinds,
              QStringLiteral("0"));
    EXPECT_FALSE(testenv::ReadAll(path).contains("TapKinds=012"));
}

class ShippedGrbl : public ShippedFolder {};

TEST_F(ShippedGrbl, RefusesARigidTapBeforeAnythingIsWritten)
{
    // Kind 1, tapping with a sensor, is refused for the shipped GRBL machine by the check alone,
    // before any program is built.
    Job job = MakeJob("GRBL", {"8", "100", nullptr, {}}, {"", true, true, "", 1, ""});
    job.input.Definition.Tap.Kind = 1;
    const ProgramCheck c = CheckProgram(job.input);
    EXPECT_EQ(c.Errors.filter(QStringLiteral("GRBL")).size(), 1)
        << c.Errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(ShippedGrbl, PecksBeyondAnyProgramAreRefusedBeforeAnyLine)
{
    // 275 000 pecks a hole: the generator's limit on lines refuses it, and nothing is assembled.
    const Job job = MakeJob("GRBL", {"8", "100", nullptr, {}}, {"", true, false, "0.0001", 1, ""});
    // The step of 0.0001 over the 27.5 plunge gives 275 000 pecks a hole, at least 2.2 million for
    // 8 holes, well over the limit of 1000000. The refusal comes before assembly, so Assembled
    // stays false and no lines exist.
    const Program p = BuildProgram(job.input);
    EXPECT_FALSE(p.Assembled);
    EXPECT_EQ(p.LineCount(), 0);
    ASSERT_EQ(p.Errors.size(), 1);
    // The single error must name the limit, so the user can see what was exceeded.
    EXPECT_TRUE(p.Errors[0].contains(QStringLiteral("1000000")))
        << p.Errors[0].toStdString(); // the limit named
}

} // namespace
