#include "document.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/vectorstate.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QFileInfo>
#include <algorithm>
#include <type_traits>

JobResults ComputeJob(JobDocument &doc, int precision, QChar sep, HoleTexts texts)
{
    JobResults r;
    // the arithmetic of every hole at full speed, whatever hashing of strings came before
    ClearUpperVectorState();
    try {
        NormalizeInputs(doc.Inputs, doc.job, precision, sep);
        SetupAxes(doc.job, doc.CoordSystem);
        static_cast<ComputeResult &>(r) =
            ComputeHoles(doc.job, doc.Inputs.HoleCount, doc.Inputs.PitchDiameter, doc.CoordSystem,
                         precision, sep, texts);
    } catch (const Error &e) {
        r.Error = CalcErrorText(e.text());
    }
    return r;
}

HoleCountResult SetHoleCount(JobDocument &doc, const QString &countText, int holePos, int precision,
                             QChar sep, const QString &stepLabel)
{
    doc.Inputs.HoleCount = countText;
    HoleCountResult r = HoleCountChange(doc.job, countText, holePos, precision, sep, stepLabel);
    if (r.Error.isEmpty()) doc.Inputs.FirstAngle = r.FirstAngleText;
    return r;
}

JobDocument NewJobDocument(const SettingsRecord &settings, QChar sep)
{
    JobDocument doc;
    doc.CoordSystem = settings.CoordSystem;
    SetHoleCount(doc, QStringLiteral("8"), settings.HolePos, settings.Precision, sep);
    return doc;
}

namespace {

// The first `max` characters; a character outside the basic plane counts once and is never split.
QString FirstChars(const QString &text, qsizetype max)
{
    qsizetype units = 0;
    for (qsizetype chars = 0; chars < max && units < text.size(); ++chars)
        units += (text[units].isHighSurrogate() && units + 1 < text.size() &&
                  text[units + 1].isLowSurrogate())
                     ? 2
                     : 1;
    return text.left(units);
}

// A spin field's value: its integer, the minimum when the text spells none, kept in range.
int32_t SpinValue(QString &text, const QString &def, CncRange range)
{
    if (text.isEmpty()) text = def;
    int32_t v = range.min;
    if (!numbers::TryInt(text, v)) v = range.min;
    return std::clamp(v, range.min, range.max);
}

// A definition field's name in a message: its operation and its label.
QString FieldName(const CncField &f, CncPage page)
{
    const QString label = LangText(f.text.on(page));
    if (page == CncPage::None) return label;
    return LangText(page == CncPage::Tap ? textid::ChkTapping : textid::ChkDrilling) +
           QStringLiteral(", ") + label;
}

double FloatField(const QString &text, QChar sep, const CncField &f, CncPage page)
{
    if (text.isEmpty()) return JobRecord::FloatMarker;
    return numbers::ToRealNamedBy(text, sep, [&] { return FieldName(f, page); });
}

int16_t SubprogramField(const QString &text, const CncField &f, CncPage page)
{
    if (text.isEmpty()) return JobRecord::IntMarker;
    int32_t v;
    if (!numbers::TryInt(text, v)) v = numbers::ToInt(text, FieldName(f, page));
    // -32768 is the empty marker, so the field holds -32767 to 32767.
    if (v < SubprogramMin || v > SubprogramMax)
        throw Error(FieldName(f, page) +
                    QStringLiteral(": '%1' is not a subprogram number from %2 to %3")
                        .arg(text, QString::number(SubprogramMin), QString::number(SubprogramMax)));
    return int16_t(v);
}

QString FloatText(double v, QChar sep)
{
    return v == JobRecord::FloatMarker ? QString() : numbers::General(v, sep);
}

// One field of the definition into the record. An empty spin field is set to its default in
// `field` first; the record keeps the low bits of what is beyond its type.
template <typename Field, typename Raw>
void ToRecord(const CncField &f, CncPage page, Field &field, Raw &raw, QChar sep)
{
    if constexpr (std::is_same_v<Field, bool>) {
        raw = field ? 1 : 0;
    } else if constexpr (std::is_same_v<Field, int>) {
        raw = Raw(field);
    } else if constexpr (std::is_same_v<Raw, QString>) {
        raw = FirstChars(field, f.range.on(page).max);
    } else if constexpr (std::is_same_v<Raw, double>) {
        raw = FloatField(field, sep, f, page);
    } else if (f.value == CncValue::Subprogram) {
        raw = SubprogramField(field, f, page);
    } else {
        const QString def = *FieldText(CncDefinition(), f, page);
        raw = Raw(SpinValue(field, def, f.range.on(page)));
    }
}

// One field of the record into the definition: a radio choice outside the group's items is no
// choice, a spin value is kept in its range.
template <typename Field, typename Raw>
void FromRecord(const CncField &f, CncPage page, Field &field, const Raw &raw, QChar sep)
{
    const CncRange range = f.range.on(page);
    if constexpr (std::is_same_v<Field, bool>) {
        field = raw != 0;
    } else if constexpr (std::is_same_v<Field, int>) {
        field = raw >= range.min && raw <= range.max ? int(raw) : -1;
    } else if constexpr (std::is_same_v<Raw, QString>) {
        field = raw;
    } else if constexpr (std::is_same_v<Raw, double>) {
        field = FloatText(raw, sep);
    } else if (f.value == CncValue::Subprogram) {
        field = raw == JobRecord::IntMarker ? QString() : QString::number(raw);
    } else {
        field = QString::number(std::clamp<int32_t>(raw, range.min, range.max));
    }
}

} // namespace

JobRecord MakeJobRecord(JobDocument &doc, QChar sep)
{
    const InputTexts &in = doc.Inputs;
    const Job &job = doc.job;
    JobRecord r;
    r.Order = FirstChars(in.Order, 255);
    r.Author = FirstChars(in.Author, 255);
    r.Drawing = FirstChars(in.Drawing, 255);
    r.HoleCount = job.HoleCount;
    r.LeftOutActive = job.LeftOutActive ? 1 : 0;
    if (job.LeftOutActive)
        for (int i = 1; i <= std::min(job.HoleCount, 1000); ++i)
            r.Kept[size_t(i - 1)] = job.IsKept(i) ? 1 : 0;
    r.PitchDiameter = numbers::ToRealNamedBy(in.PitchDiameter, sep,
                                             [] { return LangText(textid::LblPitchDiameter); });
    r.HoleKind = FirstChars(in.HoleKind, 10);
    r.HoleDiameter = numbers::ToRealNamedBy(in.HoleDiameter, sep,
                                            [] { return LangText(textid::FieldHoleDiameter); });
    r.FirstAngle = FirstAngleOf(job, in.FirstAngle, sep); // a typed angle: the text's value
    r.CoordSystem = uint8_t(doc.CoordSystem);
    ForEachCncField(doc.Definition, r,
                    [sep](const CncField &f, CncPage page, auto &field, auto &raw) {
                        ToRecord(f, page, field, raw, sep);
                    });
    return r;
}

JobDocument ApplyJobRecord(const JobRecord &r, const SettingsRecord &s, QChar sep,
                           QStringList *warnings)
{
    JobDocument a;
    a.Inputs.Order = r.Order;
    a.Inputs.Author = r.Author;
    a.Inputs.Drawing = r.Drawing;
    // the count first: its change resets the selection and the first angle
    const int32_t count = std::clamp<int32_t>(r.HoleCount, 1, s.HoleCountLimit());
    if (warnings && count != r.HoleCount)
        warnings->append(
            QStringLiteral("the hole count %1 is outside 1 to %2 (HolesMax): %3 is used")
                .arg(r.HoleCount)
                .arg(s.HoleCountLimit())
                .arg(count));
    SetHoleCount(a, QString::number(count), s.HolePos, s.Precision, sep);
    a.job.LeftOutActive = r.LeftOutActive != 0;
    if (a.job.LeftOutActive) {
        a.job.Kept.fill(true, count);
        for (int i = 1; i <= std::min(count, 1000); ++i)
            a.job.Kept[i - 1] = r.Kept[size_t(i - 1)] == 1;
    }
    a.Inputs.PitchDiameter = numbers::General(r.PitchDiameter, sep);
    a.Inputs.HoleKind = r.HoleKind;
    a.Inputs.HoleDiameter = numbers::General(r.HoleDiameter, sep);
    a.Inputs.FirstAngle = numbers::General(r.FirstAngle, sep);
    SetExactFirstAngle(a.job, r.FirstAngle, a.Inputs.FirstAngle);
    // a byte no coordinate system list can show is taken as "XY"
    a.CoordSystem = CoordSystemRow(r.CoordSystem) ? r.CoordSystem : 0;
    ForEachCncField(a.Definition, r,
                    [sep](const CncField &f, CncPage page, auto &field, const auto &raw) {
                        FromRecord(f, page, field, raw, sep);
                    });
    return a;
}

JobDocument OpenJobDocument(const QString &path, const SettingsRecord &settings, QChar sep,
                            QStringList *warnings)
{
    JobDocument doc = ApplyJobRecord(ReadJobDocument(path, warnings), settings, sep, warnings);
    doc.Path = path;
    return doc;
}

void SaveJobDocument(JobDocument &doc, const QString &path, QChar sep)
{
    WriteJobDocument(path, MakeJobRecord(doc, sep));
}

QString DocumentFilter()
{
    return QStringLiteral("Kruhomer (*.krd)");
}
QString DocumentSuffix()
{
    return QStringLiteral("krd");
}

QString SaveQuestionText(const QString &path)
{
    const QString question = LangText(textid::SaveQuestion);
    if (path.isEmpty()) return question + QLatin1Char('?');
    return question + QStringLiteral("\r\"") + path + QStringLiteral("\"?");
}

QString DocumentCaption(const QString &path, const QString &appTitle)
{
    if (path.isEmpty()) return appTitle;
    return QFileInfo(path).fileName() + QStringLiteral(" - ") + appTitle;
}
