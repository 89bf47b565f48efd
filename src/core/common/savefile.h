#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Replaces the file with `bytes` atomically: all of them or, on failure, the file as it was.
// Every byte is checked on its way to the disk, so a full disk or a file-size limit fails the
// write. A link is followed and stays; the mode of a file already there stays. A target that
// exists and is no regular file (a pipe, a device, a folder) is refused and left alone.
// Throws Error with "PATH: reason".
//
// The new bytes go first to ".NAME.kruhomer-XXXXXX" beside the target, locked while it is
// written; one left behind by a killed run (its lock gone with it) is removed by the next
// write of the same target.
void WriteAtomically(const QString &path, const QByteArray &bytes);

// The whole of a regular file of at most `maxSize` bytes; nothing when it does not exist.
// Throws Error with the reason for a folder, anything else that is no regular file (a pipe
// would block the reader), a larger file (TooLargeText) or a failed read.
std::optional<QByteArray> ReadWholeFile(const QString &path, qint64 maxSize);

// A file that may be read as data, a regular file, open for reading and closed when the object
// goes. Throws Error with the reason otherwise: the system's text for a file that does not exist
// or cannot be opened and for a folder, "Not a regular file" for anything else (a pipe would
// block the reader).
class FileForReading {
public:
    // With `missing`, a file that does not exist sets it instead of throwing, and the object
    // reads nothing.
    explicit FileForReading(const QString &path, bool *missing = nullptr);
    ~FileForReading();
    FileForReading(const FileForReading &) = delete;
    FileForReading &operator=(const FileForReading &) = delete;
    qint64 size() const { return m_size; }
    // Exactly `count` bytes from `offset` into `to`; throws Error with the reason otherwise.
    void readAt(qint64 offset, char *to, qint64 count) const;
    // Everything from the start up to the end, at most `maxSize` bytes (TooLargeText beyond).
    QByteArray readAll(qint64 maxSize) const;

private:
    QString m_path;
    int m_fd = -1;
    qint64 m_size = 0;
};

// The reason given for a file over a reader's cap: it names the file and says it was left alone.
QString TooLargeText(const QString &path, qint64 maxSize);

// The system's text for an error number.
QString SystemText(int code);

// A write past a file-size limit (RLIMIT_FSIZE) fails with EFBIG instead of ending the process
// without a word. Called at the start of each program; WriteAtomically makes sure of it too.
void IgnoreFileSizeSignal();

// A private folder under the temporary folder for one run, "kruhomer-PURPOSE-XXXXXX", removed
// with everything in it when the object goes. While the run lasts the folder is locked; folders
// of the same purpose whose run was killed (unlocked, the user's own) are removed when the next
// one is made.
class RunFolder {
public:
    // Throws Error with the reason when the folder cannot be made.
    explicit RunFolder(const QString &purpose);
    ~RunFolder();
    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;
    const QString &path() const { return m_path; }
    QString filePath(const QString &name) const { return m_path + QLatin1Char('/') + name; }

private:
    QString m_path;
    int m_lock = -1;
};
