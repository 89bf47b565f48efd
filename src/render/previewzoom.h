#pragma once
// The preview window's arithmetic: the scale of each zoom mode, the page's place in the view and
// the mouse zoom steps.

#include "printpreview.h"

#include <QPoint>
#include <QSize>
#include <optional>

// 1.0 shows the page at its real size on a screen of `screenDpi` pixels per inch. The fit modes
// leave 10 pixels around the page in a view of `client` pixels.
double PreviewScale(TZoomOption option, int zoomValue, QSize client, int screenDpi,
                    const PageDevice &page);

struct PreviewLayout {
    QSize page;    // the page panel
    QSize inner;   // the panel the view scrolls over
    QPoint origin; // the page's top-left corner in the inner panel
};
PreviewLayout LayOutPreview(double scale, QSize client, int screenDpi, const PageDevice &page);

// The zoom percentage one mouse click gives: in (left button) only while `zoomValue` is at most
// 400, out (right button) only while it is at least 25; empty when the limit stops it.
std::optional<int> MouseZoom(bool zoomIn, int zoomValue, double currentScale, double factor);

// "150%": the scale in percent, rounded, and a percent sign.
QString ZoomPercentText(double scale);
