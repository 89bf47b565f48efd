/*
 * Runs the export and print commands of kruhomer-cli as separate processes and checks what they
 * write. A job made by compute is the input. Checks cover exact bytes against fixtures in the
 * source tree, fields as python3's csv module reads them, the encoding option and its setting, and
 * values read back through soffice. Each output kind is checked by its leading bytes, wrong usage
 * must exit 2 and failures exit 1. Each module beside the binary is taken away in turn. The
 * ExportCli fixture saves a fresh job in its own temporary folder before each test, and its Export
 * helper builds the export command line around that job.
 */
#include "common/codepage.h"
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <cmath>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// LC_ALL=C so messages and numbers do not depend on the runner's locale.
testenv::ProcessResult Cli(const QStringList &args)
{
    return testenv::RunProgram(QStringLiteral(KRUHOMER_CLI), args,
                               {{QStringLiteral("LC_ALL"), QStringLiteral("C")}});
}

// The job of the plain-text example saved as a document.
class ExportCli : public ::testing::Test {
protected:
    // The job has eight holes on diameter 100, hole 10 and a first angle of 22,5 written with the
    // comma separator. If it cannot be saved, every test of the fixture stops here.
    void SetUp() override
    {
        job = dir.filePath(QStringLiteral("job.krd"));
        const testenv::ProcessResult r = Cli(
            {QStringLiteral("compute"), QStringLiteral("--order"), QStringLiteral("A-12"),
             QStringLiteral("--author"), QStringLiteral("Vorar"), QStringLiteral("--drawing"),
             QStringLiteral("V-1"), QStringLiteral("--holes"), QStringLiteral("8"),
             QStringLiteral("--diameter"), QStringLiteral("100"), QStringLiteral("--hole-diameter"),
             QStringLiteral("10"), QStringLiteral("--first-angle"), QStringLiteral("22,5"),
             QStringLiteral("--decimal-separator"), QStringLiteral(","), QStringLiteral("--save"),
             job});
        ASSERT_EQ(r.exit, 0) << r.err.constData();
    }
    // Any extra arguments go after --out.
    testenv::ProcessResult Export(const QString &kind, const QString &out,
                                  const QStringList &more = {})
    {
        return Cli(QStringList{QStringLiteral("export"), job, QStringLiteral("--kind"), kind,
                               QStringLiteral("--out"), out} +
                   more);
    }

    // Removed with the fixture, so each test starts with an empty folder.
    QTemporaryDir dir;
    QString job;
};

} // namespace

TEST_F(ExportCli, TextAndCsvBytes)
{
    // The kind comes from --kind, so the "text" extension must not change what is written.
    const QString txt = dir.filePath(QStringLiteral("plain.text")); // the path as given
    testenv::ProcessResult r = Export(QStringLiteral("txt"), txt,
                                      {QStringLiteral("--decimal-separator"), QStringLiteral(",")});
    ASSERT_EQ(r.exit, 0) << r.err.constData();
    // the plain-text example, as the writer's own suite expects it too
    const QByteArray expected =
        testenv::ReadAll(testenv::SourceDir() + QStringLiteral("/tests/render/export/sample.txt"));
    // Without this guard a missing fixture and a missing output would compare as equal empty
    // arrays.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(testenv::ReadAll(txt), expected);

    const QString csv = dir.filePath(QStringLiteral("values.csv"));
    r = Export(QStringLiteral("csv"), csv,
               {QStringLiteral("--separator"), QStringLiteral(","), QStringLiteral("--values-only"),
                QStringLiteral("--decimal-separator"), QStringLiteral("."),
                QStringLiteral("--precision"), QStringLiteral("2")});
    ASSERT_EQ(r.exit, 0) << r.err.constData();
    // Radius 50 at 22.5° gives X = 50·cos 22.5° = 46.194 and Y = 50·sin 22.5° = 19.134, shown as
    // 46.19,19.13 at precision 2. Each next hole is 45° further on, and every line ends in CRLF.
    EXPECT_EQ(testenv::ReadAll(csv),
              QByteArray("46.19,19.13\r\n19.13,46.19\r\n-19.13,46.19\r\n-46.19,19.13\r\n"
                         "-46.19,-19.13\r\n-19.13,-46.19\r\n19.13,-46.19\r\n46.19,-19.13\r\n"));

    r = Export(QStringLiteral("txt"), txt,
               {QStringLiteral("--no-header"), QStringLiteral("--no-inputs"),
                QStringLiteral("--decimal-separator"), QStringLiteral(",")});
    ASSERT_EQ(r.exit, 0);
    // With the header and inputs left out, the file starts at the first hole. Without --precision
    // this job shows three decimals.
    EXPECT_TRUE(testenv::ReadAll(txt).startsWith("1.    X  46,194   Y  19,134\r\n"));
}

// Python's csv module, a reader as spreadsheets and scripts use it, finds two fields in every
// line, also where the separator is the decimal separator.
TEST_F(ExportCli, CsvReaderFindsTwoFields)
{
    // firstRow is the fields of the first row joined by '|'.
    struct Case {
        const char *separator, *decimal;
        bool valuesOnly;
        const char *firstRow;
    } cases[] = {
        {",", ",", true, "46,194|19,134"},
        {",", ",", false, "X46,194|Y19,134"},
        {";", ",", false, "X46,194|Y19,134"},
        {".", ".", true, "46.194|19.134"},
    };
    const QString csv = dir.filePath(QStringLiteral("read.csv"));
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.separator) + " " + c.decimal);
        QStringList more = {QStringLiteral("--separator"), QLatin1String(c.separator),
                            QStringLiteral("--decimal-separator"), QLatin1String(c.decimal)};
        if (c.valuesOnly) more << QStringLiteral("--values-only");
        ASSERT_EQ(Export(QStringLiteral("csv"), csv, more).exit, 0);
        // The file is read as cp1250 with newline='' as the csv module requires. Each row prints
        // its field count, a blank, then its fields joined by '|'.
        const testenv::ProcessResult read = testenv::RunProgram(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv, sys\n"
                            "with open(sys.argv[1], newline='', encoding='cp1250') as f:\n"
                            "    for row in csv.reader(f, delimiter=sys.argv[2]):\n"
                            "        print(len(row), '|'.join(row))\n"),
             csv, QLatin1String(c.separator)});
        ASSERT_EQ(read.exit, 0) << read.err.constData();
        const QStringList rows =
            QString::fromUtf8(read.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Exactly one row per hole, so none of these exports writes any other row.
        ASSERT_EQ(rows.size(), 8);
        for (const QString &row : rows)
            EXPECT_TRUE(row.startsWith(QStringLiteral("2 "))) << row.toStdString();
        // The first row is the hole at 22.5°.
        EXPECT_EQ(rows[0], QStringLiteral("2 ") + QLatin1String(c.firstRow));
    }
}

// --encoding utf-8 writes what a Linux editor reads; the settings' choice is the default, and
// Windows-1250 without either.
TEST_F(ExportCli, EncodingOption)
{
    const QString txt = dir.filePath(QStringLiteral("e.txt"));
    // The first line of the text export with the order A-12, here in UTF-8.
    const QByteArray order = QStringLiteral("Zakázka             : A-12\r\n").toUtf8();
    struct Case {
        QStringList args;
        QByteArray begin;
        int exit;
    } cases[] = {
        {{}, codepage::ToCp1250(QString::fromUtf8(order)), 0},
        {{QStringLiteral("--encoding"), QStringLiteral("utf-8")}, order, 0},
        {{QStringLiteral("--encoding=UTF8")}, order, 0},
        {{QStringLiteral("--encoding"), QStringLiteral("windows-1250")},
         codepage::ToCp1250(QString::fromUtf8(order)),
         0},
        {{QStringLiteral("--encoding"), QStringLiteral("latin1")}, QByteArray(), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        // The file is removed first, so the failing case's absence check cannot see an earlier
        // run's file.
        QFile::remove(txt);
        const testenv::ProcessResult r = Export(QStringLiteral("txt"), txt, c.args);
        EXPECT_EQ(r.exit, c.exit) << r.err.constData();
        if (c.exit == 0)
            EXPECT_TRUE(testenv::ReadAll(txt).startsWith(c.begin));
        else
            EXPECT_FALSE(QFileInfo::exists(txt));
    }
    // the settings' choice
    QTemporaryDir config;
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("kruhomer")));
    // A settings file in the registry text format under XDG_CONFIG_HOME/kruhomer. With this value
    // and no --encoding, the check below requires UTF-8.
    testenv::WriteAll(config.filePath(QStringLiteral("kruhomer/registry.reg")),
                      "Windows Registry Editor Version "
                      "5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                      "\"ExportEncoding\"=dword:00000001\r\n");
    const testenv::ProcessResult r =
        testenv::RunProgram(QStringLiteral(KRUHOMER_CLI),
                            {QStringLiteral("export"), job, QStringLiteral("--kind"),
                             QStringLiteral("txt"), QStringLiteral("--out"), txt},
                            {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                             {QStringLiteral("XDG_CONFIG_HOME"), config.path()}});
    ASSERT_EQ(r.exit, 0) << r.err.constData();
    EXPECT_TRUE(testenv::ReadAll(txt).startsWith(order));
}

// LibreOffice reads the 999 coordinates of the spreadsheet as numbers (it quotes text cells in
// its csv, never numbers) and they sum to the sum of the listing's values.
TEST(ExportCliSpreadsheet, LibreOfficeSumsTheCoordinates)
{
    // Three folders: one for output, one for settings, and one as soffice's user profile.
    QTemporaryDir dir, config, profile;
    ASSERT_TRUE(QDir(config.path()).mkpath(QStringLiteral("kruhomer")));
    // The runs of cli below read this settings file through XDG_CONFIG_HOME, including the compute
    // of 999 holes.
    testenv::WriteAll(config.filePath(QStringLiteral("kruhomer/registry.reg")),
                      "Windows Registry Editor Version "
                      "5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                      "\"HolesMax\"=dword:000003e7\r\n");
    auto cli = [&](const QStringList &args) {
        return testenv::RunProgram(QStringLiteral(KRUHOMER_CLI), args,
                                   {{QStringLiteral("LC_ALL"), QStringLiteral("C")},
                                    {QStringLiteral("XDG_CONFIG_HOME"), config.path()}});
    };
    const QString job = dir.filePath(QStringLiteral("j.krd"));
    const testenv::ProcessResult made =
        cli({QStringLiteral("compute"), QStringLiteral("--holes"), QStringLiteral("999"),
             QStringLiteral("--diameter"), QStringLiteral("500"), QStringLiteral("--first-angle"),
             QStringLiteral("1"), QStringLiteral("--decimal-separator"), QStringLiteral("."),
             QStringLiteral("--save"), job});
    ASSERT_EQ(made.exit, 0) << made.err.constData();
    // the listing's first values, in thousandths: "  1.    X 249.962   Y   4.363", "X-249.974"
    static const QRegularExpression first(QStringLiteral("X *(-?[0-9]+\\.[0-9]+)"));
    long long listingSum = 0;
    int lines = 0;
    for (const QByteArray &line : made.out.split('\n')) {
        const QRegularExpressionMatch m = first.match(QString::fromLatin1(line));
        if (!m.hasMatch()) continue;
        ++lines;
        // Thousandths are rounded to integers, so the two sums compare exactly. For example
        // 249.962 adds 249962.
        listingSum += std::llround(m.captured(1).toDouble() * 1000);
    }
    // Exactly 999 lines matched, one per hole.
    ASSERT_EQ(lines, 999);
    const QString xlsx = dir.filePath(QStringLiteral("sheet.xlsx"));
    const testenv::ProcessResult exported =
        cli({QStringLiteral("export"), job, QStringLiteral("--kind"), QStringLiteral("xlsx"),
             QStringLiteral("--out"), xlsx, QStringLiteral("--decimal-separator"),
             QStringLiteral(".")});
    ASSERT_EQ(exported.exit, 0) << exported.err.constData();
    // soffice runs without a window and with its own profile folder. It writes the converted sheet
    // to dir as sheet.csv.
    const testenv::ProcessResult converted =
        testenv::RunProgram(QStringLiteral("soffice"),
                            {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                             QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                             QStringLiteral("--convert-to"),
                             QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1"),
                             QStringLiteral("--outdir"), dir.path(), xlsx});
    ASSERT_EQ(converted.exit, 0) << converted.err.constData();
    const QList<QByteArray> rows =
        testenv::ReadAll(dir.filePath(QStringLiteral("sheet.csv"))).split('\n');
    // Rows 0 to 4 come before the coordinates, so row 5 holds hole 1.
    ASSERT_GE(rows.size(), 5 + 999);
    long long sheetSum = 0;
    for (int i = 5; i < 5 + 999; ++i) {
        // Cells are split on ';'. Column 2 is the axis letter and column 3 its value.
        const QList<QByteArray> cells = rows[i].split(';');
        ASSERT_GE(cells.size(), 7) << i;
        // Row 5 must hold 1, row 6 hold 2, and so on.
        EXPECT_EQ(cells[0], QByteArray::number(i - 4)); // the ordinal, a number
        EXPECT_EQ(cells[2], "\"X\"");
        // The value is not quoted, so it was read as a number, not as text.
        EXPECT_FALSE(cells[3].startsWith('"')) << cells[3].constData();
        bool ok = false;
        // A comma decimal is turned into a point before parsing, and ok must confirm the parse.
        sheetSum += std::llround(QByteArray(cells[3]).replace(',', '.').toDouble(&ok) * 1000);
        EXPECT_TRUE(ok) << cells[3].constData();
    }
    // Equal sums mean every value survived the spreadsheet round trip to the thousandth.
    EXPECT_EQ(sheetSum, listingSum);
}

TEST_F(ExportCli, OfficeAndPictureFiles)
{
    struct Case {
        const char *kind;
        QByteArray magic;
    } cases[] = {{"xlsx", "PK"},
                 {"docx", "PK"},
                 {"jpg", "\xFF\xD8\xFF"},
                 {"bmp", "BM"},
                 {"emf", QByteArray("\x01\x00\x00\x00", 4)},
                 {"wmf", "\xD7\xCD\xC6\x9A"}};
    for (const Case &c : cases) {
        // Each kind is written to "out.<kind>", and the bmp checked below is one of them.
        const QString out = dir.filePath(QStringLiteral("out.") + QLatin1String(c.kind));
        const testenv::ProcessResult r =
            Export(QString::fromLatin1(c.kind), out,
                   {QStringLiteral("--decimal-separator"), QStringLiteral(",")});
        EXPECT_EQ(r.exit, 0) << c.kind << r.err.constData();
        EXPECT_TRUE(testenv::ReadAll(out).startsWith(c.magic)) << c.kind;
    }
    // the picture at its normal scale: 100 + 10 + the margin of 35
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("out.bmp"))).size(), QSize(145, 145));
}

TEST_F(ExportCli, WrongUsageAndFailures)
{
    // pdf is not an export kind (print --pdf writes it), so this is wrong usage.
    EXPECT_EQ(Export(QStringLiteral("pdf"), dir.filePath(QStringLiteral("x"))).exit, 2);
    // A missing --out is wrong usage too.
    EXPECT_EQ(
        Cli({QStringLiteral("export"), job, QStringLiteral("--kind"), QStringLiteral("csv")}).exit,
        2);
    EXPECT_EQ(Export(QStringLiteral("jpg"), dir.filePath(QStringLiteral("x.jpg")),
                     {QStringLiteral("--quality"), QStringLiteral("0")})
                  .exit,
              2);
    // A folder that does not exist is a failure, exit 1 with a message, not wrong usage. The
    // folder must not be created.
    const testenv::ProcessResult missing =
        Export(QStringLiteral("csv"), dir.filePath(QStringLiteral("no/x.csv")));
    EXPECT_EQ(missing.exit, 1);
    EXPECT_FALSE(missing.err.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("no"))));
    // A job that cannot be opened also exits 1, with the message checked below.
    const testenv::ProcessResult noJob =
        Cli({QStringLiteral("export"), dir.filePath(QStringLiteral("none.krd")),
             QStringLiteral("--kind"), QStringLiteral("txt"), QStringLiteral("--out"),
             dir.filePath(QStringLiteral("x.txt"))});
    EXPECT_EQ(noJob.exit, 1);
    EXPECT_TRUE(noJob.err.contains("Při otevírání souboru nastala chyba:\n"))
        << noJob.err.constData();
}

// csv and txt are written by kruhomer-cli itself; print and the kinds that draw run in the
// module beside it, and a folder without it says so.
TEST_F(ExportCli, WithoutTheRenderModuleBesideIt)
{
    // Only the cli binary is copied, so no module sits beside it.
    const QString alone = dir.filePath(QStringLiteral("alone"));
    ASSERT_TRUE(QDir().mkpath(alone));
    const QString cli = alone + QStringLiteral("/kruhomer-cli");
    ASSERT_TRUE(QFile::copy(QStringLiteral(KRUHOMER_CLI), cli));
    // csv and txt must still be written without any module.
    for (const char *kind : {"csv", "txt"}) {
        const QString out = dir.filePath(QStringLiteral("x.") + QLatin1String(kind));
        const testenv::ProcessResult r =
            testenv::RunProgram(cli, {QStringLiteral("export"), job, QStringLiteral("--kind"),
                                      QLatin1String(kind), QStringLiteral("--out"), out});
        EXPECT_EQ(r.exit, 0) << kind << r.err.constData();
        EXPECT_TRUE(QFileInfo::exists(out)) << kind;
    }
    const QString out = dir.filePath(QStringLiteral("x.out"));
    // --kind=xlsx tests the joined form, and print --pdf tests the print command.
    for (const QStringList &args :
         {QStringList{QStringLiteral("export"), job, QStringLiteral("--kind=xlsx"),
                      QStringLiteral("--out"), out},
          QStringList{QStringLiteral("export"), job, QStringLiteral("--kind"),
                      QStringLiteral("bmp"), QStringLiteral("--out"), out},
          QStringList{QStringLiteral("print"), job, QStringLiteral("--pdf"), out}}) {
        SCOPED_TRACE(args.join(QLatin1Char(' ')).toStdString());
        const testenv::ProcessResult r = testenv::RunProgram(cli, args);
        EXPECT_EQ(r.exit, 1);
        // The message names the command and the module's full path beside the binary, followed by
        // the loader's reason. No output file may appear.
        EXPECT_TRUE(r.err.startsWith("kruhomer-cli " + args[0].toUtf8() + ": cannot load " +
                                     QFile::encodeName(alone) + "/kruhomer-render.so: "))
            << r.err.constData();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

// The spreadsheet and document writers live in kruhomer-office.so beside the programs; without
// it those two exports fail with a message and leave nothing behind, the others still work.
TEST_F(ExportCli, WithoutTheOfficeModuleBesideIt)
{
    const QString alone = dir.filePath(QStringLiteral("alone"));
    ASSERT_TRUE(QDir().mkpath(alone));
    // The folder of the built cli, where the modules are built beside it.
    const QString build = QFileInfo(QStringLiteral(KRUHOMER_CLI)).absolutePath();
    for (const char *program : {"kruhomer-cli", "kruhomer-render.so"})
        ASSERT_TRUE(QFile::copy(build + QLatin1Char('/') + QLatin1String(program),
                                alone + QLatin1Char('/') + QLatin1String(program)));
    // The office module does exist in the build, so the failures below come only from its absence
    // beside the copy.
    ASSERT_TRUE(QFileInfo::exists(build + QStringLiteral("/kruhomer-office.so")));
    auto run = [&](const char *kind, const QString &out) {
        return testenv::RunProgram(alone + QStringLiteral("/kruhomer-cli"),
                                   {QStringLiteral("export"), job, QStringLiteral("--kind"),
                                    QLatin1String(kind), QStringLiteral("--out"), out},
                                   {{QStringLiteral("LC_ALL"), QStringLiteral("C")}});
    };
    const QString xlsx = dir.filePath(QStringLiteral("x.xlsx")),
                  docx = dir.filePath(QStringLiteral("x.docx"));
    // xlsx and docx each fail with exit 1 and their own message, and neither leaves a file.
    const testenv::ProcessResult sheet = run("xlsx", xlsx);
    EXPECT_EQ(sheet.exit, 1);
    EXPECT_TRUE(sheet.err.contains("Propojení na aplikaci MS Excel není dostupné"))
        << sheet.err.constData();
    const testenv::ProcessResult document = run("docx", docx);
    EXPECT_EQ(document.exit, 1);
    EXPECT_TRUE(document.err.contains("kruhomer-office.so")) << document.err.constData();
    EXPECT_FALSE(QFileInfo::exists(xlsx));
    EXPECT_FALSE(QFileInfo::exists(docx));
    // A kind that needs no office module still works from the same folder.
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
         {"--holes", "4", "--diameter", "40", "--hole-diameter", "10", "--first-angle", "0",
          "--keep", "1,2,4", "--decimal-separator", "."},
         "four_holes_one_left_out.dxf"},
        {"svg",
         {"--holes", "3", "--diameter", "30", "--hole-diameter", "0", "--first-angle", "90",
          "--coord-system", "2", "--decimal-separator", ","},
         "three_points_xz_minus.svg"},
    };
    // One folder for both cases. Each case overwrites job.krd and writes its own "out.<kind>".
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        const QString job = dir.filePath(QStringLiteral("job.krd"));
        testenv::ProcessResult r = Cli(QStringList{QStringLiteral("compute")} + c.compute +
                                       QStringList{QStringLiteral("--save"), job});
        ASSERT_EQ(r.exit, 0) << r.err.constData();
        const QString out = dir.filePath(QStringLiteral("out.") + QLatin1String(c.kind));
        // The last compute argument is the decimal separator value, so the export uses the same
        // one the job was made with.
        r = Cli({QStringLiteral("export"), job, QStringLiteral("--kind"), QLatin1String(c.kind),
                 QStringLiteral("--out"), out, QStringLiteral("--decimal-separator"),
                 c.compute.last()});
        ASSERT_EQ(r.exit, 0) << r.err.constData();
        // The drawing must match the fixture in the source tree byte for byte.
        EXPECT_EQ(testenv::ReadAll(out),
                  testenv::ReadAll(testenv::SourceDir() +
                                   QStringLiteral("/tests/render/export/cad/") +
                                   QLatin1String(c.expected)));
    }
}
