// Pictures of the hole selection, the angle entry and the options window (every page) in Czech
// and English: build folder/screenshots/*.png, for a person to look at. The checks catch what
// can be measured: every visible label, button and check box shows its whole text, and the
// windows fit a screen of 700 x 500.
#include "calc/DegreesF.h"
#include "calc/HoleSelF.h"
#include "settings/lang.h"
#include "settings/OptionsF.h"
#include "settings/settings.h"
#include "support/testenv.h"
#include "support/windowtest.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test ends with PNG files in the screenshots folder, plus failures for any window too large
// or any text cut short.
class DialogShots : public testenv::WindowTest {
protected:
    static QString Folder() { return testenv::BinaryDir() + QStringLiteral("/screenshots"); }

    // This shows the widget, grabs it to a file named after it, and checks its size and that no
    // visible text is clipped.
    void Shoot(QWidget *w, const QString &name)
    {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        Idle(20);
        EXPECT_LE(w->width(), 700) << name.toStdString();
        EXPECT_LE(w->height(), 500) << name.toStdString();
        // grab() renders the widget into a pixmap; save() returns false if the folder is missing,
        // which is why ShootAll creates it first.
        EXPECT_TRUE(w->grab().save(Folder() + QLatin1Char('/') + name + QStringLiteral(".png")));
        for (QLabel *l : w->findChildren<QLabel *>()) {
            // Hidden and empty labels are skipped, and so are word-wrapped ones, because they can
            // lay out narrower than their size hint without cutting text.
            if (!l->isVisible() || l->text().isEmpty() || l->wordWrap()) continue;
            // A width below the size hint means the text is cut off, and the message names the
            // picture and the label.
            EXPECT_GE(l->width(), l->sizeHint().width())
                << name.toStdString() << " " << l->objectName().toStdString();
        }
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            // "..." is made narrow on purpose
            if (!b->isVisible() || b->text().isEmpty() || b->text() == QStringLiteral("..."))
                continue;
            EXPECT_GE(b->width(), b->sizeHint().width())
                << name.toStdString() << " " << b->objectName().toStdString();
        }
    }

    void ShootAll(const QString &language)
    {
        // The folder has to exist before the first Shoot saves into it.
        QDir().mkpath(Folder());
        PictureInputs job;
        job.HoleCount = 12;
        job.PitchDiameter = 100;
        job.FirstAngle = 15;
        THoleSelForm holes(dialogs);
        holes.Setup(job);
        holes.chkTreti->click();
        Shoot(&holes, QStringLiteral("holesel-") + language);

        TDegreesForm degrees;
        degrees.SetAngle(22.5);
        Shoot(&degrees, QStringLiteral("degrees-") + language);

        TOptionsForm options(dialogs);
        SettingsRecord s;
        s.PendingLanguage = 1; // the warning in red
        options.Fill(s);
        const char *pages[] = {"general", "languages", "colours", "output"};
        // Index i selects both the page and its name in pages[], so the two lists must stay in the
        // same order.
        for (int i = 0; i < 4; ++i) {
            options.PageControl1->setCurrentIndex(i);
            Shoot(&options, QStringLiteral("options-%1-%2").arg(QLatin1String(pages[i]), language));
        }
    }
};

TEST_F(DialogShots, Czech)
{
    // Both language libraries are copied into the scratch program folder, but no SetLanguage call
    // is made, so the windows show the texts in effect at start.
    testenv::ScratchProgramFolder dir{"lang"};
    for (const char *lib : {"czech.so", "english.so"})
        QFile::copy(testenv::BinaryDir() + QStringLiteral("/lang/") + QLatin1String(lib),
                    dir.filePath(QStringLiteral("lang/") + QLatin1String(lib)));
    ShootAll(QStringLiteral("cs"));
}

TEST_F(DialogShots, English)
{
    testenv::ScratchProgramFolder dir{"lang"};
    for (const char *lib : {"czech.so", "english.so"})
        ASSERT_TRUE(
            QFile::copy(testenv::BinaryDir() + QStringLiteral("/lang/") + QLatin1String(lib),
                        dir.filePath(QStringLiteral("lang/") + QLatin1String(lib))));
    // The language is switched only after both libraries are in the scratch folder.
    SetLanguage(1);
    ShootAll(QStringLiteral("en"));
}

} // namespace
