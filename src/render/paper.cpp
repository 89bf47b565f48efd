/*
 * Maps paper names to Qt page sizes, turns a sheet into a PageDevice of whole pixels at a chosen
 * resolution, and prints the engine's pages into a PDF on such a sheet. WritePdfPages renders the
 * whole PDF into memory first and touches the file only after every page has been drawn. A drawing
 * failure therefore throws before anything is written.
 */
#include "paper.h"
#include "common/error.h"
#include "common/numbers.h"
#include "common/savefile.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

namespace {
// A4 is returned both for Paper::A4 and for any value outside the enum, which falls out of the
// switch.
QPageSize::PageSizeId PageSizeId(Paper paper)
{
    switch (paper) {
    case Paper::A3:
        return QPageSize::A3;
    case Paper::Letter:
        return QPageSize::Letter;
    case Paper::A4:
        break;
    }
    return QPageSize::A4;
}
} // namespace

std::optional<Paper> PaperByName(const QString &name)
{
    for (const auto &[text, paper] : {std::pair{"A4", Paper::A4}, std::pair{"A3", Paper::A3},
                                      std::pair{"Letter", Paper::Letter}})
        if (name.compare(QLatin1String(text), Qt::CaseInsensitive) == 0) return paper;
    return std::nullopt;
}

QSizeF PaperSizeMm(Paper paper)
{
    return QPageSize(PageSizeId(paper)).size(QPageSize::Millimeter);
}

// Example: A4 at 300 dpi gives 210 / 25.4 × 300 ≈ 2480.3 → 2480 and 297 / 25.4 × 300 ≈ 3507.9 →
// 3508 pixels. Offsets stay zero, so the whole sheet counts as printable. Landscape swaps the two
// sides.
PageDevice PaperPageDevice(Paper paper, int dpi, TPrinterOrientation orientation)
{
    const QSizeF mm = PaperSizeMm(paper);
    PageDevice d;
    d.DpiX = d.DpiY = dpi;
    d.PhysicalWidth = int(numbers::RoundEven(mm.width() / 25.4 * dpi));
    d.PhysicalHeight = int(numbers::RoundEven(mm.height() / 25.4 * dpi));
    if (orientation == poLandscape) std::swap(d.PhysicalWidth, d.PhysicalHeight);
    d.PageWidth = d.PhysicalWidth;
    d.PageHeight = d.PhysicalHeight;
    return d;
}

void WritePdfPages(TPrintPreview &engine, const QString &path, const QPageSize &size,
                   const PageDevice &device, const QString &title)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(device.DpiX);
        writer.setTitle(title.isEmpty() ? engine.Title : title);
        writer.setCreator(QStringLiteral("Kruhomer"));
        writer.setPageLayout(QPageLayout(size,
                                         engine.Orientation == poLandscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0)));
        // Pages 0 to count − 1. With no pages the range is 0 to −1 and the loop draws none.
        const int count = engine.PageCount();
        if (!engine.PrintRange(writer, device, 0, count - 1))
            throw Error(QStringLiteral("the PDF file cannot be drawn"));
    }
    WriteAtomically(path, bytes);
}

void WritePdfOnPaper(TPrintPreview &engine, const QString &path, Paper paper, int dpi,
                     const QString &title)
{
    WritePdfPages(engine, path, QPageSize(PageSizeId(paper)),
                  PaperPageDevice(paper, dpi, engine.Orientation), title);
}
