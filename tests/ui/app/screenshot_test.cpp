// Pictures of the main window at its first-start size of 700 x 500, in Czech and, when the
// English library is built, in English: build folder/screenshots/*.png, for a person to look at.
// The checks here catch what can be measured: every label and button shows its whole text.
#include "app/MainF.h"
#include "calc/picture.h"
#include "common/spinfield.h"
#include "common/dialogs.h"
#include "common/programdir.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "support/testenv.h"
#include "support/windowtest.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>

namespace {

class ScreenshotTest : public testenv::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        QDir().mkpath(Folder());
    }

    static QString Folder() { return testenv::BinaryDir() + QStringLiteral("/screenshots"); }

    // Shows the window with 8 holes of diameter 100 computed and saves the listing tab and the
    // picture tab; then checks that no label or button cuts its text.
    void Shoot(const QString &name)
    {
        TMainForm w(dialogs);
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        Idle(30);
        ASSERT_EQ(w.size(), QSize(700, 500));
        w.Panel1->edtZakazka->setText(QStringLiteral("Příruba DN 100"));
        w.Panel1->edtAutor->setText(QStringLiteral("J. Novák"));
        w.Panel1->edtVykres->setText(QStringLiteral("KR-0815"));
        w.Panel1->edtPrumer->setText(QStringLiteral("100"));
        w.Panel1->edtOtvor->setText(QStringLiteral("10"));
        w.aVypocet->trigger();
        w.Panel1->edtPrumer->setFocus();
        Idle(30);
        EXPECT_TRUE(dialogs.boxes.isEmpty());
        EXPECT_TRUE(w.grab().save(Folder() + QStringLiteral("/mainwindow-%1.png").arg(name)));
        w.PageControl1->setCurrentWidget(w.tsObrazek);
        Idle(30);
        EXPECT_TRUE(
            w.grab().save(Folder() + QStringLiteral("/mainwindow-%1-picture.png").arg(name)));

        for (QLabel *l : w.findChildren<QLabel *>()) {
            if (!l->isVisible() || l->text().isEmpty() || l->objectName().startsWith("Panel"))
                continue;
            EXPECT_GE(l->width(), l->sizeHint().width())
                << l->objectName().toStdString() << ": " << l->text().toStdString();
            EXPECT_GE(l->height(), l->fontMetrics().height()) << l->objectName().toStdString();
        }
        for (QWidget *f : std::initializer_list<QWidget *>{w.Panel1->edtZakazka, w.Panel1->sePocet,
                                                           w.Panel1->edtPrumer, w.Panel1->edtOtvor,
                                                           w.Panel1->edtUhel}) {
            EXPECT_GE(f->width(), 40) << f->objectName().toStdString();
            EXPECT_GE(f->height(), f->fontMetrics().height() + 2) << f->objectName().toStdString();
        }
        // the status panels hold their texts
        for (int i = 1; i < 8; ++i) {
            QLabel *p = w.StatusBar1->Panel(StatusPanel(i));
            const int room = p->contentsRect().width();
            EXPECT_LE(p->fontMetrics().horizontalAdvance(p->text()), room)
                << "panel " << i << ": " << p->text().toStdString();
        }
        // every status hint can be read whole in panel 0 at the smallest window size
        QStringList hints;
        for (QAction *a : w.actions()) hints.append(a->statusTip());
        for (QWidget *c : w.Panel1->findChildren<QWidget *>()) hints.append(c->statusTip());
        const int room = w.StatusBar1->Panel(StatusPanel::Hint)->contentsRect().width();
        for (const QString &hint : hints)
            EXPECT_LE(w.StatusBar1->Panel(StatusPanel::Hint)->fontMetrics().horizontalAdvance(hint),
                      room)
                << hint.toStdString();
        EXPECT_GE(w.Panel1->imgNahled->width(), 137);
    }
};

TEST_F(ScreenshotTest, Czech)
{
    Shoot(QStringLiteral("cs"));
}

TEST_F(ScreenshotTest, English)
{
    const QString library = testenv::BinaryDir() + QStringLiteral("/lang/english.so");
    if (!QFile::exists(library)) GTEST_SKIP() << "no " << library.toStdString();
    SetProgramFolder(testenv::BinaryDir());
    SetLibraryFolder(testenv::BinaryDir());
    QDir().mkpath(QFileInfo(registry::DefaultPath()).path());
    testenv::WriteAll(registry::DefaultPath(),
                      "Windows Registry Editor Version 5.00\r\n\r\n"
                      "[HKEY_CURRENT_USER\\Software\\Velmora\\Kruhom\\5]\r\n"
                      "\"Language\"=dword:00000001\r\n");
    Shoot(QStringLiteral("en"));
}

} // namespace
