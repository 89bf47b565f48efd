#pragma once
#include "doc/document.h"
#include "exportrun.h"
#include "support/testenv.h"
#include "support/unzip.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace exporttest {

// The job of the plain-text example: order A-12, author Vorar, drawing V-1, 8 holes D10 on a
// circle of 100 from 22,5 degrees, 3 decimals, a decimal comma; `kept` leaves holes out.
inline ExportData SampleData(QChar sep = QLatin1Char(','), const QList<bool> &kept = {},
                             const QString &firstAngle = QStringLiteral("22,5"))
{
    JobDocument doc;
    InputTexts &in = doc.Inputs;
    in.Order = QStringLiteral("A-12");
    in.Author = QStringLiteral("Vorar");
    in.Drawing = QStringLiteral("V-1");
    in.HoleCount = QStringLiteral("8");
    in.HoleKind = QStringLiteral("D");
    in.HoleDiameter = QStringLiteral("10");
    in.PitchDiameter = QStringLiteral("100");
    in.FirstAngle = firstAngle;
    if (sep == QLatin1Char('.')) in.FirstAngle.replace(QLatin1Char(','), QLatin1Char('.'));
    doc.job.HoleCount = 8;
    doc.job.AngleStep = 45;
    doc.job.LeftOutActive = !kept.isEmpty();
    doc.job.Kept = kept;
    const JobResults r = ComputeJob(doc, 3, sep);
    EXPECT_EQ(r.Error, QString());
    ExportData d = MakeExportData(doc, r, 3, sep);
    // the picture at a fixed size, not the normal scale of the circle
    d.Picture->Size = QSize(145, 145);
    d.Picture->Circle = 100;
    d.Picture->Hole = 10;
    return d;
}

// The plain-text export of SampleData(), with its header and inputs: Windows-1250, CR LF.
inline QByteArray SampleText()
{
    return testenv::ReadAll(testenv::SourceDir() +
                            QStringLiteral("/tests/render/export/sample.txt"));
}

// A host that records the run and answers the stop question as told.
class ScriptedHost : public ExportHost {
public:
    int Max = -1;
    QList<int> Advanced;
    int Questions = 0;
    int Resets = 0;
    int StopAt = -1; // the stop request is set while item StopAt is handled
    bool AnswerYes = false;
    bool Pending = false;

    void SetProgressMax(int max) override { Max = max; }
    void Advance(int number) override
    {
        Advanced.append(number);
        if (number == StopAt) Pending = true;
    }
    bool StopRequested() const override { return Pending; }
    bool ConfirmStop() override
    {
        ++Questions;
        if (!AnswerYes) Pending = false;
        return AnswerYes;
    }
    void ResetProgress() override { ++Resets; }
};

using testenv::Unzip;

// Converts files with LibreOffice, headless, with a profile of its own so that parallel runs do
// not meet; the results land beside the inputs. Returns the converted paths.
inline QStringList ConvertWithLibreOffice(const QStringList &files, const QString &format,
                                          const QString &extension)
{
    static QTemporaryDir profile;
    const QString outdir = QFileInfo(files.first()).absolutePath();
    QStringList args = {QStringLiteral("--headless"),
                        QStringLiteral("--norestore"),
                        QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                        QStringLiteral("--convert-to"),
                        format,
                        QStringLiteral("--outdir"),
                        outdir};
    args += files;
    const testenv::ProcessResult r = testenv::RunProgram(QStringLiteral("soffice"), args);
    EXPECT_EQ(r.exit, 0) << r.err.constData();
    QStringList out;
    for (const QString &f : files) {
        const QString converted =
            outdir + QLatin1Char('/') + QFileInfo(f).completeBaseName() + extension;
        EXPECT_TRUE(QFileInfo::exists(converted)) << converted.toStdString() << "\n"
                                                  << r.out.constData() << r.err.constData();
        out << converted;
    }
    return out;
}

} // namespace exporttest
