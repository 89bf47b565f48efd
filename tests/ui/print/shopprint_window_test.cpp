// The shop-floor printouts from the main window's file menu: preview and print of the drilling
// template and the setup sheet.
#include "app/MainF.h"
#include "app/inputpanel.h"
#include "common/spinfield.h"
#include "print/PreviewF.h"
#include "print/printing.h"
#include "printpreview.h"
#include "support/testenv.h"
#include "support/windowtest.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
class ShopPrintWindow : public testenv::WindowTest {};
} // namespace

TEST_F(ShopPrintWindow, FileMenuPreviewsTemplateAndSetupSheet)
{
    TMainForm w(dialogs);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    Idle();
    auto *menu = w.mnuSoubor->findChild<QMenu *>(QStringLiteral("mnuDilna"));
    ASSERT_NE(menu, nullptr);
    QStringList names;
    // Separators are skipped, so the comparison below checks only the four commands and their
    // order.
    for (QAction *a : menu->actions())
        if (!a->isSeparator()) names << a->objectName();
    EXPECT_EQ(names, (QStringList{"aSablonaNahled", "aSablonaTisk", "aListNahled", "aListTisk"}));
    auto action = [&w](const char *name) { return w.findChild<QAction *>(QLatin1String(name)); };
    EXPECT_EQ(action("aSablonaNahled")->text(), QStringLiteral("Náhled šablony 1:1"));
    EXPECT_EQ(action("aListTisk")->statusTip(), QStringLiteral("Vytiskne list pro obsluhu stroje"));

    // No calculation has run yet, so the preview opens no window and leaves exactly one warning
    // box.
    action("aSablonaNahled")->trigger(); // nothing computed yet
    ASSERT_EQ(dialogs.Kinds(), QStringList{QStringLiteral("warning")});
    EXPECT_EQ(dialogs.boxes[0].text, QStringLiteral("Není co tisknout!"));

    // The three entries are filled and aVypocet is triggered so that RichEdit1 holds a result and
    // the printouts have something to show.
    w.Panel1->sePocet->setText(QStringLiteral("12"));
    w.Panel1->edtPrumer->setText(QStringLiteral("600"));
    w.Panel1->edtOtvor->setText(QStringLiteral("20"));
    w.aVypocet->trigger();
    ASSERT_FALSE(w.RichEdit1->toPlainText().isEmpty());
    struct Case {
        const char *action;
        bool severalPages;
    };
    // The template preview is expected to span more than one page and the setup sheet exactly one.
    for (const Case c : {Case{"aSablonaNahled", true}, Case{"aListNahled", false}}) {
        QString shown;
        // The preview is modal, so trigger() below does not return until it closes; this
        // zero-delay timer fires inside the preview's own event loop, reads its first status field
        // and closes it, which lets trigger() return.
        QTimer::singleShot(0, [&] {
            auto *preview = qobject_cast<TPreviewForm *>(QApplication::activeModalWidget());
            ASSERT_NE(preview, nullptr);
            shown = preview->StatusBar[0]->text();
            preview->btnZavrit->click();
        });
        action(c.action)->trigger();
        // PrintPreview1 still holds the page count after the preview window has closed.
        const int pages = w.PrintPreview1->PageCount();
        EXPECT_EQ(pages > 1, c.severalPages) << c.action;
        // For example, a template of 3 pages must have shown "Strana 1 z 3".
        EXPECT_EQ(shown, QStringLiteral("Strana 1 z %1").arg(pages)) << c.action;
    }
    // Neither preview adds a box; the only one is the earlier warning.
    EXPECT_EQ(dialogs.boxes.size(), 1);

    // printing asks for a printer first
    if (!CurrentPrinter()) {
        // This branch runs only when no printer is available, and it expects a second box saying
        // there are none.
        action("aSablonaTisk")->trigger();
        ASSERT_EQ(dialogs.boxes.size(), 2);
        EXPECT_EQ(dialogs.boxes[1].text, QStringLiteral("Nejsou dostupné žádné tiskárny."));
    }
}
