/*
 * Builds a job document from the command line and prints its computed holes as a listing or as
 * JSON, saving it when asked. PrepareJob is shared with the cnc command: it loads the settings,
 * writes the settings options into them, opens the job document or makes a new one from them,
 * overwrites its input texts, sets the hole count and then the hole selection. It returns -1 to go
 * on, or the exit code after printing why. The shared settings record carries the coordinate
 * system, hole position and precision from PrepareJob to the later steps, which read them back.
 * Compute parses, prepares, computes, writes and finally calls SaveForCli.
 */
#include "cli.h"
#include "calc/degrees.h"
#include "calc/holesel.h"
#include "common/error.h"
#include "common/numbers.h"
#include "doc/document.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <stdexcept>

namespace cli {

namespace {

// "1,3-4,6-8": the holes kept.
QList<bool> KeepList(const QString &text, int holeCount)
{
    // One entry per hole, all left out until named; a count below zero gives an empty list, so
    // every item then fails the range check.
    QList<bool> kept(qMax(holeCount, 0), false);
    // One item: a hole number, or two joined by a dash, spaces allowed around each.
    static const QRegularExpression item(QStringLiteral("^\\s*(\\d+)\\s*(?:-\\s*(\\d+)\\s*)?$"));
    // An empty text splits into one empty part, which does not match and fails.
    for (const QString &part : text.split(QLatin1Char(','))) {
        auto m = item.match(part);
        if (!m.hasMatch())
            throw std::invalid_argument(
                ("--keep: '" + part + "' is not a hole or a range").toStdString());
        // toInt gives 0 for a number too long for an int, which then fails the check below as
        // below 1.
        int from = m.captured(1).toInt(),
            to = m.captured(2).isEmpty() ? from : m.captured(2).toInt();
        if (from < 1 || to < from || to > holeCount)
            throw std::invalid_argument(("--keep: '" + part.trimmed() + "' is outside holes 1 to " +
                                         QString::number(holeCount))
                                            .toStdString());
        // With 5 holes "1,3-4" keeps holes 1, 3 and 4; an overlapping or repeated item just sets
        // the same entries again.
        for (int i = from; i <= to; ++i) kept[i - 1] = true;
    }
    return kept;
}

// The computed job as one JSON document: its values and every hole, kept or not. The
// coordinates are the listing's, rounded to its decimals, so a script reads what a person sees.
QByteArray JobJson(const JobDocument &doc, const JobResults &r, int precision, QChar sep)
{
    const Job &job = doc.job;
    // Rounded through the fixed text with a point and back, so with precision 3 a coordinate of
    // 12.34567 is written as 12.346, as the listing shows it.
    const auto rounded = [precision](double v) {
        return numbers::Fixed(v, precision, QLatin1Char('.')).toDouble();
    };
    // a number field's value, null where the field holds none (an empty hole diameter)
    const auto field = [sep](const QString &text) -> QJsonValue {
        double v = 0;
        return numbers::TryReal(text, sep, v) ? QJsonValue(v) : QJsonValue(QJsonValue::Null);
    };
    // Each hole's coordinate keys are the job's axis letters in lower case, X becoming "x".
    const QString a1 = QString(job.Axis1).toLower(), a2 = QString(job.Axis2).toLower();
    QJsonArray holes;
    for (const Hole &h : r.Holes) {
        // the angle as added up hole by hole, to 12 digits: 22.5 rather than 22.499999999999996
        holes.append(
            QJsonObject{{QStringLiteral("number"), h.Number},
                        {QStringLiteral("kept"), h.Kept},
                        {QStringLiteral("angle"), QString::number(h.Angle, 'g', 12).toDouble()},
                        {a1, rounded(h.Pos1)},
                        {a2, rounded(h.Pos2)}});
    }
    const QJsonObject o{
        {QStringLiteral("order"), doc.Inputs.Order},
        {QStringLiteral("author"), doc.Inputs.Author},
        {QStringLiteral("drawing"), doc.Inputs.Drawing},
        {QStringLiteral("hole_count"), job.HoleCount},
        {QStringLiteral("pitch_diameter"), field(doc.Inputs.PitchDiameter)},
        {QStringLiteral("hole_kind"), doc.Inputs.HoleKind},
        {QStringLiteral("hole_diameter"), field(doc.Inputs.HoleDiameter)},
        {QStringLiteral("first_angle"), field(doc.Inputs.FirstAngle)},
        {QStringLiteral("angle_step"), QString::number(job.AngleStep, 'g', 12).toDouble()},
        {QStringLiteral("coordinate_system"), CoordSystemName(doc.CoordSystem)},
        {QStringLiteral("axes"), QJsonArray{QString(job.Axis1), QString(job.Axis2)}},
        {QStringLiteral("tool_axis"), QString(job.ToolAxis)},
        {QStringLiteral("plane"), job.PlaneCode},
        {QStringLiteral("precision"), precision},
        {QStringLiteral("holes"), holes},
    };
    return QJsonDocument(o).toJson();
}

} // namespace

QStringList JobValueOptions()
{
    return {QStringLiteral("holes"),
            QStringLiteral("diameter"),
            QStringLiteral("hole-kind"),
            QStringLiteral("hole-diameter"),
            QStringLiteral("first-angle"),
            QStringLiteral("order"),
            QStringLiteral("author"),
            QStringLiteral("drawing"),
            QStringLiteral("coord-system"),
            QStringLiteral("hole-pos"),
            QStringLiteral("precision"),
            QStringLiteral("keep"),
            QStringLiteral("decimal-separator"),
            QStringLiteral("first-angle-dms"),
            QStringLiteral("quadrants")};
}

// Called while parsing, before any file is read, for each command taking the job options.
void CheckJobOptions(const Args &a)
{
    if (a.has(QStringLiteral("first-angle")) && a.has(QStringLiteral("first-angle-dms")))
        throw std::invalid_argument("--first-angle and --first-angle-dms exclude each other");
    if (a.has(QStringLiteral("keep")) && a.has(QStringLiteral("quadrants")))
        throw std::invalid_argument("--keep and --quadrants exclude each other");
}

namespace {

// --quadrants or --keep: the holes kept. Returns -1 when done, else the exit code after
// printing why.
int ApplySelection(const Args &a, JobDocument &doc)
{
    // CheckJobOptions refuses --keep with --quadrants, so at most one of these two blocks runs.
    if (a.has(QStringLiteral("quadrants"))) {
        // the hole selection's boxes: the holes of the quadrants not named are left out. A count
        // that does not split into quadrants would keep every hole (the window warns and keeps
        // them): here that would drill holes the command asked to leave out, so it fails.
        bool q[4];
        if (!ParseQuadrants(a.value(QStringLiteral("quadrants")), q)) {
            PrintError(QStringLiteral("--quadrants takes quadrant numbers 1 to 4, such as 1,3"));
            return Usage;
        }
        // Naming all four quadrants keeps every hole anyway, so it is taken even when the count
        // does not split into quadrants.
        if (!QuadrantsExist(doc.job.HoleCount) && !(q[0] && q[1] && q[2] && q[3])) {
            PrintError(QStringLiteral("--quadrants %1: %2 holes: %3")
                           .arg(a.value(QStringLiteral("quadrants")))
                           .arg(doc.job.HoleCount)
                           .arg(QuadrantWarningText()));
            return Failed;
        }
        doc.job.Kept = SelectQuadrants(doc.job.HoleCount, q[0], q[1], q[2], q[3]);
        // Marks the selection as in force, so the holes left out of Kept stay out.
        doc.job.LeftOutActive = true;
    }
    if (a.has(QStringLiteral("keep"))) {
        try {
            doc.job.Kept = KeepList(a.value(QStringLiteral("keep")), doc.job.HoleCount);
            doc.job.LeftOutActive = true;
        } catch (const std::invalid_argument &e) {
            PrintError(QString::fromUtf8(e.what()));
            return Usage;
        }
    }
    // -1 tells the caller to go on; a value of 0 or more is an exit code.
    return -1;
}

} // namespace

int PrepareJob(const Args &a, JobDocument &doc, QChar sep)
{
    // Settings are loaded first so the options below overwrite the stored values, not the other
    // way round.
    LoadSettingsForCli();
    SettingsRecord &s = Settings();
    // The limit comes from the stored settings and is used below to bound --holes.
    const int holesMax = s.HoleCountLimit();
    int32_t holes = 0;
    try {
        if (a.has(QStringLiteral("coord-system")))
            s.CoordSystem =
                int8_t(SettingsOption(a, QStringLiteral("coord-system"), "CoordSystem"));
        if (a.has(QStringLiteral("hole-pos")))
            s.HolePos = int8_t(SettingsOption(a, QStringLiteral("hole-pos"), "HolePos"));
        if (a.has(QStringLiteral("precision")))
            s.Precision = int8_t(SettingsOption(a, QStringLiteral("precision"), "Precision"));
        // Any int32 is taken here; a count outside the limit is only warned about below, not
        // refused.
        if (a.has(QStringLiteral("holes")))
            holes = WholeNumber(QStringLiteral("holes"), a.value(QStringLiteral("holes")),
                                INT32_MIN, INT32_MAX, RangeMessage::Any);
    } catch (const std::invalid_argument &e) {
        PrintError(QString::fromUtf8(e.what()));
        return Usage;
    }
    // Read after --precision so a given precision is the one used for the hole count and the first
    // angle.
    const int precision = s.Precision;

    if (a.positional.isEmpty()) {
        // A new document takes its values from the settings just changed by the options.
        doc = NewJobDocument(s, sep);
    } else {
        if (!OpenForCli(doc, a.positional[0], sep)) return Failed;
        // An opened document carries its own coordinate system, so --coord-system is written into
        // it again.
        if (a.has(QStringLiteral("coord-system"))) doc.CoordSystem = s.CoordSystem;
    }
    InputTexts &in = doc.Inputs;

    if (a.has(QStringLiteral("order"))) in.Order = a.value(QStringLiteral("order"));
    if (a.has(QStringLiteral("author"))) in.Author = a.value(QStringLiteral("author"));
    if (a.has(QStringLiteral("drawing"))) in.Drawing = a.value(QStringLiteral("drawing"));
    if (a.has(QStringLiteral("holes"))) {
        const QString text = a.value(QStringLiteral("holes"));
        // With a limit of 360, --holes 0 warns and uses 1 and --holes 400 uses 360; a count in
        // range keeps the text as it was given.
        if (holes < 1 || holes > holesMax)
            PrintWarning(QStringLiteral("--holes %1 is outside 1 to %2 (HolesMax): %3 is used")
                             .arg(text)
                             .arg(holesMax)
                             .arg(qBound(1, holes, holesMax)));
        // the step's status text has no place here, so its label is not looked up
        const HoleCountResult r = SetHoleCount(
            doc, holes < 1 || holes > holesMax ? QString::number(qBound(1, holes, holesMax)) : text,
            s.HolePos, precision, sep);
        // A hole count error is printed, and the job is still prepared and returned.
        if (!r.Error.isEmpty()) PrintError(r.Error);
    }
    if (a.has(QStringLiteral("diameter"))) in.PitchDiameter = a.value(QStringLiteral("diameter"));
    if (a.has(QStringLiteral("hole-kind"))) in.HoleKind = a.value(QStringLiteral("hole-kind"));
    if (a.has(QStringLiteral("hole-diameter")))
        in.HoleDiameter = a.value(QStringLiteral("hole-diameter"));
    if (a.has(QStringLiteral("first-angle")))
        in.FirstAngle = a.value(QStringLiteral("first-angle"));
    if (a.has(QStringLiteral("first-angle-dms"))) {
        // as the angle entry writes it back: fixed with the precision's decimals
        int32_t d = 0, m = 0, sec = 0;
        if (!ParseDegreeTriple(a.value(QStringLiteral("first-angle-dms")), d, m, sec)) {
            PrintError(QStringLiteral("--first-angle-dms takes D:M:S, degrees 0 to %1, minutes "
                                      "and seconds 0 to %2")
                           .arg(MaxDegrees)
                           .arg(MaxMinutes));
            return Usage;
        }
        // The degrees, minutes and seconds become one decimal angle, written with the precision's
        // decimals and the chosen separator.
        in.FirstAngle = numbers::Fixed(DegreeToDec(d, m, sec), precision, sep);
    }
    // The selection comes last because it reads the hole count set above.
    return ApplySelection(a, doc);
}

int Compute(const QStringList &argList)
{
    Args a;
    QChar sep;
    try {
        // The job options plus --save; --pairs and --json are the flags, and they cannot be given
        // together.
        a = Parse(argList, JobValueOptions() << QStringLiteral("save"),
                  {QStringLiteral("pairs"), QStringLiteral("json")});
        if (a.positional.size() > 1)
            throw std::invalid_argument("compute takes at most one job document");
        if (a.flags.contains(QStringLiteral("pairs")) && a.flags.contains(QStringLiteral("json")))
            throw std::invalid_argument("--pairs and --json exclude each other");
        CheckJobOptions(a);
        // The separator is known before PrepareJob, which reads and writes every number text with
        // it.
        sep = DecimalSeparator(a);
    } catch (const std::invalid_argument &e) {
        PrintError(QString::fromUtf8(e.what()));
        return Usage;
    }

    JobDocument doc;
    // PrepareJob returns -1 to go on, otherwise the exit code after printing why.
    if (const int exit = PrepareJob(a, doc, sep); exit >= 0) return exit;
    // the holes alone: the listing is written as one text, not as a string per hole
    const int precision = Settings().Precision;
    const JobResults result = ComputeJob(doc, precision, sep, HoleTexts::None);
    if (!result.Error.isEmpty()) {
        PrintError(result.Error);
        return Failed;
    }
    // the job is saved also when the listing could not be written
    const bool printed =
        a.flags.contains(QStringLiteral("json"))
            ? WriteStdout(JobJson(doc, result, precision, sep))
            : WriteStdout(ListingText(result.Holes, doc.Inputs.HoleCount, doc.Inputs.PitchDiameter,
                                      doc.job.Axis1, doc.job.Axis2, precision, sep,
                                      a.flags.contains(QStringLiteral("pairs"))));
    // A failed save gives Failed; a failed listing gives Failed even when the save succeeded.
    const int saved = SaveForCli(a, doc, sep);
    return printed ? saved : Failed;
}

int SaveForCli(const Args &a, JobDocument &doc, QChar sep)
{
    // Without --save there is nothing to do and the run counts as done.
    if (!a.has(QStringLiteral("save"))) return Done;
    try {
        SaveJobDocument(doc, a.value(QStringLiteral("save")), sep);
    } catch (const Error &e) {
        PrintError(ErrorText(LangText(textid::SaveFailed), e.text()));
        return Failed;
    }
    return Done;
}

} // namespace cli
