#include "shopprint.h"
#include "PreviewF.h"
#include "common/controls.h"
#include "common/dialogs.h"
#include "common/error.h"
#include "cnc/cncoutput.h"
#include "common/keyfilters.h"
#include "report.h"
#include "setupsheet.h"
#include "drilltemplate.h"
#include "printing.h"
#include "settings/lang.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "settings/textids.h"

#include <QAction>
#include <QDate>
#include <QLocale>
#include <QMenu>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrinter>

namespace {

// The job options of the print system, as pairs of name and value: a property of Qt's CUPS
// print engine that its public interface does not name.
const auto CupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

void Build(TPrintPreview &engine, const ShopPrintJob &job, ShopLayout layout)
{
    if (layout == ShopLayout::Template) {
        BuildTemplate(engine, MakeTemplateInput(job.Document, job.Computed));
        return;
    }
    SetupSheetInput in =
        MakeSetupSheetInput(job.Document, job.Computed, Settings().Precision, DecimalSeparator());
    in.Date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    in.CncWarnings =
        SetupSheetCncWarnings(job.Document, job.Computed, Settings().SaveDist, DecimalSeparator());
    in.ProgramFile = job.ProgramFile;
    if (in.ProgramFile.isEmpty()) {
        // the output window keeps the file in the settings file; it may not have been opened yet
        try {
            in.ProgramFile = ReadCncOutputChoice(registry::DefaultPath(), {}).File;
        } catch (const Error &) {
            // only shown on the sheet: one that cannot be read is left out
        }
    }
    BuildSetupSheet(engine, in);
}

// The print dialog, then the pages laid out again for the printer and sheet chosen in it: a
// page recorded in another printer's pixels would print at another size.
bool PrintShop(QWidget *parent, TPrintPreview &engine, const std::function<void()> &build)
{
    QPrinter *printer = RequirePrinter(engine);
    if (!AskPrintRange(parent, *printer, engine)) return false;
    build();
    KeepActualSize(*printer);
    const int last = engine.PageCount() - 1;
    if (printer->printRange() == QPrinter::PageRange)
        PrintRange(engine, std::min(printer->fromPage() - 1, last),
                   std::min(printer->toPage() - 1, last));
    else
        PrintRange(engine, 0, last);
    return true;
}

} // namespace

void KeepActualSize(QPrinter &printer)
{
    QPrintEngine *engine = printer.printEngine();
    if (!engine) return;
    // a later option of the same name wins, so what the dialog chose is overruled
    QStringList options = engine->property(CupsOptions).toStringList();
    options << QStringLiteral("print-scaling") << QStringLiteral("none")
            << QStringLiteral("fit-to-page") << QStringLiteral("false")
            << QStringLiteral("number-up") << QStringLiteral("1");
    engine->setProperty(CupsOptions, options);
}

void RunShopPrint(QWidget *parent, Dialogs &dialogs, TPrintPreview &engine, const ShopPrintJob &job,
                  ShopLayout layout, ShopAction action)
{
    ShowingErrors(dialogs, [&] {
        if (job.Computed.Lines.isEmpty()) {
            dialogs.Warning(LangText(textid::Warning), NothingToPrintText());
            return;
        }
        engine.Language = Settings().Language;
        auto build = [&engine, &job, layout] { Build(engine, job, layout); };
        build();
        auto print = [&] { ShowingErrors(dialogs, [&] { PrintShop(parent, engine, build); }); };
        if (action == ShopAction::Preview)
            ShowPreview(parent, engine, print);
        else
            print();
    });
}

QMenu *MakeShopMenu(QWidget *window, QMenu *parentMenu,
                    std::function<void(ShopLayout, ShopAction)> run)
{
    using namespace textid;
    auto *menu = new QMenu(BuiltinText(MenuShop), parentMenu);
    menu->setObjectName(QStringLiteral("mnuDilna"));
    menu->setProperty("tag", int(MenuShop));
    const struct {
        const char *name;
        int tag;
        ShopLayout layout;
        ShopAction action;
    } commands[] = {
        {"aSablonaNahled", ActTemplatePreview, ShopLayout::Template, ShopAction::Preview},
        {"aSablonaTisk", ActTemplatePrint, ShopLayout::Template, ShopAction::Print},
        {"aListNahled", ActSetupPreview, ShopLayout::SetupSheet, ShopAction::Preview},
        {"aListTisk", ActSetupPrint, ShopLayout::SetupSheet, ShopAction::Print},
    };
    for (const auto &c : commands) {
        QAction *a = MakeAction(window, c.name, c.tag, QIcon());
        QObject::connect(a, &QAction::triggered, window, [run, c] { run(c.layout, c.action); });
        menu->addAction(a);
        if (c.action == ShopAction::Print && c.layout == ShopLayout::Template) menu->addSeparator();
    }
    parentMenu->addMenu(menu);
    return menu;
}
