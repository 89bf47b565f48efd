#include "printing.h"
#include "common/error.h"
#include "PreviewF.h"
#include "common/dialogs.h"
#include "common/keyfilters.h"
#include "pagesetup.h"
#include "report.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <memory>

QPrinter *CurrentPrinter()
{
    static std::unique_ptr<QPrinter> printer;
    if (QPrinterInfo::availablePrinterNames().isEmpty()) return nullptr;
    if (!printer) {
        QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull()) info = QPrinterInfo::availablePrinters().value(0);
        printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
    return printer->isValid() ? printer.get() : nullptr;
}

PageDevice PrinterPageDevice(QPrinter &printer)
{
    PageDevice d;
    d.DpiX = printer.logicalDpiX();
    d.DpiY = printer.logicalDpiY();
    const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
    d.PhysicalWidth = paper.width();
    d.PhysicalHeight = paper.height();
    d.OffsetX = page.left() - paper.left();
    d.OffsetY = page.top() - paper.top();
    d.PageWidth = page.width();
    d.PageHeight = page.height();
    return d;
}

QPrinter *RequirePrinter(const TPrintPreview &engine)
{
    QPrinter *printer = CurrentPrinter();
    if (!printer)
        throw Error(engine.LibText(printid::NoPrinters, BuiltinPrintText(printid::NoPrinters)) +
                    QLatin1Char('.'));
    return printer;
}

void ShowingErrors(Dialogs &dialogs, const std::function<void()> &step)
{
    try {
        step();
    } catch (const Error &e) {
        dialogs.Error(LangText(textid::Error), e.text());
    }
}

bool AskPrintRange(QWidget *parent, QPrinter &printer, TPrintPreview &engine)
{
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    const int count = std::max(1, engine.PageCount());
    dialog.setMinMax(1, count);
    printer.setFromTo(1, count);
    printer.setPrintRange(QPrinter::AllPages);
    if (dialog.exec() != QDialog::Accepted) return false;
    engine.Orientation =
        printer.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
    engine.Copies = printer.copyCount();
    return true;
}

PageDeviceSource PrinterSource()
{
    return [](TPrinterOrientation orientation) -> std::optional<PageDevice> {
        QPrinter *printer = CurrentPrinter();
        if (!printer) return PdfPageDevice(PdfDpi, orientation);
        printer->setPageOrientation(orientation == poLandscape ? QPageLayout::Landscape
                                                               : QPageLayout::Portrait);
        const PageDevice d = PrinterPageDevice(*printer);
        if (d.PhysicalWidth <= 0 || d.PhysicalHeight <= 0) return std::nullopt;
        return d;
    };
}

bool PrintRange(TPrintPreview &engine, int first, int last)
{
    QPrinter *printer = RequirePrinter(engine);
    printer->setPageOrientation(engine.Orientation == poLandscape ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);
    printer->setCopyCount(engine.Copies);
    printer->setDocName(engine.Title);
    printer->setFullPage(false);
    return engine.PrintRange(*printer, PrinterPageDevice(*printer), first, last);
}

bool PrintWithDialog(QWidget *parent, TPrintPreview &engine)
{
    QPrinter *printer = RequirePrinter(engine);
    if (!AskPrintRange(parent, *printer, engine)) return false;
    if (printer->printRange() == QPrinter::PageRange)
        PrintRange(engine, printer->fromPage() - 1, printer->toPage() - 1);
    else
        PrintRange(engine, 0, engine.PageCount() - 1);
    return true;
}

void RunReport(QWidget *parent, Dialogs &dialogs, TPrintPreview &engine, const ReportInput &in,
               ReportAction action)
{
    ShowingErrors(dialogs, [&] {
        if (!BuildReport(engine, in, Settings(), PageSetupFile(), DecimalSeparator())) {
            dialogs.Warning(LangText(textid::Warning), NothingToPrintText());
            return;
        }
        auto print = [&] {
            // the preview's "Tisk..." without a printer: the PDF file, as Ctrl+P offers it
            if (!CurrentPrinter()) {
                const QString folder = Settings().ExportPath;
                const QString file = Settings().ExportFile + QStringLiteral(".pdf");
                ReportToPdf(parent, dialogs, engine, in,
                            QFileInfo(folder).isDir() ? QDir(folder).filePath(file) : file);
                return;
            }
            ShowingErrors(dialogs, [&] { PrintWithDialog(parent, engine); });
        };
        if (action == ReportAction::Preview)
            ShowPreview(parent, engine, print);
        else
            print();
    });
}

QString ReportToPdf(QWidget *parent, Dialogs &dialogs, const TPrintPreview &engine,
                    const ReportInput &in, const QString &proposal)
{
    QString path;
    try {
        TPrintPreview pdf([](TPrinterOrientation o) {
            return std::optional<PageDevice>(PdfPageDevice(PdfDpi, o));
        });
        pdf.ApplyStoredLayout();
        pdf.SetPageUnits(engine.PageUnits());
        pdf.TextOptions = engine.TextOptions; // the picture keeps the margins last in force
        pdf.Orientation = engine.Orientation;
        pdf.Language = engine.Language;
        pdf.DllFolder = engine.DllFolder;
        if (!BuildReport(pdf, in, Settings(), PageSetupFile(), DecimalSeparator())) {
            dialogs.Warning(LangText(textid::Warning), NothingToPrintText());
            return {};
        }
        path = dialogs.SaveFileName(
            parent,
            LangText(textid::ActPrintPdf).remove(QLatin1Char('&')).remove(QStringLiteral("...")),
            proposal, LangText(textid::PdfFilter) + QStringLiteral(" (*.pdf)"),
            QStringLiteral("pdf"));
        if (path.isEmpty()) return {};
        WritePdf(pdf, path, PdfDpi, in.Caption);
    } catch (const Error &e) {
        dialogs.Error(LangText(textid::Error), e.text());
        return {};
    }
    return path;
}
