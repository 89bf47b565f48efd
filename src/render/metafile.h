#pragma once
#include "drawing.h"

#include <QByteArray>
#include <QFont>
#include <QFontMetrics>
#include <QList>

// Canvases that record the drawing as Windows metafile records, in pixels of a 96 dpi screen.
// Texts are measured with the font the screen uses, so the layout matches the picture tab.
class MetafileCanvas : public Canvas {
public:
    explicit MetafileCanvas(QSize size);

    QSize Size() const override { return m_size; }
    QSize TextExtent(const QString &text) override;

protected:
    int FontPixels() const { return m_pixels; }
    void MeasureFont(int points);
    QList<int> Advances(const QString &text) const; // each character's advance in pixels

    QSize m_size;

private:
    QFont m_font;
    QFontMetrics m_metrics;
    int m_pixels = 0;
};

// Enhanced metafile (EMF): the header's frame is the picture's size at 96 dpi.
class EmfCanvas : public MetafileCanvas {
public:
    explicit EmfCanvas(QSize size);

    void SetPen(QColor color, PenStyle style, int width) override;
    void SetBrush(QColor color) override;
    void SetFontSize(int points) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Text(int x, int y, const QString &text) override;

    void FillWhite();    // the picture's white ground, as on the screen
    QByteArray Finish(); // the whole file, ended by EMR_EOF

private:
    void Record(uint32_t type, const QByteArray &params);
    uint32_t Create(uint32_t type, const QByteArray &object); // returns the handle
    void Select(uint32_t handle, uint32_t &current);

    QByteArray m_records;
    uint32_t m_count = 0;
    QList<bool> m_used; // handle table, slot 0 is the metafile itself
    uint32_t m_pen = 0, m_brush = 0, m_font = 0;
    QRect m_bounds;
};

// Placeable Windows metafile (WMF) with the Aldus header. Coordinates are 16 bits, so a picture
// larger than 32767 pixels is recorded at a divided scale.
class WmfCanvas : public MetafileCanvas {
public:
    explicit WmfCanvas(QSize size);

    void SetPen(QColor color, PenStyle style, int width) override;
    void SetBrush(QColor color) override;
    void SetFontSize(int points) override;
    void Ellipse(int x1, int y1, int x2, int y2) override;
    void Line(int x1, int y1, int x2, int y2) override;
    void Text(int x, int y, const QString &text) override;

    void FillWhite();
    QByteArray Finish();

private:
    void Record(uint16_t function, const QList<int16_t> &params, const QByteArray &tail = {});
    uint16_t Create(uint16_t function, const QList<int16_t> &params, const QByteArray &tail = {});
    void Select(uint16_t handle, int &current);
    int16_t S(int v) const; // a coordinate at the recorded scale

    QByteArray m_records;
    uint32_t m_maxRecord = 0;
    QList<bool> m_used;
    int m_pen = -1, m_brush = -1, m_font = -1;
    int m_divisor = 1;
};
