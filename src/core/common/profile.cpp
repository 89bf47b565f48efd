#include "profile.h"
#include "codepage.h"
#include "error.h"
#include "numbers.h"
#include "savefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <utility>

namespace profile {

namespace {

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

QString Fold(QStringView s)
{
    return s.toString().toCaseFolded();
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
bool HeaderName(QStringView line, QString &name)
{
    QStringView t = Trimmed(line);
    if (t.isEmpty() || t[0] != QLatin1Char('[')) return false;
    const qsizetype close = t.lastIndexOf(QLatin1Char(']'));
    if (close < 1) return false;
    name = t.sliced(1, close - 1).toString();
    return true;
}

// The value of a key line as read, cut to its longest.
QString ValueOf(const QString &line)
{
    QString k, v;
    SplitEntry(line, k, v);
    if (v.size() > MaxValue) v.truncate(MaxValue);
    return v;
}

} // namespace

bool SplitEntry(const QString &line, QString &key, QString &value)
{
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0) return false;
    key = Trimmed(QStringView(line).left(eq)).toString();
    QStringView v = Trimmed(QStringView(line).sliced(eq + 1));
    if (v.size() >= 2 && (v[0] == QLatin1Char('"') || v[0] == QLatin1Char('\'')) &&
        v.back() == v[0])
        v = v.sliced(1, v.size() - 2);
    value = v.toString();
    return true;
}

File File::FromBytes(const QByteArray &bytes)
{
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
    QString text = utf8.decode(view);
    if (utf8.hasError()) {
        text = codepage::FromCp1250(view.data(), view.size());
    } else {
        bool ascii = true;
        for (char c : view)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        f.m_utf8 = bom || !ascii;
    }

    qsizetype start = 0;
    f.m_finalEol = true;
    // Sized once: growing by doubling would hold the old and the new list at once, up to three
    // times the memory the lines need, with a line a byte the worst case.
    f.m_lines.reserve(text.count(QLatin1Char('\n')) + 1);
    while (start < text.size()) {
        const qsizetype i = text.indexOf(QLatin1Char('\n'), start);
        if (i < 0) {
            f.m_lines.append({text.mid(start), Kind::Other});
            f.m_finalEol = false;
            break;
        }
        qsizetype len = i - start;
        if (len > 0 && text[i - 1] == QLatin1Char('\r')) --len;
        f.m_lines.append({text.mid(start, len), Kind::Other});
        start = i + 1;
    }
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
    QString text;
    qsizetype size = 0;
    for (const Line &l : m_lines) size += l.text.size() + 2;
    text.reserve(size);
    const QString eol = QString::fromLatin1(m_eol);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i].text;
        if (i + 1 < m_lines.size() || m_finalEol) text += eol;
    }
    return (m_bom ? QByteArrayLiteral("\xEF\xBB\xBF") : QByteArray()) +
           (m_utf8 ? text.toUtf8() : codepage::ToCp1250(text));
}

void File::save(const QString &path) const
{
    WriteAtomically(path, toBytes());
}

void File::index()
{
    m_sections.clear();
    m_byName.clear();
    Section *current = nullptr;
    QString name, key, value;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        Line &line = m_lines[i];
        line.kind = Kind::Other;
        if (HeaderName(line.text, name)) {
            line.kind = Kind::Header;
            if (current) current->end = i;
            m_sections.append(Section{name, i, i, i, {}});
            current = &m_sections.last();
            // The first of equal names wins, for sections and for keys alike.
            const QString folded = Fold(name);
            if (!m_byName.contains(folded)) m_byName.insert(folded, m_sections.size() - 1);
            continue;
        }
        if (!current) continue;
        QStringView t = Trimmed(line.text);
        if (t.isEmpty() || t[0] == QLatin1Char(';')) continue;
        if (!SplitEntry(line.text, key, value)) continue;
        line.kind = Kind::Entry;
        current->lastEntry = i;
        const QString folded = Fold(key);
        if (!current->entries.contains(folded)) current->entries.insert(folded, i);
    }
    if (current) current->end = m_lines.size();
}

const File::Section *File::find(const QString &section) const
{
    auto it = m_byName.constFind(Fold(section));
    return it == m_byName.cend() ? nullptr : &m_sections[*it];
}

const QString *File::entryLine(const QString &section, const QString &key) const
{
    const Section *sec = find(section);
    if (!sec) return nullptr;
    auto it = sec->entries.constFind(Fold(Trimmed(key)));
    return it == sec->entries.cend() ? nullptr : &m_lines[*it].text;
}

QStringList File::sectionNames() const
{
    QStringList names;
    qsizetype used = 1; // the final zero
    for (const Section &s : m_sections) {
        if (s.name.isEmpty()) continue;
        const qsizetype bytes = codepage::ToCp1250(s.name).size() + 1;
        if (used + bytes > SectionBuffer) break;
        used += bytes;
        names.append(s.name);
    }
    return names;
}

bool File::hasSection(const QString &section) const
{
    return find(section) != nullptr;
}

QStringList File::keys(const QString &section) const
{
    QStringList out;
    const Section *sec = find(section);
    if (!sec) return out;
    QString key, value;
    for (qsizetype i = sec->header + 1; i < sec->end; ++i) {
        if (m_lines[i].kind != Kind::Entry) continue;
        SplitEntry(m_lines[i].text, key, value);
        if (sec->entries.value(Fold(key), -1) == i) out.append(key);
    }
    return out;
}

QString File::readString(const QString &section, const QString &key, const QString &def) const
{
    const QString *line = entryLine(section, key);
    return line ? ValueOf(*line) : def;
}

int32_t File::readInt(const QString &section, const QString &key, int32_t def) const
{
    const QString *line = entryLine(section, key);
    int32_t v = 0;
    return line && numbers::TryInt(ValueOf(*line), v) ? v : def;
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
    const Section *sec = find(name);
    QList<Line> added;
    QSet<QString> seen;
    for (const auto &[key, value] : values) {
        const QString k = Trimmed(OneLine(key)).toString();
        const QString v = OneLine(value);
        const QString folded = Fold(k);
        const qsizetype at = sec ? sec->entries.value(folded, -1) : -1;
        if (at >= 0) {
            // In place: the key as spelled in the file and the blanks after '=' stay.
            QString &text = m_lines[at].text;
            qsizetype cut = text.indexOf(QLatin1Char('=')) + 1;
            while (cut < text.size() &&
                   (text[cut] == QLatin1Char(' ') || text[cut] == QLatin1Char('\t')))
                ++cut;
            text = text.left(cut) + v;
            continue;
        }
        bool replaced = false;
        if (seen.contains(folded)) {
            for (Line &l : added) {
                QString lk, lv;
                SplitEntry(l.text, lk, lv);
                if (Fold(lk) == folded) {
                    l.text = lk + QLatin1Char('=') + v;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced) {
            seen.insert(folded);
            added.append({k + QLatin1Char('=') + v, Kind::Entry});
        }
    }
    if (added.isEmpty()) return;
    if (!sec) {
        if (!m_lines.isEmpty() && !Trimmed(m_lines.last().text).isEmpty())
            m_lines.append({QString(), Kind::Other});
        m_lines.append({QLatin1Char('[') + name + QLatin1Char(']'), Kind::Header});
        m_lines.append(added);
        m_finalEol = true;
    } else {
        const qsizetype at = sec->lastEntry + 1;
        if (at >= m_lines.size()) m_finalEol = true;
        m_lines.insert(at, added.size(), Line());
        std::copy(added.cbegin(), added.cend(), m_lines.begin() + at);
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
    const Section *sec = find(section);
    if (!sec) return;
    const qsizetype from = sec->header, to = sec->end;
    QList<Line> kept;
    kept.reserve(m_lines.size());
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &l = m_lines[i];
        // Comments and lines of unknown form stay; the section's header, keys and blank lines go.
        if (i >= from && i < to && (l.kind != Kind::Other || Trimmed(l.text).isEmpty())) continue;
        kept.append(l);
    }
    m_lines = std::move(kept);
    index();
}

void File::renameSection(const QString &from, const QString &to)
{
    if (!find(from)) return;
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
