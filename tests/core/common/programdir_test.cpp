// Where the lists and templates live when the program folder may not be written: a per-user copy
// of the shipped data/ and outputs/, made once and kept from then on.
#include "cnc/generator.h"
#include "cnc/lists.h"
#include "common/programdir.h"
#include "support/testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testenv::RunAsUser;

void SetMode(const QString &path, mode_t mode)
{
    ASSERT_TRUE(testenv::SetMode(path, mode)) << path.toStdString();
}

// Makes a tree read-only for everybody but root, as an installed program folder is.
void MakeReadOnly(const QString &root)
{
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        SetMode(path, QFileInfo(path).isDir() ? 0555 : 0444);
    }
    SetMode(root, 0555);
}

void MakeWritable(const QString &root)
{
    SetMode(root, 0755);
    QDirIterator it(root, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        SetMode(path, QFileInfo(path).isDir() ? 0755 : 0644);
    }
}

// Child exit codes: which folder DataFolder() chose, and whether the lists and templates follow.
enum Chosen { UserFolder = 0, ProgramFolderChosen = 1, Other = 2, PathsDisagree = 3 };

class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        SetMode(scratch.path(), 0755); // the unprivileged child must reach inside
        program = scratch.path() + "/opt/kruhomer/";
        dataHome = scratch.path() + "/home/.local/share";
        ASSERT_TRUE(QDir().mkpath(program + "data") && QDir().mkpath(program + "outputs/extra"));
        ASSERT_TRUE(QDir().mkpath(dataHome));
        SetMode(scratch.path() + "/opt", 0755);
        SetMode(scratch.path() + "/home", 0777);
        SetMode(scratch.path() + "/home/.local", 0777);
        SetMode(dataHome, 0777);
        testenv::WriteAll(program + "data/machines.txt", "[Machines]\r\nCount=1\r\n");
        testenv::WriteAll(program + "data/tools.txt", "[Tools]\r\nCount=0\r\n");
        testenv::WriteAll(program + "outputs/LinuxCNC.txt", "[Machine]\r\nControl=LinuxCNC\r\n");
        testenv::WriteAll(program + "outputs/extra/notes.txt",
                          "\xE8\x0D\x0A"); // Windows-1250 bytes
        MakeReadOnly(program);
        savedDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
        SetProgramFolder(program);
        user = dataHome + "/kruhomer/";
    }
    void TearDown() override
    {
        SetProgramFolder(QString());
        qputenv("XDG_DATA_HOME", savedDataHome);
        MakeWritable(program);
    }

    // DataFolder() in the child, with the lists' and templates' paths checked against it.
    static int Choose(const QString &program, const QString &user)
    {
        return RunAsUser([&] {
            const QString folder = DataFolder();
            if (MachinesPath() != folder + "data/machines.txt" ||
                ToolsPath() != folder + "data/tools.txt" ||
                TemplatePath("LinuxCNC") != folder + "outputs/LinuxCNC.txt" ||
                ProgramFolder() != program)
                return int(PathsDisagree);
            return folder == user      ? int(UserFolder)
                   : folder == program ? int(ProgramFolderChosen)
                                       : int(Other);
        });
    }

    QTemporaryDir scratch;
    QString program, dataHome, user;
    QByteArray savedDataHome;
};

TEST_F(DataFolderTest, ReadOnlyProgramFolderIsCopiedOnceAndTheUsersEditsSurviveAnUpgrade)
{
    ASSERT_EQ(Choose(program, user), UserFolder);
    for (const char *file : {"data/machines.txt", "data/tools.txt", "outputs/LinuxCNC.txt",
                             "outputs/extra/notes.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(testenv::ReadAll(user + file), testenv::ReadAll(program + file));
        EXPECT_TRUE(QFileInfo(user + file).permissions() & QFileDevice::WriteOwner);
    }
    // nothing half-made left beside the copies
    EXPECT_EQ(QDir(user).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"data", "outputs"}));

    // the user edits a list and removes a template; then an upgrade ships new files
    testenv::WriteAll(user + "data/machines.txt", "[Machines]\r\nCount=2\r\n");
    ASSERT_TRUE(QFile::remove(user + "outputs/LinuxCNC.txt"));
    MakeWritable(program);
    testenv::WriteAll(program + "data/machines.txt", "[Machines]\r\nCount=3\r\n");
    testenv::WriteAll(program + "outputs/LinuxCNC.txt", "[Machine]\r\nControl=LinuxCNC 2\r\n");
    MakeReadOnly(program);

    ASSERT_EQ(Choose(program, user), UserFolder);
    EXPECT_EQ(testenv::ReadAll(user + "data/machines.txt"), "[Machines]\r\nCount=2\r\n");
    EXPECT_FALSE(QFile::exists(user + "outputs/LinuxCNC.txt"));
}

TEST_F(DataFolderTest, AFolderTheUserHasNotGotYetIsCopiedAlone)
{
    ASSERT_TRUE(QDir().mkpath(user + "data"));
    testenv::WriteAll(user + "data/machines.txt", "mine");
    SetMode(dataHome + "/kruhomer", 0777);
    SetMode(user + "data", 0777);
    SetMode(user + "data/machines.txt", 0666);

    ASSERT_EQ(Choose(program, user), UserFolder);
    EXPECT_EQ(testenv::ReadAll(user + "data/machines.txt"), "mine");
    EXPECT_FALSE(QFile::exists(user + "data/tools.txt"));
    EXPECT_EQ(testenv::ReadAll(user + "outputs/LinuxCNC.txt"), "[Machine]\r\nControl=LinuxCNC\r\n");
}

TEST_F(DataFolderTest, WithoutAWritableHomeTheShippedListsAreStillRead)
{
    SetMode(dataHome, 0555);
    EXPECT_EQ(Choose(program, user), ProgramFolderChosen);
    EXPECT_TRUE(QDir(dataHome).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    SetMode(dataHome, 0777);
}

TEST_F(DataFolderTest, AWritableProgramFolderIsUsedAsItIs)
{
    MakeWritable(program);
    if (geteuid() != 0) { // as root the child would be nobody, who may not write here
        ASSERT_EQ(Choose(program, user), ProgramFolderChosen);
    }
    EXPECT_EQ(DataFolder(), program);
    EXPECT_FALSE(QFileInfo::exists(user));
}

// kruhomer-cli loads kruhomer-render.so from here: never from a folder it was pointed at.
TEST(ExecutableFolder, IsTheRunningProgramsWhateverFolderIsSet)
{
    SetProgramFolder(QStringLiteral("/tmp/elsewhere"));
    SetLibraryFolder(QStringLiteral("/tmp/elsewhere"));
    EXPECT_EQ(ExecutableFolder(),
              QFileInfo(QStringLiteral(KRUHOMER_BINARY_DIR "/tests")).canonicalFilePath() + '/');
    SetProgramFolder(QString());
    SetLibraryFolder(QString());
}

} // namespace
