#include "cli.h"
#include "common/error.h"
#include "common/numbers.h"
#include "doc/document.h"
#include "cnc/cncoutput.h"
#include "pagesetup.h"
#include "paper.h"
#include "printpreview.h"
#include "report.h"
#include "setupsheet.h"
#include "drilltemplate.h"
#include "settings/registry.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QDate>
#include <QLocale>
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
        a = Parse(
            argList,
            {QStringLiteral("pdf"), QStringLiteral("precision"),
             QStringLiteral("decimal-separator"), QStringLiteral("paper")},
            {QStringLiteral("picture"), QStringLiteral("template"), QStringLiteral("setup-sheet")});
        if (a.positional.size() != 1) throw std::invalid_argument("print takes one job document");
        if (!a.has(QStringLiteral("pdf"))) throw std::invalid_argument("print needs --pdf OUT.pdf");
        int kinds = 0;
        for (const char *kind : {"picture", "template", "setup-sheet"})
            kinds += a.flags.contains(QLatin1String(kind)) ? 1 : 0;
        if (kinds > 1)
            throw std::invalid_argument(
                "--picture, --template and --setup-sheet exclude each other");
        if (a.has(QStringLiteral("paper")) && !PaperByName(a.value(QStringLiteral("paper"))))
            throw std::invalid_argument("--paper takes A4, A3 or Letter");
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

    const bool shopFloor = a.flags.contains(QStringLiteral("template")) ||
                           a.flags.contains(QStringLiteral("setup-sheet"));
    const std::optional<Paper> paper = a.has(QStringLiteral("paper"))
                                           ? PaperByName(a.value(QStringLiteral("paper")))
                                           : std::optional<Paper>();
    // no printer here: the pages are laid out on a PDF sheet, A4 unless --paper says otherwise
    const Paper sheet = paper.value_or(Paper::A4);
    TPrintPreview engine([sheet](TPrinterOrientation o) {
        return std::optional<PageDevice>(PaperPageDevice(sheet, PdfDpi, o));
    });
    engine.ApplyStoredLayout();
    engine.Language = s.Language;
    try {
        if (shopFloor) {
            if (results.Lines.isEmpty()) {
                PrintError(NothingToPrintText());
                return Failed;
            }
            if (a.flags.contains(QStringLiteral("template"))) {
                BuildTemplate(engine, MakeTemplateInput(doc, results));
            } else {
                SetupSheetInput sheetIn = MakeSetupSheetInput(doc, results, s.Precision, sep);
                sheetIn.Date =
                    QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
                sheetIn.CncWarnings = SetupSheetCncWarnings(doc, results, s.SaveDist, sep);
                try {
                    sheetIn.ProgramFile = ReadCncOutputChoice(registry::DefaultPath(), {}).File;
                } catch (const Error &) {
                    // the program file is only shown; a settings file that cannot be read leaves it
                    // out
                }
                BuildSetupSheet(engine, sheetIn);
            }
        } else if (!BuildReport(engine, in, s, PageSetupFile(), sep)) {
            PrintError(NothingToPrintText());
            return Failed;
        }
        if (paper || shopFloor)
            WritePdfOnPaper(engine, a.value(QStringLiteral("pdf")), sheet, PdfDpi, in.Caption);
        else
            WritePdf(engine, a.value(QStringLiteral("pdf")), PdfDpi, in.Caption);
    } catch (const Error &e) {
        PrintError(e.text());
        return Failed;
    }
    return Done;
}

} // namespace cli
