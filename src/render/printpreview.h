#pragma once
// The print engine: a document laid out into pages, each recorded once as a QPicture in the
// pixels of a reference page device (the printer, or the screen with an A4 sheet), then replayed
// by the preview at any zoom and by the printer or a PDF writer.
//
//     TPrintPreview engine(printerSource);        // the window layer's printer metrics
//     LoadTextOptions(PageSetupFile(), engine.TextOptions);
//     LoadMargins(PageSetupFile(), engine);
//     engine.BuildText(lines);
//     engine.PrintRange(pdfWriter, PdfPageDevice(...), 0, engine.PageCount() - 1);
//
// Every position is in page pixels: pixels of the reference device measured from the top-left
// corner of the physical sheet, not of its printable area.

#include "settings/font.h"

#include <QFont>
#include <QList>
#include <QPicture>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPainter;

enum TPrinterOrientation { poPortrait, poLandscape };
enum TPageUnits { puInches, puCentimetres };
enum TZoomOption { zoToPage, zoToWidth, zoCustom };
enum TDrawStyle { dsStandard, dsOwnerDrawFixed, dsOwnerDrawVariable };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TPrintPos { ppBottom, ppTop, ppNone };
enum TStatusType { stPageCreated = 0, stPrintingPage = 1, stPagingDone = 2, stPrintDone = 3 };

// The metrics of a page device, in its own pixels.
struct PageDevice {
    int DpiX = 96;
    int DpiY = 96;
    int PhysicalWidth = 0; // the whole sheet
    int PhysicalHeight = 0;
    int OffsetX = 0; // the printable area's top-left corner from the sheet's
    int OffsetY = 0;
    int PageWidth = 0; // the printable area
    int PageHeight = 0;

    bool operator==(const PageDevice &) const = default;
};

// The screen's logical pixels per inch, 96 without a screen.
int ScreenDpi();
// The screen as reference: an A4 sheet in inches (8.3 x 11.7) at `dpi`, all of it printable.
PageDevice ScreenPageDevice(int dpi, TPrinterOrientation orientation);
// A PDF page: A4 at `dpi`, all of it printable.
PageDevice PdfPageDevice(int dpi, TPrinterOrientation orientation);

// The printer's metrics with the orientation set on it, or none when there is no printer or it
// cannot serve as reference.
using PageDeviceSource = std::function<std::optional<PageDevice>(TPrinterOrientation)>;

// "Courier New" 10 points at 96 pixels per inch, window-text colour, no style.
FontDescriptor DefaultPrintFont();
// A descriptor's font with its size in pixels of a device of `dpi` pixels per inch.
QFont PrintFont(const FontDescriptor &font, int dpi);

struct TTextOptions {
    TDrawStyle DrawStyle = dsStandard;
    FontDescriptor BodyFont = DefaultPrintFont();
    double MarginLeft = 0;
    double MarginRight = 0;
    double MarginTop = 0;
    double MarginBottom = 0;
    QString Header;
    FontDescriptor HeaderFont = DefaultPrintFont();
    double HeaderMargin = 0;
    TAlignment HeaderAlign = taCenter;
    bool HeaderPrint = true;
    QString Footer;
    FontDescriptor FooterFont = DefaultPrintFont();
    double FooterMargin = 0;
    TAlignment FooterAlign = taCenter;
    bool FooterPrint = false;
    QString PageNumText;
    FontDescriptor PageNumFont = DefaultPrintFont();
    TAlignment PageNumAlign = taCenter;
    TPrintPos PageNumPrint = ppBottom;
    QString DocumentName; // what "%f" prints; not part of the page setup
};

// Replays a page with its top-left corner at `at`, one page pixel to one device pixel.
void PlayPage(QPainter &painter, QPoint at, const QPicture &page);
// Replays a page onto an area of `area` pixels at the painter's origin, the sheet's width and
// height scaled apart, so a printer whose two resolutions differ still shows true proportions.
void PaintPage(QPainter &painter, const QPicture &page, const PageDevice &metrics, QSize area);

// "%f" by the document name, then "%d" by the date, then "%t" by the time, each everywhere.
QString ExpandMacro(const QString &text, const QString &documentName, const QString &date,
                    const QString &time);

// Rounds to three decimals through "%1.3f", as the margins are kept.
double RoundMargin(double value);

class TPrintPreview {
public:
    // Without a source (or when it gives none) pages are recorded against the screen.
    explicit TPrintPreview(PageDeviceSource printer = {});
    ~TPrintPreview();
    TPrintPreview(const TPrintPreview &) = delete;
    TPrintPreview &operator=(const TPrintPreview &) = delete;

    // The source of the printer's metrics from now on; asks nothing yet.
    void SetPrinterSource(PageDeviceSource printer) { m_printer = std::move(printer); }

    TPrinterOrientation Orientation = poPortrait;
    int Copies = 1;
    int Language = 0;
    QString DllFolder; // folder of the print-text libraries, with a trailing '/'
    QString Title;
    TTextOptions TextOptions;
    TZoomOption ZoomOption = zoToPage;
    int ZoomValue = 100;
    double ZoomFactor = 1.5;

    TPageUnits PageUnits() const { return m_units; }
    void SetPageUnits(TPageUnits units);

    // Line: from 0. Height enters as -1, ForceNewPage as false.
    std::function<void(int line, int &height, bool &forceNewPage)> OnOwnerHeight;
    // Page from 1, line from 0; r is the line's box in page pixels.
    std::function<void(int page, int line, const QRect &r, QPainter &canvas)> OnOwnerDraw;
    std::function<void(int page)> OnNewPage;
    std::function<void(const QString &message, int pageNum, TStatusType type)> OnStatus;

    // The values the main window's stored layout gives the engine.
    void ApplyStoredLayout();

    // Paging. NewPage and PageCanvas outside BeginPages ... EndPages throw Error ("Plátno pro tisk
    // není dostupné.").
    void BeginPages();
    void NewPage();
    QPainter &PageCanvas();
    void EndPages();
    bool Building() const { return m_building; }

    // The lines top to bottom with header, footer and page number on every page. Throws Error
    // when a line has no height (owner-drawn variable lines without a height handler); whatever
    // throws, a handler too, the build is over when it leaves.
    void BuildText(const QStringList &lines);
    // One page with `picture` unscaled at the top left (side 0) or top right (side 1).
    void BuildPicture(int side, const QPicture &picture, QSize size);

    int PageCount() const { return int(m_pages.size()); }
    const QPicture &Page(int index) const { return *m_pages[index]; }
    // The reference metrics of the last page begun (or of the last print run).
    const PageDevice &Metrics() const { return m_metrics; }

    // Plays pages first to last (from 0) on `device`, whose metrics are `metrics`, one device
    // page each; the device's painter starts at the printable area's corner.
    bool PrintRange(QPagedPaintDevice &device, const PageDevice &metrics, int first, int last);

    // The printer's minimum margins in page units: 0 left, 1 top, 2 right, 3 bottom, 4 header,
    // 5 footer; the top and bottom text margins are half a unit more than header and footer.
    double PrinterMargin(int kind) const;
    // The margins where no page setup says otherwise: the same six with every paper edge taken
    // at least DefaultEdgeMm from the sheet's edge, so a printer that could print to the edge
    // still gets a margin it does not cut.
    double DefaultMargin(int kind) const;
    static constexpr double DefaultEdgeMm = 15;
    // The printer's metrics, or those of the screen when there is none.
    PageDevice PrinterDevice() const;
    bool HasPrinter() const;

    // A text of the print-text library of Language in DllFolder, or `builtin`.
    QString LibText(int number, const QString &builtin) const;

    // Unit conversions with the current reference metrics.
    int XPixels(double value) const;
    int YPixels(double value) const;
    double YUnits(int pixels) const;

private:
    double EdgeMargin(int kind, double minimumInches) const;
    void ReadMetrics();
    void LayText(const QStringList &lines);
    void DrawHeaderFooter(int page);
    void DrawAlignedText(int y, TAlignment align, const FontDescriptor &font, const QString &text);
    void Status(const QString &message, int pageNum, TStatusType type);

    PageDeviceSource m_printer;
    TPageUnits m_units = puCentimetres;
    double m_unitFactor = 2.54;
    QList<std::shared_ptr<QPicture>> m_pages;
    std::unique_ptr<QPainter> m_canvas;
    bool m_building = false;
    bool m_pageUsed = false;
    PageDevice m_metrics;
};
