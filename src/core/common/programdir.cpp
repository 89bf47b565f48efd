#include "programdir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/auxv.h>
#include <unistd.h>

namespace {
QString &Override()
{
    static QString folder;
    return folder;
}

// A program folder named by the user is read where it is, never through a per-user copy.
bool &InPlace()
{
    static bool inPlace = false;
    return inPlace;
}

QString &LibraryOverride()
{
    static QString folder;
    return folder;
}

QString WithSlash(QString folder)
{
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

// The shipped folders a user may change.
const char *const kUserFolders[] = {"data", "outputs"};

bool CopyTree(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to)) return false;
    const QFileInfoList entries = QDir(from).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
    for (const QFileInfo &e : entries) {
        const QString target = to + QLatin1Char('/') + e.fileName();
        if (e.isDir()) {
            if (!CopyTree(e.filePath(), target)) return false;
            continue;
        }
        if (!QFile::copy(e.filePath(), target)) return false;
        // the shipped files may be read-only; the user's copies are the user's to edit
        if (!QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ReadOwner |
                                               QFileDevice::WriteOwner))
            return false;
    }
    return true;
}

// Copies a shipped folder unless the user has one. The copy is made under a temporary name and
// renamed into place whole, so a copy cut short is never taken for the user's folder.
void CopyOnce(const QString &shipped, const QString &user)
{
    if (QFileInfo::exists(user) || !QFileInfo(shipped).isDir()) return;
    if (!QDir().mkpath(QFileInfo(user).absolutePath())) return;
    QTemporaryDir partial(user + QStringLiteral(".partial-XXXXXX"));
    if (!partial.isValid() || !CopyTree(shipped, partial.path())) return;
    if (QDir().rename(partial.path(), user)) partial.setAutoRemove(false);
}
} // namespace

QString ExecutableFolder()
{
    static const QString folder = [] {
        // The file the system started, its links resolved: the name it was started by, when
        // that is a whole path, costs a fraction of the system's link to the running program.
        char path[PATH_MAX];
        const auto *started = reinterpret_cast<const char *>(::getauxval(AT_EXECFN));
        const ssize_t n = started && started[0] == '/' && ::realpath(started, path)
                              ? ssize_t(std::strlen(path))
                              : ::readlink("/proc/self/exe", path, sizeof path);
        if (n > 0 && n < ssize_t(sizeof path) && path[0] == '/') {
            const QByteArray file(path, n);
            return WithSlash(
                QFile::decodeName(file.left(std::max<qsizetype>(file.lastIndexOf('/'), 1))));
        }
        QString dir = QCoreApplication::instance()
                          ? QCoreApplication::applicationDirPath()
                          : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
        if (!QCoreApplication::instance()) dir = QFileInfo(dir).absolutePath();
        return WithSlash(dir);
    }();
    return folder;
}

QString ProgramFolder()
{
    if (!Override().isEmpty()) return Override();
    return ExecutableFolder();
}

void SetProgramFolder(const QString &folder)
{
    Override() = folder.isEmpty() ? folder : WithSlash(folder);
    InPlace() = false;
}

void UseProgramFolderInPlace(const QString &folder)
{
    SetProgramFolder(folder);
    InPlace() = !folder.isEmpty();
}

QString LibraryFolder()
{
    if (!LibraryOverride().isEmpty()) return LibraryOverride();
    return ExecutableFolder();
}

void SetLibraryFolder(const QString &folder)
{
    LibraryOverride() = folder.isEmpty() ? folder : WithSlash(folder);
}

namespace {
QString &ModuleOverride()
{
    static QString folder;
    return folder;
}
} // namespace

QString ModuleFolder()
{
    if (!ModuleOverride().isEmpty()) return ModuleOverride();
    return ExecutableFolder();
}

void SetModuleFolder(const QString &folder)
{
    ModuleOverride() = folder.isEmpty() ? folder : WithSlash(folder);
}

QString UserProgramFolder()
{
    return WithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
           QStringLiteral("kruhomer/");
}

QString DataFolder()
{
    const QString program = ProgramFolder();
    if (InPlace()) return program;
    // access() asks about the effective user, as a write would
    if (::access(QFile::encodeName(program).constData(), W_OK) == 0) return program;
    const QString user = UserProgramFolder();
    bool complete = true;
    for (const char *name : kUserFolders) {
        const QString shipped = program + QLatin1String(name);
        CopyOnce(shipped, user + QLatin1String(name));
        if (QFileInfo(shipped).isDir() && !QFileInfo(user + QLatin1String(name)).isDir())
            complete = false;
    }
    return complete ? user : program;
}

QString DefaultExportFolder()
{
    const QString program = ProgramFolder();
    const bool writable = ::access(QFile::encodeName(program).constData(), W_OK) == 0;
    return (writable ? program : UserProgramFolder()) + QStringLiteral("export/");
}

void MakeDefaultExportFolder(const QString &folder)
{
    if (QDir::cleanPath(folder) != QDir::cleanPath(DefaultExportFolder())) return;
    if (!QFileInfo(folder).isDir()) QDir().mkpath(folder);
}
