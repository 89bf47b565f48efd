#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

// The per-user registry as a file in the text form of a registry export, so a Windows user's
// exported settings can be brought along. Values keep their types: a value of the wrong type
// fails a typed read exactly as the registry would.
namespace registry {

enum class Type { String, Dword, Binary, Other };

struct Value {
    QString name;
    Type type = Type::String;
    QString text;       // String
    uint32_t dword = 0; // Dword
    QByteArray bytes;   // Binary
    QString raw;        // Other: the text after '=', kept as it stands
};

struct Key {
    QString path; // e.g. HKEY_CURRENT_USER\Software\Velmora\Kruhom\5
    QList<Value> values;
};

inline const QString kMainKey = QStringLiteral("HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5");
inline const QString kToolBarsKey = kMainKey + QStringLiteral("\\ToolBars");
inline const QString kRecentFilesKey = kMainKey + QStringLiteral("\\RecentFiles");

// $XDG_CONFIG_HOME/kruhomer/registry.reg (default ~/.config).
QString DefaultPath();

class File {
public:
    static constexpr qint64 MaxFileSize = 1024 * 1024; // real files hold a few kilobytes
    // A missing file is an empty registry; an unreadable one, or one larger than MaxFileSize,
    // throws Error with the system's reason.
    void load(const QString &path);
    void parse(const QByteArray &bytes);
    // Atomic write (UTF-8); throws Error with the system's reason.
    void save(const QString &path) const;
    QByteArray serialize() const;

    Key *findKey(const QString &path);
    const Key *findKey(const QString &path) const;
    Key &openKey(const QString &path); // created when missing
    const QList<Key> &keys() const { return m_keys; }

private:
    QList<Key> m_keys;
};

// Typed access, names without regard to case. Readers throw Error("Invalid data type for 'X'")
// on a value of another type; exists() tells a missing value apart.
const Value *Find(const Key &key, const QString &name);
bool Exists(const Key *key, const QString &name);
uint32_t ReadDword(const Key &key, const QString &name);
QString ReadString(const Key &key, const QString &name);
double ReadDouble(const Key &key, const QString &name);
void WriteDword(Key &key, const QString &name, uint32_t value);
void WriteString(Key &key, const QString &name, const QString &value);
void WriteDouble(Key &key, const QString &name, double value);
void Delete(Key &key, const QString &name);

} // namespace registry
