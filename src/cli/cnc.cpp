#include "cli.h"
#include "cnc/cncdef.h"
#include "cnc/checks.h"
#include "cnc/generator.h"
#include "cnc/lists.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/programdir.h"
#include "doc/document.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <cstdio>
#include <stdexcept>

namespace cli {

namespace {

// LinuxCNC's AXIS reads "FILTER_PROGRESS=N" lines on a filter's standard error as a percentage.
void FilterProgress(int percent)
{
    std::fprintf(stderr, "FILTER_PROGRESS=%d\n", percent);
}

bool ForLinuxCnc(const CncDefinition &d)
{
    const QString name = QStringLiteral("LinuxCNC");
    return d.edtStroj.contains(name, Qt::CaseInsensitive) ||
           d.lblSystem.contains(name, Qt::CaseInsensitive);
}

} // namespace

int Cnc(const QStringList &argList)
{
    const QString output = QStringLiteral("output"), folder = QStringLiteral("program-folder"),
                  safeName = QStringLiteral("safe-distance"), save = QStringLiteral("save"),
                  strictName = QStringLiteral("strict");
    Args a;
    bool filter = false;
    QChar sep;
    double safeDistance = 0;
    try {
        // "-o OUT" is the one short option; it means --output.
        QStringList args;
        for (qsizetype i = 0; i < argList.size(); ++i) {
            if (argList[i] != QLatin1String("-o")) {
                args.append(argList[i]);
                continue;
            }
            if (i + 1 >= argList.size()) throw std::invalid_argument("-o needs a value");
            args << QStringLiteral("--output") << argList[++i];
        }
        a = Parse(args,
                  JobValueOptions() << CncValueOptions() << output << folder << safeName << save,
                  CncFlagOptions() << QStringLiteral("filter") << strictName);
        if (a.positional.size() > 1)
            throw std::invalid_argument("cnc takes at most one job document");
        CheckJobOptions(a);
        filter = a.flags.contains(QStringLiteral("filter"));
        if (filter && a.positional.isEmpty())
            throw std::invalid_argument("cnc --filter needs a job document");
        if (filter && (a.has(output) || a.has(save)))
            throw std::invalid_argument(
                "cnc --filter writes the program to standard output: -o and --save are not taken");
        if (!filter && (!a.has(output) || a.value(output).isEmpty()) && !a.has(save))
            throw std::invalid_argument("cnc needs -o OUT or --save OUT.krd");
        sep = DecimalSeparator(a);
        if (a.has(folder) && !QFileInfo(a.value(folder)).isDir())
            throw std::invalid_argument(
                ("--program-folder: '" + a.value(folder) + "' is not a folder").toStdString());
        if (a.has(safeName)) {
            // The separator given, or a point as scripts write it.
            const QString t = a.value(safeName);
            if (!numbers::TryReal(t, sep, safeDistance) &&
                !numbers::TryReal(t, QLatin1Char('.'), safeDistance))
                throw std::invalid_argument(
                    ("--safe-distance: '" + t + "' is not a number").toStdString());
        }
        // the definition's values checked before anything is read or written
        CncDefinition scratch;
        ApplyCncValues(a, scratch, sep);
    } catch (const std::invalid_argument &e) {
        PrintError(QString::fromUtf8(e.what()));
        return Usage;
    }

    if (filter) FilterProgress(0);
    JobDocument doc;
    if (const int exit = PrepareJob(a, doc, sep); exit >= 0) return exit;
    SettingsRecord &s = Settings();
    if (a.has(folder)) UseProgramFolderInPlace(QFileInfo(a.value(folder)).absoluteFilePath());
    if (a.has(safeName)) s.SaveDist = safeDistance;
    try {
        ApplyCncOptions(a, doc.Definition, sep);
    } catch (const Error &e) {
        PrintError(ReadErrorText(e.text()));
        return Failed;
    }

    if (filter && doc.Definition.edtStroj.isEmpty()) {
        PrintError(
            QStringLiteral(
                "%1 has no CNC program definition: define the program for a LinuxCNC machine "
                "in Kruhomer and save the job")
                .arg(a.positional[0]));
        return Failed;
    }
    if (filter && !ForLinuxCnc(doc.Definition)) {
        PrintError(
            QStringLiteral("%1 is defined for the machine '%2', which is not a LinuxCNC machine: "
                           "the filter gives LinuxCNC programs only")
                .arg(a.positional[0], doc.Definition.edtStroj));
        return Failed;
    }

    // the generator takes the pair texts and the holes, not the listing
    const JobResults r = ComputeJob(doc, s.Precision, sep, HoleTexts::Pairs);
    if (!r.Error.isEmpty()) {
        PrintError(r.Error);
        return Failed;
    }
    if (filter) FilterProgress(30);

    int exit = Done;
    const bool toStdout = filter || a.value(output) == QLatin1String("-");
    if (filter || (a.has(output) && !a.value(output).isEmpty())) {
        GeneratorInput g = ProgramInput(doc, r, s.SaveDist, sep);
        g.DateText = DateTimeText(QDateTime::currentDateTime(), QLocale::system());
        // Nothing is written when the definition has an error, or a warning with --strict.
        // the machine and its template read once, for the checks and the program
        const MachineFiles files = ReadMachineFiles(g.Definition.edtStroj);
        const ProgramCheck check = CheckProgram(g, files);
        for (const QString &m : check.Errors) PrintError(m);
        for (const QString &m : check.Warnings)
            PrintError(LangText(textid::Warning) + QStringLiteral(": ") + m);
        bool failed =
            !check.Errors.isEmpty() || (!check.Warnings.isEmpty() && a.flags.contains(strictName));
        if (!failed && toStdout) {
            // a reader of a pipe cannot take back what it got: a failed run writes nothing
            const Program p = BuildProgram(g, files);
            if (filter) FilterProgress(80);
            for (const QString &m : p.Errors) PrintError(m);
            failed = !p.Errors.isEmpty() || p.Refused || !WriteStdout(EncodeProgram(p));
        } else if (!failed) {
            const QStringList messages = Generate(a.value(output), g, files);
            for (const QString &m : messages) PrintError(m);
            failed = !messages.isEmpty();
        }
        if (filter) FilterProgress(100);
        // "finished" only after a run that wrote its program
        if (!filter && !failed) PrintError(LangText(textid::CncOutputDone) + QLatin1Char('.'));
        if (failed) exit = Failed;
    }
    const int saved = SaveForCli(a, doc, sep);
    return exit == Done ? saved : exit;
}

} // namespace cli
