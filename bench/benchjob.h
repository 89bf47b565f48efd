// The job the benchmarks measure: a new job document with its hole count set as the count field
// sets it, computed by the compute command's own steps (ComputeJob).
#pragma once
#include "doc/document.h"
#include "settings/settings.h"

namespace benchjob {

inline constexpr int kPrecision = 3;
inline const QChar kSep = QLatin1Char(',');

// A new job of `holes` holes of diameter `hole` on a circle of `pitch`; `stepLabel` goes before
// the angle step in the first angle's text.
inline JobDocument Document(int holes, const QString &pitch, const QString &hole,
                            const QString &stepLabel = QString())
{
    JobDocument doc = NewJobDocument(SettingsRecord(), kSep);
    SetHoleCount(doc, QString::number(holes), 0, kPrecision, kSep, stepLabel);
    doc.Inputs.PitchDiameter = pitch;
    doc.Inputs.HoleDiameter = hole;
    return doc;
}

inline JobResults Compute(JobDocument &doc)
{
    return ComputeJob(doc, kPrecision, kSep);
}

} // namespace benchjob
