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

// The options of the cnc command besides the job's and the definition's.
const QString kOutput = QStringLiteral("output"), kFolder = QStringLiteral("program-folder"),
              kSafe = QStringLiteral("safe-distance"), kSave = QStringLiteral("save"),
              kStrict = QStringLiteral("strict");

struct CncRequest {
    Args a;
    bool filter = false;
    QChar sep;
    double safeDistance = 0;
};

// The command's arguments, checked before anything is read or written. Throws
// std::invalid_argument with the message.
CncRequest ParseCnc(const QStringList &argList)
{
    CncRequest r;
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
    r.a =
        Parse(args, JobValueOptions() << CncValueOptions() << kOutput << kFolder << kSafe << kSave,
              CncFlagOptions() << QStringLiteral("filter") << kStrict);
    const Args &a = r.a;
    if (a.positional.size() > 1) throw std::invalid_argument("cnc takes at most one job document");
    CheckJobOptions(a);
    r.filter = a.flags.contains(QStringLiteral("filter"));
    if (r.filter && a.positional.isEmpty())
        throw std::invalid_argument("cnc --filter needs a job document");
    if (r.filter && (a.has(kOutput) || a.has(kSave)))
        throw std::invalid_argument(
            "cnc --filter writes the program to standard output: -o and --save are not taken");
    if (!r.filter && (!a.has(kOutput) || a.value(kOutput).isEmpty()) && !a.has(kSave))
        throw std::invalid_argument("cnc needs -o OUT or --save OUT.krd");
    r.sep = DecimalSeparator(a);
    if (a.has(kFolder) && !QFileInfo(a.value(kFolder)).isDir())
        throw std::invalid_argument(
            ("--program-folder: '" + a.value(kFolder) + "' is not a folder").toStdString());
    if (a.has(kSafe)) {
        // The separator given, or a point as scripts write it.
        const QString t = a.value(kSafe);
        if (!numbers::TryReal(t, r.sep, r.safeDistance) &&
            !numbers::TryReal(t, QLatin1Char('.'), r.safeDistance))
            throw std::invalid_argument(
                ("--safe-distance: '" + t + "' is not a number").toStdString());
    }
    // the definition's values checked before anything is read or written
    CncDefinition scratch;
    ApplyCncValues(a, scratch, r.sep);
    return r;
}

// The filter takes a job defined for a LinuxCNC machine only: false after printing why not.
bool FilterTakes(const QString &path, const CncDefinition &d)
{
    if (d.edtStroj.isEmpty()) {
        PrintError(
            QStringLiteral(
                "%1 has no CNC program definition: define the program for a LinuxCNC machine "
                "in Kruhomer and save the job")
                .arg(path));
        return false;
    }
    if (!ForLinuxCnc(d)) {
        PrintError(
            QStringLiteral("%1 is defined for the machine '%2', which is not a LinuxCNC machine: "
                           "the filter gives LinuxCNC programs only")
                .arg(path, d.edtStroj));
        return false;
    }
    return true;
}

// Generates the program to -o or, with --filter, to standard output. Nothing is written when
// the definition has an error, or a warning with --strict. True when it was written.
bool WriteProgram(const CncRequest &r, const JobDocument &doc, const JobResults &results,
                  const MachineFiles &files)
{
    const SettingsRecord &s = Settings();
    const bool toStdout = r.filter || r.a.value(kOutput) == QLatin1String("-");
    GeneratorInput g = ProgramInput(doc, results, s.SaveDist, r.sep);
    g.DateText = DateTimeText(QDateTime::currentDateTime(), QLocale::system());
    const ProgramCheck check = CheckProgram(g, files);
    for (const QString &m : check.Errors) PrintError(m);
    for (const QString &m : check.Warnings)
        PrintError(LangText(textid::Warning) + QStringLiteral(": ") + m);
    bool failed =
        !check.Errors.isEmpty() || (!check.Warnings.isEmpty() && r.a.flags.contains(kStrict));
    if (!failed && toStdout) {
        // a reader of a pipe cannot take back what it got: a failed run writes nothing
        const Program p = BuildProgram(g, files);
        if (r.filter) FilterProgress(80);
        for (const QString &m : p.Errors) PrintError(m);
        failed = !p.Errors.isEmpty() || p.Refused || !WriteStdout(EncodeProgram(p));
    } else if (!failed) {
        const QStringList messages = Generate(r.a.value(kOutput), g, files);
        for (const QString &m : messages) PrintError(m);
        failed = !messages.isEmpty();
    }
    if (r.filter) FilterProgress(100);
    // "finished" only after a run that wrote its program
    if (!r.filter && !failed) PrintError(LangText(textid::CncOutputDone) + QLatin1Char('.'));
    return !failed;
}

} // namespace

int Cnc(const QStringList &argList)
{
    CncRequest r;
    try {
        r = ParseCnc(argList);
    } catch (const std::invalid_argument &e) {
        PrintError(QString::fromUtf8(e.what()));
        return Usage;
    }
    const Args &a = r.a;

    if (r.filter) FilterProgress(0);
    // the options, the checks and the program read the same lists
    const ListsReadOnce lists;
    JobDocument doc;
    if (const int exit = PrepareJob(a, doc, r.sep); exit >= 0) return exit;
    SettingsRecord &s = Settings();
    if (a.has(kFolder)) UseProgramFolderInPlace(QFileInfo(a.value(kFolder)).absoluteFilePath());
    if (a.has(kSafe)) s.SaveDist = r.safeDistance;
    try {
        ApplyCncOptions(a, doc.Definition, r.sep);
    } catch (const Error &e) {
        PrintError(ReadErrorText(e.text()));
        return Failed;
    }
    if (r.filter && !FilterTakes(a.positional[0], doc.Definition)) return Failed;

    // The machine and its template read once, for the checks and the program. The generator
    // takes the holes and, unless the machine writes positions with decimals of its own, the
    // pair texts; never the listing.
    const bool program = r.filter || (a.has(kOutput) && !a.value(kOutput).isEmpty());
    const MachineFiles files = program ? ReadMachineFiles(doc.Definition.edtStroj) : MachineFiles();
    const bool positions = files.Errors.isEmpty() && files.Entry.ProgramDecimals >= 0;
    const JobResults results =
        ComputeJob(doc, s.Precision, r.sep, positions ? HoleTexts::None : HoleTexts::Pairs);
    if (!results.Error.isEmpty()) {
        PrintError(results.Error);
        return Failed;
    }
    if (r.filter) FilterProgress(30);

    int exit = Done;
    if (program && !WriteProgram(r, doc, results, files)) exit = Failed;
    const int saved = SaveForCli(a, doc, r.sep);
    return exit == Done ? saved : exit;
}

} // namespace cli
