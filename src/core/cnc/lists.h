#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <variant>

// The machine list data/machines.txt and the tool list data/tools.txt: one profile section per
// machine or tool, read and written on every use. Decimal numbers are kept as the texts typed,
// with the system's decimal separator; they are converted only where they are used.

// How a field of an entry is held and edited: a text, a decimal number (a text kept as typed),
// a whole number or a switch.
enum class ListKind : uint8_t { Text, Decimal, Whole, Switch };

// When a field's key is written. WhenSet is for the optional keys some control families need:
// off by default, so that a list without them gives the programs it always gave, and written
// only when set or when the section holds the key already, so that a list that never used them
// keeps its bytes. A switch is set when on, a whole number when not negative, a text when it
// differs from its default.
enum class ListWrite : uint8_t { Always, WhenSet };

template <ListKind K> struct ListValueOf {
    using type = QString;
};
template <> struct ListValueOf<ListKind::Whole> {
    using type = int32_t;
};
template <> struct ListValueOf<ListKind::Switch> {
    using type = bool;
};
template <ListKind K> using ListValue = typename ListValueOf<K>::type;

// The fields of an entry, one line each, in the order they are written and shown: kind, member,
// key in the list file, the member's default (what the generator and the definition dialog
// assume for a missing key), the editor's value for a new entry, when the key is written, the
// range (a whole number's bounds; a text's longest length as the upper one), the editor's
// control object name and its text number (nullptr, 0: not in the editor) and the unit shown
// after the control. A line added here is a member of the record, a key read and written and,
// with a control name, a field of the editor's page.
//
// The machine's optional keys (WhenSet) are what some control families need. The number keys
// touch only the numbers that stand for lengths and times (MeasurePlaceholders in generator.h):
// hole coordinates, the safe distance, approach, depth, first depth, step, retract, dwells and
// pitch; speeds, feeds, tool, offset and program numbers stay as they are.
//   DecimalPoint     a whole number gets a point (Z50.): a Fanuc reads Z50 in least input
//                    increments, 0.05 mm
//   ExplicitSign     a number that is not negative gets a "+" (X+46.194), as a Heidenhain
//                    control writes it
//   BlockMarkedOnly  only a line that holds "<BN>" uses up a block number, so continuation
//                    lines leave no gaps
//   ProgramDecimals  the hole coordinates of the program with this many decimals, from the
//                    computed positions rather than the listing's texts; -1 (no key): the
//                    listing's
//   TapKinds         the tapping kinds the machine can drive, as digits ("0" a floating holder
//                    only, as a control that cannot follow the spindle; "-" none); no key: all
// BlockLast goes to five digits, as Fanuc and Sinumerik read them.
// clang-format off
#define KRUHOMER_MACHINE_FIELDS(X)                                                                                                                  \
    X(Text,   System,             "System",             {},    {},    Always,  0, 32767, "edtSystem",           textid::EdControlSystem,   nullptr) \
    X(Text,   CommentBegin,       "CommentBegin",       {},    {},    Always,  0, 1,     "edtZacatekKomentare", textid::EdCommentBegin,    nullptr) \
    X(Text,   CommentEnd,         "CommentEnd",         {},    {},    Always,  0, 1,     "edtKonecKomentare",   textid::EdCommentEnd,      nullptr) \
    X(Text,   Block,              "Block",              {},    {},    Always,  0, 1,     "edtBlok",             textid::EdBlockLetter,     nullptr) \
    X(Whole,  BlockFirst,         "BlockFirst",         0,     10,    Always,  1, 9999,  "sePrvniBlok",         textid::EdBlockFirst,      nullptr) \
    X(Whole,  BlockIncrement,     "BlockIncrement",     0,     5,     Always,  1, 9999,  "sePrirustek",         textid::EdBlockIncrement,  nullptr) \
    X(Whole,  BlockLast,          "BlockLast",          0,     9999,  Always,  1, 99999, "sePosledniBlok",      textid::EdBlockLast,       nullptr) \
    X(Switch, StartAfterOverStep, "StartAfterOverStep", false, false, Always,  0, 1,     "chkPrekroceni",       textid::EdRestart,         nullptr) \
    X(Switch, DecimalPoint,       "DecimalPoint",       false, false, WhenSet, 0, 1,     "chkDesetinnaTecka",   textid::EdDecimalPoint,    nullptr) \
    X(Switch, ExplicitSign,       "ExplicitSign",       false, false, WhenSet, 0, 1,     "chkZnamenko",         textid::EdExplicitSign,    nullptr) \
    X(Switch, BlockMarkedOnly,    "BlockMarkedOnly",    false, false, WhenSet, 0, 1,     "chkJenOznacene",      textid::EdBlockMarkedOnly, nullptr) \
    X(Whole,  ProgramDecimals,    "ProgramDecimals",    -1,    -1,    WhenSet, 0, 9,     nullptr,               0,                         nullptr) \
    X(Text,   TapKinds,           "TapKinds",           "012", "012", WhenSet, 0, 32767, nullptr,               0,                         nullptr) \
    /* a new field goes above this line */

// A tool's decimal numbers are kept as typed; the feed is per revolution for a drill, the pitch
// for a tap.
#define KRUHOMER_TOOL_FIELDS(X)                                                                                             \
    X(Decimal, Diameter, "Diameter", "0", {}, Always, 0,         32767,     "edtPrumer",   textid::EdToolDiameter, "mm")    \
    X(Whole,   Position, "Position", 0,   0,  Always, INT32_MIN, INT32_MAX, "sePozice",    textid::EdMagazinePos,  nullptr) \
    X(Whole,   Offset,   "Offset",   0,   0,  Always, INT32_MIN, INT32_MAX, "seTabulka",   textid::EdOffsetTable,  nullptr) \
    X(Decimal, Speed,    "Speed",    "0", {}, Always, 0,         32767,     "edtRychlost", textid::EdCuttingSpeed, "m/min") \
    X(Decimal, Feed,     "Feed",     "0", {}, Always, 0,         32767,     "edtPosuv",    textid::EdFeedOrPitch,  "mm")    \
    /* a new field goes above this line */
// clang-format on

#define KRUHOMER_LIST_MEMBER(kind, member, key, def, ...) ListValue<ListKind::kind> member = def;

// One section of machines.txt.
struct Machine {
    KRUHOMER_MACHINE_FIELDS(KRUHOMER_LIST_MEMBER)
    bool operator==(const Machine &) const = default;
};

// One section of tools.txt.
struct Tool {
    KRUHOMER_TOOL_FIELDS(KRUHOMER_LIST_MEMBER)
    bool operator==(const Tool &) const = default;
};

#undef KRUHOMER_LIST_MEMBER

// The editor's values for a new entry.
Machine NewMachine();
Tool NewTool();

// One line of a field table (KRUHOMER_MACHINE_FIELDS, KRUHOMER_TOOL_FIELDS).
template <typename Entry> struct ListField {
    QString key;
    ListKind kind;
    std::variant<QString Entry::*, int32_t Entry::*, bool Entry::*> member;
    ListWrite write;
    int32_t min, max;
    const char *control; // nullptr: not in the editor
    int text;
    const char *unit; // nullptr: none
};

// The table of Machine or Tool.
template <typename Entry> const QList<ListField<Entry>> &ListFields();
template <> const QList<ListField<Machine>> &ListFields<Machine>();
template <> const QList<ListField<Tool>> &ListFields<Tool>();

// Program folder + "data/machines.txt", "data/tools.txt".
QString MachinesPath();
QString ToolsPath();

// The section names of a list file in file order; a missing file gives none. Throws Error with
// the system's reason when the file cannot be read.
QStringList ListNames(const QString &path);

// While one lives, the readers below read each list file once and take it from memory after
// that: for a run that reads the same lists for its options, its checks and its program.
// Writing a list through this file forgets what was read of it.
class ListsReadOnce {
public:
    ListsReadOnce();
    ~ListsReadOnce();
    ListsReadOnce(const ListsReadOnce &) = delete;
    ListsReadOnce &operator=(const ListsReadOnce &) = delete;

private:
    bool m_outer = false;
};

// An entry by name, each key defaulting to the member of `defaults`. Throws Error with the
// system's reason when the file cannot be read.
template <typename Entry>
Entry ReadListEntry(const QString &path, const QString &name, const Entry &defaults);
Machine ReadMachine(const QString &name, const Machine &defaults = Machine(),
                    const QString &path = MachinesPath());
Tool ReadTool(const QString &name, const Tool &defaults = Tool(),
              const QString &path = ToolsPath());

// Writes every key of the entry under `name` in one atomic rewrite; with `erase` given, that
// section is erased first (renaming). Throws Error with the system's reason.
template <typename Entry>
void WriteListEntry(const QString &path, const QString &name, const Entry &entry,
                    const QString &erase = QString());
void WriteMachine(const QString &name, const Machine &machine, const QString &path = MachinesPath(),
                  const QString &erase = QString());
void WriteTool(const QString &name, const Tool &tool, const QString &path = ToolsPath(),
               const QString &erase = QString());

// The editor's writes, each at once in one atomic rewrite of the list file (created when
// missing): the key of one field of the section `name`, whether or not the field is optional,
// or the whole section erased. Throw Error with the system's reason.
template <typename Entry>
void WriteListField(const QString &path, const QString &name, const ListField<Entry> &field,
                    const Entry &entry);
void EraseListEntry(const QString &path, const QString &name);

// Whether renaming the entry at `index` of `names` (-1 for none) to `name` would meet another
// entry of the list: names are compared without regard to case, as the profile file does, so
// the other entry's section would be overwritten.
bool NameTaken(const QStringList &names, qsizetype index, const QString &name);

// "Při čtení souboru nastala chyba:\r<reason>." and "Při zápisu do souboru nastala
// chyba:\r<reason>."
QString ReadErrorText(const QString &reason);
QString WriteErrorText(const QString &reason);
