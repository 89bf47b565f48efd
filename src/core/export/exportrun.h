#pragma once
#include "calc/drawing.h"
#include "calc/job.h"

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

// What an export reads of the main window, taken once when the export starts.
struct ExportData {
    InputTexts Inputs;    // the field texts after the computation rewrote them
    QStringList Lines;    // the listing lines, with the user's edits
    QStringList PairList; // one item per output hole
    int Precision = 3;
    QChar DecimalSep = QLatin1Char(',');
    QString FontFace = QStringLiteral("Courier New"); // the listing's font
    int FontSize = 12;
    std::optional<PictureSource> Picture; // for the document's picture
    QString SheetName = QStringLiteral("Kruhomer"); // the application title
    QString DefaultName = QStringLiteral("Export");  // ExportFile, for an empty name
};

// The export data of a computed job document, the picture at its normal scale. The main window
// puts its own listing (with the user's edits), font and picture scale in place of these.
ExportData MakeExportData(const JobDocument &doc, const JobResults &results, int precision,
                          QChar sep);

// One settings page of the wizard: the target and the switches of its kind.
struct ExportOptions {
    QString Folder;
    QString Name;
    QString Separator = QStringLiteral(";"); // csv
    bool ValuesOnly = false;                 // csv
    bool Header = true;                      // txt, xls, doc
    bool Inputs = true;                      // txt, xls, doc
    bool Ordinals = true;                    // xls
    bool Picture = true;                     // doc
    bool OpenAfter = false;                  // xls, doc: open the saved file
};

// A kind's output built item by item, so that a run can stop between items.
class ExportWriter {
public:
    virtual ~ExportWriter() = default;
    virtual int Count() const = 0;    // items: pairs or listing lines
    virtual void Add(int index) = 0;  // item `index`, from 0
    virtual QByteArray Finish() = 0;  // the whole file
};

// The file extension of a kind, with its dot.
QString ExportExtension(ExportKind kind);
// The writer of a kind for `data` and `options`; nullptr when the spreadsheet writer cannot be
// made. Throws Error when an input it needs before the first item is not a number.
std::unique_ptr<ExportWriter> MakeExportWriter(ExportKind kind, const ExportData &data,
                                               const ExportOptions &options);

// What the wizard gives a run: the progress bar, the pending messages, the stop request.
class ExportHost {
public:
    virtual ~ExportHost() = default;
    virtual void SetProgressMax(int max) = 0;
    // Item `number` (from 1) comes next: advance the progress by one and let pending messages
    // be handled, so that Stop and repaints are served.
    virtual void Advance(int number) = 0;
    virtual bool StopRequested() const = 0;
    // The stop question: true for Yes. On No the host clears the request.
    virtual bool ConfirmStop() = 0;
    virtual void ResetProgress() = 0; // back to 0 when the run ends, however it ends
};

// A host that never stops, for the command line and benchmarks.
class QuietExportHost : public ExportHost {
public:
    void SetProgressMax(int) override {}
    void Advance(int) override {}
    bool StopRequested() const override { return false; }
    bool ConfirmStop() override { return false; }
    void ResetProgress() override {}
};

enum class ExportStatus {
    Refused,   // a check failed before the run: the error box, back to the kind's page
    Succeeded, // the file is written
    Failed,    // the run broke off; nothing or the old file stays
    Stopped,   // the user confirmed Stop; nothing is written
};

struct ExportOutcome {
    ExportStatus Status = ExportStatus::Failed;
    QString Message; // Refused: the error box's text; Failed: the error for the general display
    QString Path;    // the file written or meant

    // The result line (empty after a refusal) and its colour.
    QString ResultText() const;
    QColor ResultColor() const;
};

// The wizard's result line colours.
inline const QColor ExportGreen = QColor(0, 128, 0);
inline const QColor ExportRed = QColor(255, 0, 0);

// The full path of an export: the folder text directly followed by the name and the kind's
// extension (the folder ends in a slash where it comes from the settings).
QString ExportPath(ExportKind kind, const ExportOptions &options);

// Runs one export under the run protocol: the target check (an empty name becomes
// data.DefaultName in `options`), the kind's own checks, the items with progress and the stop
// question, and one atomic write of the whole file at the end.
ExportOutcome RunExport(ExportKind kind, const ExportData &data, ExportOptions &options,
                        ExportHost &host);
// The same run after the target check, writing to `path` as it stands (the command line).
ExportOutcome RunExportTo(ExportKind kind, const ExportData &data, const ExportOptions &options,
                          const QString &path, ExportHost &host);
