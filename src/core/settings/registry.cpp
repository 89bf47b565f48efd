#include "registry.h"
#include "common/codepage.h"
#include "common/error.h"
#include "common/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>
#include <QtEndian>
#include <cstdlib>
#include <cstring>

namespace registry {

QString DefaultPath()
{
    // read by every command first: the variable itself, not the toolkit's path classes
    const char *config = std::getenv("XDG_CONFIG_HOME");
    const QString base = config && config[0] == '/' ? QFile::decodeName(config)
                                                    : QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/kruhomer/registry.reg");
}

namespace {

QString Unescape(QStringView s)
{
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) ++i;
        out.append(s[i]);
    }
    return out;
}

QString Escape(const QString &s)
{
    QString out;
    out.reserve(s.size() + 2);
    for (QChar c : s) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('"')) out.append(QLatin1Char('\\'));
        out.append(c);
    }
    return out;
}

// A quoted name from the start of `line`; returns the index after the closing quote or -1.
qsizetype ParseQuoted(const QString &line, qsizetype from, QString &out)
{
    if (from >= line.size() || line[from] != QLatin1Char('"')) return -1;
    for (qsizetype i = from + 1; i < line.size(); ++i) {
        if (line[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (line[i] == QLatin1Char('"')) {
            out = Unescape(QStringView(line).mid(from + 1, i - from - 1));
            return i + 1;
        }
    }
    return -1;
}

bool ParseHexBytes(QStringView s, QByteArray &out)
{
    out.clear();
    for (QStringView part : s.split(QLatin1Char(','))) {
        part = part.trimmed();
        if (part.isEmpty()) continue;
        bool ok = false;
        uint v = part.toUInt(&ok, 16);
        if (!ok || v > 0xFF) return false;
        out.append(char(v));
    }
    return true;
}

bool ParseValue(const QString &line, Value &v, bool &remove)
{
    qsizetype eq = -1;
    remove = false;
    if (line.startsWith(QLatin1Char('@'))) {
        v.name.clear();
        eq = 1;
    } else {
        eq = ParseQuoted(line, 0, v.name);
        if (eq < 0) return false;
    }
    while (eq < line.size() && line[eq].isSpace()) ++eq;
    if (eq >= line.size() || line[eq] != QLatin1Char('=')) return false;
    QString data = line.mid(eq + 1).trimmed();
    if (data == QLatin1String("-")) {
        remove = true;
        return true;
    }
    if (data.startsWith(QLatin1Char('"'))) {
        QString text;
        qsizetype end = ParseQuoted(data, 0, text);
        if (end < 0) return false;
        v.type = Type::String;
        v.text = text;
        return true;
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        bool ok = false;
        QStringView hex = QStringView(data).mid(6).trimmed();
        qulonglong n = hex.toULongLong(&ok, 16);
        if (!ok || hex.size() > 8 || n > 0xFFFFFFFFull) return false;
        v.type = Type::Dword;
        v.dword = uint32_t(n);
        return true;
    }
    if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive)) {
        if (!ParseHexBytes(QStringView(data).mid(4), v.bytes)) return false;
        v.type = Type::Binary;
        return true;
    }
    v.type = Type::Other;
    v.raw = data;
    return true;
}

QString HexBytes(const QByteArray &bytes)
{
    QString out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (i) out.append(QLatin1Char(','));
        out.append(QStringLiteral("%1").arg(uint(uchar(bytes[i])), 2, 16, QLatin1Char('0')));
    }
    return out;
}

QString DataText(const Value &v)
{
    switch (v.type) {
    case Type::String:
        return QLatin1Char('"') + Escape(v.text) + QLatin1Char('"');
    case Type::Dword:
        return QStringLiteral("dword:%1").arg(v.dword, 8, 16, QLatin1Char('0'));
    case Type::Binary:
        return QStringLiteral("hex:") + HexBytes(v.bytes);
    case Type::Other:
        return v.raw;
    }
    return {};
}

QString TypeError(const QString &name)
{
    return QStringLiteral("Invalid data type for '%1'").arg(name);
}

} // namespace

void File::load(const QString &path)
{
    m_keys.clear();
    // Far beyond any real settings file: refused before it costs time or memory.
    if (const std::optional<QByteArray> bytes = ReadWholeFile(path, MaxFileSize)) parse(*bytes);
}

namespace {

QString DecodeRegistryText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        return dec.decode(QByteArrayView(bytes).sliced(2));
    }
    // UTF-8, or the code page of the older 8-bit export (REGEDIT4)
    return codepage::DecodeTextFile(bytes);
}

// Line `i` without its line end; a long hex value continued with a trailing backslash is joined
// with the lines that continue it, and `i` moves to the last of them.
QString JoinedLine(const QStringList &lines, qsizetype &i)
{
    QString line = lines[i];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!line.endsWith(QLatin1Char('\\')) ||
        !line.contains(QLatin1String("=hex"), Qt::CaseInsensitive))
        return line;
    while (line.endsWith(QLatin1Char('\\')) && i + 1 < lines.size()) {
        line.chop(1);
        QStringView next = lines[++i];
        if (next.endsWith(QLatin1Char('\r'))) next.chop(1);
        line += next.trimmed();
    }
    return line;
}

// Keys and values found by their case-folded names, so that reading stays linear in the file
// however many there are. Removed ones are marked and dropped at the end.
class Reader {
public:
    explicit Reader(QList<Key> &keys) : m_keys(keys) {}

    void section(const QString &t)
    {
        QString path = t.mid(1, t.size() - 2);
        const bool remove = path.startsWith(QLatin1Char('-'));
        if (remove) path = path.mid(1);
        const QString folded = path.toCaseFolded();
        if (remove) {
            if (const auto it = m_keyIndex.constFind(folded); it != m_keyIndex.cend()) {
                m_keyRemoved[*it] = true;
                m_keyIndex.erase(it);
            }
            m_current = -1;
            return;
        }
        auto it = m_keyIndex.constFind(folded);
        if (it == m_keyIndex.cend()) {
            it = m_keyIndex.insert(folded, m_keys.size());
            m_keys.append(Key{path, {}});
            m_open.append(OpenKey());
            m_keyRemoved.append(false);
        }
        m_current = *it;
    }

    void value(const QString &t)
    {
        if (m_current < 0) return;
        Value v;
        bool remove = false;
        if (!ParseValue(t, v, remove)) return; // not a value line: ignored, as the editor does
        Key &key = m_keys[m_current];
        OpenKey &o = m_open[m_current];
        const QString folded = v.name.toCaseFolded();
        const auto it = o.values.constFind(folded);
        if (remove) {
            if (it != o.values.cend()) {
                o.removed[*it] = true;
                o.values.erase(it);
            }
        } else if (it != o.values.cend()) {
            key.values[*it] = v;
        } else {
            o.values.insert(folded, key.values.size());
            key.values.append(v);
            o.removed.append(false);
        }
    }

    // Drops what was removed.
    void finish()
    {
        QList<Key> kept;
        kept.reserve(m_keys.size());
        for (qsizetype k = 0; k < m_keys.size(); ++k) {
            if (m_keyRemoved[k]) continue;
            Key &key = m_keys[k];
            if (m_open[k].removed.contains(true)) {
                QList<Value> values;
                for (qsizetype j = 0; j < key.values.size(); ++j)
                    if (!m_open[k].removed[j]) values.append(std::move(key.values[j]));
                key.values = std::move(values);
            }
            kept.append(std::move(key));
        }
        m_keys = std::move(kept);
    }

private:
    struct OpenKey {
        QHash<QString, qsizetype> values; // folded name -> index in the key's values
        QList<bool> removed;
    };
    QList<Key> &m_keys;
    QHash<QString, qsizetype> m_keyIndex; // folded path -> index in m_keys
    QList<OpenKey> m_open;
    QList<bool> m_keyRemoved;
    qsizetype m_current = -1;
};

} // namespace

void File::parse(const QByteArray &bytes)
{
    m_keys.clear();
    Reader reader(m_keys);
    const QStringList lines = DecodeRegistryText(bytes).split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString t = JoinedLine(lines, i).trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
            reader.section(t);
        else
            reader.value(t);
    }
    reader.finish();
}

QByteArray File::serialize() const
{
    QString out = QStringLiteral("Windows Registry Editor Version 5.00\n");
    for (const Key &k : m_keys) {
        out += QStringLiteral("\n[") + k.path + QStringLiteral("]\n");
        for (const Value &v : k.values) {
            out += v.name.isEmpty() ? QStringLiteral("@")
                                    : QLatin1Char('"') + Escape(v.name) + QLatin1Char('"');
            out += QLatin1Char('=') + DataText(v) + QLatin1Char('\n');
        }
    }
    return out.toUtf8();
}

void File::save(const QString &path) const
{
    QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath()))
        throw Error(QStringLiteral("Cannot create the folder %1").arg(info.absolutePath()));
    const QByteArray bytes = serialize();
    // A file that holds these bytes already is left alone: most runs end with the settings they
    // started with, and the atomic write's flush to disk is the slowest part of quitting.
    QFile current(path);
    if (current.size() == bytes.size() && current.open(QIODevice::ReadOnly) &&
        current.readAll() == bytes)
        return;
    WriteAtomically(path, bytes);
}

Key *File::findKey(const QString &path)
{
    for (Key &k : m_keys)
        if (k.path.compare(path, Qt::CaseInsensitive) == 0) return &k;
    return nullptr;
}

const Key *File::findKey(const QString &path) const
{
    return const_cast<File *>(this)->findKey(path);
}

Key &File::openKey(const QString &path)
{
    if (Key *k = findKey(path)) return *k;
    m_keys.append(Key{path, {}});
    return m_keys.last();
}

const Value *Find(const Key &key, const QString &name)
{
    for (const Value &v : key.values)
        if (v.name.compare(name, Qt::CaseInsensitive) == 0) return &v;
    return nullptr;
}

bool Exists(const Key *key, const QString &name)
{
    return key && Find(*key, name);
}

uint32_t ReadDword(const Key &key, const QString &name)
{
    const Value *v = Find(key, name);
    if (!v || v->type != Type::Dword) throw Error(TypeError(name));
    return v->dword;
}

QString ReadString(const Key &key, const QString &name)
{
    const Value *v = Find(key, name);
    if (!v || v->type != Type::String) throw Error(TypeError(name));
    return v->text;
}

double ReadDouble(const Key &key, const QString &name)
{
    const Value *v = Find(key, name);
    if (!v || v->type != Type::Binary || v->bytes.size() != 8) throw Error(TypeError(name));
    double d = 0;
    std::memcpy(&d, v->bytes.constData(), 8);
    return qFromLittleEndian(d);
}

namespace {
void Put(Key &key, const QString &name, Value v)
{
    v.name = name;
    for (Value &old : key.values)
        if (old.name.compare(name, Qt::CaseInsensitive) == 0) {
            v.name = old.name;
            old = v;
            return;
        }
    key.values.append(v);
}
} // namespace

void WriteDword(Key &key, const QString &name, uint32_t value)
{
    Value v;
    v.type = Type::Dword;
    v.dword = value;
    Put(key, name, v);
}

void WriteString(Key &key, const QString &name, const QString &value)
{
    Value v;
    v.type = Type::String;
    v.text = value;
    Put(key, name, v);
}

void WriteDouble(Key &key, const QString &name, double value)
{
    Value v;
    v.type = Type::Binary;
    double le = qToLittleEndian(value);
    v.bytes = QByteArray(reinterpret_cast<const char *>(&le), 8);
    Put(key, name, v);
}

void Delete(Key &key, const QString &name)
{
    key.values.removeIf(
        [&](const Value &v) { return v.name.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace registry
