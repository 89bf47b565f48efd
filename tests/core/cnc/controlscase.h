// What the control suites share: the holes a control makes of a program, the definitions and
// jobs every shipped template is run with, and the check of a run against its job.
#pragma once
#include "cncrun.h"
#include "cnc/cutting.h"
#include "doc/document.h"

#include <QStringList>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace controlstest {

using cncrun::kSafe;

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

inline int PlaneOf(const QString &code)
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

inline int AxisIndex(QChar letter)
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

inline const Variant kVariants[] = {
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
inline JobCase JobFor(int coordSystem)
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

inline Computed Compute(int coordSystem, const Variant &s, const char *machine)
{
    const JobCase c = JobFor(coordSystem);
    const cncrun::CircleJob circle =
        cncrun::ComputeCircle({c.count, c.pitch, coordSystem, c.kept, c.precision, c.sep, QString(),
                               QStringLiteral("Z-1")});
    Computed out{circle.input, circle.kept};
    GeneratorInput &g = out.input;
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
inline void Check(const Trace &t, const Computed &job, const Variant &s, double dwellUnit = 1)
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

} // namespace controlstest
