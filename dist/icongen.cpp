// Renders the application icon into the PNG sizes of the icon theme: the small drawing for the
// sizes below 32 pixels, the full one above.
//   kruhomer_icongen FULL.svg SMALL.svg OUTDIR SIZE...         writes OUTDIR/SIZE.png
//   kruhomer_icongen --raw FULL.svg SMALL.svg OUTDIR SIZE...   writes OUTDIR/SIZE.argb: the rows
//     of premultiplied 32-bit pixels as this machine holds them, for a picture the program shows
//     at once without decoding it
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    const bool raw = argc > 1 && std::strcmp(argv[1], "--raw") == 0;
    if (raw) {
        --argc;
        ++argv;
    }
    if (argc < 5) {
        std::fputs("usage: kruhomer_icongen [--raw] FULL.svg SMALL.svg OUTDIR SIZE...\n", stderr);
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
        const QString path = out + QStringLiteral("/%1.%2").arg(size).arg(raw ? "argb" : "png");
        bool saved = false;
        if (raw) {
            QFile file(path);
            const auto bytes = reinterpret_cast<const char *>(image.constBits());
            saved = file.open(QIODevice::WriteOnly) &&
                    file.write(bytes, image.sizeInBytes()) == image.sizeInBytes();
        } else {
            saved = image.save(path, "PNG");
        }
        if (!saved) {
            std::fprintf(stderr, "kruhomer_icongen: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
