#include "profile.h"
#include "codepage.h"
#include "error.h"
#include "numbers.h"
#include "savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <algorithm>
#include <limits>
#include <cerrno>
#include <cstring>
#include <utility>

namespace profile {

namespace {

using Scratch = QVarLengthArray<char16_t, 256>;

bool IsBlank(QChar c)
{
    return c.unicode() <= ' ';
}

QStringView Trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && IsBlank(s[b])) ++b;
    while (e > b && IsBlank(s[e - 1])) --e;
    return s.sliced(b, e - b);
}

// `s` as QString::toCaseFolded gives it, in `out`. ASCII, nearly every name and key, folds
// here without a copy of its own; anything else the way Qt folds it.
QStringView Folded(QStringView s, Scratch &out)
{
    out.resize(s.size());
    char16_t *o = out.data();
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80) {
            const QString folded = s.toString().toCaseFolded();
            out.resize(folded.size());
            std::memcpy(out.data(), folded.utf16(), size_t(folded.size()) * sizeof(char16_t));
            return QStringView(out.data(), out.size());
        }
        o[i] = c >= 'A' && c <= 'Z' ? char16_t(c + 32) : c;
    }
    return QStringView(out.data(), out.size());
}

bool SameFolded(QStringView a, QStringView b)
{
    Scratch fa, fb;
    return Folded(a, fa) == Folded(b, fb);
}

uint32_t HashOf(QStringView folded, size_t salt)
{
    const size_t h = qHash(folded, QHashSeed::globalSeed() ^ salt);
    return uint32_t(h ^ (h >> 32));
}

// The item under `hash` for which `same` holds, or the free slot where it would go. The table
// has 2^k slots, at most two thirds of them used.
template <class Same> detail::Slot &Probe(QList<detail::Slot> &table, uint32_t hash, Same same)
{
    const qsizetype mask = table.size() - 1;
    for (qsizetype i = hash & mask;; i = (i + 1) & mask) {
        detail::Slot &s = table[i];
        if (s.item < 0 || (s.hash == hash && same(s.item))) return s;
    }
}

template <class Same> int32_t Lookup(const QList<detail::Slot> &table, uint32_t hash, Same same)
{
    if (table.isEmpty()) return -1;
    return Probe(const_cast<QList<detail::Slot> &>(table), hash, same).item;
}

// Room for one more item; `used` items are in the table.
void Reserve(QList<detail::Slot> &table, qsizetype used)
{
    if (3 * (used + 1) <= 2 * table.size()) return;
    QList<detail::Slot> grown(std::max<qsizetype>(64, 2 * table.size()));
    const auto differ = [](int32_t) { return false; };
    for (const detail::Slot &s : std::as_const(table))
        if (s.item >= 0) Probe(grown, s.hash, differ) = s;
    table = std::move(grown);
}

// A text written into one line: line breaks would split it.
QString OneLine(const QString &text)
{
    QString t = text;
    for (QChar &c : t)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) c = QLatin1Char(' ');
    return t;
}

// The name of a section line, or false.
bool HeaderName(QStringView line, QStringView &name)
{
    QStringView t = Trimmed(line);
    if (t.isEmpty() || t[0] != QLatin1Char('[')) return false;
    const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
    if (close < 1) return false;
    name = t.sliced(1, close - 1);
    return true;
}

// Where `c` first stands in `s`, or -1. Lines are short: a plain loop beats a library call.
qsizetype IndexOf(QStringView s, char16_t c)
{
    const char16_t *p = s.utf16();
    for (qsizetype i = 0; i < s.size(); ++i)
        if (p[i] == c) return i;
    return -1;
}

// The key of a key line, or false for a line that is not one.
bool KeyOf(QStringView line, QStringView &key)
{
    const qsizetype eq = IndexOf(line, u'=');
    if (eq < 0) return false;
    key = Trimmed(line.left(eq));
    return true;
}

// The value of a key line: blanks dropped, then a pair of quotes.
QStringView ValueView(QStringView line)
{
    QStringView v = Trimmed(line.sliced(IndexOf(line, u'=') + 1));
    if (v.size() >= 2 && (v[0] == QLatin1Char('"') || v[0] == QLatin1Char('\'')) &&
        v.back() == v[0])
        v = v.sliced(1, v.size() - 2);
    return v;
}

// The value of a key line as read, cut to its longest.
QString ValueOf(QStringView line)
{
    return ValueView(line).left(MaxValue).toString();
}

// Bytes the name takes in the Windows-1250 section list: one a character, a pair of
// surrogates being one character.
qsizetype Cp1250Size(QStringView name)
{
    qsizetype n = name.size();
    for (qsizetype i = 0; i + 1 < name.size(); ++i)
        if (name[i].isHighSurrogate() && name[i + 1].isLowSurrogate()) {
            --n;
            ++i;
        }
    return n;
}

bool Ascii(QByteArrayView bytes)
{
    const char *p = bytes.data();
    qsizetype n = bytes.size(), i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        if (w & 0x8080808080808080u) return false;
    }
    for (; i < n; ++i)
        if (static_cast<unsigned char>(p[i]) >= 0x80) return false;
    return true;
}

[[noreturn]] void TooLarge()
{
    throw Error(QString::fromLocal8Bit(std::strerror(EFBIG)));
}

} // namespace

bool SplitEntry(const QString &line, QString &key, QString &value)
{
    QStringView k;
    if (!KeyOf(line, k)) return false;
    key = k.toString();
    value = ValueView(line).toString();
    return true;
}

File File::FromBytes(const QByteArray &bytes)
{
    if (bytes.size() >= std::numeric_limits<int32_t>::max()) TooLarge();
    File f;
    const qsizetype nl = bytes.indexOf('\n');
    if (nl >= 0 && (nl == 0 || bytes[nl - 1] != '\r')) f.m_eol = QByteArrayLiteral("\n");

    QByteArrayView view(bytes);
    // The mark stays off the first line also when the rest is not UTF-8 (a file added to by an
    // 8-bit program), or that line would hide the first section.
    const bool bom = view.startsWith("\xEF\xBB\xBF");
    if (bom) view = view.sliced(3);
    f.m_bom = bom;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    f.m_text = utf8.decode(view);
    if (utf8.hasError())
        f.m_text = codepage::FromCp1250(view.data(), view.size());
    else
        f.m_utf8 = bom || !Ascii(view);

    // Sized once: growing by doubling would hold the old and the new list at once.
    const char16_t *text = reinterpret_cast<const char16_t *>(f.m_text.utf16());
    const qsizetype size = f.m_text.size();
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < size; ++i) breaks += text[i] == u'\n';
    f.m_lines.reserve(breaks + 1);
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        if (text[i] != u'\n') continue;
        const qsizetype len = i - start - (i > start && text[i - 1] == u'\r');
        f.m_lines.append({int32_t(start), int32_t(len), Kind::Other, false});
        start = i + 1;
    }
    f.m_finalEol = start == size;
    if (!f.m_finalEol)
        f.m_lines.append({int32_t(start), int32_t(size - start), Kind::Other, false});
    f.m_compacted = f.m_text.size();
    f.index();
    return f;
}

File File::Load(const QString &path)
{
    const std::optional<QByteArray> bytes = ReadWholeFile(path, MaxFileSize);
    return bytes ? FromBytes(*bytes) : File();
}

QByteArray File::toBytes() const
{
    QString out;
    qsizetype size = 0;
    for (const Line &l : m_lines) size += l.size + 2;
    out.reserve(size);
    const QString eol = QString::fromLatin1(m_eol);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        out += text(m_lines[i]);
        if (i + 1 < m_lines.size() || m_finalEol) out += eol;
    }
    return (m_bom ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray()) +
           (m_utf8 ? out.toUtf8() : codepage::ToCp1250(out));
}

void File::save(const QString &path) const
{
    WriteAtomically(path, toBytes());
}

QStringView File::text(const Line &line) const
{
    return QStringView(m_text).sliced(line.start, line.size);
}

QStringView File::sectionName(int32_t section) const
{
    const Section &s = m_sections[section];
    return QStringView(m_text).sliced(s.nameStart, s.nameSize);
}

File::Line File::newLine(const QString &line, Kind kind)
{
    if (m_text.size() + line.size() >= std::numeric_limits<int32_t>::max()) TooLarge();
    const Line l{int32_t(m_text.size()), int32_t(line.size()), kind, false};
    m_text += line;
    return l;
}

void File::compact()
{
    if (m_text.size() <= 2 * m_compacted + 4096) return;
    qsizetype live = 0;
    for (const Line &l : std::as_const(m_lines)) live += l.size;
    QString kept;
    kept.reserve(live);
    for (Line &l : m_lines) {
        const qsizetype at = kept.size();
        kept += text(l);
        l.start = int32_t(at);
    }
    m_text = std::move(kept);
    m_compacted = m_text.size();
}

void File::index()
{
    compact();
    m_sections.clear();
    // Room for what real files hold, without growing on the way; more only as it comes.
    qsizetype room = 64;
    while (room < 1024 && room < m_lines.size()) room *= 2;
    m_sectionSlots = QList<Slot>(room);
    m_keySlots = QList<Slot>(room);
    qsizetype keys = 0;
    Scratch scratch;
    // The first of equal names wins, for sections and for keys alike; keys before the first
    // section and in a later section of a name already seen are never read.
    int32_t current = -1;
    bool reading = false;
    for (int32_t i = 0; i < m_lines.size(); ++i) {
        Line &line = m_lines[i];
        const QStringView t = Trimmed(text(line));
        line.firstKey = false;
        line.kind = Kind::Other;
        QStringView name;
        if (HeaderName(t, name)) {
            line.kind = Kind::Header;
            if (reading) m_sections[current].end = i;
            const uint32_t hash = HashOf(Folded(name, scratch), 0);
            Reserve(m_sectionSlots, m_sections.size());
            Slot &slot = Probe(m_sectionSlots, hash,
                               [&](int32_t s) { return SameFolded(sectionName(s), name); });
            reading = slot.item < 0;
            if (!reading) continue;
            current = int32_t(m_sections.size());
            slot = {hash, current};
            m_sections.append({i, i, std::numeric_limits<int32_t>::max(),
                               int32_t(name.data() - m_text.constData()), int32_t(name.size())});
            continue;
        }
        if (t.isEmpty() || t[0] == QLatin1Char(';')) continue;
        QStringView key;
        if (!KeyOf(t, key)) continue;
        line.kind = Kind::Entry;
        if (!reading) continue;
        Section &sec = m_sections[current];
        sec.lastEntry = i;
        const uint32_t hash = HashOf(Folded(key, scratch), size_t(current) + 1);
        Reserve(m_keySlots, keys);
        Slot &slot = Probe(m_keySlots, hash, [&](int32_t l) {
            QStringView other;
            KeyOf(text(m_lines[l]), other);
            return l > sec.header && l < sec.end && SameFolded(other, key);
        });
        if (slot.item >= 0) continue;
        slot = {hash, i};
        line.firstKey = true;
        ++keys;
    }
    if (reading) m_sections[current].end = int32_t(m_lines.size());
}

int32_t File::find(QStringView section) const
{
    Scratch scratch;
    return Lookup(m_sectionSlots, HashOf(Folded(section, scratch), 0),
                  [&](int32_t s) { return SameFolded(sectionName(s), section); });
}

int32_t File::entryLine(QStringView section, QStringView key) const
{
    const int32_t s = find(section);
    return s < 0 ? -1 : keyLine(s, key);
}

int32_t File::keyLine(int32_t s, QStringView key) const
{
    const Section &sec = m_sections[s];
    key = Trimmed(key);
    Scratch scratch;
    return Lookup(m_keySlots, HashOf(Folded(key, scratch), size_t(s) + 1), [&](int32_t l) {
        QStringView other;
        KeyOf(text(m_lines[l]), other);
        return l > sec.header && l < sec.end && SameFolded(other, key);
    });
}

QStringList File::sectionNames() const
{
    QStringList names;
    qsizetype used = 1; // the final zero
    for (const Line &l : m_lines) {
        QStringView name;
        if (l.kind != Kind::Header || !HeaderName(text(l), name) || name.isEmpty()) continue;
        const qsizetype bytes = Cp1250Size(name) + 1;
        if (used + bytes > SectionBuffer) break;
        used += bytes;
        names.append(name.toString());
    }
    return names;
}

bool File::hasSection(const QString &section) const
{
    return find(section) >= 0;
}

QStringList File::keys(const QString &section) const
{
    QStringList out;
    const int32_t s = find(section);
    if (s < 0) return out;
    const Section &sec = m_sections[s];
    for (qsizetype i = sec.header + 1; i < sec.end; ++i) {
        QStringView key;
        if (m_lines[i].firstKey && KeyOf(text(m_lines[i]), key)) out.append(key.toString());
    }
    return out;
}

QString File::readString(const QString &section, const QString &key, const QString &def) const
{
    const int32_t line = entryLine(section, key);
    return line >= 0 ? ValueOf(text(m_lines[line])) : def;
}

int32_t File::readInt(const QString &section, const QString &key, int32_t def) const
{
    const int32_t line = entryLine(section, key);
    int32_t v = 0;
    return line >= 0 && numbers::TryInt(ValueOf(text(m_lines[line])), v) ? v : def;
}

bool File::readBool(const QString &section, const QString &key, bool def) const
{
    return readInt(section, key, def ? 1 : 0) != 0;
}

void File::writeString(const QString &section, const QString &key, const QString &value)
{
    writeMany(section, {{key, value}});
}

void File::writeMany(const QString &section, const QList<std::pair<QString, QString>> &values)
{
    if (values.isEmpty()) return;
    const QString name = OneLine(section);
    const int32_t sec = find(name);
    QStringList added;
    QSet<QString> seen;
    for (const auto &[key, value] : values) {
        const QString k = Trimmed(OneLine(key)).toString();
        const QString v = OneLine(value);
        const QString folded = k.toCaseFolded();
        const int32_t at = sec >= 0 ? keyLine(sec, k) : -1;
        if (at >= 0) {
            // In place: the key as spelled in the file and the blanks after '=' stay.
            const QStringView old = text(m_lines[at]);
            qsizetype cut = old.indexOf(QLatin1Char('=')) + 1;
            while (cut < old.size() &&
                   (old[cut] == QLatin1Char(' ') || old[cut] == QLatin1Char('\t')))
                ++cut;
            const Line l = newLine(old.left(cut).toString() + v, Kind::Entry);
            m_lines[at].start = l.start;
            m_lines[at].size = l.size;
            continue;
        }
        bool replaced = false;
        if (seen.contains(folded)) {
            for (QString &l : added) {
                QString lk, lv;
                SplitEntry(l, lk, lv);
                if (lk.toCaseFolded() == folded) {
                    l = lk + QLatin1Char('=') + v;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            seen.insert(folded);
            added.append(k + QLatin1Char('=') + v);
        }
    }
    if (added.isEmpty()) {
        compact();
        return;
    }
    QList<Line> lines;
    for (const QString &t : std::as_const(added)) lines.append(newLine(t, Kind::Entry));
    if (sec < 0) {
        if (!m_lines.isEmpty() && !Trimmed(text(m_lines.last())).isEmpty())
            m_lines.append(newLine(QString(), Kind::Other));
        m_lines.append(newLine(QLatin1Char('[') + name + QLatin1Char(']'), Kind::Header));
        m_lines.append(lines);
        m_finalEol = true;
    } else {
        const qsizetype at = m_sections[sec].lastEntry + 1;
        if (at >= m_lines.size()) m_finalEol = true;
        m_lines.insert(at, lines.size(), Line());
        std::copy(lines.cbegin(), lines.cend(), m_lines.begin() + at);
    }
    index();
}

void File::writeInt(const QString &section, const QString &key, int32_t value)
{
    writeString(section, key, QString::number(value));
}

void File::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void File::eraseSection(const QString &section)
{
    eraseSections({section});
}

void File::eraseSections(const QStringList &sections)
{
    // How many sections of each name go: the first ones in the file, as erasing them one by
    // one takes each time the first of its name left. A section's lines end at the next header
    // of any name, and what an erased section leaves (comments, lines of unknown form) stays
    // whoever's lines it becomes, so the ranges of the file as read serve for all of them.
    QHash<QString, qsizetype> count;
    for (const QString &name : sections)
        if (find(name) >= 0) ++count[name.toCaseFolded()];
    if (count.isEmpty()) return;
    QList<bool> erased(m_lines.size(), false);
    for (int32_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i].kind != Kind::Header) continue;
        QStringView name;
        HeaderName(text(m_lines[i]), name);
        auto it = count.find(name.toString().toCaseFolded());
        if (it == count.end() || *it == 0) continue;
        --*it;
        int32_t end = i + 1;
        while (end < m_lines.size() && m_lines[end].kind != Kind::Header) ++end;
        for (int32_t l = i; l < end; ++l)
            erased[l] = m_lines[l].kind != Kind::Other || Trimmed(text(m_lines[l])).isEmpty();
    }
    QList<Line> kept;
    kept.reserve(m_lines.size());
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (!erased[i]) kept.append(m_lines[i]);
    m_lines = std::move(kept);
    index();
}

void File::renameSection(const QString &from, const QString &to)
{
    if (find(from) < 0) return;
    QList<std::pair<QString, QString>> values;
    for (const QString &key : keys(from)) values.append({key, readString(from, key)});
    eraseSection(from);
    writeMany(to, values);
}

QStringList ReadSections(const QString &path)
{
    return File::Load(path).sectionNames();
}

} // namespace profile
