#include "cli.h"
#include "common/error.h"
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

// The command's arguments and the decimal separator; throws std::invalid_argument with the
// message.
Args ParsePrint(const QStringList &argList, QChar &sep)
{
    Args a = Parse(
        argList,
        {QStringLiteral("pdf"), QStringLiteral("precision"), QStringLiteral("decimal-separator"),
         QStringLiteral("paper")},
        {QStringLiteral("picture"), QStringLiteral("template"), QStringLiteral("setup-sheet")});
    if (a.positional.size() != 1) throw std::invalid_argument("print takes one job document");
    if (!a.has(QStringLiteral("pdf"))) throw std::invalid_argument("print needs --pdf OUT.pdf");
    int kinds = 0;
    for (const char *kind : {"picture", "template", "setup-sheet"})
        kinds += a.flags.contains(QLatin1String(kind)) ? 1 : 0;
    if (kinds > 1)
        throw std::invalid_argument("--picture, --template and --setup-sheet exclude each other");
    if (a.has(QStringLiteral("paper")) && !PaperByName(a.value(QStringLiteral("paper"))))
        throw std::invalid_argument("--paper takes A4, A3 or Letter");
    sep = DecimalSeparator(a);
    return a;
}

// The drilling template or the setup sheet of the job into `engine`; false after printing why
// there is nothing to print.
bool BuildShopFloorPages(TPrintPreview &engine, const Args &a, const JobDocument &doc,
                         const JobResults &results, QChar sep)
{
    const SettingsRecord &s = Settings();
    if (results.Lines.isEmpty()) {
        PrintError(NothingToPrintText());
        return false;
    }
    if (a.flags.contains(QStringLiteral("template"))) {
        BuildTemplate(engine, MakeTemplateInput(doc, results));
        return true;
    }
    SetupSheetInput sheetIn = MakeSetupSheetInput(doc, results, s.Precision, sep);
    sheetIn.Date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    sheetIn.CncWarnings = SetupSheetCncWarnings(doc, results, s.SaveDist, sep);
    try {
        sheetIn.ProgramFile = ReadCncOutputChoice(registry::DefaultPath(), {}).File;
    } catch (const Error &) {
        // the program file is only shown; a settings file that cannot be read leaves it out
    }
    BuildSetupSheet(engine, sheetIn);
    return true;
}

} // namespace

int Print(const QStringList &argList)
{
    Args a;
    QChar sep;
    try {
        a = ParsePrint(argList, sep);
    } catch (const std::invalid_argument &e) {
        PrintError(QString::fromUtf8(e.what()));
        return Usage;
    }

    LoadSettingsForCli();
    SettingsRecord &s = Settings();
    try {
        if (a.has(QStringLiteral("precision")))
            s.Precision = int8_t(SettingsOption(a, QStringLiteral("precision"), "Precision"));
    } catch (const std::invalid_argument &e) {
        PrintError(QString::fromUtf8(e.what()));
        return Usage;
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
            if (!BuildShopFloorPages(engine, a, doc, results, sep)) return Failed;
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
