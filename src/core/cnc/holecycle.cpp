/*
 * Fills the hole placeholders of the generator's templates. CircleValues gives the circle's values
 * for the whole program. HoleBlock turns the coordinate lines of one operation into the lines of a
 * single hole. Its constructor reads the angles once and, for drilling only, the approach, depth,
 * step, clearance and number of pecks. linesPerHole lets the caller count a hole's lines before
 * lines() is called; lines() builds each peck's texts on its first call, then decides each line's
 * conditions on the hole's values and fills in its placeholders. TapKindFault and IsHoleValue are
 * checks that stand apart from the block.
 */
#include "holecycle.h"
#include "cnc/conditions.h"
#include "common/numbers.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// More pecks than this make no program a machine could run in a day; the generator's own
// limit on lines refuses such a program before it is assembled.
constexpr long long kMaxPecks = 2'000'000;

// The hole's angle, then the values of a peck.
const QLatin1String kHoleNames[] = {QLatin1String("HOLEANGLE"), QLatin1String("PECKNUM"),
                                    QLatin1String("PECKDEPTH"), QLatin1String("PECKSTART"),
                                    QLatin1String("PECKBACK"),  QLatin1String("PECKFIRST"),
                                    QLatin1String("PECKLAST")};

// A value with up to `decimals` decimals and no trailing zeros, as the machine writes numbers.
QString Trimmed(double value, int decimals, const Machine &machine)
{
    // Zeros are cut only after a point, so 12.500 becomes 12.5 and 50.000 becomes 50, while 100
    // keeps its zeros.
    QString t = ProgramNumber(value, decimals);
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    // A small negative value can come out as -0, which is written as 0.
    if (t == QLatin1String("-0")) t = QStringLiteral("0");
    // The machine's own number form is applied last, to the trimmed text.
    return MeasureText(t, machine);
}

// A field's number, or `fallback` when the text is none (the generator reports that itself).
double Number(const QString &text, QChar sep, double fallback = 0)
{
    double v = 0;
    // An empty text gives 0 even when a fallback is passed; the fallback is used only for a text
    // that does not parse or that parses to infinity or NaN.
    if (text.isEmpty()) return 0;
    if (numbers::TryReal(text, sep, v) && std::isfinite(v)) return v;
    return fallback;
}

} // namespace

QString TapKindFault(const GeneratorInput &in, const Machine &machine)
{
    const CncOperation &tap = in.Definition.Tap;
    // The kind is looked up as its decimal digit in TapKinds, so with TapKinds "0" kind 1 is
    // refused and kind 0 passes. Tapping that is switched off is never refused.
    if (!tap.Used || machine.TapKinds.contains(QString::number(tap.Kind))) return {};
    const int kinds[] = {textid::CncTapNoSensor, textid::CncTapSensor, textid::CncTapNoHolder};
    // Kinds 0 to 2 are named by their texts; any other kind is shown as its number.
    const QString kind =
        tap.Kind >= 0 && tap.Kind < 3 ? LangText(kinds[tap.Kind]) : QString::number(tap.Kind);
    return LangText(textid::CncTapKindRefused).arg(in.Definition.edtStroj, kind);
}

bool IsHoleValue(QStringView name)
{
    // Names are compared whole and without brackets: PECKNUM matches, while [PECKNUM] or PECK does
    // not.
    return std::any_of(std::begin(kHoleNames), std::end(kHoleNames),
                       [&](QLatin1String n) { return name == n; });
}

std::vector<std::pair<QString, QString>> CircleValues(const GeneratorInput &in,
                                                      const Machine &machine)
{
    const QChar sep = in.DecimalSeparator;
    const int count = HoleCountValue(in.Inputs.HoleCount);
    const double pcd = Number(in.Inputs.PitchDiameter, sep);
    const double first = Number(in.Inputs.FirstAngle, sep);
    // This counts the holes on the circle that are not kept: 8 on the circle with 6 kept gives 2.
    // More kept than counted gives 0, not a negative count.
    const qsizetype leftOut = std::max<qsizetype>(0, count - in.HoleCount());
    // The centre is always 0, 0. With 8 holes the angle step is 45; a count of 0 or less gives 0
    // instead of a division by zero. The two counts are plain integers and skip the machine's
    // number form.
    return {{QStringLiteral("[CENTERX]"), Trimmed(0, 6, machine)},
            {QStringLiteral("[CENTERY]"), Trimmed(0, 6, machine)},
            {QStringLiteral("[RADIUS]"), Trimmed(pcd / 2, 6, machine)},
            {QStringLiteral("[PCD]"), Trimmed(pcd, 6, machine)},
            {QStringLiteral("[STARTANGLE]"), Trimmed(first, 6, machine)},
            {QStringLiteral("[ANGLESTEP]"), Trimmed(count > 0 ? 360.0 / count : 0, 6, machine)},
            {QStringLiteral("[HOLECOUNT]"), QString::number(count)},
            {QStringLiteral("[LEFTOUT]"), QString::number(leftOut)}};
}

HoleBlock::HoleBlock(const GeneratorInput &in, const Machine &machine, bool drilling,
                     long long pecksFrom, long long pecksTo)
    : m_in(in), m_machine(machine)
{
    const QChar sep = in.DecimalSeparator;
    const int count = HoleCountValue(in.Inputs.HoleCount);
    m_firstAngle = Number(in.Inputs.FirstAngle, sep);
    m_angleStep = count > 0 ? 360.0 / count : 0;
    // For tapping the peck range stays 1 to 0, which no line number falls in, so inPecks is always
    // false and there is one peck.
    if (!drilling) return;
    m_pecksFrom = pecksFrom;
    m_pecksTo = pecksTo;

    const CncDefinition &d = in.Definition;
    m_approach = Number(d.Drill.Approach, sep);
    // A depth that does not parse falls back to the approach, which gives a distance of 0 and so a
    // single peck.
    const double depth = Number(d.Drill.Depth, sep, m_approach);
    // Step and retract are taken without sign; only m_direction says which way the pecks go.
    const double step = std::abs(Number(d.edtVUber, sep));
    const double retract = std::abs(Number(d.Drill.Retract, sep));
    // The last peck writes the depth as typed, with its separator made a point, so it matches
    // "[DDEPTH]" rather than a recomputed number.
    m_lastDepth = MeasureText(
        d.Drill.Depth.isEmpty() ? QStringLiteral("0") : PointText(d.Drill.Depth, sep), machine);
    // Feeding towards a smaller value, as from approach 2 to depth -10, gives direction -1.
    m_direction = depth < m_approach ? -1 : 1;
    m_clearance = retract > 0 ? retract : kPeckClearance;
    const double distance = std::abs(depth - m_approach);
    // A missing step, or a depth equal to the approach, leaves one peck.
    long long pecks = 1;
    // A step that leaves a rest of less than a millionth of itself does not make another peck.
    if (step > 0 && distance > 0)
        pecks = std::max(1LL, (long long)std::ceil(distance / step - 1e-6));
    // Approach 2, depth -10, step 5 gives a distance of 12 and 12 / 5 = 2.4, so 3 pecks, to -3, -8
    // and -10. With step 4, 12 / 4 stays 3 even if rounding lands a hair above it. The count is
    // capped at kMaxPecks before it is narrowed to int.
    m_pecks = int(std::min(pecks, kMaxPecks));
    m_step = step;
    m_depth = depth;
}

bool HoleBlock::needed(const std::vector<Line> &lines) const
{
    for (const Line &l : lines) {
        // A line in the peck range always needs repeating; any other line needs it when it names a
        // hole value. Bare names are searched, so conditions such as "[?PECKLAST]" count as well.
        if (inPecks(l.number)) return true;
        for (QLatin1String n : kHoleNames)
            if (l.text.contains(n)) return true;
    }
    return false;
}

long long HoleBlock::linesPerHole(long long from, long long count) const
{
    if (count <= 0) return 0;
    const long long to = from + count - 1;
    const long long lo = std::max(from, m_pecksFrom), hi = std::min(to, m_pecksTo);
    const long long inside = hi >= lo ? hi - lo + 1 : 0;
    return count - inside + inside * m_pecks;
}

QString HoleBlock::peckValue(size_t which, int peck) const
{
    // `which` indexes kHoleNames, so the peck names start at 1; any name outside them gives an
    // empty text.
    const QLatin1String name = kHoleNames[which];
    const auto length = [&](double v) {
        // Without ProgramDecimals (-1), lengths get 3 decimals.
        return Trimmed(v, m_machine.ProgramDecimals >= 0 ? m_machine.ProgramDecimals : 3,
                       m_machine);
    };
    // Backing off never takes the tool above the approach.
    const auto back = [&](double depth) {
        // With direction -1, clearance 0.5 and approach 2, a depth of -3 backs off to -2.5, while
        // a depth of 1.8 gives 2.3, which is held at 2.
        const double b = depth - m_direction * m_clearance;
        return m_direction < 0 ? std::min(b, m_approach) : std::max(b, m_approach);
    };
    // The depth of the `k`-th peck, from 1.
    const auto depthOf = [&](int k) {
        // With approach 2, step 5 and direction -1, peck 1 ends at -3 and peck 2 at -8. The last
        // peck ends at the depth itself, so it is the shorter one.
        return k == m_pecks ? m_depth : m_approach + m_direction * k * m_step;
    };
    if (name == QLatin1String("PECKNUM")) return QString::number(peck);
    if (name == QLatin1String("PECKFIRST")) return QString::number(peck == 1 ? 1 : 0);
    if (name == QLatin1String("PECKLAST")) return QString::number(peck == m_pecks ? 1 : 0);
    if (name == QLatin1String("PECKDEPTH"))
        return peck == m_pecks ? m_lastDepth : length(depthOf(peck));
    if (name == QLatin1String("PECKSTART"))
        return peck == 1 ? length(m_approach) : length(back(depthOf(peck - 1)));
    if (name == QLatin1String("PECKBACK")) return length(back(depthOf(peck)));
    return {};
}

QStringList HoleBlock::lines(const std::vector<Line> &lines, qsizetype hole) const
{
    // The same for every hole: written once, when the first hole is made, that is after the
    // generator has found that the program's lines stay within its limit.
    if (m_peckTexts.empty()) {
        // m_pecks is at least 1, so after the first call the cache is never empty and later holes
        // reuse it through the mutable member.
        m_peckTexts.resize(size_t(m_pecks));
        for (int peck = 1; peck <= m_pecks; ++peck)
            for (size_t n = 0; n < kPeckNames; ++n)
                m_peckTexts[size_t(peck - 1)][n] = peckValue(n + 1, peck);
    }
    // With listed positions the hole's own angle is used, so `hole` must lie within in.Holes.
    // Otherwise the angle is counted from the first: hole 2 of 8 starting at 10 is at 100.
    const double angle =
        m_in.HasPositions() ? m_in.Holes[hole].Angle : m_firstAngle + double(hole) * m_angleStep;
    const QString angleText = Trimmed(angle, 6, m_machine);
    // The value of the `which`-th name, null outside its range.
    const auto valueAt = [&](size_t which, int peck) -> const QString * {
        if (which == 0) return &angleText;
        // Peck 0 marks a line outside the peck range. There the peck names have no value, so their
        // conditions find none and their placeholders stay in the text.
        return peck == 0 ? nullptr : &m_peckTexts[size_t(peck - 1)][which - 1];
    };
    const auto valueOf = [&](QStringView name, int peck) -> const QString * {
        for (size_t n = 0; n < std::size(kHoleNames); ++n)
            if (name == kHoleNames[n]) return valueAt(n, peck);
        return nullptr;
    };
    const auto make = [&](const QString &text, int peck, QStringList &out) {
        QString line = text;
        // The conditions on the hole's values that the assembly left at the start of the line.
        const qsizetype at = conditions::Decide(
            line, [&](QStringView name) { return valueOf(name, peck); },
            [](QStringView, QStringView) { return false; });
        // A negative result drops the line for this hole and peck; otherwise the decided
        // conditions before `at` are cut off.
        if (at < 0) return;
        line.remove(0, at);
        // The bracketed forms are built once and shared by every block and call.
        static const auto finds = [] {
            std::array<QString, std::size(kHoleNames)> f;
            for (size_t n = 0; n < f.size(); ++n)
                f[n] = QLatin1Char('[') + kHoleNames[n] + QLatin1Char(']');
            return f;
        }();
        // A line without a bracket skips the seven searches.
        if (line.contains(QLatin1Char('[')))
            for (size_t n = 0; n < finds.size(); ++n)
                if (line.contains(finds[n]))
                    if (const QString *v = valueAt(n, peck)) line.replace(finds[n], *v);
        out.append(line);
    };
    QStringList out;
    for (size_t i = 0; i < lines.size();) {
        // A line outside the peck range is made once, with peck 0.
        if (!inPecks(lines[i].number)) {
            make(lines[i++].text, 0, out);
            continue;
        }
        // A run of consecutive lines in the range is repeated as a whole for each peck: lines A, B
        // with 3 pecks give A1 B1 A2 B2 A3 B3.
        size_t end = i;
        while (end < lines.size() && inPecks(lines[end].number)) ++end;
        for (int peck = 1; peck <= m_pecks; ++peck)
            for (size_t j = i; j < end; ++j) make(lines[j].text, peck, out);
        i = end;
    }
    return out;
}
