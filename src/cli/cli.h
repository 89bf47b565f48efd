#pragma once
#include <QChar>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <cstdio>
#include <map>

#include "export/exportbase.h"

struct CncDefinition;
struct JobDocument;
struct JobResults;

// Shared by the subcommands of kruhomer-cli.
namespace cli {

enum Exit { Done = 0, Failed = 1, Usage = 2 };

// A message as the window would show it: a carriage return becomes a line break.
void PrintError(const QString &message);
// Lines on standard output, each ended by a line break; false after printing why they could
// not be written.
bool PrintLines(const QStringList &lines);
// "warning: " and the text on standard error: the run goes on with what the rules make of it.
void PrintWarning(const QString &text);

// Options of the form --name VALUE (or --name=VALUE) and bare --flags; the rest are positional.
struct Args {
    std::map<QString, QString> options;
    QStringList flags;
    QStringList positional;
    bool has(const QString &name) const { return options.count(name) > 0; }
    QString value(const QString &name) const
    {
        auto it = options.find(name);
        return it == options.end() ? QString() : it->second;
    }
};
// Throws std::invalid_argument with a message on an unknown option or a missing value, and
// HelpRequested on --help or -h.
Args Parse(const QStringList &args, const QStringList &valueOptions,
           const QStringList &flagOptions);

// How a whole number outside its range is told.
enum class RangeMessage {
    Option, // "--precision takes a whole number from 0 to 15"
    Choice, // "--drill-kind takes 0 to 1"
    Value,  // "--drill-position: '40000' is not a whole number from -32768 to 32767"
    Any,    // "--holes takes a whole number" (a range of all 32-bit numbers)
};
// The whole number `text` given to --`option`, within `min` ... `max`; throws
// std::invalid_argument with the message otherwise. Every whole-number option goes through it.
int32_t WholeNumber(const QString &option, const QString &text, int32_t min, int32_t max,
                    RangeMessage message = RangeMessage::Option);
// The same for the value of --`option` in `a`.
int32_t WholeOption(const Args &a, const QString &option, int32_t min, int32_t max);
// The same for an option that sets the settings field `field` (its stored name), within the
// range the settings declare for it.
int32_t SettingsOption(const Args &a, const QString &option, const char *field);

// --help or -h among a command's arguments: RunCommand prints the command's usage.
struct HelpRequested {};

// Runs `command` (compute, cnc, ...) with its arguments: --help prints its usage on standard
// output; after an unknown option its usage follows the message on standard error.
int RunCommand(const QString &name, int (*command)(const QStringList &), const QStringList &args);

// The usage texts (usage.cpp). `full`: with every option, else the synopsis and where to look.
bool IsCommand(const QString &name);
void PrintProgramHelp(FILE *to, bool full);
void PrintCommandHelp(const QString &command, FILE *to, bool full);
void PrintVersion();

// Writes `bytes` to standard output and flushes it; false after printing why it failed.
bool WriteStdout(const QByteArray &bytes);

// The decimal separator: the option's ',' or '.', else the system's.
QChar DecimalSeparator(const Args &a);
// Settings from the settings file; a failed load prints its message and goes on.
void LoadSettingsForCli();

// Opens a job document into `doc` and prints its warnings, or prints the open-failed message
// and returns false.
bool OpenForCli(JobDocument &doc, const QString &path, QChar sep);

// The options of the CNC definition: --machine, --program, --drill TOOL, --tap TOOL (the tool's
// values from the tool list), --no-drill, --no-tap and one option per field (--drill-depth, ...).
QStringList CncValueOptions();
QStringList CncFlagOptions();
// Applies them to `d` as the definition window would take them. Throws std::invalid_argument on
// a value the field would not take, Error when a list cannot be read.
void ApplyCncOptions(const Args &a, CncDefinition &d, QChar sep);
// The field options alone, without the lists: what was typed over the picked values.
void ApplyCncValues(const Args &a, CncDefinition &d, QChar sep);

// The job options compute takes (--holes, --diameter, ..., --keep, --decimal-separator).
QStringList JobValueOptions();
// Throws std::invalid_argument on job options that exclude each other.
void CheckJobOptions(const Args &a);
// The job of the optional document with those options over it, and the settings' overrides
// (--coord-system, --hole-pos, --precision) in force. Returns -1 when done, else the exit code
// after printing why.
int PrepareJob(const Args &a, JobDocument &doc, QChar sep);
// --save OUT.krd: writes the job as the Save command would. Returns the exit code.
int SaveForCli(const Args &a, JobDocument &doc, QChar sep);

// An export of a kind that draws (xlsx, docx, jpg, bmp, emf, wmf, dxf, svg), by its index from 0 in
// that order, for the job as the export command prepared it.
struct DrawnExportRequest {
    int Kind;
    const JobDocument &Doc;
    const JobResults &Results;
    int Precision;
    QChar Sep;
    const ExportOptions &Options;
    QString Out;
    int Quality;
};
using DrawnExport = int (*)(const DrawnExportRequest &);
// Whether `kind` (the value of --kind) is one of those; csv and txt are written without drawing.
bool IsDrawnExportKind(const char *kind);
// windows-1250 (cp1250) or utf-8 (utf8), any case; throws std::invalid_argument otherwise.
TextEncoding EncodingOption(const QString &name);

int Compute(const QStringList &args);
int Cnc(const QStringList &args);
// csv and txt here; a drawn kind goes to `drawn` (none in kruhomer-cli, which hands those over
// before it starts).
int ExportWith(const QStringList &args, DrawnExport drawn);
int Export(const QStringList &args);                // ExportWith(args, nullptr)
int ExportDrawn(const DrawnExportRequest &request); // in kruhomer-render.so
int Print(const QStringList &args);                 // in kruhomer-render.so
int List(const QStringList &args);

} // namespace cli
