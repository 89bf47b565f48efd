#include "checks.h"
#include "cnc/cutting.h"
#include "cnc/holecycle.h"
#include "cnc/lists.h"
#include "common/error.h"
#include "common/numbers.h"
#include "cnc/generator.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <cmath>
#include <optional>

namespace {

// A number of this size or more is no distance, speed or time a control reads.
constexpr double kMaxMagnitude = 1e9;

class Checker {
public:
    Checker(const GeneratorInput &in, ProgramCheck &out) : m_in(in), m_out(out) {}

    // A field that must hold a number; `emptyIsZero` for the fields the generator writes as 0
    // when empty. Nothing when it fails (the error is recorded).
    std::optional<double> number(const QString &op, int field, const QString &text,
                                 bool emptyIsZero)
    {
        if (text.trimmed().isEmpty()) {
            if (emptyIsZero) return 0.0;
            error(LangText(textid::ChkNotNumber).arg(op, LangText(field), text));
            return std::nullopt;
        }
        double v = 0;
        if (!numbers::TryReal(text, m_in.DecimalSeparator, v) &&
            !numbers::TryReal(text, QLatin1Char('.'), v)) {
            error(LangText(textid::ChkNotNumber).arg(op, LangText(field), text));
            return std::nullopt;
        }
        if (!std::isfinite(v) || std::fabs(v) >= kMaxMagnitude ||
            text.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
            error(LangText(textid::ChkUnreadable).arg(op, LangText(field), text));
            return std::nullopt;
        }
        return v;
    }

    // A tool number, an offset, a program number: digits a control reads as a whole number.
    void whole(const QString &op, int field, const QString &text, bool emptyAllowed = false)
    {
        if (emptyAllowed && text.isEmpty()) return;
        int32_t v = 0;
        if (!numbers::TryInt(text, v) || v < 0 || text.trimmed() != text)
            error(LangText(textid::ChkNotWhole).arg(op, LangText(field), text));
    }

    QString shown(double v) const { return numbers::General(v, m_in.DecimalSeparator); }

    void error(const QString &text) { m_out.Errors.append(text); }
    void warning(const QString &text) { m_out.Warnings.append(text); }

private:
    const GeneratorInput &m_in;
    ProgramCheck &m_out;
};

// What one operation gives the checks between the operations.
struct Operation {
    bool used = false;
    std::optional<double> diameter, depth;
};

// The heights along the tool axis, the workpiece surface at 0 and up positive.
struct Heights {
    double safe = 0;
    QString axis;
};

Operation CheckOperation(Checker &c, const GeneratorInput &in, const CncOperation &o, bool tap,
                         const QStringList &toolNames, const Heights &h)
{
    const CncDefinition &d = in.Definition;
    const QString op = LangText(tap ? textid::ChkTapping : textid::ChkDrilling);
    Operation result;
    result.used = true;
    if (!toolNames.contains(o.Tool, Qt::CaseInsensitive))
        c.error(LangText(textid::ChkUnknownTool).arg(op, o.Tool));
    c.whole(op, textid::ChkPosition, o.Position);
    c.whole(op, textid::ChkTable, o.Table);
    c.whole(op, textid::ChkSubprogram, o.Subprogram, true);
    const auto diameter = c.number(op, textid::ChkDiameter, o.Diameter, false);
    const auto speed = c.number(op, textid::ChkSpeed, o.Speed, false);
    const auto feed = c.number(op, tap ? textid::ChkPitch : textid::ChkFeed, o.Feed, false);
    const auto approach = c.number(op, textid::ChkApproach, o.Approach, true);
    const auto depth = c.number(op, textid::ChkDepth, o.Depth, true);
    c.number(op, textid::ChkRetract, o.Retract, true);
    c.number(op, textid::ChkDwellEnd, o.DwellEnd, true);
    std::optional<double> step;
    if (tap) {
        c.number(op, textid::ChkReverse, d.edtZSmerZpet, true);
        c.number(op, textid::ChkAfter, d.edtZSmerPo, true);
    } else {
        c.number(op, textid::ChkDwellStart, d.edtVProdlevaStart, true);
        c.number(op, textid::ChkFirstDepth, d.edtVPrvni, true);
        step = c.number(op, textid::ChkStep, d.edtVUber, true);
    }
    result.diameter = diameter;
    result.depth = depth;

    if (diameter && speed) {
        const int32_t n = cutting::Speed(int32_t(cutting::RoundClamped(*speed)), *diameter);
        if (n <= 0) {
            c.error(LangText(textid::ChkZeroSpeed).arg(op, o.Speed, o.Diameter));
        } else if (feed && cutting::RoundClamped(cutting::DrillFeed(*feed, n)) <= 0) {
            c.error(LangText(textid::ChkZeroFeed)
                        .arg(op, o.Feed.isEmpty() ? QStringLiteral("0") : o.Feed)
                        .arg(n));
        }
    }
    if (approach && depth && std::isfinite(h.safe)) {
        const QString approachText = c.shown(*approach), depthText = c.shown(*depth);
        const double up = *approach, down = *depth;
        if (!(down < up))
            c.error(LangText(textid::ChkDepthAbove).arg(op, depthText, approachText, h.axis));
        if (!(h.safe > up))
            c.error(LangText(textid::ChkSafeBelow).arg(op, c.shown(h.safe), approachText, h.axis));
        if (up <= 0) c.warning(LangText(textid::ChkApproachLow).arg(op, approachText, h.axis));
        if (step && *step > 0 && *step > -down)
            c.warning(LangText(textid::ChkStepDeep).arg(op, c.shown(*step), depthText));
    }
    return result;
}

// The smallest distance between neighbouring holes: from the computed holes when they are
// given, else from the pitch circle and the count.
std::optional<double> NeighbourDistance(const GeneratorInput &in)
{
    if (in.HasPositions() && in.Holes.size() >= 2) {
        double best = INFINITY;
        const qsizetype n = in.Holes.size();
        for (qsizetype i = 0; i < n; ++i) {
            const Hole &a = in.Holes[i], &b = in.Holes[(i + 1) % n];
            if (n == 2 && i == 1) break;
            best = std::min(best, std::hypot(a.Pos1 - b.Pos1, a.Pos2 - b.Pos2));
        }
        return best;
    }
    double pitch = 0;
    int32_t count = 0;
    if (!numbers::TryReal(in.Inputs.PitchDiameter, in.DecimalSeparator, pitch) ||
        !numbers::TryInt(in.Inputs.HoleCount, count) || count < 2 || in.HoleCount() < 2)
        return std::nullopt;
    return std::fabs(pitch) * std::sin(M_PI / count);
}

// The significant digits of a coordinate text.
int SignificantDigits(QStringView text)
{
    int digits = 0;
    bool leading = true;
    for (QChar c : text) {
        if (!c.isDigit()) continue;
        if (leading && c == QLatin1Char('0')) continue;
        leading = false;
        ++digits;
    }
    return digits;
}

// The tool list of the program folder, when an operation needs it. Throws Error.
QStringList ToolNames(const GeneratorInput &in)
{
    if (in.Definition.Drill.Used || in.Definition.Tap.Used) return ListNames(ToolsPath());
    return {};
}

ProgramCheck ReadFailure(const Error &e)
{
    ProgramCheck out;
    out.Errors.append(ReadErrorText(e.text()));
    return out;
}

} // namespace

TapDrillRange UsualTapDrill(double diameter, double pitch)
{
    // The minor diameter of an ISO metric nut thread is D - 1.0825 P; a cutting tap's drill lies
    // a little above it (D - P), a forming tap's hole near D - 0.45 P.
    return {diameter - 1.1 * pitch, diameter - 0.4 * pitch};
}

ProgramCheck CheckProgram(const GeneratorInput &in, const Machine &machine,
                          const QStringList &toolNames)
{
    ProgramCheck out;
    Checker c(in, out);
    const CncDefinition &d = in.Definition;
    const QString program = LangText(textid::ChkProgram);
    c.whole(program, textid::ChkProgramNumber, d.seCisloProgramu);

    Heights h;
    h.safe = in.SafeDistance;
    h.axis = QString(in.ToolAxis);
    if (!std::isfinite(in.SafeDistance) || std::fabs(in.SafeDistance) >= kMaxMagnitude)
        c.error(LangText(textid::ChkUnreadable)
                    .arg(program, LangText(textid::ChkSafeDistance), c.shown(in.SafeDistance)));

    Operation drill, tap;
    if (d.Drill.Used) drill = CheckOperation(c, in, d.Drill, false, toolNames, h);
    if (d.Tap.Used) tap = CheckOperation(c, in, d.Tap, true, toolNames, h);

    if (drill.used && tap.used) {
        if (drill.depth && tap.depth && *tap.depth < *drill.depth)
            c.warning(
                LangText(textid::ChkTapDeeper).arg(c.shown(*tap.depth), c.shown(*drill.depth)));
        double pitch = 0;
        if (drill.diameter && tap.diameter && *tap.diameter > 0 && *drill.diameter > 0 &&
            (numbers::TryReal(d.Tap.Feed, in.DecimalSeparator, pitch) ||
             numbers::TryReal(d.Tap.Feed, QLatin1Char('.'), pitch)) &&
            pitch > 0) {
            const TapDrillRange r = UsualTapDrill(*tap.diameter, pitch);
            const double drilled = *drill.diameter;
            if (drilled < r.Low - 1e-9 || drilled > r.High + 1e-9)
                c.warning(LangText(textid::ChkTapDrill)
                              .arg(c.shown(drilled), numbers::Fixed(r.Low, 2, in.DecimalSeparator),
                                   numbers::Fixed(r.High, 2, in.DecimalSeparator),
                                   c.shown(*tap.diameter), c.shown(pitch)));
        }
    }

    if (const QString fault = TapKindFault(in, machine); !fault.isEmpty()) out.Errors.append(fault);

    // What the holes are as wide as: the job's hole and the tools that make it.
    double width = 0;
    double hole = 0;
    if (numbers::TryReal(in.Inputs.HoleDiameter, in.DecimalSeparator, hole)) width = hole;
    for (const Operation *o : {&drill, &tap})
        if (o->used && o->diameter) width = std::max(width, *o->diameter);
    if (const auto apart = NeighbourDistance(in); apart && width > *apart + 1e-9)
        c.warning(LangText(textid::ChkOverlap)
                      .arg(c.shown(width), numbers::Fixed(*apart, 3, in.DecimalSeparator)));

    // The listing's precision reaches the program when the machine gives no decimals of its own.
    if (machine.ProgramDecimals < 0) {
        for (const QString &item : in.PairList) {
            const qsizetype semi = item.indexOf(QLatin1Char(';'));
            const QStringView a = QStringView(item).first(std::max<qsizetype>(semi, 0)),
                              b = QStringView(item).sliced(semi + 1);
            if (SignificantDigits(a) > 15 || SignificantDigits(b) > 15) {
                c.error(LangText(textid::ChkUnreadable)
                            .arg(LangText(textid::ChkJob), LangText(textid::ChkCoordinates), item));
                break;
            }
        }
    }
    return out;
}

ProgramCheck CheckProgram(const GeneratorInput &in, const MachineFiles &files)
{
    // Without a machine or a template to read there is no program to check: the generator says so.
    if (!files.TemplateUsable) return {};
    if (!files.Errors.isEmpty()) return {files.Errors, {}};
    QStringList tools;
    try {
        tools = ToolNames(in);
    } catch (const Error &e) {
        return ReadFailure(e);
    }
    return CheckProgram(in, files.Entry, tools);
}

ProgramCheck CheckProgram(const GeneratorInput &in)
{
    // Without a machine or a template to read there is no program to check: the generator says so.
    const QString name = in.Definition.edtStroj;
    if (!TemplateUsable(name)) return {};
    Machine machine;
    QStringList tools;
    try {
        machine = ReadMachine(name);
        tools = ToolNames(in);
    } catch (const Error &e) {
        return ReadFailure(e);
    }
    return CheckProgram(in, machine, tools);
}
