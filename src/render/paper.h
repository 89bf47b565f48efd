#pragma once
// Sheets the command line lays pages out on, and the PDF file written on them: the printer's
// paper stands in for them in the window.

#include "printpreview.h"

#include <QPageSize>
#include <QString>
#include <optional>

enum class Paper { A4, A3, Letter };

// "A4", "A3" or "Letter", any case; none for another name.
std::optional<Paper> PaperByName(const QString &name);
// The sheet's width and height in millimetres, portrait.
QSizeF PaperSizeMm(Paper paper);
// The sheet at `dpi`, all of it printable.
PageDevice PaperPageDevice(Paper paper, int dpi, TPrinterOrientation orientation);

// Prints every page of the engine into a PDF file of sheets of `size`, one page pixel to one PDF
// pixel of `device`, whose resolution is the file's, replacing the file atomically. Throws Error.
void WritePdfPages(TPrintPreview &engine, const QString &path, const QPageSize &size,
                   const PageDevice &device, const QString &title);
// Prints every page of the engine into a PDF file on `paper` at `dpi`, one page pixel to one
// PDF pixel (nothing is fitted to the sheet), replacing the file atomically. Throws Error.
void WritePdfOnPaper(TPrintPreview &engine, const QString &path, Paper paper, int dpi,
                     const QString &title);
