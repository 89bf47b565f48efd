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

class File {
public:
    // A missing file is an empty profile. A file that cannot be read throws Error with the reason.
    static File Load(const QString &path);
    // Text as UTF-8 when the bytes are valid UTF-8, else Windows-1250.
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
    // Erases `from`, then writes each of its keys under `to`.
    void renameSection(const QString &from, const QString &to);

private:
    enum class Kind : uint8_t { Other, Header, Entry };
    struct Line {
        QString text; // without the line end
        Kind kind = Kind::Other;
    };
    struct Section {
        QString name;
        qsizetype header = 0;              // index of the header line
        qsizetype lastEntry = 0;           // index of its last key line, or the header
        qsizetype end = 0;                 // index past its last line
        QHash<QString, qsizetype> entries; // folded key -> its first key line
    };

    void index();
    // Every write goes through here: keys already there in place, the others in one go.
    void writeMany(const QString &section, const QList<std::pair<QString, QString>> &values);
    const Section *find(const QString &section) const;
    const QString *entryLine(const QString &section, const QString &key) const;

    QList<Line> m_lines;
    QList<Section> m_sections;
    QHash<QString, qsizetype> m_byName; // folded name -> first section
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
