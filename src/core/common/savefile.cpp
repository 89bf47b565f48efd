#include "savefile.h"
#include "common/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

QString SystemText(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

void IgnoreFileSizeSignal()
{
    static const bool done = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    (void)done;
}

namespace {

constexpr int kRandomChars = 6;

[[noreturn]] void Fail(const QString &path, int code)
{
    throw Error(path + QStringLiteral(": ") + SystemText(code));
}

// Closes a descriptor when it goes out of scope.
struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
};

QByteArray RandomChars()
{
    static const char set[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr unsigned kSetSize = sizeof set - 1;
    // Straight from the system: a name needs six characters, not a generator seeded for it.
    unsigned char random[kRandomChars];
    const bool fromSystem =
        ::getrandom(random, sizeof random, GRND_NONBLOCK) == ssize_t(sizeof random);
    QByteArray s(kRandomChars, Qt::Uninitialized);
    for (int i = 0; i < kRandomChars; ++i)
        s[i] = set[fromSystem ? random[i] % kSetSize
                              : unsigned(QRandomGenerator::global()->bounded(int(kSetSize)))];
    return s;
}

// The file a write to `path` replaces: links followed to their end, also one to nothing yet.
QByteArray FinalTarget(const QString &shown, QByteArray path)
{
    for (int i = 0; i < 40; ++i) {
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        QByteArray target(4096, Qt::Uninitialized);
        const ssize_t n = ::readlink(path.constData(), target.data(), size_t(target.size()));
        if (n < 0) Fail(shown, errno);
        if (n >= target.size()) Fail(shown, ENAMETOOLONG);
        target.truncate(n);
        if (!target.startsWith('/')) {
            const qsizetype slash = path.lastIndexOf('/');
            if (slash >= 0) target.prepend(path.left(slash + 1));
        }
        path = target;
    }
    Fail(shown, ELOOP);
}

// Temporary files of ours for the same target that no live writer holds: a run killed on its
// way left them. The lock tells a dead writer's file from a live one's. The folder is read
// straight from the system into a buffer on the stack: this runs for every file written, and a
// folder stream costs a large buffer of its own.
void RemoveStrays(int dirFd, const QByteArray &prefix)
{
    alignas(dirent64) char entries[4096];
    ssize_t got;
    while ((got = ::getdents64(dirFd, entries, sizeof entries)) > 0) {
        for (ssize_t at = 0; at < got;) {
            const auto *e = reinterpret_cast<const dirent64 *>(entries + at);
            at += e->d_reclen;
            const QByteArrayView name(e->d_name);
            if (name.size() != prefix.size() + kRandomChars || !name.startsWith(prefix)) continue;
            Fd f{::openat(dirFd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
            struct stat st;
            if (f.fd < 0 || ::fstat(f.fd, &st) != 0 || !S_ISREG(st.st_mode) ||
                st.st_uid != ::geteuid())
                continue;
            if (::flock(f.fd, LOCK_EX | LOCK_NB) == 0) ::unlinkat(dirFd, e->d_name, 0);
        }
    }
}

mode_t CurrentUmask()
{
    // Read, not set: umask() would change it for a moment under the other threads.
    if (FILE *f = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (!found && std::fgets(line, sizeof line, f))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(f);
        if (found) return mode_t(mask);
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// The temporary file, locked: unnamed when the file system allows it (nothing to leave behind
// until it is complete), else named at once.
struct Temp {
    Fd fd;
    QByteArray name; // empty while unnamed
};

void MakeTemp(Temp &t, const QString &shown, int dirFd, const QByteArray &dir,
              const QByteArray &prefix)
{
    t.fd.fd = ::openat(dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (t.fd.fd < 0) {
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL && errno != ENOENT)
            Fail(shown, errno);
        QByteArray path = dir + '/' + prefix + QByteArray(kRandomChars, 'X');
        t.fd.fd = ::mkostemp(path.data(), O_CLOEXEC);
        if (t.fd.fd < 0) Fail(shown, errno);
        t.name = path.mid(path.lastIndexOf('/') + 1);
    }
    ::flock(t.fd.fd, LOCK_EX);
}

// Gives the unnamed file its temporary name beside the target.
void NameTemp(Temp &t, const QString &shown, int dirFd, const QByteArray &prefix)
{
    if (!t.name.isEmpty()) return;
    // The call that needs no path first, where the system allows it: it spares a lookup
    // through /proc.
    static std::atomic<bool> emptyPath{true};
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = prefix + RandomChars();
        if (emptyPath.load(std::memory_order_relaxed)) {
            if (::linkat(t.fd.fd, "", dirFd, name.constData(), AT_EMPTY_PATH) == 0) {
                t.name = name;
                return;
            }
            if (errno == EEXIST) continue;
            if (errno != ENOENT && errno != EPERM && errno != EINVAL) Fail(shown, errno);
            // no right to it, or unknown: the path through /proc from now on
            emptyPath.store(false, std::memory_order_relaxed);
        }
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(t.fd.fd);
        if (::linkat(AT_FDCWD, self.constData(), dirFd, name.constData(), AT_SYMLINK_FOLLOW) == 0) {
            t.name = name;
            return;
        }
        if (errno == EEXIST) continue;
        Fail(shown, errno);
    }
    Fail(shown, EEXIST);
}

} // namespace

void WriteAtomically(const QString &path, const QByteArray &bytes)
{
    IgnoreFileSizeSignal();
    const QByteArray given = QFile::encodeName(path);
    if (given.isEmpty()) Fail(path, ENOENT);
    struct stat old;
    bool exists = false;
    if (::stat(given.constData(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) Fail(path, EISDIR);
        // Replacing a pipe or a device by a file would break what the name stands for.
        if (!S_ISREG(old.st_mode))
            throw Error(
                QStringLiteral(
                    "%1: not a regular file (a pipe, a socket or a device); it was left as it is")
                    .arg(path));
        exists = true;
    } else if (errno != ENOENT) {
        Fail(path, errno);
    }
    const QByteArray target = FinalTarget(path, given);
    // A file the user may not write stays as it is, although its folder would let it be replaced.
    if (exists && ::access(target.constData(), W_OK) != 0) Fail(path, errno);

    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray dir = slash < 0    ? QByteArray(".")
                           : slash == 0 ? QByteArray("/")
                                        : target.left(slash);
    const QByteArray name = target.mid(slash + 1);
    if (name.isEmpty()) Fail(path, EISDIR);
    // Hidden, and within the longest name a folder holds.
    const QByteArray prefix = '.' + name.left(200) + ".kruhomer-";

    Fd dirFd{::open(dir.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dirFd.fd < 0) Fail(path, errno);
    RemoveStrays(dirFd.fd, prefix);

    Temp t;
    MakeTemp(t, path, dirFd.fd, dir, prefix);
    auto fail = [&](int code) {
        if (!t.name.isEmpty()) ::unlinkat(dirFd.fd, t.name.constData(), 0);
        Fail(path, code);
    };
    // Every byte checked: a short write is followed by one that fails with the reason.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(t.fd.fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        if (n == 0) fail(EIO);
        done += n;
    }
    const mode_t mode = exists ? old.st_mode & 07777 : 0666 & ~CurrentUmask();
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid())) {
        // Kept where the system allows it (root, or a group of the user's).
        if (::fchown(t.fd.fd, old.st_uid, old.st_gid) != 0)
            (void)::fchown(t.fd.fd, ::geteuid(), old.st_gid);
    }
    if (::fchmod(t.fd.fd, mode) != 0) fail(errno);
    // Some file systems report a lack of space only when the data reach the disk.
    if (::fsync(t.fd.fd) != 0 && errno != EINVAL && errno != EROFS) fail(errno);
    NameTemp(t, path, dirFd.fd, prefix);
    // The rename is atomic: after a crash the name holds the old file or the new one, whole.
    if (::renameat(dirFd.fd, t.name.constData(), dirFd.fd, name.constData()) != 0) fail(errno);
}

QString TooLargeText(const QString &path, qint64 maxSize)
{
    const QString limit = maxSize % (1 << 20) == 0 ? QStringLiteral("%1 MB").arg(maxSize >> 20)
                                                   : QStringLiteral("%1 bytes").arg(maxSize);
    return QStringLiteral("%1 is larger than %2, far beyond any real file of its kind; it was not "
                          "read and is left as it is")
        .arg(path, limit);
}

namespace {
void CheckRegular(const struct stat &st)
{
    if (S_ISDIR(st.st_mode)) throw Error(SystemText(EISDIR));
    if (!S_ISREG(st.st_mode)) throw Error(QStringLiteral("Not a regular file"));
}
} // namespace

// Through the system directly: a command reads a few small files, and the toolkit's file classes
// cost more than the reading.
FileForReading::FileForReading(const QString &path, bool *missing) : m_path(path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (name.isEmpty() || ::stat(name.constData(), &st) != 0) {
        if (!missing) throw Error(SystemText(ENOENT));
        *missing = true;
        return;
    }
    CheckRegular(st);
    // Not blocking and checked again once open: a pipe put in the file's place meanwhile is
    // refused, not waited on.
    m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0 || ::fstat(m_fd, &st) != 0) {
        const int error = errno;
        if (m_fd >= 0) ::close(m_fd);
        throw Error(SystemText(error));
    }
    try {
        CheckRegular(st);
    } catch (const Error &) {
        ::close(m_fd);
        throw;
    }
    m_size = st.st_size;
}

FileForReading::~FileForReading()
{
    if (m_fd >= 0) ::close(m_fd);
}

void FileForReading::readAt(qint64 offset, char *to, qint64 count) const
{
    for (qint64 done = 0; done < count;) {
        const ssize_t n = ::pread(m_fd, to + done, size_t(count - done), off_t(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw Error(SystemText(errno));
        if (n == 0) throw Error(SystemText(EIO)); // cut short since its size was taken
        done += n;
    }
}

QByteArray FileForReading::readAll(qint64 maxSize) const
{
    if (m_size > maxSize) throw Error(TooLargeText(m_path, maxSize));
    // Memory for what the file holds, not for the most it may hold, and a byte more to see its
    // end in the same read; a file that grew while read takes more until its end or the cap.
    QByteArray bytes(qsizetype(m_size) + 1, Qt::Uninitialized);
    qsizetype used = 0;
    for (;;) {
        if (used == bytes.size()) {
            if (used > maxSize) throw Error(TooLargeText(m_path, maxSize));
            bytes.resize(qsizetype(std::min<qint64>(2 * qint64(used), maxSize + 1)));
        }
        const ssize_t n = ::read(m_fd, bytes.data() + used, size_t(bytes.size() - used));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw Error(SystemText(errno));
        if (n == 0) break;
        used += n;
    }
    if (used > maxSize) throw Error(TooLargeText(m_path, maxSize));
    bytes.truncate(used);
    return bytes;
}

std::optional<QByteArray> ReadWholeFile(const QString &path, qint64 maxSize)
{
    bool missing = false;
    const FileForReading file(path, &missing);
    if (missing) return std::nullopt;
    return file.readAll(maxSize);
}

// --- folders of a run ---

namespace {

// Folders of earlier runs of this purpose that no run holds any more.
void RemoveStrayFolders(const QByteArray &tmp, const QByteArray &prefix)
{
    DIR *dir = ::opendir(tmp.constData());
    if (!dir) return;
    QList<QByteArray> stale;
    while (const dirent *e = ::readdir(dir)) {
        const QByteArrayView name(e->d_name);
        if (name.size() != prefix.size() + kRandomChars || !name.startsWith(prefix)) continue;
        const QByteArray path = tmp + '/' + e->d_name;
        struct stat st;
        if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        Fd f{::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)};
        if (f.fd >= 0 && ::flock(f.fd, LOCK_EX | LOCK_NB) == 0) stale.append(path);
    }
    ::closedir(dir);
    for (const QByteArray &path : stale) QDir(QFile::decodeName(path)).removeRecursively();
}

} // namespace

RunFolder::RunFolder(const QString &purpose)
{
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    const QByteArray prefix = "kruhomer-" + QFile::encodeName(purpose) + '-';
    RemoveStrayFolders(tmp, prefix);
    QByteArray path = tmp + '/' + prefix + QByteArray(kRandomChars, 'X');
    if (!::mkdtemp(path.data())) Fail(QFile::decodeName(path), errno);
    m_path = QFile::decodeName(path);
    m_lock = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (m_lock >= 0) ::flock(m_lock, LOCK_EX);
}

RunFolder::~RunFolder()
{
    QDir(m_path).removeRecursively();
    if (m_lock >= 0) ::close(m_lock);
}
