#pragma once
// The shop-floor printouts from the main window: the drilling template at true size and the
// setup sheet, previewed or printed through the print engine.

#include "calc/job.h"
#include "doc/document.h"

#include <QString>
#include <functional>

class Dialogs;
class QMenu;
class QPrinter;
class QWidget;
class TPrintPreview;

enum class ShopLayout { Template, SetupSheet };
enum class ShopAction { Preview, Print };

// What the window hands over when a command runs: its job, the last computation and the file
// the CNC program was last written to.
struct ShopPrintJob {
    JobDocument Document;
    ComputeResult Computed;
    QString ProgramFile;
};

// Lays the printout out against the current printer (the screen without one) and shows its
// preview, whose "Tisk..." prints, or prints it through the print dialog. A warning when nothing
// has been computed; errors in an error box.
void RunShopPrint(QWidget *parent, Dialogs &dialogs, TPrintPreview &engine, const ShopPrintJob &job,
                  ShopLayout layout, ShopAction action);

// The file menu's submenu "Pro dílnu" with the preview and print command of each printout; the
// actions belong to `window`, so that its translation and status hints reach them.
QMenu *MakeShopMenu(QWidget *window, QMenu *parentMenu,
                    std::function<void(ShopLayout, ShopAction)> run);

// Asks the print system to print the pages as they are: not fitted to the sheet, one page a
// sheet. A template printed smaller than drawn would put every hole in the wrong place.
void KeepActualSize(QPrinter &printer);
