/*
 * Reads and writes the machine and tool list files from the field tables of lists.h. Each macro
 * row yields a new entry's value and a row of a static ListField table. The row's member pointer
 * lets one generic reader and one generic writer handle each field by its type. Reads go through
 * WithListFile, which loads the file on each call. While a ListsReadOnce lives, each path is
 * instead loaded once and kept in a shared map. Each write drops its path from that map, loads the
 * file from disk, changes it and saves it, so a later read sees the saved file.
 */
#include "lists.h"
#include "common/error.h"
#include "common/profile.h"
#include "common/programdir.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <map>
#include <type_traits>

// This takes the fifth column, the editor's value, which can differ from the member's default: a
// new machine starts at block 10 with increment 5.
#define KRUHOMER_LIST_NEW(kind, member, key, def, fresh, ...) e.member = fresh;

Machine NewMachine()
{
    Machine e;
    KRUHOMER_MACHINE_FIELDS(KRUHOMER_LIST_NEW)
    return e;
}

Tool NewTool()
{
    Tool e;
    KRUHOMER_TOOL_FIELDS(KRUHOMER_LIST_NEW)
    return e;
}

#undef KRUHOMER_LIST_NEW

// The row is aggregate-initialised, so its values must follow ListField's member order; the
// default and editor values are left out.
#define KRUHOMER_LIST_ROW(kind, member, key, def, fresh, write, min, max, control, text, unit)     \
    {QStringLiteral(key),                                                                          \
     ListKind::kind,                                                                               \
     &Entry::member,                                                                               \
     ListWrite::write,                                                                             \
     min,                                                                                          \
     max,                                                                                          \
     control,                                                                                      \
     text,                                                                                         \
     unit},

template <> const QList<ListField<Machine>> &ListFields<Machine>()
{
    using Entry = Machine;
    // The table is built on the first call and returned by reference, so every caller shares one
    // table in field order.
    static const QList<ListField<Entry>> fields{KRUHOMER_MACHINE_FIELDS(KRUHOMER_LIST_ROW)};
    return fields;
}

template <> const QList<ListField<Tool>> &ListFields<Tool>()
{
    using Entry = Tool;
    static const QList<ListField<Entry>> fields{KRUHOMER_TOOL_FIELDS(KRUHOMER_LIST_ROW)};
    return fields;
}

#undef KRUHOMER_LIST_ROW

QString MachinesPath()
{
    return DataFolder() + QStringLiteral("data/machines.txt");
}
QString ToolsPath()
{
    return DataFolder() + QStringLiteral("data/tools.txt");
}

namespace {
// The files read while a ListsReadOnce lives, by path.
std::map<QString, profile::File> *g_read = nullptr;

// The list file at `path`, read now or, while a ListsReadOnce lives, once. Throws Error.
template <typename Use> auto WithListFile(const QString &path, Use use)
{
    // Without a cache the file is loaded for this one use.
    if (!g_read) return use(profile::File::Load(path));
    auto it = g_read->find(path);
    // Load runs before emplace, so a read that throws leaves nothing cached and the next read
    // tries the file again.
    if (it == g_read->end()) it = g_read->emplace(path, profile::File::Load(path)).first;
    return use(it->second);
}

void Forget(const QString &path)
{
    // Only this path's cached copy is dropped; with no cache there is nothing to forget.
    if (g_read) g_read->erase(path);
}
} // namespace

ListsReadOnce::ListsReadOnce()
{
    // A nested ListsReadOnce joins the outer one's map and owns nothing, so only the outermost one
    // frees it.
    if (g_read) return;
    g_read = new std::map<QString, profile::File>;
    m_outer = true;
}

ListsReadOnce::~ListsReadOnce()
{
    // Inner instances return here and leave the map to the outer one.
    if (!m_outer) return;
    delete g_read;
    g_read = nullptr;
}

QStringList ListNames(const QString &path)
{
    return WithListFile(path, [](const profile::File &f) { return f.sectionNames(); });
}

namespace {

template <typename Entry>
void WriteKey(profile::File &f, const QString &name, const ListField<Entry> &field,
              const Entry &entry)
{
    std::visit(
        [&](auto member) {
            // The member's type chooses the writer: text, switch or whole number.
            const auto &value = entry.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, QString>)
                f.writeString(name, field.key, value);
            else if constexpr (std::is_same_v<Value, bool>)
                f.writeBool(name, field.key, value);
            else
                f.writeInt(name, field.key, value);
        },
        field.member);
}

template <typename Entry> bool IsSet(const ListField<Entry> &field, const Entry &entry)
{
    // A text is set when it differs from a default-constructed entry's (TapKinds other than
    // "012"), a switch when on, and a whole number when not negative. So ProgramDecimals -1 is not
    // set and 0 is.
    return std::visit(
        [&](auto member) {
            const auto &value = entry.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, QString>)
                return value != Entry().*member;
            else if constexpr (std::is_same_v<Value, bool>)
                return value;
            else
                return value >= 0;
        },
        field.member);
}

} // namespace

template <typename Entry>
Entry ReadListEntry(const QString &path, const QString &name, const Entry &defaults)
{
    return WithListFile(path, [&](const profile::File &f) {
        // Each key falls back to the member of `defaults`, so a missing key leaves the caller's
        // value.
        Entry e = defaults;
        for (const ListField<Entry> &field : ListFields<Entry>())
            std::visit(
                [&](auto member) {
                    using Value = std::remove_cvref_t<decltype(e.*member)>;
                    if constexpr (std::is_same_v<Value, QString>)
                        e.*member = f.readString(name, field.key, defaults.*member);
                    else if constexpr (std::is_same_v<Value, bool>)
                        e.*member = f.readBool(name, field.key, defaults.*member);
                    else
                        e.*member = f.readInt(name, field.key, defaults.*member);
                },
                field.member);
        return e;
    });
}

template <typename Entry>
void WriteListEntry(const QString &path, const QString &name, const Entry &entry,
                    const QString &erase)
{
    // The cached copy is dropped so that reads after the save load the written file.
    Forget(path);
    profile::File f = profile::File::Load(path);
    // Erasing the old section first turns the write into a rename: the entry then appears only
    // under `name`.
    if (!erase.isEmpty()) f.eraseSection(erase);
    // Keys already in the section are rewritten even when unset, so an optional key switched back
    // off gets its new value instead of keeping the old one.
    const QStringList present = f.keys(name);
    for (const ListField<Entry> &field : ListFields<Entry>())
        if (field.write == ListWrite::Always || IsSet(field, entry) ||
            present.contains(field.key, Qt::CaseInsensitive))
            WriteKey(f, name, field, entry);
    f.save(path);
}

template <typename Entry>
void WriteListField(const QString &path, const QString &name, const ListField<Entry> &field,
                    const Entry &entry)
{
    Forget(path);
    profile::File f = profile::File::Load(path);
    // Unlike WriteListEntry, this writes the key whatever its ListWrite.
    WriteKey(f, name, field, entry);
    f.save(path);
}

// The templates are defined only in this file, so these instantiations are what callers in other
// files link to.
template Machine ReadListEntry(const QString &, const QString &, const Machine &);
template Tool ReadListEntry(const QString &, const QString &, const Tool &);
template void WriteListEntry(const QString &, const QString &, const Machine &, const QString &);
template void WriteListEntry(const QString &, const QString &, const Tool &, const QString &);
template void WriteListField(const QString &, const QString &, const ListField<Machine> &,
                             const Machine &);
template void WriteListField(const QString &, const QString &, const ListField<Tool> &,
                             const Tool &);

Machine ReadMachine(const QString &name, const Machine &defaults, const QString &path)
{
    return ReadListEntry(path, name, defaults);
}

Tool ReadTool(const QString &name, const Tool &defaults, const QString &path)
{
    return ReadListEntry(path, name, defaults);
}

void WriteMachine(const QString &name, const Machine &machine, const QString &path,
                  const QString &erase)
{
    WriteListEntry(path, name, machine, erase);
}

void WriteTool(const QString &name, const Tool &tool, const QString &path, const QString &erase)
{
    WriteListEntry(path, name, tool, erase);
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
    // The entry at `index` is skipped, so an entry may be renamed to its own name in another case;
    // index -1 checks every name. With names Mill and Lathe, index 0 with LATHE is taken, while
    // index 1 with lathe is not.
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
