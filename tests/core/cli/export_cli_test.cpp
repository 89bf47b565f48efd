#include "common/codepage.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

testenv::ProcessResult Cli(const QStringList &args)
{
    return testenv::RunProgram(QStringLiteral(KRUHOMER_CLI), args, {{QStringLiteral("LC_ALL"), QStringLiteral("C")}});
}

// The job of the plain-text example saved as a document.
class ExportCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        job = dir.filePath(QStringLiteral("job.krd"));
        const testenv::ProcessResult r =
            Cli({QStringLiteral("compute"), QStringLiteral("--order"), QStringLiteral("A-12"), QStringLiteral("--author"),
                 QStringLiteral("Vorar"), QStringLiteral("--drawing"), QStringLiteral("V-1"), QStringLiteral("--holes"),
                 QStringLiteral("8"), QStringLiteral("--diameter"), QStringLiteral("100"), QStringLiteral("--hole-diameter"),
                 QStringLiteral("10"), QStringLiteral("--first-angle"), QStringLiteral("22,5"),
                 QStringLiteral("--decimal-separator"), QStringLiteral(","), QStringLiteral("--save"), job});
        ASSERT_EQ(r.exit, 0) << r.err.constData();
    }
    testenv::ProcessResult Export(const QString &kind, const QString &out, const QStringList &more = {})
    {
        return Cli(QStringList{QStringLiteral("export"), job, QStringLiteral("--kind"), kind, QStringLiteral("--out"), out} + more);
    }

    QTemporaryDir dir;
    QString job;
};

} // namespace

TEST_F(ExportCli, TextAndCsvBytes)
{
    const QString txt = dir.filePath(QStringLiteral("plain.text")); // the path as given
    testenv::ProcessResult r = Export(QStringLiteral("txt"), txt, {QStringLiteral("--decimal-separator"), QStringLiteral(",")});
    ASSERT_EQ(r.exit, 0) << r.err.constData();
    const QByteArray expected = codepage::ToCp1250(QString::fromUtf8(
        "Zakázka             : A-12\r\n"
        "Autor               : Vorar\r\n"
        "Výkres              : V-1\r\n"
        "\r\n"
        "Počet otvorů        : 8\r\n"
        "Druh otvoru         : D10,000\r\n"
        "Průměr kružnice     : 100,000 (R50,000)\r\n"
        "První úhel          : 22,500 (45,000)\r\n"
        "--------------------------------------------------\r\n"
        "\r\n"
        "1.    X  46,194   Y  19,134\r\n"
        "2.    X  19,134   Y  46,194\r\n"
        "3.    X -19,134   Y  46,194\r\n"
        "4.    X -46,194   Y  19,134\r\n"
        "5.    X -46,194   Y -19,134\r\n"
        "6.    X -19,134   Y -46,194\r\n"
        "7.    X  19,134   Y -46,194\r\n"
        "8.    X  46,194   Y -19,134\r\n"));
    EXPECT_EQ(testenv::ReadAll(txt), expected);

    const QString csv = dir.filePath(QStringLiteral("values.csv"));
    r = Export(QStringLiteral("csv"), csv,
               {QStringLiteral("--separator"), QStringLiteral(","), QStringLiteral("--values-only"),
                QStringLiteral("--decimal-separator"), QStringLiteral("."), QStringLiteral("--precision"), QStringLiteral("2")});
    ASSERT_EQ(r.exit, 0) << r.err.constData();
    EXPECT_EQ(testenv::ReadAll(csv), QByteArray("46.19,19.13\r\n19.13,46.19\r\n-19.13,46.19\r\n-46.19,19.13\r\n"
                                                "-46.19,-19.13\r\n-19.13,-46.19\r\n19.13,-46.19\r\n46.19,-19.13\r\n"));

    r = Export(QStringLiteral("txt"), txt, {QStringLiteral("--no-header"), QStringLiteral("--no-inputs"),
                                            QStringLiteral("--decimal-separator"), QStringLiteral(",")});
    ASSERT_EQ(r.exit, 0);
    EXPECT_TRUE(testenv::ReadAll(txt).startsWith("1.    X  46,194   Y  19,134\r\n"));
}

TEST_F(ExportCli, OfficeAndPictureFiles)
{
    struct Case {
        const char *kind;
        QByteArray magic;
    } cases[] = {{"xlsx", "PK"}, {"docx", "PK"}, {"jpg", "\xFF\xD8\xFF"}, {"bmp", "BM"},
                 {"emf", QByteArray("\x01\x00\x00\x00", 4)}, {"wmf", "\xD7\xCD\xC6\x9A"}};
    for (const Case &c : cases) {
        const QString out = dir.filePath(QStringLiteral("out.") + QLatin1String(c.kind));
        const testenv::ProcessResult r = Export(QString::fromLatin1(c.kind), out, {QStringLiteral("--decimal-separator"), QStringLiteral(",")});
        EXPECT_EQ(r.exit, 0) << c.kind << r.err.constData();
        EXPECT_TRUE(testenv::ReadAll(out).startsWith(c.magic)) << c.kind;
    }
    // the picture at its normal scale: 100 + 10 + the margin of 35
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("out.bmp"))).size(), QSize(145, 145));
}

TEST_F(ExportCli, WrongUsageAndFailures)
{
    EXPECT_EQ(Export(QStringLiteral("pdf"), dir.filePath(QStringLiteral("x"))).exit, 2);
    EXPECT_EQ(Cli({QStringLiteral("export"), job, QStringLiteral("--kind"), QStringLiteral("csv")}).exit, 2);
    EXPECT_EQ(Export(QStringLiteral("jpg"), dir.filePath(QStringLiteral("x.jpg")), {QStringLiteral("--quality"), QStringLiteral("0")}).exit, 2);
    const testenv::ProcessResult missing = Export(QStringLiteral("csv"), dir.filePath(QStringLiteral("no/x.csv")));
    EXPECT_EQ(missing.exit, 1);
    EXPECT_FALSE(missing.err.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
    const testenv::ProcessResult noJob =
        Cli({QStringLiteral("export"), dir.filePath(QStringLiteral("none.krd")), QStringLiteral("--kind"), QStringLiteral("txt"),
             QStringLiteral("--out"), dir.filePath(QStringLiteral("x.txt"))});
    EXPECT_EQ(noJob.exit, 1);
    EXPECT_TRUE(noJob.err.contains("Při otevírání souboru nastala chyba:\n")) << noJob.err.constData();
}

// csv and txt are written by kruhomer-cli itself; print and the kinds that draw run in the
// module beside it, and a folder without it says so.
TEST_F(ExportCli, WithoutTheRenderModuleBesideIt)
{
    const QString alone = dir.filePath(QStringLiteral("alone"));
    ASSERT_TRUE(QDir().mkpath(alone));
    const QString cli = alone + QStringLiteral("/kruhomer-cli");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KRUHOMER_CLI), cli));
    for (const char *kind : {"csv", "txt"}) {
        const QString out = dir.filePath(QStringLiteral("x.") + QLatin1String(kind));
        const testenv::ProcessResult r = testenv::RunProgram(
            cli, {QStringLiteral("export"), job, QStringLiteral("--kind"), QLatin1String(kind), QStringLiteral("--out"), out});
        EXPECT_EQ(r.exit, 0) << kind << r.err.constData();
        EXPECT_TRUE(QFileInfo::exists(out)) << kind;
    }
    const QString out = dir.filePath(QStringLiteral("x.out"));
    for (const QStringList &args : {QStringList{QStringLiteral("export"), job, QStringLiteral("--kind=xlsx"),
                                                QStringLiteral("--out"), out},
                                    QStringList{QStringLiteral("export"), job, QStringLiteral("--kind"), QStringLiteral("bmp"),
                                                QStringLiteral("--out"), out},
                                    QStringList{QStringLiteral("print"), job, QStringLiteral("--pdf"), out}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const testenv::ProcessResult r = testenv::RunProgram(cli, args);
        EXPECT_EQ(r.exit, 1);
        EXPECT_TRUE(r.err.startsWith("kruhomer-cli " + args[0].toUtf8() + ": cannot load " + QFile::encodeName(alone) +
                                     "/kruhomer-render.so: ")) << r.err.constData();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

// The spreadsheet and document writers live in kruhomer-office.so beside the programs; without
// it those two exports fail with a message and leave nothing behind, the others still work.
TEST_F(ExportCli, WithoutTheOfficeModuleBesideIt)
{
    const QString alone = dir.filePath(QStringLiteral("alone"));
    ASSERT_TRUE(QDir().mkpath(alone));
    const QString build = QFileInfo(QStringLiteral(KRUHOMER_CLI)).absolutePath();
    for (const char *program : {"kruhomer-cli", "kruhomer-render.so"})
        ASSERT_TRUE(QFile::copy(build + QLatin1Char('/') + QLatin1String(program), alone + QLatin1Char('/') + QLatin1String(program)));
    ASSERT_TRUE(QFileInfo::exists(build + QStringLiteral("/kruhomer-office.so")));
    auto run = [&](const char *kind, const QString &out) {
        return testenv::RunProgram(alone + QStringLiteral("/kruhomer-cli"),
                                   {QStringLiteral("export"), job, QStringLiteral("--kind"), QLatin1String(kind),
                                    QStringLiteral("--out"), out},
                                   {{QStringLiteral("LC_ALL"), QStringLiteral("C")}});
    };
    const QString xlsx = dir.filePath(QStringLiteral("x.xlsx")), docx = dir.filePath(QStringLiteral("x.docx"));
    const testenv::ProcessResult sheet = run("xlsx", xlsx);
    EXPECT_EQ(sheet.exit, 1);
    EXPECT_TRUE(sheet.err.contains("Propojení na aplikaci MS Excel není dostupné")) << sheet.err.constData();
    const testenv::ProcessResult document = run("docx", docx);
    EXPECT_EQ(document.exit, 1);
    EXPECT_TRUE(document.err.contains("kruhomer-office.so")) << document.err.constData();
    EXPECT_FALSE(QFileInfo::exists(xlsx));
    EXPECT_FALSE(QFileInfo::exists(docx));
    const QString txt = dir.filePath(QStringLiteral("x.txt"));
    EXPECT_EQ(run("txt", txt).exit, 0);
    EXPECT_TRUE(QFileInfo::exists(txt));
}

// The drawings in millimetres, byte for byte: four holes of 10 on 40 from 0 degrees with hole 3
// left out as DXF; three points (no hole diameter) on 30 from 90 degrees in "XZ -", where the
// first coordinate is negated, as SVG. Neither depends on the decimal separator.
TEST(ExportCliCad, DrawingBytes)
{
    struct Case {
        const char *kind;
        QStringList compute;
        const char *expected;
    } cases[] = {
        {"dxf",
         {"--holes", "4", "--diameter", "40", "--hole-diameter", "10", "--first-angle", "0", "--keep", "1,2,4",
          "--decimal-separator", "."},
         "four_holes_one_left_out.dxf"},
        {"svg",
         {"--holes", "3", "--diameter", "30", "--hole-diameter", "0", "--first-angle", "90", "--coord-system", "2",
          "--decimal-separator", ","},
         "three_points_xz_minus.svg"},
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        const QString job = dir.filePath(QStringLiteral("job.krd"));
        testenv::ProcessResult r = Cli(QStringList{QStringLiteral("compute")} + c.compute + QStringList{QStringLiteral("--save"), job});
        ASSERT_EQ(r.exit, 0) << r.err.constData();
        const QString out = dir.filePath(QStringLiteral("out.") + QLatin1String(c.kind));
        r = Cli({QStringLiteral("export"), job, QStringLiteral("--kind"), QLatin1String(c.kind), QStringLiteral("--out"), out,
                 QStringLiteral("--decimal-separator"), c.compute.last()});
        ASSERT_EQ(r.exit, 0) << r.err.constData();
        EXPECT_EQ(testenv::ReadAll(out),
                  testenv::ReadAll(testenv::SourceDir() + QStringLiteral("/tests/core/export/cad/") + QLatin1String(c.expected)));
    }
}
