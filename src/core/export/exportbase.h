#pragma once
// The part of the exports that draws nothing: the texts a run reads, the options of the wizard's
// pages, the writer interface and the run protocol. The csv and txt writers need no more, so
// kruhomer-cli writes them without the GUI libraries.
#include "calc/job.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct JobDocument;
struct JobResults;

// What the text exports read of the main window, taken once when the export starts.
struct ExportTexts {
    InputTexts Inputs;    // the field texts after the computation rewrote them
    QStringList Lines;    // the listing lines, with the user's edits
    QStringList PairList; // one item per output hole
    int Precision = 3;
    QChar DecimalSep = QLatin1Char(',');
};

// The texts of a computed job document.
ExportTexts MakeExportTexts(const JobDocument &doc, const JobResults &results, int precision,
                            QChar sep);

// The characters of the csv and txt files: Windows-1250, which a Czech Windows editor and
// spreadsheet read, or UTF-8 for a Linux editor. The settings keep the index.
enum class TextEncoding { Cp1250 = 0, Utf8 = 1 };

// One settings page of the wizard: the target and the switches of its kind.
struct ExportOptions {
    QString Folder;
    QString Name;
    QString Separator = QStringLiteral(";");      // csv
    bool ValuesOnly = false;                      // csv
    TextEncoding Encoding = TextEncoding::Cp1250; // csv, txt
    bool Header = true;                           // txt, xls, doc
    bool Inputs = true;                           // txt, xls, doc
    bool Ordinals = true;                         // xls
    bool Picture = true;                          // doc
    bool OpenAfter = false;                       // xls, doc: open the saved file
};

// A kind's output built item by item, so that a run can stop between items.
class ExportWriter {
public:
    virtual ~ExportWriter() = default;
    virtual int Count() const = 0;   // items: pairs or listing lines
    virtual void Add(int index) = 0; // item `index`, from 0
    virtual QByteArray Finish() = 0; // the whole file
};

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

    // The result line (empty after a refusal); its colour is the drawing's (ResultColor).
    QString ResultText() const;
};

// The items of the writer `make` gives, with progress and the stop question, and one atomic
// write of the whole file to `path` at the end. A writer that cannot be made (nullptr) refuses
// the run: the spreadsheet cannot be reached.
ExportOutcome RunWriterTo(const std::function<std::unique_ptr<ExportWriter>()> &make,
                          const QString &path, ExportHost &host);
