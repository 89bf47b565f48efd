// What the suites that run the shipped templates share: the program folder of the source tree,
// and LinuxCNC's interpreter rs274 (linuxcnc-uspace) run over a program.
#pragma once
#include "cnc/generator.h"
#include "common/programdir.h"
#include "doc/document.h"
#include "support/testenv.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace cncrun {

// The safe distance of every job these suites make.
inline constexpr double kSafe = 50;

// A job of M10 holes the control suites run: `count` holes on a circle of `pitch`, `kept` (empty:
// all), the first angle when given, else the default one.
struct CircleInputs {
    QString count, pitch;
    int coordSystem = 0;
    QList<bool> kept;
    int precision = 3;
    QChar sep = QLatin1Char('.');
    QString firstAngle, order;
};

// The job computed as the compute command computes it, made into the generator's input at the
// safe distance kSafe and a fixed date, and its kept holes in order.
struct CircleJob {
    GeneratorInput input;
    QList<::Hole> kept;
};

inline CircleJob ComputeCircle(const CircleInputs &c)
{
    JobDocument doc;
    doc.CoordSystem = c.coordSystem;
    doc.Inputs.PitchDiameter = c.pitch;
    doc.Inputs.HoleKind = QStringLiteral("M");
    doc.Inputs.HoleDiameter = QStringLiteral("10");
    doc.Inputs.Order = c.order;
    SetHoleCount(doc, c.count, 0, c.precision, c.sep);
    if (!c.firstAngle.isEmpty()) doc.Inputs.FirstAngle = c.firstAngle;
    if (!c.kept.isEmpty()) {
        doc.job.LeftOutActive = true;
        doc.job.Kept = c.kept;
    }
    const JobResults r = ComputeJob(doc, c.precision, c.sep);
    CircleJob out;
    for (const ::Hole &h : r.Holes)
        if (h.Kept) out.kept.append(h);
    out.input = ProgramInput(doc, r, kSafe, c.sep);
    out.input.DateText = QStringLiteral("24.12.2024 8:05:09");
    return out;
}

// A test on the shipped lists and templates of the source tree.
class ShippedFolder : public ::testing::Test {
protected:
    void SetUp() override { SetProgramFolder(testenv::SourceDir()); }
    void TearDown() override { SetProgramFolder(QString()); }
};

// The same for a parameterised test.
template <typename Param>
class ShippedFolderWithParam : public ShippedFolder, public ::testing::WithParamInterface<Param> {};

// The interpreter's path; empty when it is not installed.
inline QString Rs274()
{
    static const QString path = QStandardPaths::findExecutable(QStringLiteral("rs274"));
    return path;
}

// One run of the interpreter: its canonical commands and what it said besides.
struct Rs274Run {
    bool normalExit = false;
    int exitCode = -1;
    QString said;  // its output less the "executing" line
    QString canon; // the canonical commands
    bool Refused() const { return !normalExit || exitCode != 0 || !said.isEmpty(); }
};

// Runs `lines` through rs274 with the tool table `tools` and the reference point of G28 high
// above the work, waiting at most `waitMs`, and kills it when it takes longer.
inline Rs274Run RunRs274(const QStringList &lines, const QByteArray &tools, int waitMs)
{
    Rs274Run run;
    QTemporaryDir dir;
    if (!dir.isValid()) {
        run.said = QStringLiteral("no temporary folder");
        return run;
    }
    const QString table = dir.filePath(QStringLiteral("tools.tbl")),
                  params = dir.filePath(QStringLiteral("params.var"));
    const QString program = dir.filePath(QStringLiteral("program.ngc")),
                  out = dir.filePath(QStringLiteral("canon.txt"));
    testenv::WriteAll(table, tools);
    // G28's point, in the interpreter's own units (inches): far above the work on every axis.
    testenv::WriteAll(params, "5161\t20.0\n5162\t20.0\n5163\t20.0\n5220\t1.0\n");
    testenv::WriteAll(program, EncodeProgram(lines));
    QProcess p;
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(Rs274(), {QStringLiteral("-t"), table, QStringLiteral("-v"), params,
                      QStringLiteral("-g"), program, out});
    if (!p.waitForFinished(waitMs)) {
        p.kill();
        p.waitForFinished();
    }
    run.canon = QString::fromUtf8(testenv::ReadAll(out));
    run.said = QString::fromUtf8(p.readAll()).remove(QStringLiteral("executing")).trimmed();
    run.normalExit = p.exitStatus() == QProcess::NormalExit;
    run.exitCode = p.exitCode();
    return run;
}

} // namespace cncrun
