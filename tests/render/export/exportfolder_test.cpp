// The export folder of a fresh install: where the program folder may not be written, the first
// export of every kind goes to the per-user folder's export/, made when it is first needed.
#include "common/programdir.h"
#include "exportfixture.h"
#include "pictureexport.h"
#include "settings/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testenv::RunAsUser;
using testenv::SetMode;

// Read-only directories from the scratch root down to the program folder, plus a writable data
// home, then the exports run as another user; each failure comes back as one bit of the result.
TEST(ExportFolder, FirstExportOfEachKindSucceedsWithAReadOnlyProgramFolder)
{
    // Skips with the reason BuildClosedToNobody gives when that reason is not empty.
    if (const QString why = testenv::BuildClosedToNobody(); !why.isEmpty())
        GTEST_SKIP() << why.toStdString();
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString program = scratch.path() + "/opt/kruhomer/";
    const QString dataHome = scratch.path() + "/home";
    ASSERT_TRUE(QDir().mkpath(program + "data") && QDir().mkpath(dataHome));
    // Mode 0555 on every level leaves no way to create an export folder anywhere under the program
    // tree.
    for (const QString &p : {scratch.path(), scratch.path() + "/opt", program + "data", program})
        ASSERT_TRUE(SetMode(p, 0555)) << p.toStdString();
    // 0777 lets the other user create kruhomer/export inside the data home.
    ASSERT_TRUE(SetMode(dataHome, 0777));
    // Saved so the process environment can be restored after the test.
    const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome));
    SetProgramFolder(program);
    const QString expected = dataHome + "/kruhomer/export/";

    // each failure sets its bit: 1 the folder, 2 to 16 the four kinds, 32 to 256 the pictures
    const int failures = RunAsUser([&] {
        int bits = 0;
        // The default from the settings must already point at the per-user folder, before any
        // export has run.
        const QString folder = SettingsRecord().ExportPath;
        if (folder != expected) bits |= 1;
        // The bit doubles after each item: Csv 2, Text 4, Xls 8, Doc 16, then Jpeg 32 up to Wmf
        // 256; for example, a failed Xls and a failed Jpeg give 40.
        int bit = 2;
        for (ExportKind kind :
             {ExportKind::Csv, ExportKind::Text, ExportKind::Xls, ExportKind::Doc}) {
            ExportOptions options;
            options.Folder = folder;
            exporttest::ScriptedHost host;
            const ExportOutcome out = RunExport(kind, exporttest::SampleData(), options, host);
            if (out.Status != ExportStatus::Succeeded || !QFile::exists(out.Path)) bits |= bit;
            bit <<= 1;
        }
        for (PictureType type :
             {PictureType::Jpeg, PictureType::Bmp, PictureType::Emf, PictureType::Wmf}) {
            // A thrown exception counts as a failure of this picture kind, so the bits are still
            // returned.
            try {
                const QString path = PicturePath(folder + "Export", type);
                SavePicture(type, path, *exporttest::SampleData().Picture, 75);
                if (!QFile::exists(path)) bits |= bit;
            } catch (...) {
                bits |= bit;
            }
            bit <<= 1;
        }
        return bits;
    });
    EXPECT_EQ(failures, 0);
    EXPECT_TRUE(QFileInfo(expected).isDir());
    EXPECT_FALSE(QFileInfo::exists(program + "export")) << "nothing made in the program folder";

    SetProgramFolder(QString());
    qputenv("XDG_DATA_HOME", savedDataHome);
    // Writable again so the scratch tree can be removed when scratch goes out of scope.
    for (const QString &p : {scratch.path(), scratch.path() + "/opt", program + "data", program})
        SetMode(p, 0755);
}

TEST(ExportFolder, FailureNamesTheFileTheReasonAndWhereTheFolderIsSet)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // a folder below a plain file cannot be made or written, whoever runs the test
    testenv::WriteAll(dir.filePath("plain"), "x");
    ExportOptions options;
    options.Folder = dir.filePath("plain") + "/sub/";
    exporttest::ScriptedHost host;
    const ExportOutcome out = RunExport(ExportKind::Text, exporttest::SampleData(), options, host);
    ASSERT_EQ(out.Status, ExportStatus::Failed);
    const QString text = ExportFailureText(out.Path, out.Message);
    // The quoted name is the folder plus Export.txt, followed by the reason and the place to set
    // the folder, with lines separated by a carriage return.
    EXPECT_EQ(text, "Nelze zapsat exportní soubor \"" + options.Folder + "Export.txt\":\r" +
                        out.Message +
                        ".\rSložku pro export nastavíte v nabídce Nástroje, Možnosti..., Export.");
    // A non-empty Message ensures the text really carries a reason.
    EXPECT_FALSE(out.Message.isEmpty());
}

} // namespace
