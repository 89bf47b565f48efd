// The generator's runs on the files of the program folder: reading the machine's files, the
// checks before a run and writing the program. The parts: expansion (placeholders to text),
// assembly (template lines to the program) and numbercheck (numbers no control reads).
#include "generator.h"
#include "cnc/generatorparts.h"
#include "cnc/numbercheck.h"
#include "common/codepage.h"
#include "common/error.h"
#include "common/profile.h"
#include "common/programdir.h"
#include "common/savefile.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QFileInfo>

using generator::GenerateErrorText;
using generator::TemplateSection;

namespace {

QString NoMachineText()
{
    return LangText(textid::NoMachine) + QLatin1Char('.');
}

QString NoTemplateText(const QString &path)
{
    return LangText(textid::NoPostprocessor) + QStringLiteral(":\r") + path;
}

// A machine name is one file name in outputs/; one that would lead elsewhere has no template.
bool OneFileName(const QString &machine)
{
    return !machine.contains(QLatin1Char('/')) && !machine.contains(QChar(0));
}

// What makes `bytes` no template, as the number of its message; 0 when they are one, read into
// `tmpl`. Without its section a template gives a program of blank lines: refused instead.
int TemplateFault(const QByteArray &bytes, profile::File &tmpl)
{
    if (bytes.isEmpty()) return textid::CncTemplateEmpty;
    if (bytes.contains('\0')) return textid::CncTemplateNotText;
    tmpl = profile::File::FromBytes(bytes);
    return tmpl.hasSection(TemplateSection()) ? 0 : textid::CncTemplateNoSection;
}

// The run refused for a number no control could read.
Program Refused(const QString &fault)
{
    Program p;
    p.Errors.append(fault);
    p.Refused = true;
    return p;
}

} // namespace

QString PlaneWarning(const GeneratorInput &in)
{
    if (in.PlaneCode == QLatin1String("G17")) return QString();
    return LangText(textid::OtherPlaneTool)
        .arg(in.PlaneCode, QString(in.Axis1) + QString(in.Axis2), QString(in.ToolAxis));
}

GeneratorInput ProgramInput(const JobDocument &doc, const ComputeResult &results,
                            double safeDistance, QChar sep)
{
    GeneratorInput g;
    g.Inputs = doc.Inputs;
    g.PairList = results.PairList;
    g.TakeHoles(results.Holes);
    g.TakeAxes(doc.job);
    g.Definition = doc.Definition;
    g.SafeDistance = safeDistance;
    g.DecimalSeparator = sep;
    return g;
}

QString TemplatePath(const QString &machine)
{
    return DataFolder() + QStringLiteral("outputs/") + machine + QStringLiteral(".txt");
}

QStringList Program::Lines() const
{
    QStringList lines;
    lines.reserve(LineCount());
    qsizetype from = 0;
    for (qsizetype end : Ends) {
        lines.append(codepage::FromCp1250(Text.constData() + from, end - from));
        from = end + 2;
    }
    return lines;
}

MachineFiles ReadMachineFiles(const QString &machine)
{
    MachineFiles f;
    if (machine.isEmpty()) {
        f.Errors.append(NoMachineText());
        return f;
    }
    const QString path = TemplatePath(machine);
    if (!OneFileName(machine) || !QFileInfo::exists(path)) {
        f.Errors.append(NoTemplateText(path));
        return f;
    }
    // The template first, so that whether it is one is known also when the list cannot be
    // read; the list's message comes first, as the list is needed first.
    QString templateError;
    int fault = 0;
    try {
        fault = TemplateFault(ReadWholeFile(path, profile::MaxFileSize).value_or(QByteArray()),
                              f.Template);
        f.TemplateUsable = fault == 0;
    } catch (const Error &e) {
        templateError = ReadErrorText(e.text());
    }
    try {
        f.Entry = ReadMachine(machine, Machine(), MachinesPath());
    } catch (const Error &e) {
        f.Errors.append(ReadErrorText(e.text()));
        return f;
    }
    if (!templateError.isEmpty())
        f.Errors.append(templateError);
    else if (fault != 0)
        f.Errors.append(GenerateErrorText(LangText(fault).arg(path)));
    return f;
}

Program BuildProgram(const GeneratorInput &in, const MachineFiles &files)
{
    if (const QString fault = numbercheck::FirstFault(in); !fault.isEmpty()) return Refused(fault);
    if (!files.Errors.isEmpty()) {
        Program p;
        p.Errors = files.Errors;
        return p;
    }
    return Assemble(files.Template, files.Entry, in);
}

Program BuildProgram(const GeneratorInput &in)
{
    // the numbers before the files: a refused run reads nothing
    if (const QString fault = numbercheck::FirstFault(in); !fault.isEmpty()) return Refused(fault);
    return BuildProgram(in, ReadMachineFiles(in.Definition.edtStroj));
}

bool TemplateUsable(const QString &machine)
{
    if (machine.isEmpty() || !OneFileName(machine)) return false;
    try {
        profile::File tmpl;
        return TemplateFault(ReadWholeFile(TemplatePath(machine), profile::MaxFileSize)
                                 .value_or(QByteArray()),
                             tmpl) == 0;
    } catch (const Error &) {
        return false;
    }
}

QByteArray EncodeProgram(const QStringList &lines)
{
    // Line by line, so that the program is never held as one text besides its lines and bytes.
    QByteArray bytes;
    qsizetype size = 0;
    for (const QString &l : lines) size += l.size() + 2;
    bytes.reserve(size);
    for (const QString &l : lines) {
        bytes += codepage::ToCp1250(l);
        bytes += "\r\n";
    }
    return bytes;
}

QByteArray EncodeProgram(const Program &program)
{
    return program.Text;
}

QStringList Generate(const QString &outputPath, const GeneratorInput &in)
{
    return WriteProgram(outputPath, BuildProgram(in));
}

QStringList Generate(const QString &outputPath, const GeneratorInput &in, const MachineFiles &files)
{
    return WriteProgram(outputPath, BuildProgram(in, files));
}

QStringList WriteProgram(const QString &outputPath, const Program &p)
{
    QStringList messages = p.Errors;
    if (p.Refused) return messages;
    // A failed run keeps an existing file as it was: a good program is not traded for an empty
    // or half-expanded one.
    if (!messages.isEmpty() && QFileInfo::exists(outputPath)) {
        messages.last() +=
            QLatin1Char('\r') + LangText(textid::CncKeptFile).arg(outputPath) + QLatin1Char('.');
        return messages;
    }
    try {
        WriteAtomically(outputPath, p.Assembled ? p.Text : QByteArray());
    } catch (const Error &e) {
        messages.append(WriteErrorText(e.text()));
    }
    return messages;
}
