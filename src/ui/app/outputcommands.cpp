// The main window's export and print commands: they take the job and its results, with the
// listing as the user left it and the picture as the window shows it.
#include "MainF.h"

#include "calc/picture.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "common/keyfilters.h"
#include "common/helpkey.h"
#include "common/numbers.h"
#include "common/programdir.h"
#include "export/ExportF.h"
#include "exportrun.h"
#include "pagesetup.h"
#include "print/PageSetupF.h"
#include "print/printing.h"
#include "report.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTabWidget>

void TMainForm::imgNahledClick()
{
    if (!ScrollBox1->PictureValid()) return;
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        m_dialogs.Error(LangText(textid::Error), LibText(Settings().Language, printid::NoPrinters,
                                                         BuiltinPrintText(printid::NoPrinters)));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setDocName(windowTitle());
    QPainter painter;
    if (painter.begin(&printer)) {
        ScrollBox1->RenderPicture(painter);
        painter.end();
    }
    QApplication::restoreOverrideCursor();
}

ReportInput TMainForm::CurrentReportInput() const
{
    ReportInput in;
    in.Fields = Document.Inputs;
    in.Listing = RichEdit1->Lines();
    in.ListingFont = RichEdit1->ListingFont();
    in.Caption = windowTitle();
    in.PictureTab = PageControl1->currentWidget() == tsObrazek;
    in.Picture = CurrentPictureInputs();
    // the picture of a job changed since its computation is no longer shown: nothing to print
    if (in.PictureTab && !ScrollBox1->PictureValid()) in.Listing.clear();
    return in;
}

void TMainForm::aNastaveniExecute()
{
    try {
        PrintPreview1->Language = Settings().Language;
        ShowPageSetup(this, m_dialogs, *PrintPreview1, PageSetupFile());
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), e.text());
    }
}

void TMainForm::aNahledExecute()
{
    RunReport(this, m_dialogs, *PrintPreview1, CurrentReportInput(), ReportAction::Preview);
}

void TMainForm::aTiskExecute()
{
    // without a printer the report can still go to a PDF file
    if (!CurrentPrinter()) {
        aTiskPdfExecute();
        return;
    }
    RunReport(this, m_dialogs, *PrintPreview1, CurrentReportInput(), ReportAction::Print);
}

void TMainForm::aTiskPdfExecute()
{
    const QString folder = Settings().ExportPath;
    MakeDefaultExportFolder(folder);
    const QString name = Document.Path.isEmpty() ? Settings().ExportFile
                                                 : QFileInfo(Document.Path).completeBaseName();
    const QString file = name + QStringLiteral(".pdf");
    const QString proposal = QFileInfo(folder).isDir() ? QDir(folder).filePath(file) : file;
    ReportToPdf(this, m_dialogs, *PrintPreview1, CurrentReportInput(), proposal);
}

ExportData TMainForm::CurrentExportData() const
{
    ExportData data = MakeExportData(Document, Results, Settings().Precision, DecimalSeparator());
    // what the window shows in place of the computed: the listing with the user's edits, its
    // font, and the picture at the scale it is shown
    data.Lines = RichEdit1->Lines();
    const FontDescriptor font = RichEdit1->ListingFont();
    data.FontFace = font.Name;
    data.FontSize = font.Size;
    data.Picture->In = ScrollBox1->Inputs();
    data.Picture->Size = ScrollBox1->Image()->size();
    data.Picture->Circle = ScrollBox1->CircleSize();
    data.Picture->Hole = ScrollBox1->HoleSize();
    if (!QApplication::applicationDisplayName().isEmpty())
        data.SheetName = QApplication::applicationDisplayName();
    data.DefaultName = Settings().ExportFile;
    return data;
}

// The listing tab runs the export wizard, the picture tab saves the picture.
void TMainForm::aExportExecute()
{
    const bool onPicture = PageControl1->currentWidget() == tsObrazek;
    // a listing typed after a change has no results of its job to export with it
    if (RichEdit1->toPlainText().isEmpty() || !HasResults() ||
        (onPicture && !ScrollBox1->PictureValid())) {
        m_dialogs.Warning(LangText(textid::Warning),
                          LangText(textid::NothingToExport) + QLatin1Char('!'));
        return;
    }
    const ExportData data = CurrentExportData();
    if (!onPicture) {
        if (!m_export) {
            m_export = new TExportForm(this, m_dialogs);
            InstallHelpKey(m_export, HelpExport, [this](int context) { ShowHelp(context); });
        }
        m_export->Execute(data);
        return;
    }
    // the save dialog starts in the export folder, made for it on a fresh install
    const QString folder = Settings().ExportPath;
    MakeDefaultExportFolder(folder);
    QString proposal = Settings().ExportFile;
    if (!folder.isEmpty() && QFileInfo(folder).isDir()) proposal = QDir(folder).filePath(proposal);
    try {
        ExportPicture(this, m_dialogs, *data.Picture, proposal, Settings().JpgQuality);
    } catch (const Error &e) {
        m_dialogs.Error(LangText(textid::Error), e.text());
    }
}
