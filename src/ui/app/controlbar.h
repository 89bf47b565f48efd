#pragma once
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QWidget>

class QToolBar;

// The tool-bar strip across the top of the main window. It holds tool bars at free places in
// rows, each with a grip at its left; dragging the grip moves the bar within the strip, or out of
// it into a small window of its own. A floating bar docks again when its window is dragged onto
// the strip or when its empty part is double-clicked. The strip is as high as its rows need, at
// most two rows.
class TControlBar : public QWidget {
    Q_OBJECT
public:
    explicit TControlBar(QWidget *parent = nullptr);
    ~TControlBar() override;

    // Adds a bar docked at `pos` (its own top-left; the grip lies to its left).
    void AddBand(QToolBar *bar, QPoint pos);

    void Dock(QToolBar *bar, QPoint pos);
    // Floats the bar in its own window whose top-left corner is `screenPos`.
    void Float(QToolBar *bar, QPoint screenPos);
    bool IsFloating(const QToolBar *bar) const;
    // Docked: the bar's place in the strip; floating: its window's place on the screen.
    QPoint BandPos(const QToolBar *bar) const;
    // The floating window of a bar, or nullptr when it is docked.
    QWidget *FloatWindow(const QToolBar *bar) const;

    void SetBandVisible(QToolBar *bar, bool visible);

    static constexpr int GripWidth = 11;
    static constexpr int Top = 2;
    int RowHeight() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void BandsChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Band {
        QToolBar *bar = nullptr;
        QPoint pos;               // docked place (kept while floating, for docking back)
        QPointer<QWidget> window; // the floating window
        bool visible = true;
    };
    Band *find(const QToolBar *bar);
    const Band *find(const QToolBar *bar) const;
    Band *bandAtGrip(QPoint p);
    QRect gripRect(const Band &b) const;
    QPoint shownPos(const Band &b) const;
    QPoint snapped(const Band &b, QPoint pos) const;
    void arrange(Band *moved);
    void relayout();
    void placeBars();
    // Where a bar dragged by its grip docks: the strip and a little above and below it.
    QRect dockZone() const;
    // Moves a floating bar's window so the grip stays under the cursor at `offset`.
    void moveWindow(Band &b, QPoint global, QPoint offset);

    QList<Band> m_bands;
    Band *m_dragging = nullptr;
    QPoint m_dragOffset; // cursor position relative to the bar's top-left
};
