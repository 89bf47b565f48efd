// The drilling template and the setup sheet as PDF, read back the way a user would check them:
// the template's geometry through poppler's drawing (pdftocairo -svg) in millimetres, the sheets
// put together through the alignment marks they print; the setup sheet's texts through pdftotext.
#include "support/testenv.h"

#include <QDir>
#include <QFile>
#include <QLineF>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// One point is 25.4 / 72 ≈ 0.3528 mm. PageSegments multiplies mapped coordinates by it, so all
// geometry below is compared in millimetres.
constexpr double MmPerPt = 25.4 / 72;

// One straight stroke of a page: its ends in millimetres and its stroke colour as the SVG writes
// it, with spaces removed.
struct Segment {
    QLineF line; // millimetres, y downwards
    QString stroke;
};

// The straight stroked lines of one PDF page, as poppler draws them.
QList<Segment> PageSegments(const QString &pdf, int page, const QString &scratch)
{
    const QString svg = scratch + QStringLiteral("/page%1.svg").arg(page);
    const auto run =
        testenv::RunProgram(QStringLiteral("pdftocairo"),
                            {QStringLiteral("-svg"), QStringLiteral("-f"), QString::number(page),
                             QStringLiteral("-l"), QString::number(page), pdf, svg});
    EXPECT_EQ(run.exit, 0) << run.err.toStdString();
    QList<Segment> segments;
    QXmlStreamReader xml(testenv::ReadAll(svg));
    // The match needs "stroke:" at the start of the style or after ';', so "stroke-width:" and
    // similar properties are not taken for the colour.
    static const QRegularExpression strokeRe(QStringLiteral("(?:^|;)\\s*stroke:([^;]+)"));
    static const QRegularExpression matrixRe(QStringLiteral("matrix\\(([^)]*)\\)"));
    static const QRegularExpression lineRe(
        QStringLiteral("^\\s*M\\s+(\\S+)\\s+(\\S+)\\s+L\\s+(\\S+)\\s+(\\S+)\\s*$"));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("path"))
            continue;
        const auto attrs = xml.attributes();
        const QString style = attrs.value(QLatin1String("style")).toString();
        const auto stroke = strokeRe.match(style);
        if (!stroke.hasMatch() || stroke.captured(1).trimmed() == QLatin1String("none")) continue;
        const auto line = lineRe.match(attrs.value(QLatin1String("d")).toString());
        if (!line.hasMatch()) continue;
        // Identity by default: a path with no matrix(...) transform keeps its coordinates as
        // written.
        double t[6] = {1, 0, 0, 1, 0, 0}; // SVG's matrix(a, b, c, d, e, f)
        const auto matrix = matrixRe.match(attrs.value(QLatin1String("transform")).toString());
        if (matrix.hasMatch()) {
            const QStringList m = matrix.captured(1).split(QLatin1Char(','));
            // The matrix must have six comma-separated numbers; any missing ones keep their
            // identity values.
            EXPECT_EQ(m.size(), 6);
            for (int i = 0; i < 6 && i < m.size(); ++i) t[i] = m[i].toDouble();
        }
        auto map = [&t](const QString &x, const QString &y) {
            const double u = x.toDouble(), v = y.toDouble();
            // Applies SVG's affine map x' = a·u + c·v + e, y' = b·u + d·v + f, then converts
            // points to millimetres. With matrix(1,0,0,1,10,20), the point (0,0) lands at (10, 20)
            // pt, that is (3.528, 7.056) mm.
            return QPointF(t[0] * u + t[2] * v + t[4], t[1] * u + t[3] * v + t[5]) * MmPerPt;
        };
        const QPointF a = map(line.captured(1), line.captured(2));
        const QPointF b = map(line.captured(3), line.captured(4));
        // Spaces are removed from the colour so it compares equal to Red and Black whether or not
        // the SVG spaces the rgb() arguments.
        segments.append({QLineF(a, b), stroke.captured(1).remove(QLatin1Char(' '))});
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return segments;
}

// In the tests below, red crosses are the hole marks, black crosses the alignment marks, and a
// black line the 100 mm check bar.
const QString Red = QStringLiteral("rgb(100%,0%,0%)");
const QString Black = QStringLiteral("rgb(0%,0%,0%)");

// Tolerances are in millimetres; a zero-length stroke is neither horizontal nor vertical.
bool Horizontal(const QLineF &l)
{
    return std::abs(l.dy()) < 1e-4 && std::abs(l.dx()) > 1e-4;
}
bool Vertical(const QLineF &l)
{
    return std::abs(l.dx()) < 1e-4 && std::abs(l.dy()) > 1e-4;
}
double Distance(QPointF a, QPointF b)
{
    return QLineF(a, b).length();
}

// Centres of the crosses of one colour: a horizontal and a vertical stroke through one point.
QList<QPointF> Crosses(const QList<Segment> &segments, const QString &stroke)
{
    QList<QPointF> centres;
    for (const Segment &h : segments) {
        if (h.stroke != stroke || !Horizontal(h.line)) continue;
        for (const Segment &v : segments)
            if (v.stroke == stroke && Vertical(v.line) &&
                Distance(h.line.center(), v.line.center()) < 0.01) {
                centres.append(h.line.center());
                break;
            }
    }
    return centres;
}

// Where sheet B lies against sheet A, from the alignment marks of the strip they share alone:
// A's marks along its right (or bottom) edge are B's marks along its left (or top) edge. Each
// pair of marks must agree on the shift.
QPointF ShiftBetween(QList<QPointF> a, QList<QPointF> b, bool sideBySide)
{
    auto along = [sideBySide](QPointF p) { return sideBySide ? p.x() : p.y(); };
    auto across = [sideBySide](QPointF p) { return sideBySide ? p.y() : p.x(); };
    auto edge = [&](QList<QPointF> &marks, bool far) {
        double limit = far ? -1e9 : 1e9;
        for (QPointF p : marks) limit = far ? std::max(limit, along(p)) : std::min(limit, along(p));
        marks.removeIf([&](QPointF p) { return std::abs(along(p) - limit) > 1; });
        std::sort(marks.begin(), marks.end(),
                  [&](QPointF p, QPointF q) { return across(p) < across(q); });
    };
    edge(a, true);
    edge(b, false);
    // At least two pairs are needed, so the agreement check below has something to compare.
    EXPECT_GE(a.size(), 2) << "no alignment marks along the shared strip";
    EXPECT_EQ(a.size(), b.size());
    // With no marks or unequal counts, a zero shift is returned after the failures are recorded.
    if (a.isEmpty() || a.size() != b.size()) return {};
    const QPointF shift = b[0] - a[0];
    for (qsizetype i = 1; i < a.size(); ++i)
        EXPECT_LT(Distance(b[i] - a[i], shift), 0.05) << "marks disagree";
    return shift;
}

// One row of the compute listing: the hole number and its position in the listing's own axes, with
// y upwards.
struct ListedHole {
    int number;
    QPointF pos; // the listing's two coordinates
};

// "  1.    X  46.194   Y  19.134" lines of the compute command.
QList<ListedHole> ParseListing(const QByteArray &out)
{
    static const QRegularExpression row(
        QStringLiteral("^\\s*(\\d+)\\.\\s+X\\s*(\\S+)\\s+Y\\s*(\\S+)\\s*$"));
    QList<ListedHole> holes;
    for (const QString &line :
         QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto m = row.match(line);
        EXPECT_TRUE(m.hasMatch()) << line.toStdString();
        holes.append(
            {m.captured(1).toInt(), QPointF(m.captured(2).toDouble(), m.captured(3).toDouble())});
    }
    return holes;
}

// Runs the built command in place. SetUp writes the registry file that raises the hole limit into
// the temporary config folder, for every test of this fixture.
class ShopPrintCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // the options allow up to 999 holes
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("kruhomer")));
        testenv::WriteAll(file("kruhomer/registry.reg"),
                          "Windows Registry Editor Version "
                          "5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                          "\"HolesMax\"=dword:000003e7\r\n");
    }
    // Same environment as the print tests: configuration under the temporary folder and the C
    // locale.
    testenv::ProcessResult Run(const QStringList &args)
    {
        return testenv::RunProgram(QStringLiteral(KRUHOMER_CLI), args,
                                   {{QStringLiteral("XDG_CONFIG_HOME"), m_dir.path()},
                                    {QStringLiteral("LC_ALL"), QStringLiteral("C")}});
    }
    // Overloads for names built at run time (QString) and for literals (const char*).
    QString file(const QString &name) const { return m_dir.filePath(name); }
    QString file(const char *name) const { return m_dir.filePath(QLatin1String(name)); }

    QTemporaryDir m_dir;
};

// pdftotext -layout text per page, split on form feeds, with the empty trailing piece dropped.
QStringList PdfPages(const QString &pdf)
{
    const auto text = testenv::RunProgram(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_EQ(text.exit, 0) << text.err.toStdString();
    return QString::fromUtf8(text.out).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
}

// The "Page size:" row of pdfinfo, such as "595 x 842 pts (A4)"; empty when the row is missing.
QString PageSize(const QString &pdf)
{
    const auto info = testenv::RunProgram(QStringLiteral("pdfinfo"), {pdf});
    static const QRegularExpression row(QStringLiteral("Page size:\\s+([^\n]+)\n"));
    return row.match(QString::fromUtf8(info.out)).captured(1).trimmed();
}

// Fills `sheetAt` with the sheets of a template by their (row, column), each a page from 0; every
// sheet must name the job and its own place.
void SheetsByPlace(const QStringList &texts, const QString &diameter,
                   QMap<std::pair<int, int>, int> &sheetAt)
{
    static const QRegularExpression sheetRe(
        QStringLiteral("List (\\d+) z (\\d+): řádek (\\d+), sloupec (\\d+)"));
    for (int p = 0; p < texts.size(); ++p) {
        const QString t = texts[p].simplified();
        EXPECT_TRUE(t.contains(QStringLiteral("Zakázka: Z-77"))) << p;
        EXPECT_TRUE(t.contains(QStringLiteral("Výkres: V-12/3"))) << p;
        EXPECT_TRUE(t.contains(QStringLiteral("Průměr roztečné kružnice: %1.000 mm").arg(diameter)))
            << p;
        EXPECT_TRUE(t.contains(QStringLiteral("Kontrolní úsečka 100 mm"))) << p;
        const auto m = sheetRe.match(t);
        ASSERT_TRUE(m.hasMatch()) << t.toStdString();
        EXPECT_EQ(m.captured(1).toInt(), p + 1);
        EXPECT_EQ(m.captured(2).toInt(), texts.size());
        sheetAt[{m.captured(3).toInt() - 1, m.captured(4).toInt() - 1}] = p;
    }
}

// The hole crosses of all sheets in one frame (each sheet moved by its offset) match the listing:
// a cross in an overlap is printed twice and must land on itself, and the crosses lie as the
// listed holes do around their common centre (paper y runs downwards).
void ExpectCrossesAsListed(const QList<QList<Segment>> &pages, const QList<QPointF> &offset,
                           const QList<ListedHole> &listed)
{
    // the hole crosses of all sheets in one frame; a cross in an overlap is printed twice and
    // must land on itself
    QList<QPointF> found;
    for (int p = 0; p < pages.size(); ++p)
        for (QPointF c : Crosses(pages[p], Red)) {
            // offset[p] is where sheet p's origin lies in the first sheet's frame, so adding it
            // puts every cross in one frame.
            const QPointF at = c + offset[p];
            // A cross within 1 mm of one already found is the same hole printed on two sheets; it
            // must then land within 0.05 mm of the first copy.
            auto same = std::find_if(found.begin(), found.end(),
                                     [at](QPointF f) { return Distance(f, at) < 1; });
            if (same == found.end()) {
                found.append(at);
            } else {
                EXPECT_LT(Distance(*same, at), 0.05) << "sheets disagree on a cross";
            }
        }
    // After merging there is one cross per listed hole; with --keep, the kept holes are the ones
    // listed.
    ASSERT_EQ(found.size(), listed.size());

    // match them to the listing around their common centre (paper y runs downwards)
    QPointF centre;
    // Both centres are means over the same set of holes. With holes removed by --keep they still
    // correspond, even though neither is then the circle's centre.
    for (QPointF f : found) centre += f / found.size();
    QPointF listedCentre;
    for (const ListedHole &h : listed) listedCentre += h.pos / listed.size();
    QList<QPointF> printedAt(listed.size());
    for (QPointF f : found) {
        // Paper y grows downwards and the listing's y upwards, so the printed offset from the
        // centre is mirrored in y before comparing.
        const QPointF rel(f.x() - centre.x(), centre.y() - f.y());
        int nearest = 0;
        // Finds the listed hole nearest to the printed cross by offset from the centres; it must
        // lie within 0.5 mm.
        for (int i = 1; i < listed.size(); ++i)
            if (Distance(listed[i].pos - listedCentre, rel) <
                Distance(listed[nearest].pos - listedCentre, rel))
                nearest = i;
        EXPECT_LT(Distance(listed[nearest].pos - listedCentre, rel), 0.5)
            << "hole " << listed[nearest].number;
        printedAt[nearest] = f;
    }
    // Every pair of holes must be as far apart on paper as in the listing, within 0.1 mm. With 12
    // holes that is 66 pairs, and it checks the printed scale across sheet joins independently of
    // the centres.
    for (int i = 0; i < listed.size(); ++i)
        for (int j = i + 1; j < listed.size(); ++j)
            EXPECT_NEAR(Distance(printedAt[i], printedAt[j]),
                        Distance(listed[i].pos, listed[j].pos), 0.1)
                << "holes " << listed[i].number << " and " << listed[j].number;
}

// Every row of the setup sheet's hole table against the listing: number, the two coordinates
// as the listing writes them, angle.
void ExpectTableAsListed(const QStringList &pages, const QByteArray &listing, int holes)
{
    // Matches "number X Y angle" with signed X and Y, three comma decimals and an unsigned angle.
    // The leading alternative and the lookahead let several rows on one simplified line be found,
    // sharing the single space between them. "1 46,194 19,134 22,500 2 …" stores hole 1 as "46,194
    // 19,134"; the angle is not kept.
    static const QRegularExpression rowRe(
        QStringLiteral("(?:^| )(\\d+) (-?\\d+,\\d{3}) (-?\\d+,\\d{3}) (\\d+,\\d{3})(?= |$)"));
    QMap<int, QString> table;
    for (const QString &page : pages)
        for (const QString &line : page.split(QLatin1Char('\n')))
            for (auto it = rowRe.globalMatch(line.simplified()); it.hasNext();) {
                const auto m = it.next();
                // A hole number found twice across all pages fails.
                EXPECT_FALSE(table.contains(m.captured(1).toInt()))
                    << "hole " << m.captured(1).toStdString() << " twice";
                table[m.captured(1).toInt()] = m.captured(2) + QLatin1Char(' ') + m.captured(3);
            }
    static const QRegularExpression listedRe(
        QStringLiteral("^\\s*(\\d+)\\.\\s+X\\s*(\\S+)\\s+Y\\s*(\\S+)\\s*$"));
    int rows = 0;
    for (const QString &line :
         QString::fromUtf8(listing).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The listing was written with ',' as separator, so its X and Y texts compare with the
        // table's character for character.
        const auto m = listedRe.match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        EXPECT_EQ(table.value(m.captured(1).toInt()),
                  m.captured(2) + QLatin1Char(' ') + m.captured(3))
            << "hole " << m.captured(1).toStdString();
        ++rows;
    }
    // The listing has as many rows as holes, and the table has no rows beyond them.
    EXPECT_EQ(rows, holes);
    EXPECT_EQ(table.size(), rows);
}

// The speeds and feeds of the program written, each on the sheet.
void ExpectSpeedsAndFeeds(const QString &all, const QString &program)
{
    // Reads the program as Latin-1. Numbers after a word-boundary S are taken as spindle speeds
    // and numbers after F as feeds, and the sets keep each value once.
    const QString code = QString::fromLatin1(testenv::ReadAll(program));
    static const QRegularExpression speedRe(QStringLiteral("\\bS(\\d+)")),
        feedRe(QStringLiteral("\\bF(\\d+)"));
    QSet<QString> speeds, feeds;
    for (auto it = speedRe.globalMatch(code); it.hasNext();) speeds.insert(it.next().captured(1));
    for (auto it = feedRe.globalMatch(code); it.hasNext();) feeds.insert(it.next().captured(1));
    // Duplicates merge in the set, so two means two different speed values in the program.
    ASSERT_EQ(speeds.size(), 2); // drilling and tapping
    ASSERT_GE(feeds.size(), 1);
    // Each speed and feed must appear on the sheet with its unit.
    for (const QString &s : speeds)
        EXPECT_TRUE(all.contains(QStringLiteral("Otáčky: %1 1/min").arg(s))) << s.toStdString();
    for (const QString &f : feeds)
        EXPECT_TRUE(all.contains(QStringLiteral("Posuv: %1 mm/min").arg(f))) << f.toStdString();
}

// The cnc command that writes the setup sheet's program and saves its job.
QStringList SheetJob(const char *holes, const char *diameter, const QString &program,
                     const QString &job)
{
    // Writes the program to the given path with -o and saves the job with --save. The ','
    // separator here gives the "M10,000" text the setup sheet test looks for.
    return {QStringLiteral("cnc"),
            QStringLiteral("--holes"),
            QLatin1String(holes),
            QStringLiteral("--diameter"),
            QLatin1String(diameter),
            QStringLiteral("--hole-kind"),
            QStringLiteral("M"),
            QStringLiteral("--hole-diameter"),
            QStringLiteral("10"),
            QStringLiteral("--order"),
            QStringLiteral("Příruba 7"),
            QStringLiteral("--machine"),
            QStringLiteral("LinuxCNC"),
            QStringLiteral("--program"),
            QStringLiteral("12"),
            QStringLiteral("--drill"),
            QStringLiteral("Drill 8.5 HSS-Co"),
            QStringLiteral("--drill-depth"),
            QStringLiteral("-20"),
            QStringLiteral("--tap"),
            QStringLiteral("Tap M10x1.5 HSS-E"),
            QStringLiteral("--tap-depth"),
            QStringLiteral("-16"),
            QStringLiteral("--decimal-separator"),
            QStringLiteral(","),
            QStringLiteral("-o"),
            program,
            QStringLiteral("--save"),
            job};
}

} // namespace

// Prints a drilling template for three jobs and finds each sheet's place through its alignment
// marks. It then checks that the hole crosses assembled from all sheets lie at the listed
// distances and that each sheet carries a 100 mm check bar.
TEST_F(ShopPrintCli, TemplateCrossesAtTrueDistancesAcrossSheets)
{
    // holeDiameter is "0" in the A3 case and keep restricts the holes. A null paper means the
    // default A4. oneSheet says whether the template fits a single page, and pageSize is pdfinfo's
    // expected "Page size" text.
    struct Case {
        const char *holes, *diameter, *holeDiameter, *keep, *paper;
        bool oneSheet;
        const char *pageSize;
    };
    const Case cases[] = {
        {"8", "100", "8", nullptr, nullptr, true, "595 x 842 pts (A4)"},
        {"12", "600", "20", "1-10", nullptr, false, "595 x 842 pts (A4)"},
        {"12", "600", "0", nullptr, "A3", false, "842 x 1191 pts (A3)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.holes) + " holes on " + c.diameter + " mm " +
                     (c.paper ? c.paper : "A4"));
        // The job is named by its diameter; the template PDF is reused and overwritten by each
        // case.
        const QString job = file(QStringLiteral("t%1.krd").arg(c.diameter));
        QStringList compute = {QStringLiteral("compute"),
                               QStringLiteral("--holes"),
                               QLatin1String(c.holes),
                               QStringLiteral("--diameter"),
                               QLatin1String(c.diameter),
                               QStringLiteral("--hole-diameter"),
                               QLatin1String(c.holeDiameter),
                               QStringLiteral("--order"),
                               QStringLiteral("Z-77"),
                               QStringLiteral("--drawing"),
                               QStringLiteral("V-12/3"),
                               QStringLiteral("--decimal-separator"),
                               QStringLiteral("."),
                               QStringLiteral("--save"),
                               job};
        if (c.keep) compute << QStringLiteral("--keep") << QLatin1String(c.keep);
        const auto made = Run(compute);
        ASSERT_EQ(made.exit, 0) << made.err.toStdString();
        // Parsed with '.' decimals, as the job was computed above.
        const QList<ListedHole> listed = ParseListing(made.out);

        const QString pdf = file("template.pdf");
        QStringList print = {QStringLiteral("print"),      job,
                             QStringLiteral("--pdf"),      pdf,
                             QStringLiteral("--template"), QStringLiteral("--decimal-separator"),
                             QStringLiteral(".")};
        // --paper is passed only when the case names one; otherwise A4 is expected.
        if (c.paper) print << QStringLiteral("--paper") << QLatin1String(c.paper);
        const auto printed = Run(print);
        ASSERT_EQ(printed.exit, 0) << printed.err.toStdString();
        EXPECT_EQ(PageSize(pdf), QLatin1String(c.pageSize));

        // every sheet names the job and its own row and column
        const QStringList texts = PdfPages(pdf);
        // One page exactly when the case expects one sheet.
        ASSERT_EQ(texts.size() == 1, c.oneSheet) << texts.size();
        QMap<std::pair<int, int>, int> sheetAt; // (row, column) -> page from 0
        ASSERT_NO_FATAL_FAILURE(SheetsByPlace(texts, QLatin1String(c.diameter), sheetAt));

        // each sheet's position against the first one, through the marks of the strips they share
        QList<QList<Segment>> pages;
        // pdftocairo counts pages from 1, texts from 0.
        for (int p = 0; p < texts.size(); ++p) pages.append(PageSegments(pdf, p + 1, m_dir.path()));
        QList<QPointF> offset(texts.size());
        // QMap walks (row, column) keys in ascending order. A sheet's left neighbour in the same
        // row, or its upper neighbour in column 0, is therefore placed before it, and its offset
        // is already known.
        for (auto it = sheetAt.cbegin(); it != sheetAt.cend(); ++it) {
            const auto [row, col] = it.key();
            // The sheet at row 0, column 0 defines the frame and keeps offset (0, 0).
            if (row == 0 && col == 0) continue;
            const int from =
                col > 0 ? sheetAt.value({row, col - 1}, -1) : sheetAt.value({row - 1, col}, -1);
            // The neighbour must exist in the map; value returns -1 otherwise.
            ASSERT_GE(from, 0);
            // marks on B at s lie at s - shift on A
            offset[it.value()] =
                offset[from] - ShiftBetween(Crosses(pages[from], Black),
                                            Crosses(pages[it.value()], Black), col > 0);
        }

        // the check bar: one black line across the sheet's band, 100 mm end to end
        for (int p = 0; p < pages.size(); ++p) {
            // Collects black horizontal strokes longer than 50 mm. Exactly one is required, so no
            // alignment-cross arm may reach that length.
            QList<double> long_;
            for (const Segment &s : pages[p])
                if (s.stroke == Black && Horizontal(s.line) && s.line.length() > 50)
                    long_.append(s.line.length());
            ASSERT_EQ(long_.size(), 1) << "page " << p + 1;
            // 100 mm ±0.1 on every sheet checks that the printout is at true scale.
            EXPECT_NEAR(long_[0], 100.0, 0.1) << "page " << p + 1;
        }

        ASSERT_NO_FATAL_FAILURE(ExpectCrossesAsListed(pages, offset, listed));
    }
}

// Writes a CNC program and job with the cnc command and prints the setup sheet. It checks page
// numbering, the hole table, the warnings, the tools, the speeds and the feeds against what cnc
// produced.
TEST_F(ShopPrintCli, SetupSheetListsEveryHoleToolSpeedAndFeed)
{
    struct Case {
        const char *holes, *diameter;
        int minPages, maxPages;
    };
    // 8 holes fit on one page; the 999-hole table is expected to take between 5 and 30.
    for (const Case c : {Case{"8", "100", 1, 1}, Case{"999", "2000", 5, 30}}) {
        SCOPED_TRACE(std::string(c.holes) + " holes");
        const QString job = file("sheet.krd");
        const QString program = file("O0012.ngc");
        const auto made = Run(SheetJob(c.holes, c.diameter, program, job));
        ASSERT_EQ(made.exit, 0) << made.err.toStdString();
        // compute, given the saved job, re-lists its holes with ',' so the listing compares with
        // the sheet's table.
        const auto listing = Run({QStringLiteral("compute"), job,
                                  QStringLiteral("--decimal-separator"), QStringLiteral(",")});
        ASSERT_EQ(listing.exit, 0) << listing.err.toStdString();

        // where the output window last wrote the program
        testenv::WriteAll(file("kruhomer/registry.reg"),
                          "Windows Registry Editor Version 5.00\r\n\r\n"
                          "[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                          "\"HolesMax\"=dword:000003e7\r\n\"LastOutputFile\"=\"" +
                              program.toUtf8() + "\"\r\n");
        // The registry file is rewritten whole, hole limit included, now naming the program's path
        // as the last output. The sheet is expected to show that path along with the program's
        // speeds and feeds.
        const QString pdf = file("sheet.pdf");
        const auto printed = Run({QStringLiteral("print"), job, QStringLiteral("--pdf"), pdf,
                                  QStringLiteral("--setup-sheet"),
                                  QStringLiteral("--decimal-separator"), QStringLiteral(",")});
        ASSERT_EQ(printed.exit, 0) << printed.err.toStdString();
        const QStringList pages = PdfPages(pdf);
        ASSERT_GE(pages.size(), c.minPages);
        ASSERT_LE(pages.size(), c.maxPages);
        QString all;
        for (int p = 0; p < pages.size(); ++p) {
            const QString t = pages[p].simplified();
            // Each page carries "Strana p z n" with its own number and the total.
            EXPECT_TRUE(t.contains(QStringLiteral("Strana %1 z %2").arg(p + 1).arg(pages.size())))
                << p;
            EXPECT_TRUE(t.startsWith(QStringLiteral("Seřizovací list Zakázka: Příruba 7")))
                << t.left(80).toStdString();
            // Pages are joined with a space, so each text is searched once across the whole sheet.
            all += t + QLatin1Char(' ');
        }

        ASSERT_NO_FATAL_FAILURE(
            ExpectTableAsListed(pages, listing.out, QString::fromLatin1(c.holes).toInt()));

        EXPECT_TRUE(all.contains(QStringLiteral("Soubor programu: ") + program));
        // what the checks warned of when the program was written, under the checks' heading
        QStringList warned;
        // cnc's warnings are its stderr lines starting with "Varování: ". mid(10) drops that
        // prefix: eight letters plus the colon and the space.
        for (const QString &line : QString::fromUtf8(made.err).split(QLatin1Char('\n')))
            if (line.startsWith(QStringLiteral("Varování: "))) warned << line.mid(10).simplified();
        // The spacing on the circle is π·2000 / 999 ≈ 6.29 mm, less than the 10 mm hole, so there
        // must be warnings.
        if (QLatin1String(c.holes) == QLatin1String("999")) {
            EXPECT_FALSE(warned.isEmpty()) << "999 holes of 10 mm on 2000 mm overlap";
        }
        // The checks' heading is required only when there were warnings.
        if (!warned.isEmpty()) {
            EXPECT_TRUE(all.contains(QStringLiteral("Upozornění kontrol CNC")));
        }
        // Each warning text appears after a bullet.
        for (const QString &m : warned)
            EXPECT_TRUE(all.contains(QStringLiteral("• ") + m)) << m.toStdString();

        // the machine, the tools and the speeds and feeds the program was written with
        for (const char *text :
             {"Stroj: LinuxCNC", "Číslo programu: 12", "Nástroj: Drill 8.5 HSS-Co",
              "Nástroj: Tap M10x1.5 HSS-E", "Hloubka: -20", "Hloubka: -16", "Otvor: M10,000"})
            EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text;
        // The speeds and feeds are taken from the written program file and each must be on the
        // sheet.
        ASSERT_NO_FATAL_FAILURE(ExpectSpeedsAndFeeds(all, program));
    }
}

TEST_F(ShopPrintCli, WrongUsageAndOtherPaper)
{
    // print must reject --template together with --setup-sheet, with --picture or with A5 paper,
    // exiting 2 and writing no PDF; the setup sheet accepts Letter paper.
    const auto made = Run({QStringLiteral("compute"), QStringLiteral("--holes"),
                           QStringLiteral("4"), QStringLiteral("--diameter"), QStringLiteral("50"),
                           QStringLiteral("--save"), file("four.krd")});
    ASSERT_EQ(made.exit, 0) << made.err.toStdString();
    const QString pdf = file("x.pdf");
    const QList<QStringList> wrong = {
        {QStringLiteral("--template"), QStringLiteral("--setup-sheet")},
        {QStringLiteral("--template"), QStringLiteral("--picture")},
        {QStringLiteral("--template"), QStringLiteral("--paper"), QStringLiteral("A5")},
    };
    for (const QStringList &extra : wrong) {
        const auto r = Run(
            QStringList{QStringLiteral("print"), file("four.krd"), QStringLiteral("--pdf"), pdf} +
            extra);
        EXPECT_EQ(r.exit, 2) << extra.join(' ').toStdString();
        // The same path is used for each attempt, so none of them may have created it.
        EXPECT_FALSE(QFile::exists(pdf));
    }
    // a Letter sheet for the setup sheet as well
    const auto letter =
        Run({QStringLiteral("print"), file("four.krd"), QStringLiteral("--pdf"), pdf,
             QStringLiteral("--setup-sheet"), QStringLiteral("--paper"), QStringLiteral("letter")});
    ASSERT_EQ(letter.exit, 0) << letter.err.toStdString();
    // Letter is 8.5 × 11 in, 612 × 792 pt.
    EXPECT_EQ(PageSize(pdf), QStringLiteral("612 x 792 pts (letter)"));
}
