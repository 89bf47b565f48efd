#include "controlbar.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOption>
#include <QToolBar>
#include <algorithm>

namespace {

// The small window a floating bar lives in: a grip at the left and the bar. Dragging the grip
// moves the window and docks the bar when it is let go over the strip; a double click on the
// grip docks it at once.
class BandWindow : public QWidget {
public:
    BandWindow(TControlBar *strip, QToolBar *bar)
        : QWidget(strip->window(), Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                                       Qt::CustomizeWindowHint),
          m_strip(strip), m_bar(bar)
    {
        setWindowTitle(bar->windowTitle());
        setAttribute(Qt::WA_DeleteOnClose, false);
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(TControlBar::GripWidth, 1, 1, 1);
        layout->setSpacing(0);
        layout->addWidget(bar);
        bar->show();
    }

    void dropBar()
    {
        layout()->removeWidget(m_bar);
        m_bar->setParent(nullptr);
    }

    std::function<void(QPoint global, QPoint offset, bool end)> onDrag;
    std::function<void()> onDockRequest;
    std::function<void()> onClosed;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QStyleOption opt;
        opt.initFrom(this);
        opt.rect = QRect(2, 2, TControlBar::GripWidth - 4, height() - 4);
        opt.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &opt, &p, this);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton || e->position().x() >= TControlBar::GripWidth) return;
        m_dragging = true;
        m_offset = e->position().toPoint() - m_bar->pos();
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (m_dragging) onDrag(e->globalPosition().toPoint(), m_offset, false);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (!m_dragging) return;
        m_dragging = false;
        onDrag(e->globalPosition().toPoint(), m_offset, true);
    }
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (e->position().x() < TControlBar::GripWidth) onDockRequest();
    }
    void closeEvent(QCloseEvent *e) override
    {
        QWidget::closeEvent(e);
        onClosed();
    }
    bool event(QEvent *e) override
    {
        // hints of the bar's buttons belong to the main window's status bar
        if (e->type() == QEvent::StatusTip && parentWidget()) {
            QStatusTipEvent tip(static_cast<QStatusTipEvent *>(e)->tip());
            QApplication::sendEvent(parentWidget(), &tip);
            return true;
        }
        return QWidget::event(e);
    }

private:
    TControlBar *m_strip;
    QToolBar *m_bar;
    bool m_dragging = false;
    QPoint m_offset;
};

} // namespace

TControlBar::TControlBar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ControlBar1"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

TControlBar::~TControlBar()
{
    for (Band &b : m_bands)
        if (b.window) delete b.window.data();
}

TControlBar::Band *TControlBar::find(const QToolBar *bar)
{
    for (Band &b : m_bands)
        if (b.bar == bar) return &b;
    return nullptr;
}

const TControlBar::Band *TControlBar::find(const QToolBar *bar) const
{
    for (const Band &b : m_bands)
        if (b.bar == bar) return &b;
    return nullptr;
}

int TControlBar::RowHeight() const
{
    int h = 0;
    for (const Band &b : m_bands) h = std::max(h, b.bar->sizeHint().height());
    return std::max(26, h + 4);
}

void TControlBar::AddBand(QToolBar *bar, QPoint pos)
{
    bar->setMovable(false);
    bar->setFloatable(false);
    Band b;
    b.bar = bar;
    b.pos = pos;
    m_bands.append(b);
    bar->setParent(this);
    Band *added = &m_bands.last();
    added->pos = snapped(*added, pos);
    bar->move(added->pos);
    bar->show();
    relayout();
}

QPoint TControlBar::snapped(const Band &b, QPoint pos) const
{
    const int rowHeight = RowHeight();
    const int row = std::clamp((pos.y() - Top + rowHeight / 2) / std::max(1, rowHeight), 0, 1);
    int x = std::max(GripWidth, pos.x());
    const int right = width() - b.bar->sizeHint().width();
    if (isVisible() && right >= GripWidth) x = std::min(x, right);
    return {x, Top + row * rowHeight + (rowHeight - 4 - b.bar->sizeHint().height()) / 2};
}

void TControlBar::arrange(Band *moved)
{
    // push bars that overlap to the right, row by row
    for (int row = 0; row < 2; ++row) {
        QList<Band *> inRow;
        for (Band &b : m_bands)
            if (!b.window && b.visible && (b.pos.y() - Top) / RowHeight() == row) inRow.append(&b);
        std::stable_sort(inRow.begin(), inRow.end(), [moved](Band *a, Band *c) {
            if (a->pos.x() != c->pos.x()) return a->pos.x() < c->pos.x();
            return a == moved;
        });
        int minX = GripWidth;
        for (Band *b : inRow) {
            if (b->pos.x() < minX) b->pos.setX(minX);
            b->bar->move(shownPos(*b));
            minX = b->pos.x() + b->bar->sizeHint().width() + GripWidth + 2;
        }
    }
}

QPoint TControlBar::shownPos(const Band &b) const
{
    // a bar placed beyond the right edge of a narrower window is shown at that edge, so it can
    // still be reached; its place is kept until it is moved
    if (!isVisible()) return b.pos;
    const int right = std::max(GripWidth, width() - b.bar->sizeHint().width());
    return {std::min(b.pos.x(), right), b.pos.y()};
}

void TControlBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeBars();
}

void TControlBar::placeBars()
{
    for (Band &b : m_bands) {
        if (b.window) continue;
        b.bar->resize(b.bar->sizeHint());
        b.bar->move(shownPos(b));
        b.bar->setVisible(b.visible);
    }
}

void TControlBar::relayout()
{
    placeBars();
    updateGeometry();
    update();
    emit BandsChanged();
}

QSize TControlBar::sizeHint() const
{
    int rows = 0;
    int width = 0;
    for (const Band &b : m_bands) {
        if (b.window || !b.visible) continue;
        rows = std::max(rows, (b.pos.y() - Top) / RowHeight() + 1);
        width = std::max(width, b.pos.x() + b.bar->sizeHint().width());
    }
    if (rows == 0) return {width, 4};
    return {width, Top + rows * RowHeight() + 2};
}

QSize TControlBar::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

QRect TControlBar::gripRect(const Band &b) const
{
    const QPoint p = shownPos(b);
    return {p.x() - GripWidth, p.y(), GripWidth, b.bar->height()};
}

TControlBar::Band *TControlBar::bandAtGrip(QPoint p)
{
    for (Band &b : m_bands)
        if (!b.window && b.visible && gripRect(b).contains(p)) return &b;
    return nullptr;
}

void TControlBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QStyleOption opt;
    opt.initFrom(this);
    for (const Band &b : m_bands) {
        if (b.window || !b.visible) continue;
        opt.rect = gripRect(b).adjusted(2, 1, -2, -1);
        opt.state |= QStyle::State_Horizontal;
        style()->drawPrimitive(QStyle::PE_IndicatorToolBarHandle, &opt, &p, this);
    }
    p.setPen(palette().color(QPalette::Mid));
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void TControlBar::mousePressEvent(QMouseEvent *e)
{
    Band *b = e->button() == Qt::LeftButton ? bandAtGrip(e->position().toPoint()) : nullptr;
    if (!b) {
        QWidget::mousePressEvent(e);
        return;
    }
    m_dragging = b;
    m_dragOffset = e->position().toPoint() - shownPos(*b);
    setCursor(Qt::SizeAllCursor);
}

void TControlBar::mouseMoveEvent(QMouseEvent *e)
{
    if (!m_dragging) {
        setCursor(bandAtGrip(e->position().toPoint()) ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    Band &b = *m_dragging;
    const QPoint global = e->globalPosition().toPoint();
    const QPoint local = mapFromGlobal(global);
    if (dockZone().contains(local)) {
        if (b.window) Dock(b.bar, b.pos);
        b.pos = snapped(b, local - m_dragOffset);
        arrange(&b);
        relayout();
    } else if (!b.window) {
        Float(b.bar, global - m_dragOffset - QPoint(GripWidth, 0));
    } else {
        moveWindow(b, global, m_dragOffset);
    }
}

QRect TControlBar::dockZone() const
{
    return {0, -8, width(), std::max(height(), RowHeight()) + 16};
}

void TControlBar::moveWindow(Band &b, QPoint global, QPoint offset)
{
    const QPoint frame = b.window->geometry().topLeft() - b.window->frameGeometry().topLeft();
    b.window->move(global - offset - QPoint(GripWidth, 1) - frame);
}

void TControlBar::mouseReleaseEvent(QMouseEvent *e)
{
    if (!m_dragging) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    m_dragging = nullptr;
    unsetCursor();
}

void TControlBar::contextMenuEvent(QContextMenuEvent *e)
{
    QMenu menu(this);
    for (Band &b : m_bands) {
        QAction *a = menu.addAction(b.bar->windowTitle());
        a->setCheckable(true);
        a->setChecked(b.visible);
        QToolBar *bar = b.bar;
        connect(a, &QAction::toggled, this, [this, bar](bool on) { SetBandVisible(bar, on); });
    }
    menu.exec(e->globalPos());
}

void TControlBar::Dock(QToolBar *bar, QPoint pos)
{
    Band *b = find(bar);
    if (!b) return;
    if (b->window) {
        static_cast<BandWindow *>(b->window.data())->dropBar();
        b->window->deleteLater();
        b->window = nullptr;
    }
    bar->setParent(this);
    b->pos = snapped(*b, pos);
    arrange(b);
    relayout();
}

void TControlBar::Float(QToolBar *bar, QPoint screenPos)
{
    Band *b = find(bar);
    if (!b) return;
    if (!b->window) {
        auto *w = new BandWindow(this, bar);
        w->setObjectName(bar->objectName() + QStringLiteral("Float"));
        w->onDrag = [this, bar](QPoint global, QPoint offset, bool end) {
            Band *band = find(bar);
            if (!band || !band->window) return;
            const QPoint local = mapFromGlobal(global);
            if (!end)
                moveWindow(*band, global, offset);
            else if (dockZone().contains(local))
                Dock(bar, local - offset);
        };
        w->onDockRequest = [this, bar] {
            if (Band *band = find(bar)) Dock(bar, band->pos);
        };
        w->onClosed = [this, bar] {
            if (Band *band = find(bar)) band->visible = false;
            emit BandsChanged();
        };
        b->window = w;
        w->adjustSize();
    }
    b->window->move(screenPos);
    if (b->visible) b->window->show();
    relayout();
}

bool TControlBar::IsFloating(const QToolBar *bar) const
{
    const Band *b = find(bar);
    return b && b->window;
}

QWidget *TControlBar::FloatWindow(const QToolBar *bar) const
{
    const Band *b = find(bar);
    return b ? b->window.data() : nullptr;
}

QPoint TControlBar::BandPos(const QToolBar *bar) const
{
    const Band *b = find(bar);
    if (!b) return {};
    if (b->window) return b->window->pos();
    return b->pos;
}

void TControlBar::SetBandVisible(QToolBar *bar, bool visible)
{
    Band *b = find(bar);
    if (!b) return;
    b->visible = visible;
    if (b->window) {
        b->window->setVisible(visible);
    } else if (visible) {
        arrange(b);
    }
    relayout();
}
