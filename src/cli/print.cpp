#include "cli.h"
#include "common/error.h"
#include "common/numbers.h"
#include "doc/document.h"
#include "print/pagesetup.h"
#include "print/printpreview.h"
#include "print/report.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <stdexcept>

namespace cli {

namespace {
// A printer's resolution: the picture page prints 1250 page pixels across its circle.
constexpr int PdfDpi = 300;
} // namespace

int Print(const QStringList &argList)
{
    Args a;
    QChar sep;
    try {
        a = Parse(argList, {QStringLiteral("pdf"), QStringLiteral("precision"), QStringLiteral("decimal-separator")},
                  {QStringLiteral("picture")});
        if (a.positional.size() != 1) throw std::invalid_argument("print takes one job document");
        if (!a.has(QStringLiteral("pdf"))) throw std::invalid_argument("print needs --pdf OUT.pdf");
        sep = DecimalSeparator(a);
    } catch (const std::invalid_argument &e) {
        PrintError(QString::fromUtf8(e.what()));
        return Usage;
    }

    LoadSettingsForCli();
    SettingsRecord &s = Settings();
    if (a.has(QStringLiteral("precision"))) {
        int32_t p = 0;
        if (!numbers::TryInt(a.value(QStringLiteral("precision")), p) || p < 0 || p > 15) {
            PrintError(QStringLiteral("--precision takes a whole number from 0 to 15"));
            return Usage;
        }
        s.Precision = int8_t(p);
    }

    JobDocument doc;
    const QString path = a.positional[0];
    if (!OpenForCli(doc, path, sep)) return Failed;
    const JobResults results = ComputeJob(doc, s.Precision, sep);
    if (!results.Error.isEmpty()) {
        PrintError(results.Error);
        return Failed;
    }

    ReportInput in;
    in.Fields = doc.Inputs;
    in.Listing = results.Lines;
    in.ListingFont = s.OutputFont;
    in.Caption = DocumentCaption(doc.Path, QStringLiteral("Kruhomer")); // as the window shows it
    in.PictureTab = a.flags.contains(QStringLiteral("picture"));
    in.Picture = MakePictureInputs(doc.job, doc.CoordSystem);

    // no printer here: the pages are laid out on an A4 PDF sheet
    TPrintPreview engine([](TPrinterOrientation o) { return std::optional<PageDevice>(PdfPageDevice(PdfDpi, o)); });
    engine.ApplyStoredLayout();
    try {
        if (!BuildReport(engine, in, s, PageSetupFile(), sep)) {
            PrintError(NothingToPrintText());
            return Failed;
        }
        WritePdf(engine, a.value(QStringLiteral("pdf")), PdfDpi, in.Caption);
    } catch (const Error &e) {
        PrintError(e.text());
        return Failed;
    }
    return Done;
}

} // namespace cli
