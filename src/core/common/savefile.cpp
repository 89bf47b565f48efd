#include "savefile.h"
#include "common/error.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

QString SystemText(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

void WriteAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    // Unbuffered: a write the system refuses (no space, a size limit) fails here and not in a
    // flush whose outcome the toolkit drops.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) throw Error(f.errorString());
    auto fail = [&f](const QString &reason) {
        f.cancelWriting();
        throw Error(reason);
    };
    // A short write is followed by one that fails with the reason.
    for (qsizetype done = 0; done < bytes.size();) {
        const qint64 n = f.write(bytes.constData() + done, bytes.size() - done);
        if (n <= 0) fail(f.error() != QFileDevice::NoError ? f.errorString() : SystemText(EIO));
        done += qsizetype(n);
    }
    if (!f.flush()) fail(f.errorString());
    // Some file systems report a lack of space only when the data reach the disk.
    if (::fsync(f.handle()) != 0 && errno != EINVAL && errno != EROFS) fail(SystemText(errno));
    if (!f.commit()) throw Error(f.errorString());
}

void CheckRegularFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) throw Error(SystemText(ENOENT));
    if (info.isDir()) throw Error(SystemText(EISDIR));
    if (!info.isFile()) throw Error(QStringLiteral("Not a regular file"));
}

std::optional<QByteArray> ReadWholeFile(const QString &path, qint64 maxSize)
{
    if (!QFileInfo::exists(path)) return std::nullopt;
    CheckRegularFile(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Error(file.errorString());
    if (file.size() > maxSize) throw Error(SystemText(EFBIG));
    // In pieces: memory for what the file holds, not for the most it may hold.
    QByteArray bytes;
    bytes.reserve(file.size());
    for (;;) {
        const QByteArray piece = file.read(qint64(1) << 20);
        if (file.error() != QFileDevice::NoError) throw Error(file.errorString());
        if (piece.isEmpty()) break;
        bytes += piece;
        if (bytes.size() > maxSize) throw Error(SystemText(EFBIG));
    }
    return bytes;
}
