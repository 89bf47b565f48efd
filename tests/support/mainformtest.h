#pragma once
// The fixture of the tests that drive the main window: the window fixture plus the main window
// itself, shown and active as the program starts it.
//
//   class ListingTest : public testenv::MainFormTest {};
//   TEST_F(ListingTest, Something) {
//       TMainForm &w = Open();
//       Compute("8", "100");
//       ...
//   }
#include "app/MainF.h"
#include "support/windowtest.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace testenv {

class MainFormTest : public WindowTest {
protected:
    void TearDown() override;

    // Creates and shows the window as the program does, and lets it become active.
    TMainForm &Open();
    // After a modal window the main window is active again, as the desktop makes it.
    void Reactivate();
    // Types the hole count and the pitch diameter and presses the compute key.
    void Compute(const QString &count, const QString &pitch);

    std::unique_ptr<TMainForm> window;
};

// Runs `act` on the modal window of type Form once it is up.
template <typename Form> void WhenModal(std::function<void(Form *)> act, int tries = 200)
{
    QTimer::singleShot(10, [act, tries] {
        auto *form = qobject_cast<Form *>(QApplication::activeModalWidget());
        if (!form) {
            ASSERT_GT(tries, 0) << "no window opened";
            WhenModal<Form>(act, tries - 1);
            return;
        }
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        act(form);
    });
}

// Runs `answer` on the next modal window of type T once it is shown.
template <typename T> void WhenShownThen(std::function<void(T *)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget()); w && w->isVisible()) {
            timer->stop();
            timer->deleteLater();
            answer(w);
        }
    });
    timer->start();
}

} // namespace testenv
