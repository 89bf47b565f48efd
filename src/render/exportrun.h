#pragma once
#include "drawing.h"
#include "calc/job.h"
#include "export/exportbase.h"

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

struct JobDocument;
struct JobResults;

// The export kinds of the wizard, numbered as its choice is.
enum class ExportKind { Csv = 1, Text = 2, Xls = 3, Doc = 4, Dxf = 5, Svg = 6 };

// The hole picture as the picture tab shows it: its size in pixels and the scale it is drawn at.
struct PictureSource {
    PictureInputs In;
    QSize Size;
    double Circle = 0; // the circle's diameter in pixels
    double Hole = 0;   // the marks' diameter in pixels
    int FontSize = picture::PictureFontSize;
    QList<::Hole> Holes; // every hole of the computation, for the drawings in millimetres
};

// What an export reads of the main window, taken once when the export starts: the texts and
// what the drawn kinds add.
struct ExportData : ExportTexts {
    QString FontFace = QStringLiteral("Courier New"); // the listing's font
    int FontSize = 12;
    std::optional<PictureSource> Picture;           // for the document's picture
    QString SheetName = QStringLiteral("Kruhomer"); // the application title
    QString DefaultName = QStringLiteral("Export"); // ExportFile, for an empty name
};

// The export data of a computed job document, the picture at its normal scale. The main window
// puts its own listing (with the user's edits), font and picture scale in place of these.
ExportData MakeExportData(const JobDocument &doc, const JobResults &results, int precision,
                          QChar sep);

// The file extension of a kind, with its dot.
QString ExportExtension(ExportKind kind);
// The writer of a kind for `data` and `options`; nullptr when the spreadsheet writer cannot be
// made. Throws Error when an input it needs before the first item is not a number.
std::unique_ptr<ExportWriter> MakeExportWriter(ExportKind kind, const ExportData &data,
                                               const ExportOptions &options);

// The wizard's result line colours.
inline const QColor ExportGreen = QColor(0, 128, 0);
inline const QColor ExportRed = QColor(255, 0, 0);

// The full path of an export: the folder text directly followed by the name and the kind's
// extension (the folder ends in a slash where it comes from the settings).
QString ExportPath(ExportKind kind, const ExportOptions &options);

// The colour of an outcome's result line: green when the file is written, else red.
QColor ResultColor(const ExportOutcome &outcome);

// Runs one export under the run protocol: the target check (an empty name becomes
// data.DefaultName in `options`), the kind's own checks, the items with progress and the stop
// question, and one atomic write of the whole file at the end.
ExportOutcome RunExport(ExportKind kind, const ExportData &data, ExportOptions &options,
                        ExportHost &host);
// The message of an export that could not be written: the file, the system's reason and where
// the export folder is set.
QString ExportFailureText(const QString &path, const QString &reason);
// The same run after the target check, writing to `path` as it stands (the command line).
ExportOutcome RunExportTo(ExportKind kind, const ExportData &data, const ExportOptions &options,
                          const QString &path, ExportHost &host);
