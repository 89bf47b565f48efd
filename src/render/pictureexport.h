#pragma once
#include "exportrun.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// The picture file types of the save dialog, in its order.
enum class PictureType { Jpeg = 1, Bmp = 2, Emf = 3, Wmf = 4, Dxf = 5, Svg = 6 };

// ".jpg", ".bmp", ".emf", ".wmf", ".dxf", ".svg".
QString PictureExtension(PictureType type);
// The dialog's filter entries in their order, "JPEG (*.jpg)" first.
QStringList PictureFilters();
// The chosen path with the file name's own extension, if any, replaced by the type's; the
// folders stay as they are, dots and all.
QString PicturePath(const QString &chosen, PictureType type);

// Pixels of a JPEG or BMP picture at most (48 MB at 24 bits a pixel): many times any real
// drawing, which is a few thousand pixels a side; a larger one is scaled down to it.
constexpr qint64 MaxBitmapPixels = qint64(4096) * 4096;

// The size of the bitmap made of a picture of `size`: scaled down, proportions kept, to fit
// `maxSide` (0: any side) and MaxBitmapPixels.
QSize BitmapSize(QSize size, int maxSide = 0);

// The picture as the screen shows it, white with the drawing, 24 bits a pixel, of BitmapSize().
// Throws Error when there is not memory for it.
QImage RenderPicture(const PictureSource &source, int maxSide = 0);

// The file's bytes of each type.
QByteArray EncodeJpeg(const QImage &image, int quality); // quality 1 to 100, baseline
QByteArray EncodeBmp(const QImage &image);               // 24 bits, bottom-up rows
QByteArray EncodePng(const QImage &image);
QByteArray RecordEmf(const PictureSource &source); // vector records, frame of the picture's size
QByteArray RecordWmf(const PictureSource &source); // the same with the placeable header

// Writes the picture to `path` (already with its extension) in one atomic step. Throws Error.
// Returns a note in English when the bitmap was made smaller than the drawing, empty otherwise.
QString SavePicture(PictureType type, const QString &path, const PictureSource &source,
                    int jpgQuality);
// The same note in the language of the program's texts (text 12800), for a window; empty when
// a picture of `type` is made at the drawing's size.
QString ScaledDownNote(PictureType type, QSize drawing);
