/*
 * The print engine builds pages as recorded QPictures in printer pixels, then plays them onto the
 * preview or onto a paged device. BuildText and BuildPicture call BeginPages, draw through
 * PageCanvas (calling NewPage for each further page) and finish with EndPages. A canvas exists
 * only between BeginPages and EndPages; otherwise PageCanvas throws. m_metrics, the page device in
 * force, is refreshed from the printer source at each new page and replaced by the target's
 * metrics in PrintRange. Every margin-to-pixel conversion follows m_metrics.
 */
#include "printpreview.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/programdir.h"
#include "settings/colors.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QCursor>
#include <algorithm>
#include <QDateTime>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QScreen>

namespace {

// The wait cursor while paging or printing runs, when there is a screen to show it on.
class WaitCursor {
public:
    // Only a QGuiApplication has a cursor to change, so a console run shows none. The destructor
    // restores the cursor even when the work throws.
    WaitCursor() : m_shown(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
    {
        if (m_shown) QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~WaitCursor()
    {
        if (m_shown) QGuiApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_shown;
};

int Round(double v)
{
    return int(numbers::RoundEven(v));
}

// Colours are packed with red in the low byte, so 0x0000FF is pure red. Negative values and clNone
// print black.
QColor PrintColor(int32_t color)
{
    // system colours print as the window text they mostly are
    if (color < 0 || color == colors::clNone) return Qt::black;
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

// "Text height of X" plus the internal and external leading, as the lines are spaced.
int LineHeight(const QFontMetrics &fm, int pixelSize)
{
    // The cell height, plus the part of the cell above the pixel size, plus the external leading.
    // Example: height 16, pixel size 13 and leading 1 give 16 + 3 + 1 = 20.
    const int cell = fm.height();
    return cell + std::max(0, cell - pixelSize) + std::max(0, fm.leading());
}

} // namespace

// Returns 96 when there is no GUI application, no primary screen, or a non-positive reading.
int ScreenDpi()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        if (const QScreen *s = QGuiApplication::primaryScreen()) {
            const int dpi = Round(s->logicalDotsPerInchY());
            if (dpi > 0) return dpi;
        }
    return 96;
}

// The page is 8.3 × 11.7 inches. At 96 dpi that is 797 × 1123 pixels, with no offsets.
PageDevice ScreenPageDevice(int dpi, TPrinterOrientation orientation)
{
    PageDevice d;
    d.DpiX = d.DpiY = dpi;
    d.PhysicalWidth = Round(dpi * 8.3);
    d.PhysicalHeight = Round(dpi * 11.7);
    if (orientation == poLandscape) std::swap(d.PhysicalWidth, d.PhysicalHeight);
    d.PageWidth = d.PhysicalWidth;
    d.PageHeight = d.PhysicalHeight;
    return d;
}

// The page is 210 × 297 mm. At 300 dpi that is 2480 × 3508 pixels.
PageDevice PdfPageDevice(int dpi, TPrinterOrientation orientation)
{
    PageDevice d;
    d.DpiX = d.DpiY = dpi;
    d.PhysicalWidth = Round(210.0 / 25.4 * dpi);
    d.PhysicalHeight = Round(297.0 / 25.4 * dpi);
    if (orientation == poLandscape) std::swap(d.PhysicalWidth, d.PhysicalHeight);
    d.PageWidth = d.PhysicalWidth;
    d.PageHeight = d.PhysicalHeight;
    return d;
}

FontDescriptor DefaultPrintFont()
{
    FontDescriptor f;
    f.Color = colors::clWindowText;
    f.Height = -13;
    f.Pitch = 0;
    f.PixelsPerInch = 96;
    f.Size = 10;
    f.Bold = f.Italic = f.Underline = f.StrikeOut = false;
    f.Name = QStringLiteral("Courier New");
    return f;
}

// Points are converted to pixels at `dpi`: 10 points at 300 dpi is 3000 / 72 ≈ 41.7 pixels. The
// sign of Size is ignored and the result is at least 1 pixel. Only Pitch 2 requests a fixed-pitch
// face.
QFont PrintFont(const FontDescriptor &d, int dpi)
{
    QFont f(d.Name);
    f.setPixelSize(std::max(1, numbers::MulDiv(std::abs(d.Size), dpi, 72)));
    f.setBold(d.Bold);
    f.setItalic(d.Italic);
    f.setUnderline(d.Underline);
    f.setStrikeOut(d.StrikeOut);
    if (d.Pitch == 2) {
        f.setFixedPitch(true);
        f.setStyleHint(QFont::TypeWriter);
    }
    // the same glyph advances on the page as measured here, whatever device replays it
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void PlayPage(QPainter &painter, QPoint at, const QPicture &page)
{
    // drawPicture sizes a picture to the device's resolution; the pages are in device pixels
    // already, so that is undone here
    const QPaintDevice *device = painter.device();
    // The ratio of the picture's logical dpi to the device's undoes the scaling drawPicture would
    // add. A device reporting no dpi leaves the scale at 1.
    const double sx = device && device->logicalDpiX() > 0
                          ? double(page.logicalDpiX()) / device->logicalDpiX()
                          : 1;
    const double sy = device && device->logicalDpiY() > 0
                          ? double(page.logicalDpiY()) / device->logicalDpiY()
                          : 1;
    // save and restore give the caller's transform, pen and font back unchanged after each page.
    painter.save();
    painter.translate(at);
    painter.scale(sx, sy);
    // a page records only what it changed from a fresh painter's state, so it is played from one
    painter.setPen(QPen());
    painter.setBrush(Qt::NoBrush);
    painter.setFont(QFont());
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawPicture(0, 0, page);
    painter.restore();
}

void PaintPage(QPainter &painter, const QPicture &page, const PageDevice &metrics, QSize area)
{
    // A page device without a size draws nothing. Otherwise the whole physical page is stretched
    // onto `area`, with separate horizontal and vertical factors.
    if (metrics.PhysicalWidth <= 0 || metrics.PhysicalHeight <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.scale(double(area.width()) / metrics.PhysicalWidth,
                  double(area.height()) / metrics.PhysicalHeight);
    PlayPage(painter, QPoint(0, 0), page);
    painter.restore();
}

QString ExpandMacro(const QString &text, const QString &documentName, const QString &date,
                    const QString &time)
{
    // The codes are replaced in the order %f, %d, %t, each over the result of the one before.
    QString s = text;
    s.replace(QLatin1String("%f"), documentName);
    s.replace(QLatin1String("%d"), date);
    s.replace(QLatin1String("%t"), time);
    return s;
}

double RoundMargin(double value)
{
    // Rounds through three-decimal text, so 1.23456 becomes "1.235" and then 1.235.
    return numbers::ToReal(numbers::Fixed(value, 3, QLatin1Char('.')), QLatin1Char('.'));
}

// ---------------------------------------------------------------------------------------------

TPrintPreview::TPrintPreview(PageDeviceSource printer) : m_printer(std::move(printer))
{
    // The margins below depend on the printer's device, so m_metrics is read before them.
    DllFolder = ProgramFolder();
    m_metrics = PrinterDevice();
    TTextOptions &o = TextOptions;
    o.MarginLeft = RoundMargin(DefaultMargin(0));
    o.MarginTop = RoundMargin(DefaultMargin(1));
    o.MarginRight = RoundMargin(DefaultMargin(2));
    o.MarginBottom = RoundMargin(DefaultMargin(3));
    o.HeaderMargin = RoundMargin(DefaultMargin(4));
    o.FooterMargin = RoundMargin(DefaultMargin(5));
}

TPrintPreview::~TPrintPreview() = default;

void TPrintPreview::SetPageUnits(TPageUnits units)
{
    m_units = units;
    // The factor divides a value in the current units into inches: 2.54 cm gives 1 inch.
    m_unitFactor = units == puCentimetres ? 2.54 : 1.0;
}

// Resets the engine to a fixed layout. The units are set to centimetres before the margins, so the
// margin values are in centimetres.
void TPrintPreview::ApplyStoredLayout()
{
    Orientation = poPortrait;
    Copies = 1;
    Language = 0;
    SetPageUnits(puCentimetres);
    ZoomOption = zoToPage;
    ZoomValue = 100;
    ZoomFactor = 1.5;
    TTextOptions &o = TextOptions;
    o.DrawStyle = dsStandard;
    o.MarginLeft = 0.3;
    o.MarginRight = 0.3;
    o.MarginTop = 0.8;
    o.MarginBottom = 1;
    o.HeaderMargin = 0.3;
    o.FooterMargin = 0.5;
    o.HeaderAlign = o.FooterAlign = o.PageNumAlign = taCenter;
    o.HeaderPrint = true;
    o.FooterPrint = false;
    o.PageNumPrint = ppBottom;
    o.BodyFont = o.HeaderFont = o.FooterFont = o.PageNumFont = DefaultPrintFont();
}

PageDevice TPrintPreview::PrinterDevice() const
{
    // The printer source gives the device for the current orientation. With no source, or no
    // device from it, a screen-sized page is used instead.
    if (m_printer)
        if (std::optional<PageDevice> d = m_printer(Orientation)) return *d;
    return ScreenPageDevice(ScreenDpi(), Orientation);
}

bool TPrintPreview::HasPrinter() const
{
    return m_printer && m_printer(Orientation).has_value();
}

// Only the printer's unprintable edges. DefaultMargin raises each edge to at least DefaultEdgeMm.
double TPrintPreview::PrinterMargin(int kind) const
{
    return EdgeMargin(kind, 0);
}

double TPrintPreview::DefaultMargin(int kind) const
{
    return EdgeMargin(kind, DefaultEdgeMm / 25.4);
}

double TPrintPreview::EdgeMargin(int kind, double minimumInches) const
{
    const PageDevice d = PrinterDevice();
    const double f = m_units == puCentimetres ? 2.54 : 1.0;
    // Each unprintable edge is its offset in inches, raised to `minimumInches`. Example: an
    // OffsetX of 100 at 600 dpi is about 0.167 inches, or 0.423 cm.
    const double dx = d.DpiX > 0 ? d.DpiX : 96, dy = d.DpiY > 0 ? d.DpiY : 96;
    const double left = std::max(d.OffsetX / dx, minimumInches);
    const double top = std::max(d.OffsetY / dy, minimumInches);
    const double right = std::max((d.PhysicalWidth - d.OffsetX - d.PageWidth) / dx, minimumInches);
    const double bottom =
        std::max((d.PhysicalHeight - d.OffsetY - d.PageHeight) / dy, minimumInches);
    switch (kind) {
    case 0:
        return left * f;
    case 1:
        // The top and bottom body margins add 0.5 of the current unit over the edge itself,
        // leaving room for the header or footer line. Kinds 4 and 5, the header and footer
        // margins, sit on the edge itself.
        return top * f + 0.5;
    case 2:
        return right * f;
    case 3:
        return bottom * f + 0.5;
    case 4:
        return top * f;
    case 5:
        return bottom * f;
    default:
        return 0;
    }
}

QString TPrintPreview::LibText(int number, const QString &builtin) const
{
    return ::LibText(Language, number, builtin, DllFolder);
}

int TPrintPreview::XPixels(double value) const
{
    // A value in the current units becomes device pixels: 2.54 cm at 300 dpi gives 300 pixels.
    return Round(m_metrics.DpiX * value / m_unitFactor);
}
int TPrintPreview::YPixels(double value) const
{
    return Round(m_metrics.DpiY * value / m_unitFactor);
}
double TPrintPreview::YUnits(int pixels) const
{
    return double(pixels) / m_metrics.DpiY * m_unitFactor;
}

void TPrintPreview::Status(const QString &message, int pageNum, TStatusType type)
{
    if (OnStatus) OnStatus(message, pageNum, type);
}

void TPrintPreview::ReadMetrics()
{
    // Gaps in the device are filled from the screen: a missing dpi becomes the screen's, and a
    // missing width replaces both sides with an 8.3 × 11.7 inch page.
    PageDevice d = PrinterDevice();
    const int screen = ScreenDpi();
    if (d.DpiX <= 0) d.DpiX = screen;
    if (d.DpiY <= 0) d.DpiY = screen;
    if (d.PhysicalWidth <= 0) {
        d.PhysicalWidth = Round(screen * 8.3);
        d.PhysicalHeight = Round(screen * 11.7);
    }
    m_metrics = d;
}

// Old pages are cleared, and the first page is made at once so PageCanvas works before any NewPage
// call.
void TPrintPreview::BeginPages()
{
    m_building = true;
    m_canvas.reset();
    m_pages.clear();
    NewPage();
}

void TPrintPreview::NewPage()
{
    if (!m_building) throw Error(LibText(printid::NoCanvas, BuiltinPrintText(printid::NoCanvas)));
    // Pen, brush and font carry over from the previous page. The first page gets the default print
    // font at the page's vertical dpi.
    const bool first = !m_canvas;
    const QPen pen = first ? QPen() : m_canvas->pen();
    const QBrush brush = first ? QBrush(Qt::NoBrush) : m_canvas->brush();
    const std::optional<QFont> font = first ? std::nullopt : std::optional<QFont>(m_canvas->font());
    // The previous painter is destroyed before the new picture is added, which ends the recording
    // of that page.
    m_canvas.reset(); // closes the previous page
    m_pages.append(std::make_shared<QPicture>());
    // The metrics are read again for every page, so each new page gets the printer's current
    // device.
    ReadMetrics();
    m_canvas = std::make_unique<QPainter>(m_pages.last().get());
    m_canvas->setFont(font ? *font : PrintFont(DefaultPrintFont(), m_metrics.DpiY));
    m_canvas->setPen(pen);
    m_canvas->setBrush(brush);
    m_pageUsed = false;
    Status(LibText(printid::CreatingPage, BuiltinPrintText(printid::CreatingPage)) +
               QStringLiteral(" %1").arg(m_pages.size()),
           int(m_pages.size()), stPageCreated);
}

QPainter &TPrintPreview::PageCanvas()
{
    if (!m_building || !m_canvas)
        throw Error(LibText(printid::NoCanvas, BuiltinPrintText(printid::NoCanvas)));
    // Marking the page as used is what stops EndPages from dropping it.
    m_pageUsed = true;
    return *m_canvas;
}

void TPrintPreview::EndPages()
{
    m_building = false;
    m_canvas.reset();
    // A page that nothing drew on is dropped. BuildText with no lines therefore ends with no pages
    // at all.
    if (!m_pageUsed && !m_pages.isEmpty()) m_pages.removeLast();
    Status(LibText(printid::PagingDone, BuiltinPrintText(printid::PagingDone)), -1, stPagingDone);
}

void TPrintPreview::DrawAlignedText(int y, TAlignment align, const FontDescriptor &font,
                                    const QString &text)
{
    QPainter &c = PageCanvas();
    // The canvas font and pen are put back afterwards, so the body text keeps its own.
    const QFont remembered = c.font();
    const QPen rememberedPen = c.pen();
    const QFont f = PrintFont(font, m_metrics.DpiY);
    c.setFont(f);
    c.setPen(PrintColor(font.Color));
    const QFontMetrics fm(f);
    const int w = fm.horizontalAdvance(text);
    int x = 0;
    // y is the top of the text, and the ascent added below moves it to the baseline. Example of
    // centring: a page 2480 pixels wide and text 400 wide give x = 1040.
    switch (align) {
    case taLeftJustify:
        x = XPixels(TextOptions.MarginLeft);
        break;
    case taRightJustify:
        x = m_metrics.PhysicalWidth - XPixels(TextOptions.MarginRight) - w;
        break;
    case taCenter:
        x = m_metrics.PhysicalWidth / 2 - w / 2;
        break;
    }
    c.drawText(x, y + fm.ascent(), text);
    c.setFont(remembered);
    c.setPen(rememberedPen);
}

void TPrintPreview::DrawHeaderFooter(int page)
{
    TTextOptions &o = TextOptions;
    const QLocale locale = QLocale::system();
    const QDateTime now = QDateTime::currentDateTime();
    const QString date = locale.toString(now.date(), QLocale::ShortFormat);
    const QString time = locale.toString(now.time(), QLocale::LongFormat);
    // the expanded texts are kept: the caller loads the page setup again before each build
    o.Header = ExpandMacro(o.Header, o.DocumentName, date, time);
    o.Footer = ExpandMacro(o.Footer, o.DocumentName, date, time);

    QPainter &c = PageCanvas();
    const int yh = YPixels(o.HeaderMargin);
    // The footer line sits one line of the canvas's current font above the footer margin, measured
    // with that font and not with the footer font.
    const int yf =
        m_metrics.PhysicalHeight - YPixels(o.FooterMargin) - QFontMetrics(c.font()).height();
    if (o.HeaderPrint) DrawAlignedText(yh, o.HeaderAlign, o.HeaderFont, o.Header);
    if (o.FooterPrint) DrawAlignedText(yf, o.FooterAlign, o.FooterFont, o.Footer);
    // The page number is placed on either the header line or the footer line, after PageNumText
    // and a space.
    const QString number = o.PageNumText + QStringLiteral(" %1").arg(page);
    if (o.PageNumPrint == ppBottom) DrawAlignedText(yf, o.PageNumAlign, o.PageNumFont, number);
    if (o.PageNumPrint == ppTop) DrawAlignedText(yh, o.PageNumAlign, o.PageNumFont, number);
}

void TPrintPreview::BuildText(const QStringList &lines)
{
    WaitCursor wait;
    BeginPages();
    // a handler that throws ends the build: the engine is never left half way through one
    try {
        LayText(lines);
    } catch (...) {
        m_building = false;
        m_canvas.reset();
        throw;
    }
    EndPages();
}

void TPrintPreview::LayText(const QStringList &lines)
{
    const TTextOptions &o = TextOptions;
    int p = 0;
    // A y of −2 means no line has been placed yet. −1 forces a break before the next line, and any
    // value of 0 or more is the next line's top.
    int y = -2;
    const int left = XPixels(o.MarginLeft);
    // the body font and its line height are the same for every line
    QFont body = PrintFont(o.BodyFont, m_metrics.DpiY);
    int bodyDpi = m_metrics.DpiY;
    int standardHeight = LineHeight(QFontMetrics(body), body.pixelSize());
    const QColor bodyColor = PrintColor(o.BodyFont.Color);
    for (int i = 0; i < lines.size(); ++i) {
        if (bodyDpi != m_metrics.DpiY) { // a page against another reference
            bodyDpi = m_metrics.DpiY;
            body = PrintFont(o.BodyFont, bodyDpi);
            standardHeight = LineHeight(QFontMetrics(body), body.pixelSize());
        }
        QPainter &canvas = PageCanvas();
        canvas.setFont(body);
        int h = -1;
        bool force = false;
        if (OnOwnerHeight) OnOwnerHeight(i, h, force);
        // a break before the first line would leave page 1 blank
        if (force && y != -2) y = -1;
        // Only variable owner-draw keeps the handler's height. In that mode, a handler that is
        // missing or leaves h at −1 ends the build with an error.
        if (o.DrawStyle != dsOwnerDrawVariable) h = standardHeight;
        if (h == -1)
            throw Error(
                LibText(printid::BadOwnerHeight, BuiltinPrintText(printid::BadOwnerHeight)) +
                QLatin1Char('!'));
        bool newPage = y < 0;
        if (y >= 0) {
            // The bottom margin is turned into a pixel limit. Example: 3508 pixels at 300 dpi is
            // 29.70 cm, so a 1 cm margin puts the limit at 3390. A 20-pixel line at y = 3380 then
            // moves to a new page.
            const int bottom = YPixels(YUnits(m_metrics.PhysicalHeight) - o.MarginBottom);
            newPage = bottom < y + h;
        }
        if (newPage) {
            ++p;
            if (OnNewPage) OnNewPage(p);
            // y is −2 only for the first line, which uses the page BeginPages made. Every later
            // break calls NewPage.
            if (y >= -1) NewPage(); // the first line takes the page BeginPages made
            y = YPixels(o.MarginTop);
            DrawHeaderFooter(p);
        }
        // right and bottom edges lie outside the box
        const QRect r(left, y, m_metrics.PhysicalWidth - XPixels(o.MarginRight) + 1 - left, h + 1);
        QPainter &c = PageCanvas();
        if (o.DrawStyle == dsStandard) {
            c.save();
            c.setClipRect(r);
            c.setPen(bodyColor);
            c.drawText(left, y + QFontMetrics(body).ascent(), lines[i]);
            c.restore();
        } else if (OnOwnerDraw) {
            OnOwnerDraw(p, i, r, c);
        }
        y += h;
    }
}

void TPrintPreview::BuildPicture(int side, const QPicture &picture, QSize size)
{
    WaitCursor wait;
    BeginPages();
    // The picture is placed 50 pixels below the top margin and 100 pixels in from the chosen side
    // margin. For a side other than 0 or 1 nothing is drawn, so EndPages drops the page.
    const int top = YPixels(TextOptions.MarginTop) + 50;
    if (side == 0) {
        PageCanvas().drawPicture(XPixels(TextOptions.MarginLeft) + 100, top, picture);
    } else if (side == 1) {
        PageCanvas().drawPicture(m_metrics.PhysicalWidth - XPixels(TextOptions.MarginRight) -
                                     size.width() - 100,
                                 top, picture);
    }
    EndPages();
}

bool TPrintPreview::PrintRange(QPagedPaintDevice &device, const PageDevice &metrics, int first,
                               int last)
{
    WaitCursor wait;
    // The target's metrics replace m_metrics for the rest of the engine's work, not only for this
    // print.
    m_metrics = metrics;
    QPainter painter;
    // Returns false if the device cannot be opened, before any status is reported.
    if (!painter.begin(&device)) return false;
    for (int k = first; k <= last; ++k) {
        Status(LibText(printid::PrintingPage, BuiltinPrintText(printid::PrintingPage)) +
                   QStringLiteral(" %1").arg(k + 1),
               k + 1, stPrintingPage);
        // Each page is shifted by the device's offsets so that page pixel (0, 0) lands on the
        // sheet's corner. An index outside the pages prints a blank sheet.
        if (k >= 0 && k < m_pages.size())
            PlayPage(painter, QPoint(-metrics.OffsetX, -metrics.OffsetY), *m_pages[k]);
        if (k != last) device.newPage();
    }
    painter.end();
    Status(LibText(printid::PrintDone, BuiltinPrintText(printid::PrintDone)), -1, stPrintDone);
    return true;
}
