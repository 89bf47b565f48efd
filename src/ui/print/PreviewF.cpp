#include "PreviewF.h"
#include "calc/picture.h"
#include "common/translate.h"
#include "previewzoom.h"
#include "printpreview.h"
#include "settings/textids.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

// The white page panel; it paints the current page scaled to its size.
class TPreviewPage : public QWidget {
public:
    TPreviewPage(TPrintPreview &engine, const int &current, QWidget *parent)
        : QWidget(parent), m_engine(engine), m_current(current)
    {
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::white); // paper is white whatever the colour scheme
        if (m_current < 0 || m_current >= m_engine.PageCount()) return;
        PaintPage(painter, m_engine.Page(m_current), m_engine.Metrics(), size());
    }

private:
    TPrintPreview &m_engine;
    const int &m_current;
};

namespace {
QPushButton *Button(QWidget *parent, const char *name, int tag)
{
    auto *b = new QPushButton(BuiltinPrintText(tag), parent);
    b->setObjectName(QLatin1String(name));
    b->setProperty("tag", tag);
    SetHint(b, BuiltinPrintText(tag + 1));
    b->setToolTip(BuiltinPrintText(tag + 1));
    b->setAutoDefault(false);
    return b;
}
} // namespace

TPreviewForm::TPreviewForm(TPrintPreview &engine, std::function<void()> print, QWidget *parent)
    : QDialog(parent), m_engine(engine), m_print(std::move(print))
{
    setObjectName(QStringLiteral("PreviewForm"));
    setProperty("tag", int(printid::PreviewTitle));
    setWindowTitle(BuiltinPrintText(printid::PreviewTitle));
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setMinimumSize(640, 450);
    setSizeGripEnabled(true);

    QWidget *bar = ButtonBar();
    ZoomMenu();
    PageView();
    QWidget *status = StatusPanels();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(ScrollBox, 1);
    column->addWidget(status);
    Connect();

    TranslateWindow(m_engine.Language, this, m_engine.DllFolder);
    pnlStranka->setCursor(PictureCursor(crImgZoom));
    GoToPage(0);
    resize(800, 600);
}

QWidget *TPreviewForm::ButtonBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("pnlTlacitka"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 4, 4, 4);
    btnTisk = Button(bar, "btnTisk", printid::PvPrint);
    btnPrvni = Button(bar, "btnPrvni", printid::PvFirst);
    btnPredchozi = Button(bar, "btnPredchozi", printid::PvPrevious);
    btnDalsi = Button(bar, "btnDalsi", printid::PvNext);
    btnPosledni = Button(bar, "btnPosledni", printid::PvLast);
    bbtnVelikost = Button(bar, "bbtnVelikost", printid::PvZoom);
    btnZavrit = Button(bar, "btnZavrit", printid::PvClose);
    for (QPushButton *b :
         {btnTisk, btnPrvni, btnPredchozi, btnDalsi, btnPosledni, bbtnVelikost, btnZavrit})
        row->addWidget(b);
    row->addStretch(1);
    return bar;
}

void TPreviewForm::ZoomMenu()
{
    mnuVelikost = new QMenu(this);
    mnuVelikost->setObjectName(QStringLiteral("mnuVelikost"));
    for (int percent : {25, 50, 75, 100, 150, 200, 300, 400}) {
        QAction *a = mnuVelikost->addAction(QStringLiteral("%1%").arg(percent));
        a->setObjectName(QStringLiteral("mi%1").arg(percent));
        connect(a, &QAction::triggered, this, [this, percent] { SetZoom(zoCustom, percent); });
    }
    mnuVelikost->addSeparator();
    const std::tuple<const char *, int, TZoomOption> fits[] = {
        {"miNaSirku", printid::PvPageWidth, zoToWidth},
        {"miCelaStranka", printid::PvWholePage, zoToPage}};
    for (const auto &[name, tag, option] : fits) {
        QAction *a = mnuVelikost->addAction(BuiltinPrintText(tag));
        a->setObjectName(QLatin1String(name));
        a->setProperty("tag", tag);
        connect(a, &QAction::triggered, this,
                [this, option] { SetZoom(option, m_engine.ZoomValue); });
    }
}

void TPreviewForm::PageView()
{
    ScrollBox = new QScrollArea(this);
    ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    ScrollBox->setBackgroundRole(QPalette::Dark);
    ScrollBox->setWidgetResizable(false);
    m_inner = new QWidget;
    m_inner->setObjectName(QStringLiteral("pnlVnitrni"));
    pnlStranka = new TPreviewPage(m_engine, m_current, m_inner);
    pnlStranka->setObjectName(QStringLiteral("pnlStranka"));
    pnlStranka->installEventFilter(this);
    ScrollBox->setWidget(m_inner);
}

QWidget *TPreviewForm::StatusPanels()
{
    auto *status = new QWidget(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    auto *srow = new QHBoxLayout(status);
    srow->setContentsMargins(2, 1, 2, 1);
    for (int i = 0; i < 3; ++i) {
        StatusBar[i] = new QLabel(status);
        StatusBar[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        StatusBar[i]->setFrameShape(QFrame::Panel);
        StatusBar[i]->setFrameShadow(QFrame::Sunken);
        srow->addWidget(StatusBar[i], i == 2 ? 1 : 0);
    }
    StatusBar[0]->setMinimumWidth(100);
    StatusBar[1]->setMinimumWidth(50);
    StatusBar[1]->setAlignment(Qt::AlignCenter);
    return status;
}

void TPreviewForm::Connect()
{
    connect(btnTisk, &QPushButton::clicked, this, &TPreviewForm::btnTiskClick);
    connect(btnPrvni, &QPushButton::clicked, this, [this] { GoToPage(0); });
    connect(btnPredchozi, &QPushButton::clicked, this, [this] { GoToPage(m_current - 1); });
    connect(btnDalsi, &QPushButton::clicked, this, [this] { GoToPage(m_current + 1); });
    connect(btnPosledni, &QPushButton::clicked, this,
            [this] { GoToPage(m_engine.PageCount() - 1); });
    connect(bbtnVelikost, &QPushButton::clicked, this, [this] {
        mnuVelikost->popup(bbtnVelikost->mapToGlobal(QPoint(0, bbtnVelikost->height())));
    });
    connect(btnZavrit, &QPushButton::clicked, this, &QDialog::reject);

    // page keys: the window is used from the keyboard as well
    auto key = [this](QKeySequence seq, auto fn) {
        auto *a = new QAction(this);
        a->setShortcut(seq);
        connect(a, &QAction::triggered, this, fn);
        addAction(a);
    };
    key(QKeySequence(Qt::Key_PageDown), [this] { GoToPage(m_current + 1); });
    key(QKeySequence(Qt::Key_PageUp), [this] { GoToPage(m_current - 1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { GoToPage(0); });
    key(QKeySequence(Qt::CTRL | Qt::Key_End), [this] { GoToPage(m_engine.PageCount() - 1); });
    key(QKeySequence(Qt::CTRL | Qt::Key_P), [this] { btnTiskClick(); });
}

void TPreviewForm::GoToPage(int n)
{
    const int count = m_engine.PageCount();
    if (count > 0)
        n = std::clamp(n, 0, count - 1);
    else
        n = 0;
    m_current = n;
    StatusBar[0]->setText(m_engine.LibText(printid::PvPage, BuiltinPrintText(printid::PvPage)) +
                          QStringLiteral(" %1 ").arg(n + 1) +
                          m_engine.LibText(printid::PvOf, BuiltinPrintText(printid::PvOf)) +
                          QStringLiteral(" %1").arg(count));
    UpdateButtons();
    pnlStranka->update();
}

void TPreviewForm::UpdateButtons()
{
    const bool next = m_current + 1 < m_engine.PageCount();
    const bool previous = m_current > 0;
    btnDalsi->setEnabled(next);
    btnPosledni->setEnabled(next);
    btnPredchozi->setEnabled(previous);
    btnPrvni->setEnabled(previous);
}

void TPreviewForm::LayOut()
{
    const QSize client = ScrollBox->viewport()->size();
    const int dpi = logicalDpiY();
    const PageDevice &metrics = m_engine.Metrics();
    m_scale =
        PreviewScale(TZoomOption(m_engine.ZoomOption), m_engine.ZoomValue, client, dpi, metrics);
    const PreviewLayout l = LayOutPreview(m_scale, client, dpi, metrics);
    m_inner->resize(l.inner);
    pnlStranka->setGeometry(QRect(l.origin, l.page));
    StatusBar[1]->setText(ZoomPercentText(m_scale));
}

void TPreviewForm::SetZoom(int option, int value)
{
    m_engine.ZoomOption = TZoomOption(option);
    m_engine.ZoomValue = value;
    LayOut();
}

void TPreviewForm::MouseZoom(bool zoomIn, QPoint pos)
{
    const std::optional<int> value =
        ::MouseZoom(zoomIn, m_engine.ZoomValue, m_scale, m_engine.ZoomFactor);
    if (!value) return;
    const double fx = pnlStranka->width() > 0 ? double(pos.x()) / pnlStranka->width() : 0;
    const double fy = pnlStranka->height() > 0 ? double(pos.y()) / pnlStranka->height() : 0;
    SetZoom(zoCustom, *value);
    // the pressed point comes to the middle of the view
    ScrollBox->horizontalScrollBar()->setValue(int(fx * pnlStranka->width()) -
                                               ScrollBox->width() / 2);
    ScrollBox->verticalScrollBar()->setValue(int(fy * pnlStranka->height()) -
                                             ScrollBox->height() / 2);
}

bool TPreviewForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != pnlStranka) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() == Qt::MiddleButton) {
            pnlStranka->setCursor(PictureCursor(crImgMove));
            m_dragStart = e->globalPosition().toPoint();
            m_dragging = true;
        } else {
            pnlStranka->setCursor(PictureCursor(crImgZoom));
            if (e->button() == Qt::LeftButton)
                MouseZoom(true, e->position().toPoint());
            else if (e->button() == Qt::RightButton)
                MouseZoom(false, e->position().toPoint());
        }
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (m_dragging && (e->buttons() & Qt::MiddleButton)) {
            // the page follows the mouse
            const QPoint p = e->globalPosition().toPoint();
            QScrollBar *h = ScrollBox->horizontalScrollBar(), *v = ScrollBox->verticalScrollBar();
            h->setValue(h->value() + m_dragStart.x() - p.x());
            v->setValue(v->value() + m_dragStart.y() - p.y());
            m_dragStart = p;
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        pnlStranka->setCursor(PictureCursor(crImgZoom));
        return true;
    case QEvent::ContextMenu:
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void TPreviewForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    GoToPage(0);
    LayOut();
}

void TPreviewForm::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    LayOut();
}

bool TPreviewForm::event(QEvent *event)
{
    // the hint of the control under the mouse goes to the last panel
    if (event->type() == QEvent::StatusTip) {
        StatusBar[2]->setText(static_cast<QStatusTipEvent *>(event)->tip());
        return true;
    }
    return QDialog::event(event);
}

void TPreviewForm::btnTiskClick()
{
    hide();
    if (m_print) m_print();
    reject(); // closes also when the print dialog was cancelled
}

void ShowPreview(QWidget *parent, TPrintPreview &engine, std::function<void()> print)
{
    // pages still being recorded cannot be shown; no build the program runs leaves one open
    if (engine.Building()) return;
    TPreviewForm form(engine, std::move(print), parent);
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.exec();
}
