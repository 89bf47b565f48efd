// The job value: the compute steps, a new job, and a job through save and open.
#include "doc/document.h"
#include "settings/settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
const QChar kComma = QLatin1Char(',');
}

TEST(JobDocument, FailedStepKeepsTheTextsNormalisedBeforeIt)
{
    JobDocument doc;
    doc.Inputs.HoleDiameter = QStringLiteral("10");
    doc.Inputs.PitchDiameter = QStringLiteral("1x0");
    doc.Inputs.FirstAngle = QStringLiteral("5");
    const JobResults r = ComputeJob(doc, 3, kComma);
    EXPECT_EQ(r.Error, QStringLiteral("Při výpočtu nastala chyba:\r'1x0' is not a valid floating point value."));
    EXPECT_TRUE(r.Lines.isEmpty());
    EXPECT_TRUE(r.PairList.isEmpty());
    EXPECT_EQ(doc.Inputs.HoleDiameter, QStringLiteral("10,000"));
    EXPECT_EQ(doc.Inputs.PitchDiameter, QStringLiteral("1x0"));
    EXPECT_EQ(doc.Inputs.FirstAngle, QStringLiteral("5"));
}

TEST(JobDocument, NewJobAndItsComputation)
{
    SettingsRecord s;
    s.CoordSystem = 3;
    s.HolePos = 1;
    JobDocument doc = NewJobDocument(s, kComma);
    EXPECT_EQ(doc.Inputs.HoleCount, QStringLiteral("8"));
    EXPECT_EQ(doc.Inputs.HoleKind, QStringLiteral("D"));
    EXPECT_EQ(doc.Inputs.FirstAngle, QStringLiteral("0,000"));
    EXPECT_TRUE(doc.Inputs.PitchDiameter.isEmpty());
    EXPECT_EQ(doc.CoordSystem, 3);
    EXPECT_TRUE(doc.Path.isEmpty());
    EXPECT_FALSE(doc.Changed);
    EXPECT_EQ(doc.Definition, CncDefinition());

    doc.Inputs.PitchDiameter = QStringLiteral("100");
    const JobResults r = ComputeJob(doc, 3, kComma);
    ASSERT_TRUE(r.Error.isEmpty());
    EXPECT_EQ(r.Lines.first(), QStringLiteral("1.    Y  50,000   Z   0,000"));
    EXPECT_EQ(doc.job.PlaneCode, QStringLiteral("G19"));
    EXPECT_EQ(doc.Inputs.PitchDiameter, QStringLiteral("100,000"));
}

TEST(JobDocument, SaveAndOpenGiveTheSameJob)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plate.krd"));
    SettingsRecord s;
    JobDocument doc = NewJobDocument(s, kComma);
    doc.Inputs.Order = QStringLiteral("Příruba");
    doc.Inputs.Author = QStringLiteral("Novák");
    doc.Inputs.Drawing = QStringLiteral("V-7");
    SetHoleCount(doc, QStringLiteral("12"), s.HolePos, s.Precision, kComma);
    doc.Inputs.PitchDiameter = QStringLiteral("140,5");
    doc.Inputs.HoleKind = QStringLiteral("M");
    doc.Inputs.HoleDiameter = QStringLiteral("10");
    doc.Inputs.FirstAngle = QStringLiteral("7,25");
    doc.job.LeftOutActive = true;
    doc.job.Kept = QList<bool>(12, true);
    doc.job.Kept[2] = doc.job.Kept[11] = false;
    doc.CoordSystem = 2;
    doc.Definition.edtStroj = QStringLiteral("Fanuc 0i");
    doc.Definition.edtVPrumer = QStringLiteral("8,5");
    doc.Definition.edtZSmerPo.clear(); // an empty field stays empty
    doc.Definition.rgZavitovani = -1;
    const JobResults before = ComputeJob(doc, s.Precision, kComma);
    ASSERT_TRUE(before.Error.isEmpty());
    SaveJobDocument(doc, path, kComma);

    JobDocument opened = OpenJobDocument(path, s, kComma);
    EXPECT_EQ(opened.Path, path);
    EXPECT_EQ(opened.job.Kept, doc.job.Kept);
    EXPECT_EQ(opened.CoordSystem, 2);
    EXPECT_EQ(opened.Definition, doc.Definition);
    const JobResults after = ComputeJob(opened, s.Precision, kComma);
    EXPECT_EQ(after.Lines, before.Lines);
    EXPECT_EQ(after.PairList, before.PairList);
    // the texts as the computation leaves them are the same either way
    EXPECT_EQ(opened.Inputs.Order, doc.Inputs.Order);
    EXPECT_EQ(opened.Inputs.Author, doc.Inputs.Author);
    EXPECT_EQ(opened.Inputs.Drawing, doc.Inputs.Drawing);
    EXPECT_EQ(opened.Inputs.HoleCount, doc.Inputs.HoleCount);
    EXPECT_EQ(opened.Inputs.PitchDiameter, doc.Inputs.PitchDiameter);
    EXPECT_EQ(opened.Inputs.HoleKind, doc.Inputs.HoleKind);
    EXPECT_EQ(opened.Inputs.HoleDiameter, doc.Inputs.HoleDiameter);
    EXPECT_EQ(opened.Inputs.FirstAngle, doc.Inputs.FirstAngle);
}
