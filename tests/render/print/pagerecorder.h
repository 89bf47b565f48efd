#pragma once
// Replays a recorded page and keeps every text drawn on it with its baseline point, so that
// tests read a page as the printer would get it.
#include "printpreview.h"

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPicture>
#include <QPainterPath>
#include <QTextItem>
#include <array>
#include <memory>

namespace pagetest {

struct LineItem {
    QLineF line; // page pixels
    QColor color;
};

struct TextItem {
    QPointF pos; // baseline start, page pixels, rounded
    QString text;
    QFont font;
};

class TextEngine : public QPaintEngine {
public:
    TextEngine() : QPaintEngine(AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &state) override
    {
        if (state.state() & DirtyTransform) m_transform = state.transform();
        if (state.state() & DirtyPen) m_pen = state.pen();
    }
    void drawLines(const QLineF *lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            lineItems.append({m_transform.map(lines[i]), m_pen.color()});
    }
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    // a straight line may come as a path or a polyline of two points; other shapes are not kept
    // (the base class would pass them back and forth for ever)
    void drawPolygon(const QPointF *points, int count, PolygonDrawMode mode) override
    {
        if (mode == PolylineMode && count == 2)
            drawLines(std::array{QLineF(points[0], points[1])}.data(), 1);
    }
    void drawPath(const QPainterPath &path) override
    {
        if (path.elementCount() == 2 && path.elementAt(0).isMoveTo() &&
            path.elementAt(1).isLineTo())
            drawLines(std::array{QLineF(path.elementAt(0), path.elementAt(1))}.data(), 1);
    }
    void drawTextItem(const QPointF &p, const QTextItem &ti) override
    {
        // the picture keeps positions as floating point with a last bit of scaling noise
        const QPointF at = m_transform.map(p);
        items.append({QPointF(qRound(at.x()), qRound(at.y())), ti.text(), ti.font()});
    }
    Type type() const override { return User; }
    QList<TextItem> items;
    QList<LineItem> lineItems;

private:
    QTransform m_transform;
    QPen m_pen;
};

class TextDevice : public QPaintDevice {
public:
    QPaintEngine *paintEngine() const override { return m_engine.get(); }
    QList<TextItem> &items() { return m_engine->items; }
    QList<LineItem> &lines() { return m_engine->lineItems; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 100000;
        case PdmWidthMM:
        case PdmHeightMM:
            return 100000 * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    std::unique_ptr<TextEngine> m_engine = std::make_unique<TextEngine>();
};

// The texts of one page in the order drawn.
inline QList<TextItem> PageTexts(const QPicture &page)
{
    TextDevice device;
    QPainter p(&device);
    PlayPage(p, QPoint(0, 0), page);
    p.end();
    return device.items();
}

// The straight lines of one page in the order drawn.
inline QList<LineItem> PageLines(const QPicture &page)
{
    TextDevice device;
    QPainter p(&device);
    PlayPage(p, QPoint(0, 0), page);
    p.end();
    return device.lines();
}

} // namespace pagetest
