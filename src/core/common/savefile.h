#pragma once
#include <QByteArray>
#include <QString>
#include <optional>

// Replaces the file with `bytes` atomically: all of them or, on failure, the file as it was.
// Every byte is checked on its way to the disk, so a full disk or a file-size limit fails the
// write. Throws Error with the system's reason.
void WriteAtomically(const QString &path, const QByteArray &bytes);

// The whole of a regular file of at most `maxSize` bytes; nothing when it does not exist.
// Throws Error with the reason for a folder, anything else that is no regular file (a pipe
// would block the reader), a larger file or a failed read.
std::optional<QByteArray> ReadWholeFile(const QString &path, qint64 maxSize);

// A file that may be read as data: it exists and is a regular file. Throws Error with the reason
// otherwise.
void CheckRegularFile(const QString &path);

// The system's text for an error number.
QString SystemText(int code);
