#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

// The machine list data/machines.txt and the tool list data/tools.txt: one profile section per
// machine or tool, read and written on every use. Decimal numbers are kept as the texts typed,
// with the system's decimal separator; they are converted only where they are used.

// One section of machines.txt. The member values are the generator's defaults.
struct Machine {
    QString System;
    QString CommentBegin;
    QString CommentEnd;
    QString Block;
    int32_t BlockFirst = 0;
    int32_t BlockIncrement = 0;
    int32_t BlockLast = 0;
    bool StartAfterOverStep = false;

    // Optional keys for what some control families need, each off by default, so that a list
    // without them gives the programs it always gave. A key that is off is not written to the
    // list unless the section holds it already. The number keys touch only the numbers that
    // stand for lengths and times (MeasurePlaceholders in generator.h): hole coordinates, the
    // safe distance, approach, depth, first depth, step, retract, dwells and pitch; speeds,
    // feeds, tool, offset and program numbers stay as they are.
    bool DecimalPoint = false;    // "DecimalPoint": a whole number gets a point (Z50.): a Fanuc
                                  // reads Z50 in least input increments, 0.05 mm
    bool ExplicitSign = false;    // "ExplicitSign": a number that is not negative gets a "+"
                                  // (X+46.194), as a Heidenhain control writes it
    bool BlockMarkedOnly = false; // "BlockMarkedOnly": only a line that holds "<BN>" uses up a
                                  // block number, so continuation lines leave no gaps
    int32_t ProgramDecimals = -1; // "ProgramDecimals": the hole coordinates of the program with
                                  // this many decimals (0 to 9), from the computed positions
                                  // rather than the listing's texts; -1 (no key): the listing's
    QString TapKinds =
        QStringLiteral("012"); // "TapKinds": the tapping kinds the machine can
                               // drive, as digits ("0" a floating holder only, as a control
                               // that cannot follow the spindle; "-" none); no key: all

    bool operator==(const Machine &) const = default;
};

// The machine and tool editor's values for a new entry.
Machine NewMachine();

// One section of tools.txt. The member values are the definition dialog's defaults.
struct Tool {
    QString Diameter = QStringLiteral("0");
    int32_t Position = 0;
    int32_t Offset = 0;
    QString Speed = QStringLiteral("0");
    QString Feed = QStringLiteral("0"); // feed per revolution for a drill, pitch for a tap

    bool operator==(const Tool &) const = default;
};

Tool NewTool();

namespace listkeys {
inline const QString System = QStringLiteral("System");
inline const QString CommentBegin = QStringLiteral("CommentBegin");
inline const QString CommentEnd = QStringLiteral("CommentEnd");
inline const QString Block = QStringLiteral("Block");
inline const QString BlockFirst = QStringLiteral("BlockFirst");
inline const QString BlockIncrement = QStringLiteral("BlockIncrement");
inline const QString BlockLast = QStringLiteral("BlockLast");
inline const QString StartAfterOverStep = QStringLiteral("StartAfterOverStep");
inline const QString DecimalPoint = QStringLiteral("DecimalPoint");
inline const QString ExplicitSign = QStringLiteral("ExplicitSign");
inline const QString BlockMarkedOnly = QStringLiteral("BlockMarkedOnly");
inline const QString ProgramDecimals = QStringLiteral("ProgramDecimals");
inline const QString TapKinds = QStringLiteral("TapKinds");
inline const QString Diameter = QStringLiteral("Diameter");
inline const QString Position = QStringLiteral("Position");
inline const QString Offset = QStringLiteral("Offset");
inline const QString Speed = QStringLiteral("Speed");
inline const QString Feed = QStringLiteral("Feed");
} // namespace listkeys

// Program folder + "data/machines.txt", "data/tools.txt".
QString MachinesPath();
QString ToolsPath();

// The section names of a list file in file order; a missing file gives none. Throws Error with
// the system's reason when the file cannot be read.
QStringList ListNames(const QString &path);

// A machine or tool by name, each key defaulting to the member of `defaults`. Throws Error with
// the system's reason when the file cannot be read.
Machine ReadMachine(const QString &name, const Machine &defaults = Machine(),
                    const QString &path = MachinesPath());
Tool ReadTool(const QString &name, const Tool &defaults = Tool(),
              const QString &path = ToolsPath());

// Writes every key of the entry under `name` in one atomic rewrite; with `erase` given, that
// section is erased first (renaming). Throws Error with the system's reason.
void WriteMachine(const QString &name, const Machine &machine, const QString &path = MachinesPath(),
                  const QString &erase = QString());
void WriteTool(const QString &name, const Tool &tool, const QString &path = ToolsPath(),
               const QString &erase = QString());

// The editor's writes, each at once in one atomic rewrite of the list file (created when
// missing): one key of the section `name`, or the whole section erased. Throw Error with the
// system's reason.
void WriteListText(const QString &path, const QString &name, const QString &key,
                   const QString &value);
void WriteListInt(const QString &path, const QString &name, const QString &key, int32_t value);
void EraseListEntry(const QString &path, const QString &name);

// Whether renaming the entry at `index` of `names` (-1 for none) to `name` would meet another
// entry of the list: names are compared without regard to case, as the profile file does, so
// the other entry's section would be overwritten.
bool NameTaken(const QStringList &names, qsizetype index, const QString &name);

// "Při čtení souboru nastala chyba:\r<reason>." and "Při zápisu do souboru nastala
// chyba:\r<reason>."
QString ReadErrorText(const QString &reason);
QString WriteErrorText(const QString &reason);
