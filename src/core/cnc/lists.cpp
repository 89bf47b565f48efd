#include "lists.h"
#include "common/error.h"
#include "common/profile.h"
#include "common/programdir.h"
#include "settings/lang.h"
#include "settings/textids.h"

Machine NewMachine()
{
    Machine m;
    m.BlockFirst = 10;
    m.BlockIncrement = 5;
    m.BlockLast = 9999;
    return m;
}

Tool NewTool()
{
    Tool t;
    t.Diameter.clear();
    t.Speed.clear();
    t.Feed.clear();
    return t;
}

QString MachinesPath()
{
    return DataFolder() + QStringLiteral("data/machines.txt");
}
QString ToolsPath()
{
    return DataFolder() + QStringLiteral("data/tools.txt");
}

QStringList ListNames(const QString &path)
{
    return profile::ReadSections(path);
}

Machine ReadMachine(const QString &name, const Machine &d, const QString &path)
{
    using namespace listkeys;
    const profile::File f = profile::File::Load(path);
    Machine m;
    m.System = f.readString(name, System, d.System);
    m.CommentBegin = f.readString(name, CommentBegin, d.CommentBegin);
    m.CommentEnd = f.readString(name, CommentEnd, d.CommentEnd);
    m.Block = f.readString(name, Block, d.Block);
    m.BlockFirst = f.readInt(name, BlockFirst, d.BlockFirst);
    m.BlockIncrement = f.readInt(name, BlockIncrement, d.BlockIncrement);
    m.BlockLast = f.readInt(name, BlockLast, d.BlockLast);
    m.StartAfterOverStep = f.readBool(name, StartAfterOverStep, d.StartAfterOverStep);
    m.DecimalPoint = f.readBool(name, DecimalPoint, d.DecimalPoint);
    m.ExplicitSign = f.readBool(name, ExplicitSign, d.ExplicitSign);
    m.BlockMarkedOnly = f.readBool(name, BlockMarkedOnly, d.BlockMarkedOnly);
    m.ProgramDecimals = f.readInt(name, ProgramDecimals, d.ProgramDecimals);
    m.TapKinds = f.readString(name, TapKinds, d.TapKinds);
    return m;
}

Tool ReadTool(const QString &name, const Tool &d, const QString &path)
{
    using namespace listkeys;
    const profile::File f = profile::File::Load(path);
    Tool t;
    t.Diameter = f.readString(name, Diameter, d.Diameter);
    t.Position = f.readInt(name, Position, d.Position);
    t.Offset = f.readInt(name, Offset, d.Offset);
    t.Speed = f.readString(name, Speed, d.Speed);
    t.Feed = f.readString(name, Feed, d.Feed);
    return t;
}

void WriteMachine(const QString &name, const Machine &m, const QString &path, const QString &erase)
{
    using namespace listkeys;
    profile::File f = profile::File::Load(path);
    if (!erase.isEmpty()) f.eraseSection(erase);
    f.writeString(name, System, m.System);
    f.writeString(name, CommentBegin, m.CommentBegin);
    f.writeString(name, CommentEnd, m.CommentEnd);
    f.writeString(name, Block, m.Block);
    f.writeInt(name, BlockFirst, m.BlockFirst);
    f.writeInt(name, BlockIncrement, m.BlockIncrement);
    f.writeInt(name, BlockLast, m.BlockLast);
    f.writeBool(name, StartAfterOverStep, m.StartAfterOverStep);
    // The optional keys only where they are on or already there: a list that never used them
    // keeps its bytes.
    const QStringList present = f.keys(name);
    const auto optional = [&](const QString &key, bool on) {
        if (on || present.contains(key, Qt::CaseInsensitive)) f.writeBool(name, key, on);
    };
    optional(DecimalPoint, m.DecimalPoint);
    optional(ExplicitSign, m.ExplicitSign);
    optional(BlockMarkedOnly, m.BlockMarkedOnly);
    if (m.ProgramDecimals >= 0 || present.contains(ProgramDecimals, Qt::CaseInsensitive))
        f.writeInt(name, ProgramDecimals, m.ProgramDecimals);
    if (m.TapKinds != Machine().TapKinds || present.contains(TapKinds, Qt::CaseInsensitive))
        f.writeString(name, TapKinds, m.TapKinds);
    f.save(path);
}

void WriteTool(const QString &name, const Tool &t, const QString &path, const QString &erase)
{
    using namespace listkeys;
    profile::File f = profile::File::Load(path);
    if (!erase.isEmpty()) f.eraseSection(erase);
    f.writeString(name, Diameter, t.Diameter);
    f.writeInt(name, Position, t.Position);
    f.writeInt(name, Offset, t.Offset);
    f.writeString(name, Speed, t.Speed);
    f.writeString(name, Feed, t.Feed);
    f.save(path);
}

void WriteListText(const QString &path, const QString &name, const QString &key,
                   const QString &value)
{
    profile::File f = profile::File::Load(path);
    f.writeString(name, key, value);
    f.save(path);
}

void WriteListInt(const QString &path, const QString &name, const QString &key, int32_t value)
{
    profile::File f = profile::File::Load(path);
    f.writeInt(name, key, value);
    f.save(path);
}

void EraseListEntry(const QString &path, const QString &name)
{
    profile::File f = profile::File::Load(path);
    f.eraseSection(name);
    f.save(path);
}

bool NameTaken(const QStringList &names, qsizetype index, const QString &name)
{
    const QString folded = name.toCaseFolded(); // as the profile file compares names
    for (qsizetype i = 0; i < names.size(); ++i)
        if (i != index && names[i].toCaseFolded() == folded) return true;
    return false;
}

QString ReadErrorText(const QString &reason)
{
    return ErrorText(LangText(textid::FileReadFailed), reason);
}

QString WriteErrorText(const QString &reason)
{
    return ErrorText(LangText(textid::FileWriteFailed), reason);
}
