/*
 * Moves the settings record to and from the registry file by walking one table built from the
 * settings macro, where each row names a member, how its value is stored and under which key.
 * LoadSettings reads the Main key, then the recent files, then the ToolBars key, and StoreSettings
 * writes in that same order. A Maximized value of 0 lets the Geometry values that follow be read,
 * and a maximized record does not write them. SettingsFileContents loads the file once and keeps a
 * load failure as text until Load reports it. Inner functions throw Error, and the outer ones turn
 * it into a message.
 */
#include "settings.h"
#include "colors.h"
#include "common/error.h"
#include "lang.h"
#include "registry.h"
#include "textids.h"

using namespace registry;

// Function-local static: one record per process, built on the first call with each member's
// default from the table.
SettingsRecord &Settings()
{
    static SettingsRecord s;
    return s;
}

// An empty path is ignored. removeAll before prepend keeps each path once: adding c to [a,b,c,d]
// gives [c,a,b,d], and adding e gives [e,a,b,c,d], which the loop trims to [e,a,b,c].
void AddRecentFile(SettingsRecord &s, const QString &path)
{
    if (path.isEmpty()) return;
    s.RecentFiles.removeAll(path);
    s.RecentFiles.prepend(path);
    while (s.RecentFiles.size() > SettingsRecord::RecentFilesMax) s.RecentFiles.removeLast();
}

namespace {

// The member pointer's type picks the variant alternative. The default column is dropped here
// because it only serves the record's initializers.
const SettingsField kFields[] = {
#define KRUHOMER_SETTINGS_ROW(name, type, stored, key, init, least, most, control, text, option)   \
    {#name,                                                                                        \
     &SettingsRecord::name,                                                                        \
     SettingsStored::stored,                                                                       \
     SettingsKey::key,                                                                             \
     least,                                                                                        \
     most,                                                                                         \
     control,                                                                                      \
     text,                                                                                         \
     option},
    KRUHOMER_SETTINGS(KRUHOMER_SETTINGS_ROW)
#undef KRUHOMER_SETTINGS_ROW
};

// bool counts as whole, since is_integral holds for it; double, QString and FontDescriptor members
// do not.
template <typename T> constexpr bool kWhole = std::is_integral_v<T>;

// `column` selects one of the text columns, so one linear, case-sensitive search serves names,
// controls and options. An empty `wanted` returns nullptr, so rows with "" never match.
const SettingsField *FindBy(QAnyStringView wanted, const char *SettingsField::*column)
{
    if (wanted.isEmpty()) return nullptr;
    for (const SettingsField &f : kFields)
        if (QAnyStringView::compare(wanted, QLatin1String(f.*column)) == 0) return &f;
    return nullptr;
}

QString N(const char *name)
{
    return QString::fromLatin1(name);
}

// T must be the row's C++ type; std::get on another alternative throws std::bad_variant_access.
template <typename T> T &Member(SettingsRecord &s, const SettingsField &f)
{
    return s.*std::get<T SettingsRecord::*>(f.member);
}

template <typename T> const T &Member(const SettingsRecord &s, const SettingsField &f)
{
    return s.*std::get<T SettingsRecord::*>(f.member);
}

// Reads one value that is there; throws Error for a value of another type.
void ReadField(const SettingsField &f, const Key &k, SettingsRecord &s)
{
    const QString name = N(f.name);
    // Whole-number kinds go through setWhole, which casts to the member's type: a stored
    // 0xFFFFFFFF becomes -1 in an int16_t, and 300 becomes 44 in an int8_t. Pending reads straight
    // into the Language member.
    switch (f.stored) {
    case SettingsStored::Dword:
    case SettingsStored::Maximized:
    case SettingsStored::Geometry:
    case SettingsStored::Pending:
        f.setWhole(s, ReadDword(k, name));
        return;
    case SettingsStored::Choice: {
        const uint32_t v = ReadDword(k, name);
        // The value is unsigned, so only the upper bound needs checking. With Alignment (most 2),
        // a stored 3 leaves the member as it was.
        if (v <= uint32_t(f.most)) f.setWhole(s, v);
        return;
    }
    case SettingsStored::Real:
        Member<double>(s, f) = ReadDouble(k, name);
        return;
    case SettingsStored::Text:
        Member<QString>(s, f) = ReadString(k, name);
        return;
    case SettingsStored::Color:
        Member<int32_t>(s, f) = colors::StringToColor(ReadString(k, name));
        return;
    case SettingsStored::Font:
        // Apply works on the existing descriptor rather than replacing it.
        Member<FontDescriptor>(s, f).Apply(ReadString(k, name));
        return;
    }
}

void WriteField(const SettingsField &f, const SettingsRecord &s, Key &k)
{
    const QString name = N(f.name);
    // Pending writes PendingLanguage under the name Language, so a language chosen in the options
    // window takes effect at the next start while the Language member keeps the current one.
    switch (f.stored) {
    case SettingsStored::Dword:
    case SettingsStored::Maximized:
    case SettingsStored::Geometry:
    case SettingsStored::Choice:
        // A negative int16_t such as -1 is written as 0xFFFFFFFF, which the read side casts back
        // to -1.
        WriteDword(k, name, static_cast<uint32_t>(f.whole(s)));
        return;
    case SettingsStored::Pending:
        WriteDword(k, name, s.PendingLanguage);
        return;
    case SettingsStored::Real:
        WriteDouble(k, name, Member<double>(s, f));
        return;
    case SettingsStored::Text:
        WriteString(k, name, Member<QString>(s, f));
        return;
    case SettingsStored::Color:
        WriteString(k, name, colors::ColorToString(Member<int32_t>(s, f)));
        return;
    case SettingsStored::Font:
        WriteString(k, name, Member<FontDescriptor>(s, f).ToText());
        return;
    }
}

const QString &KeyPath(SettingsKey key)
{
    // Only two keys exist, so anything other than Main is ToolBars.
    return key == SettingsKey::Main ? kMainKey : kToolBarsKey;
}

// A stored window that was not maximized starts from `window` where a value is missing; a file
// without the Maximized value leaves the geometry alone.
bool TakeWindowState(const Key &k, const SettingsField &f, SettingsRecord &s, const QRect &window)
{
    // A nonzero value returns false, so the Geometry rows are skipped. A zero value first fills
    // the four geometry members from `window` (cut to int16_t), and Geometry values present in the
    // file then overwrite them.
    if (ReadDword(k, N(f.name)) != 0) {
        s.Maximized = true;
        return false;
    }
    s.Left = int16_t(window.left());
    s.Top = int16_t(window.top());
    s.Height = int16_t(window.height());
    s.Width = int16_t(window.width());
    return true;
}

void LoadRecentFiles(SettingsRecord &s, const File &reg)
{
    // A missing key leaves the list as it was; an existing key replaces it. Gaps and empty strings
    // are skipped, so File1 and File3 give a list of two.
    const Key *r = reg.findKey(kRecentFilesKey);
    if (!r) return;
    s.RecentFiles.clear();
    for (int i = 1; i <= SettingsRecord::RecentFilesMax; ++i) {
        const QString name = QStringLiteral("File%1").arg(i);
        if (!Exists(r, name)) continue;
        const QString file = ReadString(*r, name);
        if (!file.isEmpty()) s.RecentFiles.append(file);
    }
}

void StoreRecentFiles(const SettingsRecord &s, File &reg)
{
    // a settings file without recent files keeps its shape
    if (s.RecentFiles.isEmpty() && !reg.findKey(kRecentFilesKey)) return;
    Key &r = reg.openKey(kRecentFilesKey);
    // Slots past the list's size are deleted, so a shorter list leaves no older entries behind.
    for (int i = 1; i <= SettingsRecord::RecentFilesMax; ++i) {
        const QString name = QStringLiteral("File%1").arg(i);
        if (i <= s.RecentFiles.size())
            WriteString(r, name, s.RecentFiles[i - 1]);
        else
            Delete(r, name);
    }
}

} // namespace

int SettingsField::whole(const SettingsRecord &s) const
{
    return std::visit(
        [&s]<typename T>(T SettingsRecord::*m) -> int {
            if constexpr (kWhole<T>)
                return static_cast<int>(s.*m);
            else
                return 0;
        },
        member);
}

void SettingsField::setWhole(SettingsRecord &s, int64_t value) const
{
    std::visit(
        [&s, value]<typename T>(T SettingsRecord::*m) {
            if constexpr (kWhole<T>) s.*m = static_cast<T>(value);
        },
        member);
}

// HolesMax has the range 1..999, so 0 gives 1 and 5000 gives 999.
int SettingsField::bounded(int value) const
{
    return hasRange() ? std::clamp(value, least, most) : value;
}

int SettingsRecord::HoleCountLimit() const
{
    // Looked up once on the first call. The table holds a HolesMax row, so the dereference finds
    // it.
    static const SettingsField &f = *FindSettingsField(u"HolesMax");
    return f.bounded(HolesMax);
}

std::span<const SettingsField> SettingsFields()
{
    return kFields;
}

const SettingsField *FindSettingsField(QAnyStringView name)
{
    return FindBy(name, &SettingsField::name);
}

const SettingsField *FindSettingsControl(QAnyStringView control)
{
    return FindBy(control, &SettingsField::control);
}

const SettingsField *FindSettingsOption(QAnyStringView option)
{
    return FindBy(option, &SettingsField::option);
}

void LoadSettings(SettingsRecord &s, const File &reg, const QRect &window)
{
    auto load = [&](SettingsKey key) {
        // `k` is null when the key is missing. It is dereferenced only after Exists has found the
        // value.
        const Key *k = reg.findKey(KeyPath(key));
        // Reset for each key. Only Main holds Geometry rows.
        bool geometry = false; // read only after a Maximized value of 0
        for (const SettingsField &f : kFields) {
            if (f.key != key || !Exists(k, N(f.name))) continue;
            if (f.stored == SettingsStored::Maximized)
                geometry = TakeWindowState(*k, f, s, window);
            else if (f.stored != SettingsStored::Geometry || geometry)
                ReadField(f, *k, s);
        }
    };
    load(SettingsKey::Main);
    LoadRecentFiles(s, reg);
    load(SettingsKey::ToolBars);
}

void StoreSettings(const SettingsRecord &s, File &reg)
{
    auto store = [&](SettingsKey key) {
        // openKey creates the key, so a store always leaves both the Main and ToolBars keys in the
        // file.
        Key &k = reg.openKey(KeyPath(key));
        for (const SettingsField &f : kFields)
            if (f.key == key && !(f.stored == SettingsStored::Geometry && s.Maximized))
                WriteField(f, s, k);
    };
    store(SettingsKey::Main);
    StoreRecentFiles(s, reg);
    store(SettingsKey::ToolBars);
}

QString LoadSettingsFile(SettingsRecord &s, const QString &path, const QRect &window)
{
    return SettingsFileContents(path).Load(s, window);
}

// The existing file is loaded first so values and keys of other names survive; a missing file
// loads as empty. An Error from the load, the store or the save becomes the message, and a failed
// load writes nothing.
QString SaveSettingsFile(const SettingsRecord &s, const QString &path)
{
    try {
        File reg;
        reg.load(path);
        StoreSettings(s, reg);
        reg.save(path);
        return {};
    } catch (const Error &e) {
        return ErrorText(LangText(textid::SettingsWriteFailed), e.text());
    }
}

uint8_t ReadLanguage(const QString &path)
{
    return SettingsFileContents(path).Language();
}

// The failure is kept rather than thrown, so construction never fails and Language can still
// answer 0.
SettingsFileContents::SettingsFileContents(const QString &path)
{
    try {
        m_reg.load(path);
    } catch (const Error &e) {
        m_failure = e.text();
    }
}

uint8_t SettingsFileContents::Language() const
{
    // Any failure gives 0. The value is cut to uint8_t, so a stored 256 gives 0.
    if (!m_failure.isEmpty()) return 0;
    try {
        const Key *k = m_reg.findKey(kMainKey);
        if (Exists(k, N("Language"))) return uint8_t(ReadDword(*k, N("Language")));
    } catch (const Error &) {
        // The full load that follows reports the fault.
    }
    return 0;
}

QString SettingsFileContents::Load(SettingsRecord &s, const QRect &window) const
{
    try {
        // Rethrowing the kept failure gives it the same message form as a failure met during
        // LoadSettings.
        if (!m_failure.isEmpty()) throw Error(m_failure);
        LoadSettings(s, m_reg, window);
        return {};
    } catch (const Error &e) {
        return ErrorText(LangText(textid::SettingsReadFailed), e.text());
    }
}
