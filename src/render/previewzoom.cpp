/*
 * Pure arithmetic for the preview window: the scale of each zoom mode, where the page sits in the
 * scrolled view, and the mouse zoom steps. A screen dpi of zero or below is taken as 96
 * throughout.
 */
#include "previewzoom.h"
#include "common/numbers.h"

double PreviewScale(TZoomOption option, int zoomValue, QSize client, int screenDpi,
                    const PageDevice &page)
{
    const double dpi = screenDpi > 0 ? screenDpi : 96;
    switch (option) {
    case zoToPage:
        // The client height less 20, in screen inches, divided by the page height in inches.
        // Example: an 820-pixel view at 96 dpi and an A4 page of 3508 pixels at 300 dpi give 800 /
        // 96 / 11.69 ≈ 0.713.
        return (client.height() - 20) / dpi / (double(page.PhysicalHeight) / page.DpiY);
    case zoToWidth:
        return (client.width() - 20) / dpi / (double(page.PhysicalWidth) / page.DpiX);
    case zoCustom:
    default:
        return zoomValue / 100.0;
    }
}

PreviewLayout LayOutPreview(double scale, QSize client, int screenDpi, const PageDevice &page)
{
    PreviewLayout l;
    const double dpi = screenDpi > 0 ? screenDpi : 96;
    l.page = QSize(std::max(0, int(dpi * scale * page.PhysicalWidth / page.DpiX)),
                   std::max(0, int(dpi * scale * page.PhysicalHeight / page.DpiY)));
    // When the page plus a 20-pixel border fits, the inner panel fills the client and the page is
    // centred in it. Otherwise the panel is the page plus 20, and the page sits 10 pixels from its
    // edge.
    l.inner =
        QSize(l.page.width() + 20 < client.width() ? client.width() - 1 : l.page.width() + 20,
              l.page.height() + 20 < client.height() ? client.height() - 1 : l.page.height() + 20);
    l.origin = QPoint(
        client.width() > l.page.width() + 20 ? l.inner.width() / 2 - l.page.width() / 2 : 10,
        client.height() > l.page.height() + 20 ? l.inner.height() / 2 - l.page.height() / 2 : 10);
    return l;
}

std::optional<int> MouseZoom(bool zoomIn, int zoomValue, double currentScale, double factor)
{
    // The limit is tested against the current percentage, not the result. One click from 400 with
    // a factor of 1.5 still gives 600.
    if (zoomIn ? zoomValue > 400 : zoomValue < 25) return std::nullopt;
    const double scale = zoomIn ? currentScale * factor : currentScale / factor;
    return int(numbers::RoundEven(scale * 100));
}

QString ZoomPercentText(double scale)
{
    return QString::number(numbers::RoundEven(scale * 100)) + QLatin1Char('%');
}
