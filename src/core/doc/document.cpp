#include "document.h"
#include "jobrecord.h"
#include "common/error.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QFileInfo>

JobResults ComputeJob(JobDocument &doc, int precision, QChar sep, HoleTexts texts)
{
    JobResults r;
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
