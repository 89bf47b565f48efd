/*
 * Maps the export kinds to their file extensions and writers, and runs one export. RunExport
 * checks the target and fills in a default name before handing the built path to RunExportTo.
 * RunExportTo passes RunWriterTo a factory for the kind's writer, so the writer is made only when
 * RunWriterTo calls it. MakeExportData gathers the texts and the picture at its normal scale.
 */
#include "exportrun.h"
#include "common/error.h"
#include "common/programdir.h"
#include "common/savefile.h"
#include "doc/document.h"
#include "cadexport.h"
#include "officeexport.h"
#include "export/textexport.h"
#include "settings/lang.h"
#include "settings/textids.h"

QString ExportExtension(ExportKind kind)
{
    switch (kind) {
    case ExportKind::Csv:
        return QStringLiteral(".csv");
    case ExportKind::Text:
        return QStringLiteral(".txt");
    case ExportKind::Xls:
        return QStringLiteral(".xlsx");
    case ExportKind::Doc:
        return QStringLiteral(".docx");
    case ExportKind::Dxf:
        return QStringLiteral(".dxf");
    case ExportKind::Svg:
        return QStringLiteral(".svg");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

std::unique_ptr<ExportWriter> MakeExportWriter(ExportKind kind, const ExportData &data,
                                               const ExportOptions &options)
{
    switch (kind) {
    case ExportKind::Csv:
        return textexport::MakeCsvWriter(data, options);
    case ExportKind::Text:
        return textexport::MakeTextWriter(data, options);
    case ExportKind::Xls:
        return officeexport::MakeXlsxWriter(data, options);
    case ExportKind::Doc:
        return officeexport::MakeDocxWriter(data, options);
    case ExportKind::Dxf:
    case ExportKind::Svg:
        // Both drawn kinds share one writer, which is told which of the two to write.
        return MakeCadWriter(kind, data);
    }
    // A value outside the enumeration throws an error instead of returning no writer.
    throw Error(LangText(textid::UnknownExportKind) + QLatin1Char('.'));
}

QColor ResultColor(const ExportOutcome &outcome)
{
    return outcome.Status == ExportStatus::Succeeded ? ExportGreen : ExportRed;
}

QString ExportPath(ExportKind kind, const ExportOptions &options)
{
    return options.Folder + options.Name + ExportExtension(kind);
}

ExportOutcome RunExport(ExportKind kind, const ExportData &data, ExportOptions &options,
                        ExportHost &host)
{
    ExportOutcome out;
    // Marks the outcome as refused, with the language text of `text` as its message, and returns
    // it.
    auto refuse = [&](int text) {
        out.Status = ExportStatus::Refused;
        out.Message = LangText(text);
        return out;
    };
    if (options.Folder.isEmpty()) return refuse(textid::ExportFolderMissing);
    // The default name is written back into the caller's options, so the later steps and the
    // caller both see it.
    if (options.Name.isEmpty()) options.Name = data.DefaultName;
    // Only CSV needs a separator.
    if (kind == ExportKind::Csv && options.Separator.isEmpty())
        return refuse(textid::SeparatorMissing);
    // Reached only after every check has passed.
    MakeDefaultExportFolder(options.Folder);
    return RunExportTo(kind, data, options, ExportPath(kind, options), host);
}

QString ExportFailureText(const QString &path, const QString &reason)
{
    // The quoted path joins the first part of the error text, together with the system's reason;
    // the folder hint follows after a carriage return.
    return ErrorText(LangText(textid::ExportFileFailed) + QStringLiteral(" \"") + path +
                         QLatin1Char('"'),
                     reason) +
           QLatin1Char('\r') + LangText(textid::ExportFolderWhere);
}

ExportOutcome RunExportTo(ExportKind kind, const ExportData &data, const ExportOptions &options,
                          const QString &path, ExportHost &host)
{
    return RunWriterTo([&] { return MakeExportWriter(kind, data, options); }, path, host);
}

ExportData MakeExportData(const JobDocument &doc, const JobResults &results, int precision,
                          QChar sep)
{
    ExportData d;
    // Only the ExportTexts part of the data is assigned here; the font, sheet name and default
    // name keep their defaults.
    static_cast<ExportTexts &>(d) = MakeExportTexts(doc, results, precision, sep);
    const PictureScale scale = NormalScale(doc.job.PitchDiameter, doc.job.HoleDiameter);
    PictureSource p;
    p.In = MakePictureInputs(doc.job, doc.CoordSystem);
    // The picture is a square whose side is the normal scale's side.
    p.Size = QSize(scale.Side, scale.Side);
    p.Circle = scale.Circle;
    p.Hole = scale.Hole;
    p.Holes = results.Holes;
    d.Picture = p;
    return d;
}
