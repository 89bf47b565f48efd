#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <utility>

// Profile files: section lines "[name]", each followed by key=value lines, in the manner of the
// Windows profile functions. Section names and keys are compared without regard to case, blanks
// around keys and values are dropped, a value in a pair of double or single quotes is read
// without them. Comment lines (';'), blank lines and lines the format does not know are kept as
// they stand when the file is written back.
namespace profile {

constexpr qsizetype MaxValue = 2047;       // characters of a value read; the rest is cut
constexpr qsizetype SectionBuffer = 16384; // bytes for the section list: names, zeros, a final zero
constexpr qint64 MaxFileSize = 1024 * 1024; // a list or template of 1 MB is far beyond any real one

namespace detail {
// Open addressing by the hash of a folded name or key; item -1 is a free slot.
struct Slot {
    uint32_t hash = 0;
    int32_t item = -1;
};
} // namespace detail

class File {
public:
    // A missing file is an empty profile. A file that cannot be read throws Error with the reason.
    static File Load(const QString &path);
    // Text as UTF-8 when the bytes are valid UTF-8, else Windows-1250. Bytes of 2 GB or more
    // throw Error ("File too large").
    static File FromBytes(const QByteArray &bytes);

    // Windows-1250 (UTF-8 when the file was read as UTF-8 and holds more than ASCII), with the
    // file's own line ends (CR LF for a new file) and its byte order mark, if it had one.
    QByteArray toBytes() const;
    // Replaces the file atomically; throws Error with the reason.
    void save(const QString &path) const;

    // Section names in file order, as many as the section buffer holds; nameless sections are
    // left out. With duplicates (in any case) every one is listed, but the first one is read.
    QStringList sectionNames() const;
    bool hasSection(const QString &section) const;
    // Keys of the section's key lines, file order, each once (its first spelling).
    QStringList keys(const QString &section) const;

    // The value, or `def` when the section or the key is missing.
    QString readString(const QString &section, const QString &key, const QString &def = {}) const;
    // Decimal, or hexadecimal after "0x" or "$"; anything else gives `def`.
    int32_t readInt(const QString &section, const QString &key, int32_t def) const;
    // An integer that is true when it is not 0.
    bool readBool(const QString &section, const QString &key, bool def) const;

    // Replaces the value in place, or adds the key at the end of its section, or adds the
    // section at the end of the file. Line breaks in the texts become blanks.
    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInt(const QString &section, const QString &key, int32_t value);
    void writeBool(const QString &section, const QString &key, bool value);
    // Removes the section's header and key lines (the first section of that name).
    void eraseSection(const QString &section);
    // Erases each section named, in one pass: as eraseSection for each name in turn, a name
    // given twice erasing the first two sections of that name.
    void eraseSections(const QStringList &sections);
    // Erases `from`, then writes each of its keys under `to`.
    void renameSection(const QString &from, const QString &to);

private:
    enum class Kind : uint8_t { Other, Header, Entry };
    // A line is a stretch of m_text: the file read, and after it the texts of lines written.
    // Offsets and counts are 32 bits: a file is refused before it could need more.
    struct Line {
        int32_t start = 0;
        int32_t size = 0; // without the line end
        Kind kind = Kind::Other;
        bool firstKey = false; // the first line of its key in the first section of its name
    };
    // The first section of each name; the later ones are never read.
    struct Section {
        int32_t header = 0;    // index of the header line
        int32_t lastEntry = 0; // index of its last key line, or the header
        int32_t end = 0;       // index past its last line
        int32_t nameStart = 0; // the name in m_text
        int32_t nameSize = 0;
    };
    using Slot = detail::Slot;

    void index();
    // Every write goes through here: keys already there in place, the others in one go.
    void writeMany(const QString &section, const QList<std::pair<QString, QString>> &values);
    // The section read for a name, -1 for none.
    int32_t find(QStringView section) const;
    // The key line read for a section and key, -1 for none.
    int32_t entryLine(QStringView section, QStringView key) const;
    // The same in the section read at index `section`.
    int32_t keyLine(int32_t section, QStringView key) const;
    QStringView text(const Line &line) const;
    QStringView sectionName(int32_t section) const;
    // A line of new text, kept at the end of m_text.
    Line newLine(const QString &text, Kind kind);
    // Drops the texts no line shows any more once they outweigh the live ones.
    void compact();

    QString m_text;
    qsizetype m_compacted = 0; // the size of m_text when it last held only live lines
    QList<Line> m_lines;
    QList<Section> m_sections;
    QList<Slot> m_sectionSlots; // folded name -> section
    QList<Slot> m_keySlots;     // section and folded key -> its first key line
    QByteArray m_eol = QByteArrayLiteral("\r\n");
    bool m_finalEol = true;
    bool m_utf8 = false;
    bool m_bom = false;
};

// The key and value of a key line; false for a line that is not one.
bool SplitEntry(const QString &line, QString &key, QString &value);

// The section names of a file; a missing file gives none, one that cannot be read throws Error
// with the reason.
QStringList ReadSections(const QString &path);

} // namespace profile
