#pragma once
// The printer behind the print engine: its metrics as the engine's reference device, the system
// print dialog and the printing of a page range.

#include "printpreview.h"

#include <functional>

class Dialogs;
class QPrinter;
class QWidget;
struct ReportInput;

// The program's one printer, kept for the whole run as the system printer would be: the printer,
// orientation and copies last chosen stay chosen. Null when no printer is installed.
QPrinter *CurrentPrinter();
// The current printer; throws Error ("Nejsou dostupné žádné tiskárny.") without one.
QPrinter *RequirePrinter(const TPrintPreview &engine);
// The system print dialog for `printer` with the page range 1 to PageCount, all pages chosen;
// on confirmation the printer's orientation and copies become the engine's. False when
// cancelled.
bool AskPrintRange(QWidget *parent, QPrinter &printer, TPrintPreview &engine);
// Runs `step`; an Error it throws is shown in an error box.
void ShowingErrors(Dialogs &dialogs, const std::function<void()> &step);
// The metrics of a printer, in its device pixels.
PageDevice PrinterPageDevice(QPrinter &printer);
// The resolution of a PDF page, as kruhomer-cli print writes one.
constexpr int PdfDpi = 300;
// The engine's reference device: the current printer with the orientation set; without a
// printer the A4 page of a PDF file, so the preview shows what the PDF will hold.
PageDeviceSource PrinterSource();

// Prints pages first to last (from 0) on the current printer with the engine's orientation and
// copies. Throws Error ("Nejsou dostupné žádné tiskárny.") without a printer.
bool PrintRange(TPrintPreview &engine, int first, int last);
// The system print dialog with the page range 1 to PageCount; on confirmation the printer's
// orientation and copies become the engine's and the chosen range is printed. False when
// cancelled. Throws Error without a printer.
bool PrintWithDialog(QWidget *parent, TPrintPreview &engine);

// The main window's "Náhled" and "Tisk...": builds the report (a warning when the listing is
// empty) and shows it in the preview, whose "Tisk..." prints, or prints it through the print
// dialog. Errors are shown in an error box.
enum class ReportAction { Preview, Print };
void RunReport(QWidget *parent, Dialogs &dialogs, TPrintPreview &engine, const ReportInput &in,
               ReportAction action);
// The report into a PDF file, with or without a printer: asks for the file (proposing
// `proposal`), lays the pages out on an A4 PDF page as kruhomer-cli print does, with the page
// setup and the orientation of `engine`, and writes the file. Returns the path written, empty
// when nothing was (cancelled, nothing to print, or an error shown).
QString ReportToPdf(QWidget *parent, Dialogs &dialogs, const TPrintPreview &engine,
                    const ReportInput &in, const QString &proposal);
