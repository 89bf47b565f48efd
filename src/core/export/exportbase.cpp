#include "exportbase.h"
#include "common/error.h"
#include "common/savefile.h"
#include "doc/document.h"
#include "settings/lang.h"
#include "settings/textids.h"

ExportTexts MakeExportTexts(const JobDocument &doc, const JobResults &results, int precision,
                            QChar sep)
{
    ExportTexts t;
    t.Inputs = doc.Inputs;
    t.Lines = results.Lines;
    t.PairList = results.PairList;
    t.Precision = precision;
    t.DecimalSep = sep;
    return t;
}

QString ExportOutcome::ResultText() const
{
    switch (Status) {
    case ExportStatus::Refused:
        return QString();
    case ExportStatus::Succeeded:
        return LangText(textid::ExportSucceeded);
    case ExportStatus::Failed:
        return LangText(textid::ExportFailed);
    case ExportStatus::Stopped:
        return LangText(textid::ExportStopped);
    }
    return QString();
}

ExportOutcome RunWriterTo(const std::function<std::unique_ptr<ExportWriter>()> &make,
                          const QString &path, ExportHost &host)
{
    ExportOutcome out;
    out.Path = path;
    struct Reset {
        ExportHost &host;
        ~Reset() { host.ResetProgress(); }
    } reset{host};
    try {
        std::unique_ptr<ExportWriter> writer = make();
        if (!writer) {
            out.Status = ExportStatus::Refused;
            out.Message = LangText(textid::SpreadsheetUnavailable);
            return out;
        }
        const int count = writer->Count();
        host.SetProgressMax(count);
        for (int i = 0; i < count; ++i) {
            if (host.StopRequested() && host.ConfirmStop()) {
                out.Status = ExportStatus::Stopped;
                return out;
            }
            host.Advance(i + 1);
            writer->Add(i);
        }
        WriteAtomically(out.Path, writer->Finish());
        out.Status = ExportStatus::Succeeded;
    } catch (const Error &e) {
        out.Status = ExportStatus::Failed;
        out.Message = e.text();
    }
    return out;
}
