/*
 * Produces picture files of the hole-circle drawing in six formats. JPEG and BMP are rasterised by
 * RenderPicture and then encoded here, JPEG through libjpeg and BMP byte by byte. EMF and WMF are
 * recorded as vector records, and DXF and SVG go through a CAD pattern. SavePicture picks the
 * route by type and writes the bytes in one atomic step. BitmapScale is the single sizing rule,
 * shared by BitmapSize, RenderPicture and the scaled-down note, so the note and the bitmap always
 * agree.
 */
#include "pictureexport.h"
#include "common/error.h"
#include "common/savefile.h"
#include "cadexport.h"
#include "metafile.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QBuffer>
#include <QPainter>
#include <QtEndian>
#include <cmath>
#include <cstdio>
#include <jpeglib.h>
#include <setjmp.h>

QString PictureExtension(PictureType type)
{
    switch (type) {
    case PictureType::Jpeg:
        return QStringLiteral(".jpg");
    case PictureType::Bmp:
        return QStringLiteral(".bmp");
    case PictureType::Emf:
        return QStringLiteral(".emf");
    case PictureType::Wmf:
        return QStringLiteral(".wmf");
    case PictureType::Dxf:
        return QStringLiteral(".dxf");
    case PictureType::Svg:
        return QStringLiteral(".svg");
    }
    // Returns an empty string for a value outside the enum.
    return QString();
}

QStringList PictureFilters()
{
    return {QStringLiteral("JPEG (*.jpg)"),
            QStringLiteral("Bitmap (*.bmp)"),
            QStringLiteral("Enhanced Metafile (*.emf)"),
            QStringLiteral("Windows Metafile (*.wmf)"),
            QStringLiteral("DXF (*.dxf)"),
            QStringLiteral("SVG (*.svg)")};
}

// Only a dot inside the file name counts as an extension. For "/a.b/c" the last dot lies before
// the name, so the result is "/a.b/c.jpg". For "/a/c.txt" it is "/a/c.jpg".
QString PicturePath(const QString &chosen, PictureType type)
{
    const qsizetype nameStart = chosen.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = chosen.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot >= nameStart ? chosen.left(dot) : chosen;
    return stem + PictureExtension(type);
}

namespace {
// The factor a picture of `size` is drawn with into its bitmap: at most 1.
double BitmapScale(QSize size, int maxSide)
{
    // First fits the longest side to `maxSide`. If the area is still above MaxBitmapPixels, the
    // scale shrinks further by the square root of the excess. Example: 8000 × 6000 with maxSide 0
    // has 48,000,000 pixels, giving a scale of √(16,777,216 / 48,000,000) ≈ 0.591.
    double scale = 1;
    const int side = std::max(size.width(), size.height());
    if (maxSide > 0 && side > maxSide) scale = double(maxSide) / side;
    const double pixels = double(size.width()) * size.height() * scale * scale;
    if (pixels > double(MaxBitmapPixels)) scale *= std::sqrt(double(MaxBitmapPixels) / pixels);
    return scale;
}
} // namespace

QSize BitmapSize(QSize size, int maxSide)
{
    const double scale = BitmapScale(size, maxSide);
    if (scale >= 1) return size;
    // Sides are truncated and floored at 1 pixel. A 10000 × 1 strip with maxSide 100 becomes 100 ×
    // 1, not 100 × 0.
    return QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale)));
}

QImage RenderPicture(const PictureSource &source, int maxSide)
{
    // Bounded before anything is allocated.
    const double scale = BitmapScale(source.Size, maxSide);
    // The painter scale and the image size both come from BitmapScale, so the drawing, made in
    // source coordinates, fills exactly the smaller image.
    const QSize size = BitmapSize(source.Size, maxSide);
    QImage image(size, QImage::Format_RGB888); // as PNG, JPEG and BMP take it
    // isNull catches an allocation that failed. isEmpty catches a source with a zero side.
    if (image.isNull() || size.isEmpty())
        throw Error(QStringLiteral("Not enough memory for a picture of %1 x %2 pixels")
                        .arg(source.Size.width())
                        .arg(source.Size.height()));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.scale(scale, scale);
    RenderHoleCircle(painter, source.Size, source.In, source.Circle, source.Hole, source.FontSize);
    // The painter is ended before the image is returned, so all drawing has finished by then.
    painter.end();
    return image;
}

namespace {

// `mgr` must stay the first member: libjpeg keeps only a pointer to it, and JpegFail casts that
// pointer back to the whole struct.
struct JpegError {
    jpeg_error_mgr mgr;
    jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

// Replaces libjpeg's default error_exit, which would end the process. The message is formatted
// into the struct, and control jumps back to the setjmp in EncodeJpeg.
void JpegFail(j_common_ptr cinfo)
{
    auto *e = reinterpret_cast<JpegError *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    longjmp(e->jump, 1);
}

} // namespace

QByteArray EncodeJpeg(const QImage &source, int quality)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo{};
    JpegError err{};
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = JpegFail;
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    // Any later libjpeg failure returns here. The handler destroys the compressor, frees the
    // memory buffer libjpeg allocated, and rethrows the message as an Error.
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        free(buffer);
        throw Error(QString::fromLocal8Bit(err.message));
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = JDIMENSION(image.width());
    cinfo.image_height = JDIMENSION(image.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // Out-of-range qualities are clamped: 0 becomes 1 and 150 becomes 100.
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    // The RGB888 scanlines are handed over directly, because their byte layout matches the
    // three-component JCS_RGB input declared above.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char *>(buffer), qsizetype(size));
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return bytes;
}

QByteArray EncodeBmp(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGB888);
    const int w = image.width(), h = image.height();
    // Each row is padded to a multiple of 4 bytes. A width of 5 needs 15 bytes, so the stride is
    // 16. The padding stays zero from the fill below.
    const qsizetype stride = (qsizetype(w) * 3 + 3) & ~qsizetype(3);
    const qsizetype pixels = stride * h;
    // The 54 bytes are the 14-byte file header plus the 40-byte info header. The pixel data starts
    // right after them, as written at offset 10.
    QByteArray b(54 + pixels, char(0));
    char *d = b.data();
    auto put16 = [&](int at, uint16_t v) { qToLittleEndian(v, d + at); };
    auto put32 = [&](int at, uint32_t v) { qToLittleEndian(v, d + at); };
    d[0] = 'B';
    d[1] = 'M';
    put32(2, uint32_t(b.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h)); // positive: rows bottom-up
    put16(26, 1);
    put16(28, 24);
    put32(30, 0); // BI_RGB
    put32(34, uint32_t(pixels));
    put32(38, 3780); // 96 dpi
    put32(42, 3780);
    for (int y = 0; y < h; ++y) {
        const uchar *src = image.constScanLine(y);
        // A positive height means the rows are stored bottom-up, so source row y goes to row h − 1
        // − y.
        char *row = d + 54 + stride * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            // BMP stores each pixel as blue, green, red, so the source's red and blue bytes swap
            // places.
            row[3 * x] = char(src[3 * x + 2]);
            row[3 * x + 1] = char(src[3 * x + 1]);
            row[3 * x + 2] = char(src[3 * x]);
        }
    }
    return b;
}

QByteArray EncodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The quickest zlib level: a line drawing on white packs well at any level.
    if (!image.save(&buffer, "PNG", 80))
        throw Error(QStringLiteral("The picture cannot be encoded as PNG"));
    return bytes;
}

QByteArray RecordEmf(const PictureSource &source)
{
    EmfCanvas canvas(source.Size);
    // The white background is recorded first, so the drawing lies on an opaque page as it does in
    // the bitmap.
    canvas.FillWhite();
    DrawHoleCircle(canvas, source.In, source.Circle, source.Hole, source.FontSize);
    return canvas.Finish();
}

QByteArray RecordWmf(const PictureSource &source)
{
    WmfCanvas canvas(source.Size);
    canvas.FillWhite();
    DrawHoleCircle(canvas, source.In, source.Circle, source.Hole, source.FontSize);
    return canvas.Finish();
}

namespace {

// The note with `pattern`'s wording; empty when the picture is made at the drawing's size.
QString NoteOf(PictureType type, QSize drawing, const QString &pattern)
{
    // Only JPEG and BMP are ever scaled. The size is checked with no side limit, so only the
    // MaxBitmapPixels cap can produce a note. The pattern's %1 to %4 are the drawing's width and
    // height, then the made width and height.
    if (type != PictureType::Jpeg && type != PictureType::Bmp) return {};
    const QSize made = BitmapSize(drawing);
    if (made == drawing) return {};
    return pattern.arg(drawing.width()).arg(drawing.height()).arg(made.width()).arg(made.height());
}

} // namespace

QString ScaledDownNote(PictureType type, QSize drawing)
{
    return NoteOf(type, drawing, LangText(textid::ExpScaledDown));
}

QString SavePicture(PictureType type, const QString &path, const PictureSource &source,
                    int jpgQuality)
{
    // the command line's warnings are English: text 12800 of the English library
    const QString note = NoteOf(type, source.Size,
                                QStringLiteral("The drawing of %1 x %2 pixels was scaled down to "
                                               "%3 x %4 pixels, the largest picture made"));
    QByteArray bytes;
    switch (type) {
    case PictureType::Jpeg:
        bytes = EncodeJpeg(RenderPicture(source), jpgQuality);
        break;
    case PictureType::Bmp:
        bytes = EncodeBmp(RenderPicture(source));
        break;
    case PictureType::Emf:
        bytes = RecordEmf(source);
        break;
    case PictureType::Wmf:
        bytes = RecordWmf(source);
        break;
    case PictureType::Dxf:
        bytes = WriteDxf(MakeCadPattern(source));
        break;
    case PictureType::Svg:
        bytes = WriteSvg(MakeCadPattern(source));
        break;
    }
    WriteAtomically(path, bytes);
    return note;
}
