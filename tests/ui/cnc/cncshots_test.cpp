// Pictures of the CNC windows at 700 x 500, in Czech and, when the English library is built, in
// English: build folder/screenshots/cnc-*.png, for a person to look at. The checks catch what can
// be measured: every visible label, check box and button shows its whole text.
#include "cnc/CncDefF.h"
#include "cnc/CncOutF.h"
#include "cnc/generator.h"
#include "cnc/ListEditF.h"
#include "cnc/PickF.h"
#include "cnc/lists.h"
#include "common/dialogs.h"
#include "common/keyfilters.h"
#include "common/programdir.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "support/testenv.h"
#include "support/windowtest.h"

#include <QAbstractButton>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each test builds every CNC window from the shipped lists, photographs it and checks that no text
// is clipped.
class CncShotsTest : public testenv::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        // Created up front, so saving each picture finds its folder in place.
        QDir().mkpath(Folder());
        SetProgramFolder(testenv::BinaryDir()); // the shipped lists
        SetLibraryFolder(testenv::BinaryDir()); // and the language libraries, which only it holds
    }

    static QString Folder() { return testenv::BinaryDir() + QStringLiteral("/screenshots"); }

    // The window is resized to 700 × 500, shown, and given idle time to lay out before the grab.
    // Each visible label and button with text must then be at least as wide as its size hint; a
    // narrower one is cutting off its text.
    static void Shoot(QWidget *w, const QString &name)
    {
        w->resize(700, 500);
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        Idle();
        EXPECT_TRUE(w->grab().save(Folder() + QStringLiteral("/cnc-%1.png").arg(name)));
        for (QLabel *l : w->findChildren<QLabel *>()) {
            if (!l->isVisible() || l->text().isEmpty()) continue;
            EXPECT_GE(l->width(), l->sizeHint().width())
                << name.toStdString() << ": " << l->text().toStdString();
        }
        for (QAbstractButton *b : w->findChildren<QAbstractButton *>()) {
            if (!b->isVisible() || b->text().isEmpty()) continue;
            EXPECT_GE(b->width(), b->sizeHint().width())
                << name.toStdString() << ": " << b->text().toStdString();
        }
    }

    void ShootAll(const QString &language)
    {
        // The definition uses the first machine, the second tool for drilling and the last tool
        // for tapping, so at least one machine and two tools are needed.
        const QStringList machines = ListNames(MachinesPath()), tools = ListNames(ToolsPath());
        ASSERT_FALSE(machines.isEmpty());
        ASSERT_GE(tools.size(), 2);

        TCncDefForm def(nullptr, dialogs);
        CncDefinition d;
        d.edtStroj = machines.first();
        d.Drill.Tool = tools[1];
        TakeTool(d.Drill, ReadTool(tools[1]), DecimalSeparator());
        d.Drill.Approach = QStringLiteral("2");
        d.Drill.Depth = QStringLiteral("-18");
        d.Tap.Used = true;
        d.Tap.Tool = tools.last();
        TakeTool(d.Tap, ReadTool(tools.last()), DecimalSeparator());
        def.SetDefinition(d);
        Shoot(&def, language + QStringLiteral("-definition"));
        // Index 1 shows the tapping page of the same definition.
        def.pcOperace->setCurrentIndex(1);
        Shoot(&def, language + QStringLiteral("-definition-tapping"));
        def.hide();

        TPickForm pick(nullptr);
        pick.Prepare(tools, 10002, tools[1]);
        Shoot(&pick, language + QStringLiteral("-pick"));
        pick.hide();

        TListEditForm editor(nullptr, dialogs);
        editor.Open(TListEditForm::Machines);
        // A row is selected so the editor shows the details of a list entry, not an empty form.
        editor.tvSeznam->setCurrentRow(0);
        Shoot(&editor, language + QStringLiteral("-machines"));
        editor.hide();
        editor.Open(TListEditForm::Tools);
        editor.tvSeznam->setCurrentRow(1);
        Shoot(&editor, language + QStringLiteral("-tools"));
        editor.hide();

        TCncOutForm out(nullptr, dialogs);
        // the pictures are of the language named, not of the built-in texts
        EXPECT_EQ(out.windowTitle(), language == QLatin1String("en")
                                         ? QStringLiteral("Save CNC Program")
                                         : QStringLiteral("Uložení CNC výstupu"));
        // A sample path with the editor checked, so both parts of the choice appear in the
        // picture.
        out.SetChoice({QStringLiteral("/home/cnc/O1234.nc"), true});
        Shoot(&out, language + QStringLiteral("-output"));
        out.hide();
        GeneratorInput yz;
        yz.Axis1 = QLatin1Char('Y');
        yz.Axis2 = QLatin1Char('Z');
        yz.ToolAxis = QLatin1Char('X');
        yz.PlaneCode = QStringLiteral("G19");
        // The warning is set directly from a YZ job, so the picture shows the wrapped plane label.
        out.SetPlaneWarning(PlaneWarning(yz));
        Shoot(&out, language + QStringLiteral("-output-plane"));
        EXPECT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes.first().text.toStdString();
    }
};

TEST_F(CncShotsTest, Czech)
{
    ShootAll(QStringLiteral("cs"));
}

TEST_F(CncShotsTest, English)
{
    // The English pictures need the language library in the build folder's lang folder; without it
    // the test is skipped, not failed.
    if (!QFile::exists(testenv::BinaryDir() + QStringLiteral("/lang/english.so")))
        GTEST_SKIP() << "no English library";
    SetLanguage(1);
    ShootAll(QStringLiteral("en"));
}

} // namespace
