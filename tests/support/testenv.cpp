/*
 * Helpers shared by the test suites. They keep settings in a temporary folder, read and write
 * whole files, and run programs under resource limits. They also provide a scratch program folder
 * that restores the language on destruction, and run work in a forked child under fixed user ids.
 */
#include "testenv.h"
#include "common/programdir.h"
#include "settings/lang.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

void IsolateUserFolders()
{
    // Being static, the folder lives until the process exits, and the XXXXXX becomes a unique
    // suffix.
    static QTemporaryDir config(QDir::tempPath() + QStringLiteral("/kruhomer-test-XXXXXX"));
    if (!config.isValid()) {
        std::fprintf(stderr, "cannot create a temporary settings folder\n");
        std::abort();
    }
    // Both variables point at the temporary folder so that settings never reach the real user
    // folders.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    qputenv("HOME", QFile::encodeName(config.path()));
    // the suites live in build/tests/, the program's modules in build/
    SetModuleFolder(BinaryDir());
}

QString SourceDir()
{
    return QStringLiteral(KRUHOMER_SOURCE_DIR);
}
QString BinaryDir()
{
    return QStringLiteral(KRUHOMER_BINARY_DIR);
}

QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failure to open or write is silently ignored.
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

QByteArray Hex(const char *spaced)
{
    // Spaces are removed before decoding, so "de ad" and "dead" give the same bytes.
    return QByteArray::fromHex(QByteArray(spaced).replace(' ', ""));
}

ProcessResult RunProgram(const QString &program, const QStringList &args,
                         const QList<std::pair<QString, QString>> &environment,
                         ProcessLimits limits)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Given pairs override inherited variables of the same name.
    for (const auto &[name, value] : environment) env.insert(name, value);
    p.setProcessEnvironment(env);
    // A modifier is installed only when some limit is non-zero, and zero leaves that resource
    // alone. Only the soft limit is lowered; the hard limit read back by getrlimit stays.
    if (limits.fileSize || limits.data || limits.addressSpace)
        p.setChildProcessModifier([limits] {
            // between fork and exec: only calls that are safe there
            struct rlimit rl;
            if (limits.addressSpace) {
                getrlimit(RLIMIT_AS, &rl);
                rl.rlim_cur = rlim_t(limits.addressSpace);
                setrlimit(RLIMIT_AS, &rl);
            }
            if (limits.fileSize) {
                // Without ignoring SIGXFSZ, a write past the size limit ends the child by signal;
                // ignored, the write fails and the child goes on.
                signal(SIGXFSZ, limits.ignoreFileSizeSignal ? SIG_IGN : SIG_DFL);
                getrlimit(RLIMIT_FSIZE, &rl);
                rl.rlim_cur = rlim_t(limits.fileSize);
                setrlimit(RLIMIT_FSIZE, &rl);
            }
            if (limits.data) {
                getrlimit(RLIMIT_DATA, &rl);
                rl.rlim_cur = rlim_t(limits.data);
                setrlimit(RLIMIT_DATA, &rl);
            }
        });
    p.start(program, args);
    // Waits up to 60 seconds. A child that crashed or was killed reports exit code −1.
    EXPECT_TRUE(p.waitForFinished(60000)) << program.toStdString();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

ScratchProgramFolder::ScratchProgramFolder(std::initializer_list<const char *> subfolders)
    : m_language(Settings().Language), m_textLanguage(CurrentLanguage())
{
    bool made = m_dir.isValid();
    // Creation stops at the first failure, and any failure aborts the suite.
    for (const char *sub : subfolders) made = made && QDir(m_dir.path()).mkpath(QLatin1String(sub));
    if (!made) {
        std::fprintf(stderr, "cannot create a temporary program folder\n");
        std::abort();
    }
    SetProgramFolder(m_dir.path());
    SetLibraryFolder(m_dir.path());
}

ScratchProgramFolder::~ScratchProgramFolder()
{
    // Empty paths unset the program and library folders.
    SetProgramFolder(QString());
    SetLibraryFolder(QString());
    Settings().Language = m_language;
    SetLanguage(m_textLanguage);
}

QString ScratchProgramFolder::path() const
{
    return m_dir.path();
}
QString ScratchProgramFolder::filePath(const QString &relative) const
{
    return m_dir.filePath(relative);
}

// Sums user and system CPU time of children already waited for. Children still running are not
// counted.
double ChildSeconds()
{
    struct rusage u;
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

int RunAsUser(const std::function<int()> &body)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        // Only under root does the child switch, setting the group before the user, because after
        // setuid it could no longer change group. A failed switch exits with 90.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
        _exit(body());
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
    // Returns −1 when fork or wait fails or when the child did not exit normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QString BuildClosedToNobody()
{
    // Only a root run needs this. It walks from the build folder up toward / and reports the first
    // folder that others cannot enter. An empty string means the path is open.
    if (geteuid() != 0) return {};
    for (QString dir = QFileInfo(BinaryDir()).absoluteFilePath(); dir.size() > 1;
         dir = QFileInfo(dir).path()) {
        struct stat st;
        if (stat(QFile::encodeName(dir).constData(), &st) == 0 && !(st.st_mode & S_IXOTH))
            return QStringLiteral("%1 is closed to other users; the run as nobody cannot reach the "
                                  "program built below it")
                .arg(dir);
    }
    return {};
}

bool SetMode(const QString &path, unsigned mode)
{
    // True when chmod succeeded.
    return chmod(QFile::encodeName(path), mode_t(mode)) == 0;
}

} // namespace testenv
