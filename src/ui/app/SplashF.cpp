#include "SplashF.h"
#include "AboutF.h"

#include <QApplication>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// The picture `image` (an SVG of the application's images) `side` pixels square. On screens of
// pixel ratio 1 and 2 it was drawn when the program was built, and its pixels are shown as they
// are stored: the start need not draw it.
QPixmap SplashPixmap(const QString &image, int side)
{
    const qreal ratio = qApp->devicePixelRatio();
    if (ratio == 1 || ratio == 2) {
        const int pixels = side * int(ratio);
        const QResource drawn(QStringLiteral(":/splash/%1-%2.argb").arg(image).arg(pixels));
        if (drawn.isValid() && drawn.compressionAlgorithm() == QResource::NoCompression &&
            drawn.size() == qint64(pixels) * pixels * 4) {
            QPixmap p = QPixmap::fromImage(QImage(drawn.data(), pixels, pixels, pixels * 4,
                                                  QImage::Format_ARGB32_Premultiplied));
            p.setDevicePixelRatio(ratio);
            return p;
        }
    }
    return QIcon(QStringLiteral(":/app/%1.svg").arg(image)).pixmap(side, side);
}

QLabel *Picture(QWidget *parent, const char *name, const QString &image, int side)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(SplashPixmap(image, side));
    l->setAlignment(Qt::AlignCenter);
    return l;
}
} // namespace

TSplashForm::TSplashForm(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    InitAppResources();
    setObjectName(QStringLiteral("SplashForm"));
    setFixedSize(406, 316);
    setCursor(Qt::BusyCursor);
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setAutoFillBackground(true);

    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(32);
    font.setBold(true);
    lblNazev = new QLabel(ProductName(), panel);
    lblNazev->setObjectName(QStringLiteral("lblNazev"));
    lblVerze = new QLabel(ProductVersion(), panel);
    lblVerze->setObjectName(QStringLiteral("lblVerze"));
    for (QLabel *l : {lblNazev, lblVerze}) {
        l->setFont(font);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(p);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }

    auto *grid = new QGridLayout(panel);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(20);
    grid->addWidget(Picture(panel, "Image1", QStringLiteral("kruhomer"), 144), 0, 0, 2, 1);
    grid->addWidget(lblNazev, 0, 1, Qt::AlignBottom);
    grid->addWidget(lblVerze, 1, 1, Qt::AlignTop);
    auto *lower = new QHBoxLayout;
    lower->addStretch();
    lower->addWidget(Picture(panel, "Image2", QStringLiteral("tools"), 48));
    lower->addSpacing(16);
    lower->addWidget(Picture(panel, "Image3", QStringLiteral("machines"), 48));
    grid->addLayout(lower, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panel);
}

void TSplashForm::ShowNow()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    repaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
