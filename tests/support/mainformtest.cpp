/*
 * Opens the main window for a test and waits until it is exposed and active. It then drives a
 * computation by typing the hole count and pitch and pressing F9. The window is destroyed before
 * the base fixture tears down.
 */
#include "mainformtest.h"
#include "app/inputpanel.h"
#include "common/spinfield.h"

#include <QLineEdit>

namespace testenv {

void MainFormTest::TearDown()
{
    window.reset();
    WindowTest::TearDown();
}

TMainForm &MainFormTest::Open()
{
    window = std::make_unique<TMainForm>(dialogs);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    Reactivate();
    Idle();
    return *window;
}

void MainFormTest::Reactivate()
{
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
}

void MainFormTest::Compute(const QString &count, const QString &pitch)
{
    window->Panel1->sePocet->setText(count);
    window->Panel1->edtPrumer->setText(pitch);
    QTest::keyClick(window.get(), Qt::Key_F9);
}

} // namespace testenv
