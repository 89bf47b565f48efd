// The usage texts of kruhomer-cli: one table of options per command. The manual page
// (dist/kruhomer-cli.1.scd) and the shell completion, which reads `COMMAND --help`, follow these.
#include "cli.h"
#include "cnc/cncdef.h"

#include <cstdio>
#include <cstring>
#include <span>
#include <string>

namespace cli {

namespace {

// A row without an option is a heading.
struct Row {
    const char *option;
    const char *text;
};

const Row kJobRows[] = {
    {nullptr, "Job options (over the values of JOB.krd, as typed into the fields):"},
    {"--holes N", "number of holes"},
    {"--diameter T", "pitch-circle diameter"},
    {"--hole-kind T", "hole kind, D (plain) or M (thread)"},
    {"--hole-diameter T", "hole diameter"},
    {"--first-angle T", "angle of the first hole, degrees"},
    {"--first-angle-dms D:M:S", "the same in degrees, minutes and seconds"},
    {"--order T", "order"},
    {"--author T", "author"},
    {"--drawing T", "drawing number"},
    {"--coord-system 0-4", "XY, XZ +, XZ -, YZ +, YZ -"},
    {"--hole-pos 0|1", "the default first angle: 0 on the axis, 1 half a step off it"},
    {"--precision 0-15", "decimals of the coordinates"},
    {"--keep LIST", "the holes kept, such as 1,3-5; the others are left out"},
    {"--quadrants LIST", "keep the holes of these quadrants, such as 1,3"},
    {"--decimal-separator C", "',' or '.' in the texts given and written (default: the system's)"},
    {"--save OUT.krd", "also save the job as a job document"},
};

const Row kComputeRows[] = {
    {nullptr, "Output (the listing by default):"},
    {"--pairs", "one line per kept hole as the CNC generator takes it: X46,194;Y19,134"},
    {"--json", "the job and every hole (number, kept, angle, coordinates) as one JSON document"},
};

const Row kCncRows[] = {
    {nullptr, "Output:"},
    {"-o, --output OUT", "write the program to OUT; - writes it to standard output"},
    {"--filter", "LinuxCNC filter: the job's own definition for a LinuxCNC machine, the program on "
                 "standard output, FILTER_PROGRESS=N on standard error"},
    {"--program-folder DIR", "take the lists and templates from DIR/data and DIR/outputs"},
    {"--safe-distance D", "the safe distance (default: the settings')"},
    {"--strict", "the checks' warnings are errors too: nothing is written"},
    {nullptr, "Definition:"},
    {"--machine NAME", "the machine from the machine list"},
    {"--program N", "program number, 1 to 9999"},
    {"--drill TOOL", "drill with TOOL from the tool list (its values as the pick list fills them)"},
    {"--tap TOOL", "tap with TOOL from the tool list"},
    {"--no-drill", "no drilling"},
    {"--no-tap", "no tapping"},
};

const Row kExportRows[] = {
    {nullptr, "Options:"},
    {"--kind KIND", "csv, txt, xlsx, docx, jpg, bmp, emf, wmf, dxf or svg"},
    {"--out PATH", "the file to write; - writes csv and txt to standard output"},
    {"--separator C", "csv: the field separator"},
    {"--values-only", "csv: the numbers without the axis letters"},
    {"--encoding ENC",
     "csv, txt: windows-1250 or utf-8 (default: the settings', else windows-1250)"},
    {"--no-header", "txt, xlsx, docx: without order, author and drawing"},
    {"--no-inputs", "txt, xlsx, docx: without the job's values"},
    {"--no-ordinals", "xlsx: without the hole numbers"},
    {"--no-picture", "docx: without the picture"},
    {"--quality 1-100", "jpg: the quality (default: the settings')"},
    {"--precision 0-15", "decimals of the coordinates"},
    {"--decimal-separator C", "',' or '.' (default: the system's)"},
};

const Row kPrintRows[] = {
    {nullptr, "Options:"},
    {"--pdf OUT.pdf", "the PDF file to write (A4, the page setup of the program folder)"},
    {"--picture", "the large drawing instead of the listing"},
    {"--template", "the drilling template at true size, over as many sheets as it needs"},
    {"--setup-sheet", "the setup sheet: job, drawing, tools, speeds and feeds, hole table"},
    {"--paper A4|A3|Letter", "the sheet the pages are laid out on (default A4)"},
    {"--precision 0-15", "decimals of the coordinates"},
    {"--decimal-separator C", "',' or '.' (default: the system's)"},
};

const Row kListRows[] = {
    {nullptr, "Options:"},
    {"--program-folder DIR", "the lists of DIR/data"},
    {"--json", "each entry with its values as one JSON document"},
};

const Row kHelpRows[] = {
    {"-h, --help", "this text"},
};

struct Command {
    const char *name;
    const char *synopsis; // one or more lines after "kruhomer-cli "
    const char *about;
    std::span<const Row> rows[2];
    bool cncFields = false; // the definition's fields between the two
};

const Command kCommands[] = {
    {"compute",
     "compute [JOB.krd] [job options] [--pairs | --json]",
     "Computes the holes of a job and prints the listing.",
     {kComputeRows, kJobRows}},
    {"cnc",
     "cnc [JOB.krd] -o OUT|- [job options] [definition options]\n"
     "cnc --filter JOB.krd [definition options]",
     "Generates the CNC program of a job through its machine's template.",
     {kCncRows, kJobRows},
     true},
    {"export",
     "export JOB.krd --kind KIND --out PATH|- [options]",
     "Exports the results as the export wizard does.",
     {kExportRows, {}}},
    {"print",
     "print JOB.krd --pdf OUT.pdf [options]",
     "Lays out the printed report as a PDF file.",
     {kPrintRows, {}}},
    {"list",
     "list machines|tools [--program-folder DIR] [--json]",
     "Prints the names in the machine or tool list, one a line.",
     {kListRows, {}}},
};

const Command *Find(const QString &name)
{
    for (const Command &c : kCommands)
        if (name == QLatin1String(c.name)) return &c;
    return nullptr;
}

// "usage: " before the first synopsis line, as many blanks before the others.
std::string Synopsis(const Command &c)
{
    std::string out;
    const char *line = c.synopsis;
    bool first = true;
    while (*line) {
        const char *end = std::strchr(line, '\n');
        const size_t n = end ? size_t(end - line) : std::strlen(line);
        out += first ? "usage: kruhomer-cli " : "       kruhomer-cli ";
        out.append(line, n);
        out += '\n';
        first = false;
        line += n + (end ? 1 : 0);
    }
    return out;
}

// The option in a column of 28, its text wrapped at 79 columns beside it; a row without an
// option is a heading.
void AppendRow(std::string &out, const char *option, const char *text)
{
    constexpr size_t kColumn = 28, kWidth = 79;
    if (!option) {
        out += '\n';
        out += text;
        out += '\n';
        return;
    }
    std::string line = "  ";
    line += option;
    if (line.size() + 2 > kColumn) {
        out += line + '\n';
        line.clear();
    }
    line.resize(kColumn, ' ');
    std::string rest = text;
    while (!rest.empty()) {
        size_t take = rest.size();
        if (kColumn + take > kWidth) {
            take = rest.rfind(' ', kWidth - kColumn);
            if (take == std::string::npos || take == 0) take = kWidth - kColumn;
        }
        line += rest.substr(0, take);
        out += line + '\n';
        rest.erase(0, take);
        while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
        line.assign(kColumn, ' ');
    }
}

void AppendRows(std::string &out, std::span<const Row> rows)
{
    for (const Row &r : rows) AppendRow(out, r.option, r.text);
}

// The options of the definition's fields, each page under its heading, from the fields' table.
void AppendCncFieldRows(std::string &out)
{
    for (const CncPage page : {CncPage::Drill, CncPage::Tap}) {
        AppendRow(out, nullptr,
                  page == CncPage::Drill ? "Drilling fields (over the tool's values):"
                                         : "Tapping fields (over the tool's values):");
        for (const CncField &f : CncFields()) {
            if (!f.on(page) || !f.usage.on(page)) continue;
            const CncRange range = f.range.on(page);
            std::string value = "T";
            if (f.value == CncValue::Choice)
                value = range.max == 1 ? "0|1" : "0-" + std::to_string(range.max);
            else if (f.value == CncValue::Spin || f.value == CncValue::Subprogram ||
                     f.value == CncValue::Digits)
                value = "N";
            const std::string option = "--" + f.optionName(page).toStdString() + ' ' + value;
            AppendRow(out, option.c_str(), f.usage.on(page));
        }
    }
}

void Put(const std::string &text, FILE *to)
{
    std::fwrite(text.data(), 1, text.size(), to);
}

} // namespace

bool IsCommand(const QString &name)
{
    return Find(name) != nullptr;
}

void PrintProgramHelp(FILE *to, bool full)
{
    std::string out;
    bool first = true;
    for (const Command &c : kCommands) {
        std::string s = Synopsis(c);
        if (!first) s.replace(0, 6, "      ");
        out += s;
        first = false;
    }
    out += "       kruhomer-cli --help | --version\n";
    if (!full) {
        out += "Try 'kruhomer-cli --help' for more information.\n";
        Put(out, to);
        return;
    }
    out += "\nComputes bolt-hole circles and makes CNC programs, exports and printed reports\n"
           "of them without a display, with the settings of the program\n"
           "($XDG_CONFIG_HOME/kruhomer/registry.reg).\n\nCommands:\n";
    for (const Command &c : kCommands) {
        std::string line = "  ";
        line += c.name;
        line.resize(12, ' ');
        out += line + c.about + '\n';
    }
    out += "\n  -h, --help  this text; after a command, that command's options\n"
           "  --version   the program's name and version\n"
           "\nExit status: 0 done, 1 failed, 2 wrong usage. See kruhomer-cli(1).\n";
    Put(out, to);
}

void PrintCommandHelp(const QString &command, FILE *to, bool full)
{
    const Command *c = Find(command);
    if (!c) return PrintProgramHelp(to, full);
    std::string out = Synopsis(*c);
    if (!full) {
        out += "Try 'kruhomer-cli " + std::string(c->name) + " --help' for more information.\n";
        Put(out, to);
        return;
    }
    out += c->about;
    out += '\n';
    AppendRows(out, c->rows[0]);
    if (c->cncFields) AppendCncFieldRows(out);
    AppendRows(out, c->rows[1]);
    out += '\n';
    AppendRows(out, kHelpRows);
    Put(out, to);
}

void PrintVersion()
{
    std::fputs("kruhomer-cli " KRUHOMER_VERSION "\n", stdout);
}

} // namespace cli
