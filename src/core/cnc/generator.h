#pragma once
#include "calc/job.h"
#include "cnc/cncdef.h"
#include "cnc/lists.h"
#include "common/profile.h"
#include "doc/document.h"

#include <QByteArray>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <utility>
#include <vector>

// Everything one run of the generator reads besides the files of the program folder.
struct GeneratorInput {
    InputTexts Inputs;    // the input texts as the last computation left them
    QStringList PairList; // of the last computation
    QChar Axis1 = QLatin1Char('X');
    QChar Axis2 = QLatin1Char('Y');
    QChar ToolAxis = QLatin1Char('Z');
    QString PlaneCode = QStringLiteral("G17");
    // The kept holes of the last computation, in order (Number, Pos1, Pos2): the hole's own
    // number "[HOLENO]" and the coordinates of a machine with ProgramDecimals. Without them
    // (a size other than the pair list's) the running number and the pair list's texts serve.
    QList<Hole> Holes;
    CncDefinition Definition;
    double SafeDistance = 50;                  // Settings().SaveDist
    QChar DecimalSeparator = QLatin1Char('.'); // of the field texts and the pair list
    QString DateText;                          // what "<date>" becomes; see DateTimeText

    // The axes and the plane of the job's coordinate system (after SetupAxes).
    void TakeAxes(const Job &job)
    {
        Axis1 = job.Axis1;
        Axis2 = job.Axis2;
        ToolAxis = job.ToolAxis;
        PlaneCode = job.PlaneCode;
    }
    // The kept ones of `holes`.
    void TakeHoles(const QList<Hole> &holes)
    {
        // all of them kept, as mostly: the list itself, shared, not copied
        if (std::all_of(holes.begin(), holes.end(), [](const Hole &h) { return h.Kept; })) {
            Holes = holes;
            return;
        }
        Holes.clear();
        for (const Hole &h : holes)
            if (h.Kept) Holes.append(h);
    }

    // The kept holes of the program: the pair list's, or the holes' when no pair list was made
    // (a machine with ProgramDecimals writes the positions and needs no pair texts).
    qsizetype HoleCount() const { return PairList.isEmpty() ? Holes.size() : PairList.size(); }
    // Whether Holes give every kept hole's number and position.
    bool HasPositions() const { return Holes.size() == HoleCount(); }
};

// The generator's input from a computed job: its texts, pair list, kept holes and axes, its
// definition, the safe distance and the decimal separator.
GeneratorInput ProgramInput(const JobDocument &doc, const ComputeResult &results,
                            double safeDistance, QChar sep);

// "<date>": the short date and the long time of `locale`, separated by a blank, the date alone
// at midnight exactly. The time zone that some long time formats carry is left out.
QString DateTimeText(const QDateTime &when, const QLocale &locale);

// A number field's text with a point as its decimal separator: controls read nothing else.
// A text that is no number under `sep` stays as typed.
QString PointText(const QString &text, QChar sep);

// The placeholders whose values are lengths and times: "<SDIST>", "[DBDWELL]", "[DFDEPTH]",
// "[DREFER]", "[DDEPTH]", "[DEDWELL]", "[DAMOUNT]", "[DRETRACT]", "[DWHOLEDEPTH]", "[TREFER]",
// "[TDEPTH]", "[TEDWELL]", "[TPITCH]", "[TRETRACT]", and the hole coordinates "[VALUEX]" and
// "[VALUEY]". Their numbers are written as the machine's DecimalPoint and ExplicitSign keys ask:
// MeasureText. Two placeholders beyond the classic set serve the shipped templates:
// "[DWHOLEDEPTH]" is the drilling depth without its sign (the whole depth as one step) and
// "[DEDWELLMS]" the dwell at the bottom in whole milliseconds (a dwell word without a point).
// "[KEPTHOLES]" is the number of holes the program makes, "[HOLENO]" on a coordinate line the
// hole's own number in the job (where "[NUM]" counts the kept holes), "[FIRSTX]" and "[FIRSTY]"
// the first hole's coordinates. The job's and the tools' texts ("[ORDER]", "[DRAWING]",
// "[AUTHOR]", "[MACHINE]", "[SYSTEM]", "[DRILLTOOL]", "[TAPTOOL]") go in as CommentText.
//
// A template line may open with conditions that decide whether it is assembled at all:
// "[?NAME]" keeps it when the placeholder "[NAME]" or "<NAME>" has a value other than 0 (or any
// text that is not empty), "[!NAME]" when it has not, and "[?NAME=text]" or "[!NAME=text]"
// compare the value with the text: "[?DAMOUNT]<BN>G83 ...", "[!PLANE=G17]<CB>...<CE>". A
// placeholder of an operation switched off has no value.

// A job or tool text as it may stand in a comment of `machine`: without the characters that
// would end the comment or the program (the machine's comment begin and end, "%", line breaks
// and other control characters) and without "<CB>" and "<CE>", which would become them.
QString CommentText(const QString &text, const Machine &machine);

// A program coordinate with `decimals` decimals (0 to 9) and a point; no "-" before a zero.
QString ProgramNumber(double value, int decimals);

// The first kept hole's first (`which` 0) or second coordinate as the coordinate lines write
// it: "[FIRSTX]", "[FIRSTY]", so that the tool reaches the first hole in the plane before it
// comes down. Empty without holes.
QString FirstHoleCoordinate(const GeneratorInput &in, const Machine &machine, int which);

// `number` with a point after a whole number (DecimalPoint) and a "+" before a number that has
// no sign (ExplicitSign). A text that is not a plain number stays as it is.
QString MeasureText(const QString &number, const Machine &machine);

// The spindle speed (revolutions per minute) and feed (millimetres per minute) texts the program
// gets for an operation, drilling or tapping (`tap`). Throws the conversion error of the first
// text that is not a number, the operation and the field named.
std::pair<QString, QString> OperationSpeedAndFeed(const CncOperation &op, bool tap, QChar sep);

// What the CNC output window tells the user about a job outside the XY plane: the templates
// move the tool along the job's tool axis and leave it to the machine which axis the tool
// length applies to. Empty for the XY plane.
QString PlaneWarning(const GeneratorInput &in);

// The next block number, with the machine's first number, increment, last number and restart
// switch. The counter starts at 0 for every run.
class BlockCounter {
public:
    explicit BlockCounter(const Machine &m) : m_machine(m) {}
    long long next();

private:
    Machine m_machine;
    long long m_issued = 0;  // the last number issued
    long long m_current = 0; // wider than the numbers, so that it cannot wrap
};

// The outcome of one run: the program's lines and the messages to show (each an error box with
// the caption "Chyba"). `Assembled` is false when the run ended before any line was assembled.
// The lines are held as the file's bytes, Windows-1250, each followed by CR LF, so a program of
// thousands of lines is one buffer rather than thousands of strings, and is written as it is.
struct Program {
    QByteArray Text;             // every line followed by CR LF, in Windows-1250
    std::vector<qsizetype> Ends; // where each line ends in Text, before its CR LF
    QStringList Errors;
    bool Assembled = false;
    // Nothing may be written, not even an empty file: a number no control could read, or a
    // program beyond any sensible size.
    bool Refused = false;

    qsizetype LineCount() const { return qsizetype(Ends.size()); }
    QStringList Lines() const;
};

// Steps of one run on a template and a machine already read: assembles the ranges and expands
// the lines. A failing expansion leaves that line and the ones after it as assembled.
Program Assemble(const profile::File &tmpl, const Machine &machine, const GeneratorInput &in);

// A whole run on the files of the program folder: the machine's template in outputs/ and its
// entry in data/machines.txt.
Program BuildProgram(const GeneratorInput &in);

// The machine's entry in data/machines.txt and its template in outputs/, read once for the
// checks and the run that follows them. `Errors` holds the generator's message when there is no
// machine, no template, a template that is no template or a file that cannot be read.
// `TemplateUsable`: the template is text with its [Machine] section (TemplateUsable below).
struct MachineFiles {
    Machine Entry;
    profile::File Template;
    bool TemplateUsable = false;
    QStringList Errors;
};
MachineFiles ReadMachineFiles(const QString &machine);

// The run on files already read: the same messages in the same order as BuildProgram.
Program BuildProgram(const GeneratorInput &in, const MachineFiles &files);

// The lines in Windows-1250, each followed by CR LF.
QByteArray EncodeProgram(const QStringList &lines);
QByteArray EncodeProgram(const Program &program);

// Builds the program and writes it to `outputPath` (atomically). A run that fails leaves an
// existing file as it is (its last message then says so); where there was none, the program
// as far as it came is written (an empty file when nothing was assembled). A refused run
// writes nothing. Returns the messages to show, in order.
QStringList Generate(const QString &outputPath, const GeneratorInput &in);
QStringList Generate(const QString &outputPath, const GeneratorInput &in,
                     const MachineFiles &files);
// The writing part of Generate for a program already built.
QStringList WriteProgram(const QString &outputPath, const Program &p);

// Whether the machine's template can be read as one: a file in outputs/ that is text with its
// [Machine] section. A run on any other ends with the generator's own message.
bool TemplateUsable(const QString &machine);

// Program folder + "outputs/" + machine name + ".txt".
QString TemplatePath(const QString &machine);
