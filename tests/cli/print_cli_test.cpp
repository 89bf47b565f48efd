// The print command: the report and the picture page as PDF, read back with pdfinfo and pdftotext.
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSizeF>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A program folder of its own: the command (and the program it hands printing to) beside its
// pageset.cfg.
class PrintCli : public ::testing::Test {
protected:
    // Copies the built command and its render library into the temporary folder, so each test runs
    // a private copy beside the pageset.cfg the tests write there. A failed copy or permission
    // change aborts SetUp, and gtest then skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_cli = m_dir.filePath(QStringLiteral("kruhomer-cli"));
        for (const auto &[from, to] :
             {std::pair{QStringLiteral(KRUHOMER_CLI), m_cli},
              std::pair{QStringLiteral(KRUHOMER_RENDER),
                        m_dir.filePath(QStringLiteral("kruhomer-render.so"))}}) {
            ASSERT_TRUE(QFile::copy(from, to));
            // Owner read, write and execute are set explicitly on both copies, so the copied
            // command can be started whatever permissions the copy itself carried.
            ASSERT_TRUE(
                QFile::setPermissions(to, QFile::ReadOwner | QFile::ExeOwner | QFile::WriteOwner));
        }
    }
    // Each run gets XDG_CONFIG_HOME pointed at the temporary folder, where the tests write
    // kruhomer/registry.reg, and LC_ALL=C, so neither the user's own settings nor the machine's
    // locale reach the command.
    testenv::ProcessResult Run(const QStringList &args)
    {
        return testenv::RunProgram(m_cli, args,
                                   {{QStringLiteral("XDG_CONFIG_HOME"), m_dir.path()},
                                    {QStringLiteral("LC_ALL"), QStringLiteral("C")}});
    }
    // Names go through QLatin1String, so they must be Latin-1; every name passed below is plain
    // ASCII.
    QString file(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    // QTemporaryDir removes the folder with everything the runs wrote when the fixture is
    // destroyed, so copies, configs, jobs and PDFs never outlive one test.
    QTemporaryDir m_dir;
    QString m_cli;
};

// Runs pdftotext with the layout preserved, writing to stdout ("-"). Pages come back separated by
// form feeds, and SkipEmptyParts drops the empty piece after the last one. A failed run is
// recorded, but whatever text came back is still split and returned.
QStringList PdfPages(const QString &pdf)
{
    const auto text = testenv::RunProgram(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_EQ(text.exit, 0) << text.err.toStdString();
    return QString::fromUtf8(text.out).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

// Reads the "Pages:" row of pdfinfo's report. When that row is missing, captured(1) is empty and
// toInt yields 0, which fails any comparison with a real page count.
int PdfPageCount(const QString &pdf)
{
    const auto info = testenv::RunProgram(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_EQ(info.exit, 0) << info.err.toStdString();
    static const QRegularExpression row(QStringLiteral("Pages:\\s+(\\d+)\n"));
    return row.match(QString::fromUtf8(info.out)).captured(1).toInt();
}

} // namespace

// Computes a 999-hole job and prints it as a report under a page setup with header, footer and
// page numbers. It then checks that the printed body, joined across pages, is the compute listing
// line for line.
TEST_F(PrintCli, A999HoleReportEveryLineOnceWithHeaderFooterAndPageNumbers)
{
    // the options allow up to 999 holes
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("kruhomer")));
    // Written into the kruhomer folder just created, under the XDG_CONFIG_HOME that Run sets.
    testenv::WriteAll(file("kruhomer/registry.reg"),
                      "Windows Registry Editor Version "
                      "5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                      "\"HolesMax\"=dword:000003e7\r\n");
    // compute prints one line per hole on stdout and saves the job to prirub.krd, which print
    // reads back below. The ',' separator is given to both commands so their number texts agree.
    auto made =
        Run({QStringLiteral("compute"), QStringLiteral("--holes"), QStringLiteral("999"),
             QStringLiteral("--diameter"), QStringLiteral("2000"), QStringLiteral("--hole-kind"),
             QStringLiteral("M"), QStringLiteral("--hole-diameter"), QStringLiteral("10"),
             QStringLiteral("--order"), QStringLiteral("Příruba"),
             QStringLiteral("--decimal-separator"), QStringLiteral(","), QStringLiteral("--save"),
             file("prirub.krd")});
    ASSERT_EQ(made.exit, 0) << made.err.toStdString();
    const QStringList listing =
        QString::fromUtf8(made.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Exactly 999 non-empty lines: stdout carries the hole rows and nothing else, which lets the
    // whole listing be compared with the report body.
    ASSERT_EQ(listing.size(), 999);

    // header with the caption on the left, footer on the right, page numbers at the top centre
    testenv::WriteAll(
        file("pageset.cfg"),
        "[Header]\r\nText=%f\r\nAlign=0\r\n[Footer]\r\nPrint=1\r\nText=Pata\r\nAlign=1\r\n"
        "[PageNum]\r\nPrint=1\r\nText=Strana\r\n");
    // pageset.cfg sits beside the copied command, which is where this fixture places the page
    // setup.
    auto printed =
        Run({QStringLiteral("print"), file("prirub.krd"), QStringLiteral("--pdf"),
             file("report.pdf"), QStringLiteral("--decimal-separator"), QStringLiteral(",")});
    ASSERT_EQ(printed.exit, 0) << printed.err.toStdString();
    const QStringList pages = PdfPages(file("report.pdf"));
    // 999 rows cannot fit on a few pages, so more than ten pages makes the per-page header and
    // footer checks run across many page breaks.
    ASSERT_GT(pages.size(), 10);
    // pdfinfo's count must equal the split text, so no page was blank and swallowed by
    // SkipEmptyParts.
    EXPECT_EQ(PdfPageCount(file("report.pdf")), pages.size());

    QStringList body;
    for (int p = 0; p < pages.size(); ++p) {
        // Blank lines from -layout are dropped first, so the first remaining row is the page's top
        // line and the last is the footer, whatever the vertical spacing.
        QStringList rows = pages[p].split(QLatin1Char('\n'));
        rows.removeIf([](const QString &r) { return r.trimmed().isEmpty(); });
        ASSERT_GE(rows.size(), 3);
        // the header and the page number share the top line: the caption left, the number centred
        EXPECT_EQ(rows.first().simplified(),
                  QStringLiteral("prirub.krd - Kruhomer Strana %1").arg(p + 1));
        EXPECT_EQ(rows.last().simplified(), QStringLiteral("Pata"));
        // The rows between the top line and the footer, in page order, form one continuous body,
        // so a row split or repeated at a page break shows up in the comparison below.
        for (qsizetype r = 1; r + 1 < rows.size(); ++r) body << rows[r].simplified();
    }
    // The body opens with seven rows of job data (order at 0, hole count at 3, hole kind at 4)
    // before the 999 hole rows.
    ASSERT_GE(body.size(), 7 + 999);
    EXPECT_EQ(body[0], QStringLiteral("Zakázka : Příruba"));
    EXPECT_EQ(body[3], QStringLiteral("Počet otvorů : 999"));
    // Hole kind M with hole diameter 10 is printed with three decimals and the comma separator.
    EXPECT_EQ(body[4], QStringLiteral("Druh otvoru : M10,000"));
    QStringList expected;
    for (const QString &l : listing) expected << l.simplified();
    // Everything after the seven opening rows must equal the listing exactly, so each hole row
    // appears once, in order, and nothing follows the last one.
    EXPECT_EQ(body.mid(7), expected);
}

// Prints a six-hole job as a picture page. It then checks that print answers a missing job
// argument or a missing --pdf with exit 2, and a job file that does not exist with exit 1.
TEST_F(PrintCli, PicturePageAndUsage)
{
    auto made =
        Run({QStringLiteral("compute"), QStringLiteral("--holes"), QStringLiteral("6"),
             QStringLiteral("--diameter"), QStringLiteral("100"), QStringLiteral("--hole-diameter"),
             QStringLiteral("8"), QStringLiteral("--save"), file("six.krd")});
    ASSERT_EQ(made.exit, 0) << made.err.toStdString();
    auto printed = Run({QStringLiteral("print"), file("six.krd"), QStringLiteral("--pdf"),
                        file("picture.pdf"), QStringLiteral("--picture")});
    ASSERT_EQ(printed.exit, 0) << printed.err.toStdString();
    EXPECT_EQ(PdfPageCount(file("picture.pdf")), 1);
    // value(0) gives an empty string if pdftotext returned no page, so the number checks below
    // fail instead of crashing.
    const QString text = PdfPages(file("picture.pdf")).value(0).simplified();
    // Whole words are compared after splitting on spaces, so "1" is found only as its own word,
    // not inside "10" or another number.
    for (const char *number : {"1", "2", "3", "4", "5", "6"})
        EXPECT_TRUE(text.split(QLatin1Char(' ')).contains(QLatin1String(number)))
            << text.toStdString();

    // No --pdf target: usage error, exit 2.
    EXPECT_EQ(Run({QStringLiteral("print"), file("six.krd")}).exit, 2);
    // No job file named: also exit 2.
    EXPECT_EQ(Run({QStringLiteral("print"), QStringLiteral("--pdf"), file("x.pdf")}).exit, 2);
    const auto missing =
        Run({QStringLiteral("print"), file("none.krd"), QStringLiteral("--pdf"), file("x.pdf")});
    // A job that does not exist is a run failure, exit 1, not a usage error, and no PDF may be
    // left behind for it.
    EXPECT_EQ(missing.exit, 1);
    EXPECT_FALSE(QFile::exists(file("x.pdf")));
}

namespace {

// One word of pdftotext -bbox output: its text and its box in points, with the origin at the
// page's top-left and y growing downwards.
struct Word {
    QString text;
    double xMin, yMin, xMax, yMax;
};

// Every word of a PDF with its box in points from the page's top-left corner, page by page.
QList<QList<Word>> PdfWords(const QString &pdf, QSizeF *pageSize)
{
    // Parses pdftotext's -bbox XHTML one line at a time. A page element opens a new word list and
    // overwrites *pageSize, so the size returned is the last page's. Words before the first page
    // are ignored. The regexes need the attributes in this order and each element on one line, and
    // the word text is taken as written.
    const auto r = testenv::RunProgram(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    EXPECT_EQ(r.exit, 0) << r.err.toStdString();
    QList<QList<Word>> pages;
    static const QRegularExpression page(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    for (const QString &line : QString::fromUtf8(r.out).split(QLatin1Char('\n'))) {
        if (const auto m = page.match(line); m.hasMatch()) {
            pages.append(QList<Word>());
            *pageSize = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
        } else if (const auto w = word.match(line); w.hasMatch() && !pages.isEmpty()) {
            pages.last().append(Word{w.captured(5), w.captured(1).toDouble(),
                                     w.captured(2).toDouble(), w.captured(3).toDouble(),
                                     w.captured(4).toDouble()});
        }
    }
    return pages;
}

} // namespace

// With no page setup saved the report keeps 15 mm from every edge of the sheet; the picture page,
// as large as the sheet within its margins allows, keeps every hole number on it, clear of the
// edge. poppler finds each word inside those margins.
TEST_F(PrintCli, TextStaysInsideTheMargins)
{
    // Same registry file as in the report test, so the 999-hole cases are accepted.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("kruhomer")));
    testenv::WriteAll(file("kruhomer/registry.reg"),
                      "Windows Registry Editor Version "
                      "5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                      "\"HolesMax\"=dword:000003e7\r\n");
    // Each case gives the compute options, whether the picture page is printed, the least number
    // of pages expected, and the margin in millimetres that every word must keep from each sheet
    // edge.
    struct Case {
        const char *name;
        QStringList compute;
        bool picture;
        int pagesAtLeast;
        double marginMm;
    } cases[] = {
        {"report of 999 holes", {"--holes", "999", "--diameter", "500"}, false, 20, 15},
        {"picture of 999 holes",
         {"--holes", "999", "--diameter", "500", "--hole-diameter", "2"},
         true,
         1,
         5},
        {"picture of large marks",
         {"--holes", "8", "--diameter", "100", "--hole-diameter", "40", "--keep", "1,3-6,8"},
         true,
         1,
         5},
    };
    // All cases reuse m.krd and m.pdf, and each run overwrites the previous case's files.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // 15 mm becomes 15 / 25.4 × 72 ≈ 42.52 pt; 5 mm becomes ≈ 14.17 pt.
        const double margin = c.marginMm / 25.4 * 72; // points
        // The case's own options are appended after the fixed ones, and the job is saved with '.'
        // as separator.
        ASSERT_EQ(Run(QStringList{QStringLiteral("compute"), QStringLiteral("--decimal-separator"),
                                  QStringLiteral("."), QStringLiteral("--save"), file("m.krd")} +
                      c.compute)
                      .exit,
                  0);
        QStringList args = {QStringLiteral("print"), file("m.krd"), QStringLiteral("--pdf"),
                            file("m.pdf")};
        if (c.picture) args << QStringLiteral("--picture");
        const auto printed = Run(args);
        ASSERT_EQ(printed.exit, 0) << printed.err.toStdString();
        QSizeF sheet;
        const QList<QList<Word>> pages = PdfWords(file("m.pdf"), &sheet);
        ASSERT_GE(pages.size(), c.pagesAtLeast);
        // A4 is 210 mm wide, 210 / 25.4 × 72 ≈ 595.3 pt. The height is not checked, but it bounds
        // the bottom margin test.
        EXPECT_NEAR(sheet.width(), 595.3, 0.5); // A4
        QSet<QString> words;
        for (const QList<Word> &page : pages) {
            // Each page must carry words, so an empty page fails instead of passing the bound
            // checks trivially.
            ASSERT_FALSE(page.isEmpty());
            for (const Word &w : page) {
                words.insert(w.text);
                // Half a point of slack on each side absorbs rounding in pdftotext's boxes.
                EXPECT_GE(w.xMin, margin - 0.5) << w.text.toStdString();
                EXPECT_GE(w.yMin, margin - 0.5) << w.text.toStdString();
                EXPECT_LE(w.xMax, sheet.width() - margin + 0.5) << w.text.toStdString();
                EXPECT_LE(w.yMax, sheet.height() - margin + 0.5) << w.text.toStdString();
            }
        }
        if (!c.picture) {
            // the header at the top margin, the text 5 mm below it
            double top = 1e9;
            for (const Word &w : pages[0]) top = std::min(top, w.yMin);
            // The topmost word of the first page lies less than 3 pt below the margin, so the
            // header starts at the top margin rather than further down.
            EXPECT_LT(top, margin + 3);
        } else if (c.compute[1] == QLatin1String("8")) {
            for (const char *n : {"1", "3", "4", "5", "6", "8"})
                EXPECT_TRUE(words.contains(QLatin1String(n))) << n;
        } else {
            // the numbers at the right edge, near 0 degrees, are there whole
            for (const char *n : {"1", "2", "998", "999"})
                EXPECT_TRUE(words.contains(QLatin1String(n))) << n;
        }
    }
}
