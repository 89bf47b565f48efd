/*
 * Drives TPrintPreview end to end against fixed page devices. Tests build pages from numbered
 * lines, a picture or a computed report, then replay each recorded page through PageTexts to get
 * every drawn text with its rounded baseline in page pixels. Those baselines are compared with
 * positions worked out from centimetre margins and font metrics at 300 dpi, so a change in paging,
 * margins or header placement shows up as a pixel difference. Other tests cover macro expansion,
 * misuse and throwing handlers, printer and default margins, status texts, preview zoom, and PDF
 * output read back through pdftotext and pdfinfo.
 */
#include "pagerecorder.h"
#include "common/error.h"
#include "common/numbers.h"
#include "pagesetup.h"
#include "printpreview.h"
#include "previewzoom.h"
#include "report.h"
#include "calc/job.h"
#include "support/testenv.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pagetest;

namespace {

// A 300 dpi printer with an A4 sheet, all of it printable.
const PageDevice kPrinter{300, 300, 2480, 3508, 0, 0, 2480, 3508};

// Ignores the orientation asked for and hands back the same device each time.
PageDeviceSource Source(PageDevice d)
{
    return [d](TPrinterOrientation) { return std::optional<PageDevice>(d); };
}

// Centimetres to pixels with ties rounded to even. For example Px(0.8) = 300 * 0.8 / 2.54 = 94.49,
// giving 94, and Px(0.3) = 35.43, giving 35. These are the top and left body edges of the stored
// layout.
int Px(double cm, int dpi = 300)
{
    return int(numbers::RoundEven(dpi * cm / 2.54));
}

// A text's baseline lies this far below the top of its line, so a line starting at y has its
// TextItem at y + Ascent.
int Ascent(const FontDescriptor &f)
{
    return QFontMetrics(PrintFont(f, 300)).ascent();
}

// Lines "Řádek 1" to "Řádek n". The shared stem lets BodyPages tell body lines from header, footer
// and page-number texts.
QStringList Numbered(int count, const QString &stem = QStringLiteral("Řádek"))
{
    QStringList lines;
    for (int i = 1; i <= count; ++i) lines << QStringLiteral("%1 %2").arg(stem).arg(i);
    return lines;
}

// A plain engine: stored layout, nothing but the body lines on the pages.
void BodyOnly(TPrintPreview &e)
{
    e.ApplyStoredLayout();
    e.TextOptions.HeaderPrint = false;
    e.TextOptions.PageNumPrint = ppNone;
}

// The body lines of each page (texts starting with `stem`), with their baselines.
QList<QList<TextItem>> BodyPages(const TPrintPreview &e,
                                 const QString &stem = QStringLiteral("Řádek"))
{
    QList<QList<TextItem>> pages;
    for (int p = 0; p < e.PageCount(); ++p) {
        QList<TextItem> body;
        for (const TextItem &t : PageTexts(e.Page(p)))
            if (t.text.startsWith(stem)) body << t;
        pages << body;
    }
    return pages;
}

// Returns a pointer into items, so it is valid only while that list lives and is unchanged. The
// first exact match wins, and nullptr means the text was not drawn.
const TextItem *Find(const QList<TextItem> &items, const QString &text)
{
    for (const TextItem &t : items)
        if (t.text == text) return &t;
    return nullptr;
}

// Builds two lines and takes the baseline distance. This replaces the engine's pages, so callers
// build again afterwards.
int LinePitch(TPrintPreview &e)
{
    e.BuildText(Numbered(2));
    const auto pages = BodyPages(e);
    return int(pages[0][1].pos.y() - pages[0][0].pos.y());
}

} // namespace

TEST(PrintLayout, EveryLineOnceInOrderOnFullPages)
{
    TPrintPreview e(Source(kPrinter));
    BodyOnly(e);
    const QStringList lines = Numbered(999);
    e.BuildText(lines);

    const auto pages = BodyPages(e);
    ASSERT_EQ(pages.size(), e.PageCount());
    const int top = Px(0.8);
    // The bottom limit is 1 cm above the sheet's foot. The sheet is 3508 / 300 * 2.54 = 29.70 cm,
    // and 28.70 cm back in pixels is 3508 - 118.11 = 3389.89, giving 3390.
    const int bottom = int(numbers::RoundEven(300 * (3508 / 300.0 * 2.54 - 1) / 2.54));
    const int ascent = Ascent(e.TextOptions.BodyFont);
    const int h = int(pages[0][1].pos.y() - pages[0][0].pos.y());
    ASSERT_GT(h, 0);
    QStringList printed;
    for (int p = 0; p < pages.size(); ++p) {
        ASSERT_FALSE(pages[p].isEmpty()) << "page " << p + 1;
        // Each page restarts at the top margin: 94 plus the body font's ascent.
        EXPECT_EQ(pages[p].first().pos.y(), top + ascent) << "page " << p + 1;
        EXPECT_EQ(pages[p].first().pos.x(), Px(0.3));
        for (int i = 1; i < pages[p].size(); ++i)
            EXPECT_EQ(pages[p][i].pos.y() - pages[p][i - 1].pos.y(), h);
        // The last line's top plus one pitch is its bottom, which must not pass the limit. On
        // every page but the last, one more line would pass it, so no page ends early.
        const int lastTop = int(pages[p].last().pos.y()) - ascent;
        EXPECT_LE(lastTop + h, bottom);
        if (p + 1 < pages.size()) {
            EXPECT_GT(lastTop + 2 * h, bottom) << "page " << p + 1 << " not full";
        }
        for (const TextItem &t : pages[p]) printed << t.text;
    }
    EXPECT_EQ(printed, lines);
    // Lines per page are the whole pitches that fit between 94 and 3390. The page count is then a
    // ceiling division of 999 by that number.
    const int perPage = (bottom - top) / h;
    EXPECT_EQ(pages[0].size(), perPage);
    EXPECT_EQ(e.PageCount(), (999 + perPage - 1) / perPage);
}

TEST(PrintLayout, LineEndingExactlyAtTheBottomLimitStillFits)
{
    TPrintPreview e(Source(kPrinter));
    BodyOnly(e);
    const int h = LinePitch(e);
    const int top = Px(0.8);
    struct Case {
        int slack; // pixels between the tenth line's bottom and the limit
        int onFirstPage;
    };
    // The limit is placed slack pixels below the tenth line's bottom. A line ending exactly on the
    // limit still fits (slack 0 gives 10), one pixel short loses it (-1 gives 9), and an eleventh
    // line needs a full pitch (h gives 11).
    for (const Case c : {Case{0, 10}, Case{-1, 9}, Case{1, 10}, Case{h - 1, 10}, Case{h, 11}}) {
        const int limit = top + 10 * h + c.slack;
        // The bottom margin is turned back into centimetres so that sheet height minus margin
        // lands on limit: (3508 - limit) pixels * 2.54 / 300.
        e.TextOptions.MarginBottom = (kPrinter.PhysicalHeight - limit) * 2.54 / 300;
        e.BuildText(Numbered(30));
        EXPECT_EQ(BodyPages(e)[0].size(), c.onFirstPage) << "slack " << c.slack;
    }
}

TEST(PrintLayout, ForcedBreaksStartAPageAndTheFirstLineStaysOnPageOne)
{
    TPrintPreview e(Source(kPrinter));
    BodyOnly(e);
    QList<int> begun;
    e.OnNewPage = [&](int page) { begun << page; };
    e.OnOwnerHeight = [](int line, int &, bool &force) {
        force = line == 0 || line == 3 || line == 4;
    };
    e.BuildText(Numbered(6));
    ASSERT_EQ(e.PageCount(), 3);
    const auto pages = BodyPages(e);
    auto texts = [](const QList<TextItem> &page) {
        QStringList t;
        for (const TextItem &i : page) t << i.text;
        return t;
    };
    EXPECT_EQ(texts(pages[0]), Numbered(3));
    EXPECT_EQ(texts(pages[1]), QStringList{QStringLiteral("Řádek 4")});
    EXPECT_EQ(texts(pages[2]), (QStringList{QStringLiteral("Řádek 5"), QStringLiteral("Řádek 6")}));
    // A forced page starts its body at the same baseline as page 1.
    EXPECT_EQ(pages[1][0].pos.y(), pages[0][0].pos.y());
    // OnNewPage is called once per page, numbered from 1, including the first.
    EXPECT_EQ(begun, (QList<int>{1, 2, 3}));
}

TEST(PrintLayout, OwnerDrawnLines)
{
    TPrintPreview e(Source(kPrinter));
    BodyOnly(e);
    // Variable owner-drawn lines take their height from OnOwnerHeight; with no handler set, paging
    // stops with this error.
    e.TextOptions.DrawStyle = dsOwnerDrawVariable;
    try {
        e.BuildText(Numbered(2));
        FAIL() << "paging went on without line heights";
    } catch (const Error &err) {
        EXPECT_EQ(err.text(),
                  QStringLiteral("Událost OnOwnerHeight vrátila neplatnou výšku textu!"));
    }

    e.OnOwnerHeight = [](int line, int &h, bool &) { h = 100 + line; };
    QList<QRect> boxes;
    QList<int> pagesOfLines;
    e.OnOwnerDraw = [&](int page, int, const QRect &r, QPainter &) {
        boxes << r;
        pagesOfLines << page;
    };
    e.BuildText(Numbered(3));
    // right is one past the last body pixel, 2480 - 35 + 1 = 2446, so a box's right edge is at
    // 2445.
    const int top = Px(0.8), right = 2480 - Px(0.3) + 1;
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0], QRect(QPoint(Px(0.3), top), QPoint(right - 1, top + 100)));
    EXPECT_EQ(boxes[1].top(), top + 100);
    EXPECT_EQ(boxes[1].height(), 102);
    EXPECT_EQ(boxes[2].top(), top + 201);
    EXPECT_EQ(pagesOfLines, (QList<int>{1, 1, 1}));
    EXPECT_EQ(e.PageCount(), 1);
}

TEST(PrintLayout, EmptyListGivesNoPages)
{
    TPrintPreview e(Source(kPrinter));
    e.BuildText({});
    EXPECT_EQ(e.PageCount(), 0);
    EXPECT_FALSE(e.Building());
}

TEST(PrintLayout, HeaderFooterAndPageNumberWhereTheSetupPutsThem)
{
    TPrintPreview e(Source(kPrinter));
    e.ApplyStoredLayout();
    TTextOptions &o = e.TextOptions;
    // A left margin of 3 cm against a right margin of 0.3 cm shows whether the centred header is
    // centred on the paper (2480 / 2) rather than on the body area.
    o.MarginLeft = 3; // margins differ: centred texts still centre on the paper
    o.MarginRight = 0.3;
    o.DocumentName = QStringLiteral("X");
    o.Footer = QStringLiteral("Pata %f");
    o.FooterPrint = true;
    o.FooterAlign = taRightJustify;
    o.FooterFont.SetSize(12);
    o.PageNumText = QStringLiteral("Strana");
    o.PageNumAlign = taLeftJustify;

    struct Case {
        TPrintPos pos;
        bool onHeaderLine;
    };
    for (const Case c : {Case{ppBottom, false}, Case{ppTop, true}}) {
        // The build replaces Header with its expanded text, so the macros are set again before
        // each turn.
        o.Header = QStringLiteral("%f %d %t");
        o.Footer = QStringLiteral("Pata %f");
        o.PageNumPrint = c.pos;
        // Every line is forced onto its own page, giving three pages; page 3 shows that the page
        // number counts up.
        e.OnOwnerHeight = [](int, int &, bool &force) { force = true; };
        // The date is taken before and after the build, so a build that crosses midnight still
        // matches one of them.
        const QString before =
            QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
        e.BuildText(Numbered(3));
        const QString after =
            QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
        ASSERT_EQ(e.PageCount(), 3);

        const QList<TextItem> page3 = PageTexts(e.Page(2));
        // The header line's top is 0.3 cm down, 35 pixels. The footer line's top is 0.5 cm above
        // the foot, raised by one body-font line height, even though the footer font here is 12
        // points.
        const int yh = Px(0.3);
        const int yf = 3508 - Px(0.5) - QFontMetrics(PrintFont(o.BodyFont, 300)).height();

        const TextItem *number = Find(page3, QStringLiteral("Strana 3"));
        ASSERT_NE(number, nullptr);
        // Left-aligned, the page number starts at the body's left margin, Px(3) = 354, on the
        // header line for ppTop or the footer line for ppBottom.
        EXPECT_EQ(number->pos.x(), Px(3));
        EXPECT_EQ(number->pos.y(), (c.onHeaderLine ? yh : yf) + Ascent(o.PageNumFont));

        const TextItem *footer = Find(page3, QStringLiteral("Pata X"));
        ASSERT_NE(footer, nullptr);
        const QFontMetrics ff(PrintFont(o.FooterFont, 300));
        // Right-aligned, the footer ends at the right margin: its start is 2480 - 35 minus its
        // advance width.
        EXPECT_EQ(footer->pos.x(), 2480 - Px(0.3) - ff.horizontalAdvance(footer->text));
        EXPECT_EQ(footer->pos.y(), yf + ff.ascent());

        const TextItem *header = nullptr;
        for (const TextItem &t : page3)
            if (t.text.startsWith(QStringLiteral("X "))) header = &t;
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->text.startsWith(QStringLiteral("X %1 ").arg(before)) ||
                    header->text.startsWith(QStringLiteral("X %1 ").arg(after)))
            << header->text.toStdString();
        const QFontMetrics hf(PrintFont(o.HeaderFont, 300));
        EXPECT_EQ(header->pos.x(), 2480 / 2 - hf.horizontalAdvance(header->text) / 2);
        EXPECT_EQ(header->pos.y(), yh + hf.ascent());
        EXPECT_EQ(o.Header, header->text); // the expanded text is kept
    }

    // an empty page-number text leaves the blank before the number; ppNone draws none
    e.OnOwnerHeight = nullptr;
    // An empty page-number text still puts a blank before the number, giving " 1".
    o.PageNumText.clear();
    o.PageNumPrint = ppBottom;
    e.BuildText(Numbered(1));
    EXPECT_NE(Find(PageTexts(e.Page(0)), QStringLiteral(" 1")), nullptr);
    o.PageNumPrint = ppNone;
    e.BuildText(Numbered(1));
    EXPECT_EQ(Find(PageTexts(e.Page(0)), QStringLiteral(" 1")), nullptr);
}

TEST(PrintMacros, ReplaceEveryMacroInTurn)
{
    struct Case {
        const char *text, *expected;
    };
    // %f is the document name, %d the date and %t the time. "%%d" gives "%" followed by the date,
    // because a percent sign is not an escape.
    for (const Case c : {Case{"%f %d %t", "X 1.2.2026 10:11:12"}, Case{"bez maker", "bez maker"},
                         Case{"%f%f-%t", "XX-10:11:12"}, Case{"%%d", "%1.2.2026"}, Case{"", ""}})
        EXPECT_EQ(ExpandMacro(QString::fromUtf8(c.text), QStringLiteral("X"),
                              QStringLiteral("1.2.2026"), QStringLiteral("10:11:12")),
                  QString::fromUtf8(c.expected));
    // a document name holding a macro is not expanded again by the ones before it
    EXPECT_EQ(ExpandMacro(QStringLiteral("%d %f"), QStringLiteral("%t"), QStringLiteral("D"),
                          QStringLiteral("T")),
              QStringLiteral("D T"));
}

TEST(PrintEngine, MisuseOutsideABuild)
{
    // before any build and after one: the numbered message, never an internal one
    const std::pair<const char *, std::function<void(TPrintPreview &)>> steps[] = {
        {"NewPage", [](TPrintPreview &e) { e.NewPage(); }},
        {"PageCanvas", [](TPrintPreview &e) { e.PageCanvas(); }}};
    // Both calls are run on a fresh engine, once never built and once after a finished build. The
    // expected message is the engine's numbered canvas message, and the engine is not left in the
    // building state.
    for (const bool built : {false, true})
        for (const auto &[name, step] : steps) {
            TPrintPreview e(Source(kPrinter));
            if (built) e.BuildText(Numbered(1));
            try {
                step(e);
                ADD_FAILURE() << name << " built " << built;
            } catch (const Error &err) {
                EXPECT_EQ(err.text(), QStringLiteral("Plátno pro tisk není dostupné."))
                    << name << " built " << built;
            }
            EXPECT_FALSE(e.Building()) << name;
        }
}

TEST(PrintEngine, AHandlerThatThrowsEndsTheBuild)
{
    using Handler = std::function<void(TPrintPreview &)>;
    const std::pair<const char *, Handler> handlers[] = {
        {"OnOwnerHeight",
         [](TPrintPreview &e) {
             e.TextOptions.DrawStyle = dsOwnerDrawVariable;
             e.OnOwnerHeight = [](int line, int &h, bool &) {
                 if (line == 1) throw Error(QStringLiteral("height"));
                 h = 100;
             };
         }},
        {"OnOwnerDraw",
         [](TPrintPreview &e) {
             e.TextOptions.DrawStyle = dsOwnerDrawFixed;
             e.OnOwnerDraw = [](int, int line, const QRect &, QPainter &) {
                 if (line == 1) throw Error(QStringLiteral("draw"));
             };
         }},
        {"OnNewPage", [](TPrintPreview &e) {
             e.OnOwnerHeight = [](int, int &, bool &force) { force = true; };
             e.OnNewPage = [](int page) {
                 if (page == 2) throw Error(QStringLiteral("page"));
             };
         }}};
    for (const auto &[name, install] : handlers) {
        TPrintPreview e(Source(kPrinter));
        BodyOnly(e);
        install(e);
        // The handler's Error reaches the caller; afterwards the build is over, and the canvas
        // refuses as it does outside a build.
        EXPECT_THROW(e.BuildText(Numbered(3)), Error) << name;
        EXPECT_FALSE(e.Building()) << name;
        EXPECT_THROW(e.PageCanvas(), Error) << name;
        // the next build starts afresh
        e.OnOwnerHeight = {};
        e.OnOwnerDraw = {};
        e.OnNewPage = {};
        e.TextOptions.DrawStyle = dsStandard;
        e.BuildText(Numbered(2));
        EXPECT_EQ(e.PageCount(), 1) << name;
        EXPECT_FALSE(e.Building()) << name;
    }
}

TEST(PrintEngine, PrinterMinimumMargins)
{
    // resolutions differ; the printable area leaves 100 x 50 pixels top left, 100 x 100 bottom
    // right
    const PageDevice d{600, 300, 4960, 3508, 100, 50, 4760, 3358};
    TPrintPreview e(Source(d));
    // Kinds 0 to 5 are left, top, right, bottom, header and footer. Top and bottom add 0.5, while
    // header and footer take the bare top and bottom minimums.
    const double cm[] = {100 / 600.0 * 2.54,       50 / 300.0 * 2.54 + 0.5, 100 / 600.0 * 2.54,
                         100 / 300.0 * 2.54 + 0.5, 50 / 300.0 * 2.54,       100 / 300.0 * 2.54};
    for (int kind = 0; kind < 6; ++kind) EXPECT_DOUBLE_EQ(e.PrinterMargin(kind), cm[kind]) << kind;
    // Kinds outside 0 to 5 give 0.
    EXPECT_EQ(e.PrinterMargin(6), 0);
    EXPECT_EQ(e.PrinterMargin(-1), 0);
    e.SetPageUnits(puInches);
    // In inches the added 0.5 is half an inch, not 0.5 cm converted, so the extra depends on the
    // unit in force.
    EXPECT_DOUBLE_EQ(e.PrinterMargin(1), 50 / 300.0 + 0.5);
    EXPECT_DOUBLE_EQ(e.PrinterMargin(2), 100 / 600.0);
}

// Without a page setup an edge is 15 mm from the paper's edge, or the printer's minimum where
// that is larger; the engine starts with them, rounded to three decimals.
TEST(PrintEngine, DefaultMarginsAreFifteenMillimetresOrThePrintersMinimum)
{
    struct Case {
        const char *name;
        PageDevice device;
        double cm[6]; // left, top, right, bottom, header, footer
    } cases[] = {
        {"small minimums",
         {600, 300, 4960, 3508, 100, 50, 4760, 3358},
         {1.5, 2.0, 1.5, 2.0, 1.5, 1.5}},
        {"a PDF sheet", PdfPageDevice(300, poPortrait), {1.5, 2.0, 1.5, 2.0, 1.5, 1.5}},
        // 20 mm unprintable on the left and at the top, 25.4 mm at the bottom
        {"large minimums",
         {300, 300, 2480, 3508, 236, 236, 2244, 2972},
         {2.0, 2.5, 1.5, 3.04, 2.0, 2.54}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TPrintPreview e(Source(c.device));
        const double start[] = {e.TextOptions.MarginLeft,   e.TextOptions.MarginTop,
                                e.TextOptions.MarginRight,  e.TextOptions.MarginBottom,
                                e.TextOptions.HeaderMargin, e.TextOptions.FooterMargin};
        for (int kind = 0; kind < 6; ++kind) {
            // The 0.002 tolerance covers values such as 1.998 written as 2.0. The engine's
            // starting margins are the defaults after RoundMargin.
            EXPECT_NEAR(e.DefaultMargin(kind), c.cm[kind], 0.002) << kind;
            EXPECT_DOUBLE_EQ(start[kind], RoundMargin(e.DefaultMargin(kind))) << kind;
            EXPECT_GE(e.DefaultMargin(kind), e.PrinterMargin(kind)) << kind;
        }
        e.SetPageUnits(puInches);
        EXPECT_NEAR(e.DefaultMargin(0), c.cm[0] / 2.54, 0.001);
    }
}

TEST(PrintEngine, WithoutAPrinterPagesAreRecordedAgainstTheScreenOnA4)
{
    // A source that gives no device, so the engine has no printer.
    TPrintPreview e([](TPrinterOrientation) { return std::optional<PageDevice>(); });
    EXPECT_FALSE(e.HasPrinter());
    e.BuildText(Numbered(3));
    EXPECT_EQ(e.PageCount(), 1);
    const int dpi = ScreenDpi();
    EXPECT_EQ(e.Metrics().DpiY, dpi);
    // The screen's resolution is used with A4 taken as 8.3 x 11.7 inches, rounded half to even.
    EXPECT_EQ(e.Metrics().PhysicalWidth, int(numbers::RoundEven(dpi * 8.3)));
    EXPECT_EQ(e.Metrics().PhysicalHeight, int(numbers::RoundEven(dpi * 11.7)));
}

TEST(PrintEngine, StatusTextsInTheChosenLanguage)
{
    TPrintPreview e(Source(kPrinter));
    BodyOnly(e);
    // Translated status texts are looked up in the folder of the test binaries; Language 0 gives
    // the built-in Czech texts.
    e.DllFolder = testenv::BinaryDir() + QLatin1Char('/');
    QStringList log;
    e.OnStatus = [&](const QString &text, int page, TStatusType type) {
        log << QStringLiteral("%1|%2|%3").arg(text).arg(page).arg(int(type));
    };
    e.OnOwnerHeight = [](int line, int &, bool &force) { force = line == 1; };
    e.BuildText(Numbered(2));
    // Each status entry is text, page and type: type 0 for each page started with its number, then
    // type 2 with page -1 when paging ends.
    EXPECT_EQ(log, (QStringList{QStringLiteral("Vytváří se stránka 1|1|0"),
                                QStringLiteral("Vytváří se stránka 2|2|0"),
                                QStringLiteral("Stránkování dokončeno|-1|2")}));
    log.clear();
    e.Language = 1;
    e.BuildText(Numbered(1));
    EXPECT_EQ(log, (QStringList{QStringLiteral("Creating page 1|1|0"),
                                QStringLiteral("Page layout finished|-1|2")}));
    // With no library for the language, LibText returns the fallback text it was given.
    e.Language = 7; // no library
    EXPECT_EQ(e.LibText(103, QStringLiteral("Nejsou dostupné žádné tiskárny")),
              QStringLiteral("Nejsou dostupné žádné tiskárny"));
}

TEST(PrintEngine, PicturePageCorners)
{
    TPrintPreview e(Source(kPrinter));
    e.ApplyStoredLayout();
    e.TextOptions.MarginLeft = 1;
    e.TextOptions.MarginRight = 2;
    QPicture picture;
    QPainter p(&picture);
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(20);
    p.setFont(f);
    p.drawText(0, 20, QStringLiteral("P"));
    p.end();
    const QSize size(400, 300);
    struct Case {
        int side;
        int x; // where the picture's left edge lands
    };
    // Side 0 puts the picture's left edge 100 pixels inside the left margin: 118 + 100 = 218. Side
    // 1 puts its right edge 100 pixels inside the right margin: 2480 - 236 - 400 - 100 = 1744. The
    // top sits 50 pixels below 94, and the picture's own text baseline adds 20.
    for (const Case c : {Case{0, Px(1) + 100}, Case{1, 2480 - Px(2) - 400 - 100}}) {
        e.BuildPicture(c.side, picture, size);
        ASSERT_EQ(e.PageCount(), 1);
        const QList<TextItem> texts = PageTexts(e.Page(0));
        ASSERT_EQ(texts.size(), 1) << "no header, footer or page number on a picture page";
        EXPECT_EQ(texts[0].pos, QPointF(c.x, Px(0.8) + 50 + 20)) << "side " << c.side;
    }
    // A side other than 0 or 1 builds no page.
    e.BuildPicture(2, picture, size);
    EXPECT_EQ(e.PageCount(), 0);
}

TEST(PrintEngine, PrintRangeSendsTheChosenPagesToThePdf)
{
    TPrintPreview e(Source(PdfPageDevice(300, poPortrait)));
    BodyOnly(e);
    e.TextOptions.PageNumPrint = ppTop;
    e.TextOptions.PageNumText = QStringLiteral("Strana");
    e.OnOwnerHeight = [](int, int &, bool &force) { force = true; };
    // Each line is forced onto its own page, so page p carries "Strana p" and "Řádek p".
    e.BuildText(Numbered(4));
    ASSERT_EQ(e.PageCount(), 4);
    QStringList log;
    // The status handler is set after the build, so the log holds only printing messages.
    e.OnStatus = [&](const QString &text, int page, TStatusType) {
        log << text + QLatin1Char('|') + QString::number(page);
    };

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("range.pdf"));
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(300);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        // Arguments 1 and 2 select the second and third pages; the status texts count them from 1
        // as 2 and 3. The writer's page layout has no margins, so the device's own layout governs
        // placement.
        EXPECT_TRUE(e.PrintRange(writer, PdfPageDevice(300, poPortrait), 1, 2));
    }
    testenv::WriteAll(pdf, bytes);
    EXPECT_EQ(log, (QStringList{QStringLiteral("Probíhá tisk stránky 2|2"),
                                QStringLiteral("Probíhá tisk stránky 3|3"),
                                QStringLiteral("Tisková úloha dokončena|-1")}));
    const auto text = testenv::RunProgram(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_EQ(text.exit, 0) << text.err.toStdString();
    const QStringList pages =
        QString::fromUtf8(text.out).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Strana 2")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Řádek 2")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Strana 3")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Řádek 3")));
}

TEST(PreviewZoom, MouseStepsFromTheRoundedPercentageUpToTheLimits)
{
    auto clicks = [](bool in) {
        QList<int> steps;
        int value = 100;
        for (int i = 0; i < 8; ++i) {
            // Each step multiplies the current rounded percentage: 100 → 150 → 225 → 337.5, giving
            // 338 → 507. The next step up returns nullopt at the limit. Going down, 100 / 1.5 =
            // 66.7 gives 67, then 45, 30 and 20, before the lower limit stops it.
            const std::optional<int> next = MouseZoom(in, value, value / 100.0, 1.5);
            if (!next) break;
            value = *next;
            steps << value;
        }
        return steps;
    };
    EXPECT_EQ(clicks(true), (QList<int>{150, 225, 338, 507}));
    EXPECT_EQ(clicks(false), (QList<int>{67, 45, 30, 20}));
    // after a fit the limit looks at the last custom value, the step at the scale shown
    EXPECT_EQ(MouseZoom(true, 100, 0.8, 1.5), std::optional<int>(120));
    EXPECT_EQ(MouseZoom(true, 507, 0.8, 1.5), std::nullopt);
    EXPECT_EQ(ZoomPercentText(2.25), QStringLiteral("225%"));
}

TEST(PreviewZoom, FitsLeaveTenPixelsAndKeepTrueProportions)
{
    const PageDevice a4{600, 300, 4960, 3508, 0, 0, 4960, 3508}; // resolutions differ
    const QSize client(1000, 700);
    // A page fit leaves 10 pixels above and below: 700 - 20 = 680 pixels of page height.
    const double page = PreviewScale(zoToPage, 100, client, 96, a4);
    const PreviewLayout l = LayOutPreview(page, client, 96, a4);
    // the page is 680 pixels high but for a last bit of rounding; it sits 10 pixels down either way
    EXPECT_GE(l.page.height(), 679);
    EXPECT_LE(l.page.height(), 680);
    EXPECT_EQ(l.origin.y(), 10);
    // The width-to-height ratio follows the sheet in inches, 8.27 by 11.69, not in raw pixels,
    // because the two resolutions differ.
    EXPECT_NEAR(double(l.page.width()) / l.page.height(), (4960 / 600.0) / (3508 / 300.0), 0.01);
    EXPECT_EQ(l.inner.width(), 999);
    // The page is centred horizontally in the 999-pixel inner area.
    EXPECT_EQ(l.origin.x(), 999 / 2 - l.page.width() / 2);

    // A width fit makes the page 1000 - 20 = 980 pixels wide. The page is then taller than the
    // window, and the inner area adds 10 pixels above and below it.
    const double width = PreviewScale(zoToWidth, 100, client, 96, a4);
    const PreviewLayout w = LayOutPreview(width, client, 96, a4);
    EXPECT_GE(w.page.width(), 979);
    EXPECT_LE(w.page.width(), 980);
    EXPECT_GT(w.page.height(), client.height()); // a tall page scrolls
    EXPECT_EQ(w.inner.height(), w.page.height() + 20);
    EXPECT_EQ(w.origin, QPoint(10, 10));

    // A custom zoom passes the percentage straight through as a scale.
    EXPECT_EQ(PreviewScale(zoCustom, 150, client, 96, a4), 1.5);
}

TEST(PrintReport, A999HoleReportAsPdfReadsBackPageByPage)
{
    const QChar sep = QLatin1Char(',');
    Job job;
    InputTexts in;
    in.Order = QStringLiteral("Příruba");
    in.Author = QStringLiteral("Novák");
    in.Drawing = QStringLiteral("V-12");
    in.HoleCount = QStringLiteral("999");
    in.PitchDiameter = QStringLiteral("2000");
    in.HoleKind = QStringLiteral("M");
    in.HoleDiameter = QStringLiteral("10");
    // The inputs go through the same steps the form applies before a report: hole count change,
    // normalising and axis setup. Then 999 hole lines are computed.
    in.FirstAngle =
        HoleCountChange(job, in.HoleCount, 0, 3, sep, QStringLiteral("Meziúhel")).FirstAngleText;
    NormalizeInputs(in, job, 3, sep);
    SetupAxes(job, 0);
    const QStringList lines =
        ReportLines(in, ComputeHoles(job, in.HoleCount, in.PitchDiameter, 0, 3, sep).Lines, false);
    // Eight lines of report head precede one line per hole.
    ASSERT_EQ(lines.size(), 8 + 999);
    EXPECT_EQ(lines[4], QStringLiteral("Druh otvoru         : M10,000"));

    QTemporaryDir dir;
    const QString setup = dir.filePath(QStringLiteral("pageset.cfg"));
    // The setup file puts the document name in the header, a right-aligned footer and a
    // left-aligned page number with text. Keys it lacks keep their defaults.
    testenv::WriteAll(
        setup, "[Header]\r\nText=Zakazka %f\r\n[Footer]\r\nPrint=1\r\nText=Pata\r\nAlign=1\r\n"
               "[PageNum]\r\nText=Strana\r\nAlign=0\r\n");
    TPrintPreview e(Source(PdfPageDevice(300, poPortrait)));
    e.ApplyStoredLayout();
    BuildTextReport(e, lines, DefaultPrintFont(), QStringLiteral("prirub.krd"), setup, sep);
    ASSERT_GT(e.PageCount(), 10);
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    WritePdf(e, pdf, 300, QStringLiteral("Kruhomer"));

    const auto info = testenv::RunProgram(QStringLiteral("pdfinfo"), {pdf});
    ASSERT_EQ(info.exit, 0) << info.err.toStdString();
    static const QRegularExpression pagesRow(QStringLiteral("Pages:\\s+(\\d+)\n"));
    EXPECT_EQ(pagesRow.match(QString::fromUtf8(info.out)).captured(1),
              QString::number(e.PageCount()));
    const auto text = testenv::RunProgram(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_EQ(text.exit, 0) << text.err.toStdString();
    const QStringList pages =
        QString::fromUtf8(text.out).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), e.PageCount());
    QStringList body;
    for (int p = 0; p < pages.size(); ++p) {
        QStringList rows = pages[p].split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        rows.removeIf([](const QString &r) { return r.trimmed().isEmpty(); });
        ASSERT_GE(rows.size(), 3) << "page " << p + 1;
        // The first non-blank row of each page is the header with %f replaced by the document
        // name. The last row holds the page number at the left and the footer at the right on one
        // line.
        EXPECT_EQ(rows.first().trimmed(), QStringLiteral("Zakazka prirub.krd"));
        const QString last = rows.last().simplified();
        EXPECT_TRUE(last.startsWith(QStringLiteral("Strana %1 ").arg(p + 1))) << last.toStdString();
        EXPECT_TRUE(last.endsWith(QStringLiteral(" Pata"))) << last.toStdString();
        // Rows between header and footer are body lines. Their whitespace is collapsed because
        // pdftotext -layout pads columns with spaces.
        for (qsizetype r = 1; r + 1 < rows.size(); ++r) body << rows[r].simplified();
    }
    QStringList expected;
    for (const QString &l : lines)
        if (!l.trimmed().isEmpty()) expected << l.simplified();
    // Across all pages the body rows must be exactly the report's non-blank lines in order: none
    // lost, repeated or split between pages.
    EXPECT_EQ(body, expected);
}
