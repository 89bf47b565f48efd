#include "picture.h"

#include <QGuiApplication>
#include <QHash>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

// The resources live in the static library; naming them keeps the linker from dropping them.
static void InitPictureResources()
{
    Q_INIT_RESOURCE(picture);
}

namespace {

struct CursorImage {
    int Number;
    const char *Name;
    QPoint HotSpot; // in the 32-pixel image
};
constexpr CursorImage kCursors[] = {
    {crImgZoom, "imgzoom", {13, 13}},
    {crImgMove, "imgmove", {16, 16}},
    {crImgMoveGrab, "imgmovegrab", {16, 18}},
};

// Loaded once; dropped with the application, as cursors outlive no display.
QHash<int, QCursor> *g_cursors = nullptr;

void DropCursors()
{
    delete g_cursors;
    g_cursors = nullptr;
}

QCursor LoadCursor(const CursorImage &c)
{
    const bool sharp = qGuiApp && qGuiApp->devicePixelRatio() > 1;
    const QString path = QStringLiteral(":/cursors/") + QLatin1String(c.Name) +
                         (sharp ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
    QPixmap pixmap(path);
    if (pixmap.isNull()) return QCursor(Qt::ArrowCursor);
    if (sharp) pixmap.setDevicePixelRatio(2);
    return QCursor(pixmap, c.HotSpot.x(), c.HotSpot.y());
}

} // namespace

QCursor PictureCursor(int number)
{
    if (!g_cursors) {
        InitPictureResources();
        g_cursors = new QHash<int, QCursor>;
        for (const CursorImage &c : kCursors) g_cursors->insert(c.Number, LoadCursor(c));
        qAddPostRoutine(DropCursors);
    }
    return g_cursors->value(number, QCursor(Qt::ArrowCursor));
}

// --- Image1 ---

TPictureImage::TPictureImage(QWidget *parent) : QWidget(parent)
{
    resize(0, 0);
}

void TPictureImage::SetDrawing(const PictureInputs &in, double circle, double hole)
{
    m_in = in;
    m_circle = circle;
    m_hole = hole;
    m_valid = true;
    setAttribute(Qt::WA_OpaquePaintEvent, true);
    update();
}

void TPictureImage::Clear()
{
    m_valid = false;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

void TPictureImage::Render(QPainter &painter, QRect clip) const
{
    if (!m_valid) return;
    RenderHoleCircle(painter, size(), m_in, m_circle, m_hole, picture::PictureFontSize,
                     logicalDpiY(), clip);
}

void TPictureImage::paintEvent(QPaintEvent *event)
{
    if (!m_valid) return;
    QPainter painter(this);
    Render(painter, event->rect());
}

// --- ScrollBox1 ---

TPictureBox::TPictureBox(QWidget *parent) : QScrollArea(parent), m_image(new TPictureImage)
{
    setObjectName(QStringLiteral("ScrollBox1"));
    m_image->setObjectName(QStringLiteral("Image1"));
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(m_image);
    // Uncovered parts show the box's own background, also while the picture is cleared.
    m_image->setAutoFillBackground(false);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);

    m_image->setCursor(PictureCursor(crImgZoom));
    viewport()->setCursor(PictureCursor(crImgZoom));
    m_image->installEventFilter(this);
    viewport()->installEventFilter(this);
    // A click on the picture is a command (fit, normal size), not a move into it: the field
    // being edited keeps the focus, so its leaving does not wipe the results the click acts on.
    for (QWidget *w : {static_cast<QWidget *>(this), viewport(), static_cast<QWidget *>(m_image)})
        w->setFocusPolicy(Qt::NoFocus);
}

void TPictureBox::Apply(const PictureScale &scale)
{
    m_image->resize(scale.Side, scale.Side);
    m_circle = scale.Circle;
    m_hole = scale.Hole;
    m_zoomPercent = scale.ZoomPercent;
    m_image->SetDrawing(m_in, m_circle, m_hole);
}

bool TPictureBox::Finish(bool changed)
{
    emit ZoomTextChanged(ZoomText());
    return changed;
}

bool TPictureBox::ApplyAndFinish(const std::optional<PictureScale> &scale)
{
    if (scale) Apply(*scale);
    return Finish(scale.has_value());
}

void TPictureBox::ShowNormal(const PictureInputs &in)
{
    m_in = in;
    Apply(NormalScale(in.PitchDiameter, in.HoleDiameter));
    m_valid = true;
    Finish(true);
}

void TPictureBox::Clear()
{
    m_valid = false;
    m_image->Clear();
}

bool TPictureBox::ZoomIn(int scaleStep)
{
    if (!m_valid || !CanZoomIn(m_zoomPercent)) return Finish(false);
    return ApplyAndFinish(
        ZoomScale(m_in.PitchDiameter, m_in.HoleDiameter, m_image->width(), scaleStep));
}

bool TPictureBox::ZoomOut(int scaleStep)
{
    if (!m_valid || !CanZoomOut(m_zoomPercent, m_image->height(), height())) return Finish(false);
    return ApplyAndFinish(
        ZoomScale(m_in.PitchDiameter, m_in.HoleDiameter, m_image->width(), -scaleStep));
}

bool TPictureBox::ZoomFit()
{
    return ZoomFit(height());
}

bool TPictureBox::ZoomFit(int tabHeight)
{
    if (!m_valid) return Finish(false);
    return ApplyAndFinish(FitScale(m_in.PitchDiameter, m_in.HoleDiameter, tabHeight));
}

QString TPictureBox::ZoomText() const
{
    return ::ZoomText(m_zoomPercent);
}

void TPictureBox::RenderPicture(QPainter &painter) const
{
    m_image->Render(painter);
}

void TPictureBox::SetPictureCursor(int number)
{
    const QCursor cursor = PictureCursor(number);
    m_image->setCursor(cursor);
    viewport()->setCursor(cursor);
}

bool TPictureBox::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_image && watched != viewport())
        return QScrollArea::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        MousePress(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseMove:
        MouseMove(static_cast<QMouseEvent *>(event));
        return true;
    case QEvent::MouseButtonRelease:
        SetPictureCursor(crImgZoom);
        return true;
    default:
        return QScrollArea::eventFilter(watched, event);
    }
}

void TPictureBox::MousePress(QMouseEvent *event)
{
    if (!m_valid) return;
    if (event->button() == Qt::MiddleButton) {
        SetPictureCursor(crImgMove);
        m_dragStart = event->position().toPoint();
        return;
    }
    SetPictureCursor(crImgZoom);
    if (event->button() == Qt::LeftButton) {
        emit FitRequested();
    } else if (event->button() == Qt::RightButton) {
        emit NormalRequested();
    }
}

void TPictureBox::MouseMove(QMouseEvent *event)
{
    if (!m_valid || !(event->buttons() & Qt::MiddleButton)) return;
    // The start stays put: the positions are the picture's own, which moves with the scrolling,
    // so the point under the mouse stays under it.
    const QPoint pos = event->position().toPoint();
    horizontalScrollBar()->setValue(horizontalScrollBar()->value() + m_dragStart.x() - pos.x());
    verticalScrollBar()->setValue(verticalScrollBar()->value() + m_dragStart.y() - pos.y());
}

// --- imgNahled ---

TPreview::TPreview(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgNahled"));
    setFixedSize(picture::PreviewSide, picture::PreviewSide);
}

void TPreview::SetPicture(const PictureInputs &in)
{
    m_in = in;
    m_valid = true;
    update();
}

void TPreview::Clear()
{
    m_valid = false;
    update();
}

void TPreview::paintEvent(QPaintEvent *event)
{
    if (!m_valid) return;
    QPainter painter(this);
    RenderHoleCircle(painter, size(), m_in, width() - picture::Margin, picture::PreviewHole,
                     picture::PreviewFontSize, logicalDpiY(), event->rect());
}

void TPreview::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
}

void TPreview::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click) emit Clicked();
}
