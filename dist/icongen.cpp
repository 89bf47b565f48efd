// Renders the application icon into the PNG sizes of the icon theme: the small drawing for the
// sizes below 32 pixels, the full one above.
//   kruhomer_icongen FULL.svg SMALL.svg OUTDIR SIZE...   writes OUTDIR/SIZE.png
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    if (argc < 5) {
        std::fputs("usage: kruhomer_icongen FULL.svg SMALL.svg OUTDIR SIZE...\n", stderr);
        return 2;
    }
    QSvgRenderer full{QString::fromLocal8Bit(argv[1])}, small{QString::fromLocal8Bit(argv[2])};
    if (!full.isValid() || !small.isValid()) {
        std::fputs("kruhomer_icongen: cannot read the drawings\n", stderr);
        return 1;
    }
    const QString out = QString::fromLocal8Bit(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        (size < 32 ? small : full).render(&painter);
        painter.end();
        const QString path = out + QStringLiteral("/%1.png").arg(size);
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "kruhomer_icongen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
