// The one atomic writer and every writer that goes through it, on a full disk: a file-size limit
// (RLIMIT_FSIZE) in a child process makes each write fail as a full file system would.
#include "cnc/generator.h"
#include "cnc/lists.h"
#include "common/error.h"
#include "common/profile.h"
#include "common/savefile.h"
#include "doc/jobrecord.h"
#include "settings/settings.h"
#include "support/testenv.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// Runs `write` in a child whose files may grow to `limit` bytes; returns the message it ended
// with (empty when it reported success).
QString MessageUnderLimit(rlim_t limit, const std::function<QString()> &write)
{
    int fds[2];
    if (pipe(fds) != 0) return S("no pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        // Ignored, the signal lets write() fail with EFBIG instead of ending the process.
        signal(SIGXFSZ, SIG_IGN);
        struct rlimit rl;
        getrlimit(RLIMIT_FSIZE, &rl);
        rl.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &rl);
        QByteArray message;
        try {
            message = write().toUtf8();
        } catch (const Error &e) {
            message = e.text().toUtf8();
        }
        if (message.isEmpty()) message = "(success)";
        ssize_t written = ::write(fds[1], message.constData(), size_t(message.size()));
        _exit(written == message.size() ? 0 : 3);
    }
    close(fds[1]);
    QByteArray message;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) message.append(buffer, n);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return S("child did not end normally");
    return message == "(success)" ? QString() : QString::fromUtf8(message);
}

class FullDisk : public ::testing::Test {
protected:
    testenv::ScratchProgramFolder m_dir{"data", "outputs"};
    QString path(const char *name) const { return m_dir.filePath(S(name)); }
};

} // namespace

TEST_F(FullDisk, EveryWriterFailsWithTheReasonAndKeepsTheOldFile)
{
    // A template of many lines, so that the program is larger than the space left.
    QByteArray tmpl = "[Machine]\r\nIniS=1\r\nIniF=200\r\n";
    for (int i = 1; i <= 200; ++i)
        tmpl += "L" + QByteArray::number(i) + "=G0 X" + QByteArray::number(i) + " Y0 Z50\r\n";
    testenv::WriteAll(TemplatePath(S("Mill")), tmpl);
    GeneratorInput program;
    program.Definition.edtStroj = S("Mill");
    program.Definition.Drill.Used = false;

    struct Writer {
        const char *name;
        const char *file;
        std::function<QString(const QString &)> write; // returns the message shown, or throws
    } writers[] = {
        {"atomic writer", "plain.bin",
         [](const QString &p) {
             WriteAtomically(p, QByteArray(100000, 'x'));
             return QString();
         }},
        {"job document", "job.krd",
         [](const QString &p) {
             WriteJobDocument(p, JobRecord());
             return QString();
         }},
        {"settings file", "registry.reg",
         [](const QString &p) { return SaveSettingsFile(SettingsRecord(), p); }},
        {"machine list", "machines.txt",
         [](const QString &p) {
             Machine m;
             m.CommentBegin = QString(1500, QLatin1Char('c'));
             WriteMachine(S("Mill"), m, p);
             return QString();
         }},
        {"CNC program", "out.nc",
         [program](const QString &p) { return Generate(p, program).join(S("|")); }},
    };
    const QByteArray old = "the old contents, which must survive\r\n";
    for (const Writer &w : writers) {
        const QString file = path(w.file);
        // No space at all, and a little (less than the new contents).
        for (rlim_t limit : {rlim_t(0), rlim_t(200)}) {
            testenv::WriteAll(file, old);
            const QString message = MessageUnderLimit(limit, [&] { return w.write(file); });
            EXPECT_TRUE(message.contains(S("File too large")))
                << w.name << " at " << limit << ": " << message.toStdString();
            EXPECT_EQ(testenv::ReadAll(file), old) << w.name << " at " << limit;
        }
        // With room enough, the same write succeeds.
        testenv::WriteAll(file, old);
        EXPECT_EQ(MessageUnderLimit(RLIM_INFINITY, [&] { return w.write(file); }), QString())
            << w.name;
        EXPECT_NE(testenv::ReadAll(file), old) << w.name;
    }
}

TEST_F(FullDisk, MessagesAsShown)
{
    // The settings file's and the CNC program's messages carry the system's reason in their frame.
    const QString settings = path("registry.reg");
    EXPECT_EQ(MessageUnderLimit(0, [&] { return SaveSettingsFile(SettingsRecord(), settings); }),
              S("Při zápisu do registrů nastala chyba:\r") + settings + S(": File too large."));
    EXPECT_FALSE(QFile::exists(settings));
}

TEST(ReadWholeFile, RefusesWhatIsNoRegularFileOrTooLarge)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(S("pipe"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString big = dir.filePath(S("big"));
    testenv::WriteAll(big, QByteArray(101, 'x'));
    struct Case {
        QString path;
        const char *reason;
    } cases[] = {{fifo, "Not a regular file"},
                 {dir.path(), "Is a directory"},
                 {big, " is larger than 100 bytes, far beyond any real file of its kind; it was "
                       "not read and is left as it is"}};
    for (const Case &c : cases) {
        try {
            (void)ReadWholeFile(c.path, 100);
            ADD_FAILURE() << c.reason;
        } catch (const Error &e) {
            EXPECT_EQ(e.text(), c.path == big ? big + S(c.reason) : S(c.reason));
        }
    }
    EXPECT_FALSE(ReadWholeFile(dir.filePath(S("missing")), 100).has_value());
    EXPECT_EQ(ReadWholeFile(big, 101).value(), QByteArray(101, 'x'));
}
