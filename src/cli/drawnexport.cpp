/*
 * Writes a computed job for the export command's drawn kinds: kinds 0 and 1, xlsx and docx, go
 * through the export run with a quiet host, and higher kinds become picture types one lower, so
 * kind 2 is PictureType(1).
 */
#include "cli.h"
#include "common/error.h"
#include "doc/document.h"
#include "exportrun.h"
#include "pictureexport.h"

namespace cli {

int ExportDrawn(const DrawnExportRequest &q)
{
    const ExportData data = MakeExportData(q.Doc, q.Results, q.Precision, q.Sep);
    // xlsx and docx, then the picture types in their order
    if (q.Kind >= 2) {
        try {
            const QString note =
                SavePicture(PictureType(q.Kind - 1), q.Out, *data.Picture, q.Quality);
            if (!note.isEmpty()) PrintWarning(note);
            return Done;
        } catch (const Error &e) {
            PrintError(e.text());
            return Failed;
        }
    }
    QuietExportHost host;
    const ExportOutcome outcome =
        RunExportTo(q.Kind == 0 ? ExportKind::Xls : ExportKind::Doc, data, q.Options, q.Out, host);
    if (outcome.Status == ExportStatus::Succeeded) return Done;
    PrintError(outcome.Message);
    return Failed;
}

} // namespace cli
