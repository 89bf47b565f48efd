// The CNC windows driven as a user would: the definition with its pick list and the machine and
// tool editor on real list files.
#include "app/MainF.h"
#include "cnc/CncDefF.h"
#include "cnc/CncOutF.h"
#include "cnc/ListEditF.h"
#include "cnc/PickF.h"
#include "cnc/generator.h"
#include "cnc/lists.h"
#include "common/dialogs.h"
#include "common/keyfilters.h"
#include "common/radiogroup.h"
#include "common/programdir.h"
#include "common/spinfield.h"
#include "settings/registry.h"
#include "settings/settings.h"
#include "cncwindowtest.h"
#include "support/testenv.h"
#include "support/mainformtest.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>

using cncwindowtest::CncWindowsTest;
using cncwindowtest::kMachines;
using cncwindowtest::kTools;
using cncwindowtest::S;
using testenv::WhenShownThen;

// A form built with no definition is expected to start with drilling on and tapping off, program
// number 1, and OK disabled, since no machine has been chosen yet.
TEST_F(CncWindowsTest, DefinitionFirstOpening)
{
    TCncDefForm form(nullptr, dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), S("Definice CNC programu"));
    EXPECT_TRUE(form.Vrtani.chkPouzit->isChecked());
    EXPECT_FALSE(form.Zavitovani.chkPouzit->isChecked());
    EXPECT_EQ(form.seCisloProgramu->text(), S("1"));
    // The two operations start on different cycle kinds, 0 for drilling and 1 for tapping, so one
    // shared default would fail one of these checks.
    EXPECT_EQ(form.Vrtani.rgDruh->itemIndex(), 0);
    EXPECT_EQ(form.Zavitovani.rgDruh->itemIndex(), 1);
    EXPECT_FALSE(form.btnOK->isEnabled());
    // Tab captions may carry a mnemonic ampersand, so it is removed before comparing.
    EXPECT_EQ(form.pcOperace->tabText(0).remove(u'&'), S("Vrtání"));
    EXPECT_EQ(form.pcOperace->tabText(1).remove(u'&'), S("Závitování"));
    // the control names of both operations, built by one piece of code
    for (const char *name :
         {"chkVrtat",          "edtVNastroj",       "edtVPrumer",   "seVPozice",
          "seVTabulka",        "edtVRychlost",      "edtVPosuv",    "rgVrtani",
          "edtVPodprogram",    "edtVNajezd",        "edtVHloubka",  "edtVPrejezd",
          "edtVProdlevaStart", "edtVProdlevaKonec", "edtVPrvni",    "edtVUber",
          "chkZavitovat",      "edtZNastroj",       "edtZPrumer",   "seZPozice",
          "seZTabulka",        "edtZRychlost",      "edtZStoupani", "rgZavitovani",
          "edtZPodprogram",    "edtZNajezd",        "edtZHloubka",  "edtZPrejezd",
          "edtZProdlevaKonec", "edtZSmerZpet",      "edtZSmerPo"})
        EXPECT_NE(form.findChild<QWidget *>(QLatin1String(name)), nullptr) << name;
    // Nothing was changed, so reading the form back must give a default-constructed CncDefinition;
    // this ties the widget defaults above to the definition's own defaults.
    EXPECT_EQ(form.Definition(), CncDefinition());
}

// Each pick window is answered by a callback registered with WhenShown before the click that opens
// it, and the values it captures are checked only after that click returns.
TEST_F(CncWindowsTest, MachineFromThePickList)
{
    TCncDefForm form(nullptr, dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QString caption;
    QStringList rows;
    // The caption and every row are copied out while the pick window is still open, because they
    // are checked once it is gone.
    WhenShown<TPickForm>([&](TPickForm *pick) {
        caption = pick->windowTitle();
        for (int i = 0; i < pick->lbSeznam->count(); ++i)
            rows.append(pick->lbSeznam->item(i)->text());
        SelectRow(pick, S("Heidenhain"));
        QTest::mouseClick(pick->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(form.btnStroj, Qt::LeftButton);
    EXPECT_EQ(caption, S("Výběr položky"));
    // The rows are the section names of kMachines, in the order the file lists them.
    EXPECT_EQ(rows, (QStringList{S("Fanuc"), S("Heidenhain")}));
    EXPECT_EQ(form.edtStroj->text(), S("Heidenhain"));
    // The system label is taken from the System key of the chosen machine, TNC 640 in the
    // Heidenhain section.
    EXPECT_EQ(form.lblSystem->text(), S("TNC 640"));
    // Choosing a machine is what enables OK.
    EXPECT_TRUE(form.btnOK->isEnabled());

    // Storno keeps the machine.
    WhenShown<TPickForm>([&](TPickForm *pick) {
        SelectRow(pick, S("Fanuc"));
        QTest::mouseClick(pick->btnStorno, Qt::LeftButton);
    });
    QTest::mouseClick(form.btnStroj, Qt::LeftButton);
    EXPECT_EQ(form.edtStroj->text(), S("Heidenhain"));

    // OK with no row selected empties the machine and disables OK.
    WhenShown<TPickForm>([&](TPickForm *pick) {
        // Both the current row and the selection are cleared, so the pick window has no choice at
        // all when OK is clicked.
        pick->lbSeznam->setCurrentRow(-1);
        pick->lbSeznam->clearSelection();
        QTest::mouseClick(pick->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(form.btnStroj, Qt::LeftButton);
    EXPECT_EQ(form.edtStroj->text(), QString());
    EXPECT_EQ(form.lblSystem->text(), QString());
    EXPECT_FALSE(form.btnOK->isEnabled());

    // By keyboard: the pick button, a row by the arrow keys, Enter.
    WhenShown<TPickForm>([&](TPickForm *pick) {
        // The test expects two Down presses to end on Heidenhain, the second row, so the machine
        // ends where the mouse left it.
        QTest::keyClick(pick->lbSeznam, Qt::Key_Down);
        QTest::keyClick(pick->lbSeznam, Qt::Key_Down);
        QTest::keyClick(pick, Qt::Key_Return);
    });
    // Space on the focused button clicks it, which opens the pick window the way a keyboard user
    // would.
    form.btnStroj->setFocus();
    QTest::keyClick(form.btnStroj, Qt::Key_Space);
    EXPECT_EQ(form.edtStroj->text(), S("Heidenhain"));
    // Every message box the form raises goes through dialogs, so an empty boxes list means none
    // appeared during any of the picks.
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

// Closing the tool pick, even with Storno, looks up the tool named in the field in the tool list
// again: hand-typed tool values are replaced and cycle values are kept.
TEST_F(CncWindowsTest, ToolValuesComeFromTheListEvenAfterStorno)
{
    TCncDefForm form(nullptr, dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    WhenShown<TPickForm>([&](TPickForm *pick) {
        SelectRow(pick, S("Vrták 8,5"));
        QTest::mouseClick(pick->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(form.Vrtani.btnNastroj, Qt::LeftButton);
    EXPECT_EQ(form.Vrtani.edtNastroj->text(), S("Vrták 8,5"));
    // The diameter 8,5 is the Diameter key of the Vrták 8,5 section in kTools.
    EXPECT_EQ(form.Vrtani.edtPrumer->text(), S("8,5"));

    // typed by hand, then the pick list left with Storno: the tool's values come back
    form.Vrtani.edtPrumer->setText(S("9"));
    form.Vrtani.sePozice->setText(S("77"));
    form.Vrtani.edtHloubka->setText(S("-20"));
    WhenShown<TPickForm>(
        [&](TPickForm *pick) { QTest::mouseClick(pick->btnStorno, Qt::LeftButton); });
    QTest::mouseClick(form.Vrtani.btnNastroj, Qt::LeftButton);
    const CncDefinition d = form.Definition();
    EXPECT_EQ(d.Drill.Tool, S("Vrták 8,5"));
    EXPECT_EQ(d.Drill.Diameter, S("8,5"));
    // Position 4 and Table 14 are that section's Position and Offset keys, so the 77 typed by hand
    // is gone.
    EXPECT_EQ(d.Drill.Position, S("4"));
    EXPECT_EQ(d.Drill.Table, S("14"));
    EXPECT_EQ(d.Drill.Speed, S("25"));
    EXPECT_EQ(d.Drill.Feed, S("0,15"));
    EXPECT_EQ(d.Drill.Depth, S("-20")) << "a cycle value is not the tool's";

    // The tap's pitch comes from the tool's feed; a name the list lacks reads as zeros.
    WhenShown<TPickForm>([&](TPickForm *pick) {
        SelectRow(pick, S("Závitník M10"));
        QTest::mouseClick(pick->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(form.Zavitovani.btnNastroj, Qt::LeftButton);
    // The tap's feed is the Feed key of Závitník M10, 1,5.
    EXPECT_EQ(form.Definition().Tap.Feed, S("1,5"));
    // This name has no section in kTools, so after Storno the lookup finds nothing and the tool
    // values read as 0.
    form.Zavitovani.edtNastroj->setText(S("Neznámý"));
    WhenShown<TPickForm>(
        [&](TPickForm *pick) { QTest::mouseClick(pick->btnStorno, Qt::LeftButton); });
    QTest::mouseClick(form.Zavitovani.btnNastroj, Qt::LeftButton);
    EXPECT_EQ(form.Definition().Tap.Diameter, S("0"));
    EXPECT_EQ(form.Definition().Tap.Position, S("0"));
    EXPECT_EQ(form.Definition().Tap.Feed, S("0"));
}

// Rejected keys beep, and beeps counts them across the whole test, so each expected count includes
// all the earlier ones.
TEST_F(CncWindowsTest, DefinitionKeyFiltersAndLimits)
{
    TCncDefForm form(nullptr, dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The window is made active so that the typed keys and the focus moves that trigger the field
    // limits reach it.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The separator is taken from DecimalSeparator(), so the typed numbers hold whichever
    // separator is in force.
    const QString sep = QString(DecimalSeparator());

    form.Vrtani.edtNajezd->setText(S("5"));
    // A minus after a digit is refused: the text stays 5 and the beep count becomes 1.
    Type(form.Vrtani.edtNajezd, S("-"));
    EXPECT_EQ(form.Vrtani.edtNajezd->text(), S("5"));
    EXPECT_EQ(beeps, 1);
    form.Vrtani.edtNajezd->clear();
    Type(form.Vrtani.edtNajezd, S("-2"));
    EXPECT_EQ(form.Vrtani.edtNajezd->text(), S("-2")) << "a signed field takes a leading minus";

    // The second separator is refused, so 8, separator, 5 stays and the count goes from 1 to 2.
    Type(form.Vrtani.edtPrumer, S("8") + sep + S("5") + sep);
    EXPECT_EQ(form.Vrtani.edtPrumer->text(), S("8") + sep + S("5"));
    EXPECT_EQ(beeps, 2);
    // The minus and the letter are both refused, two beeps, taking the count from 2 to 4.
    Type(form.Vrtani.edtPrumer, S("-x"));
    EXPECT_EQ(beeps, 4) << "an unsigned field takes no minus, no letter";
    // The minus and the separator are both refused, taking the count from 4 to 6 and leaving just
    // 1.
    Type(form.Vrtani.edtPodprogram, S("-1") + sep);
    EXPECT_EQ(form.Vrtani.edtPodprogram->text(), S("1")) << "digits only";
    EXPECT_EQ(beeps, 6);

    // A subprogram beyond 16 bits is held to the limit when the field is left.
    form.Zavitovani.edtPodprogram->setText(S("40000"));
    form.Zavitovani.edtPodprogram->setFocus();
    form.Zavitovani.edtNajezd->setFocus();
    EXPECT_EQ(form.Zavitovani.edtPodprogram->text(), S("32767"));
    form.Vrtani.edtPodprogram->setText(S("99999")); // pasted, never left: held all the same
    // Definition() applies the same limit when it reads the field, so a field that never lost the
    // focus is held too.
    EXPECT_EQ(form.Definition().Drill.Subprogram, S("32767"));

    // Spin fields: the program number within 1 ... 9999, the tap's position without a range.
    form.seCisloProgramu->setText(S("12345"));
    form.seCisloProgramu->setFocus();
    form.Zavitovani.sePozice->setFocus();
    EXPECT_EQ(form.seCisloProgramu->text(), S("9999"));
    // The tap's position keeps 70000 when it is left, while the drill's position below is clamped
    // to 32767: the two position fields are set up differently.
    form.Zavitovani.sePozice->setText(S("70000"));
    form.seCisloProgramu->setFocus();
    EXPECT_EQ(form.Zavitovani.sePozice->text(), S("70000"));
    form.Vrtani.sePozice->setText(S("70000"));
    form.Vrtani.sePozice->setFocus();
    form.seCisloProgramu->setFocus();
    EXPECT_EQ(form.Vrtani.sePozice->text(), S("32767"));

    // Focus colours: the settings' colours while a field has the focus.
    form.Vrtani.edtHloubka->setFocus();
    const QColor focused = form.Vrtani.edtHloubka->palette().color(QPalette::Base);
    form.Vrtani.edtPrejezd->setFocus();
    EXPECT_NE(form.Vrtani.edtHloubka->palette().color(QPalette::Base), focused);
}

// EditCncDefinition shows the form modally, starting from the given definition, and returns the
// edited definition together with Accepted, whether OK or Storno closed it.
TEST_F(CncWindowsTest, OkFillsTheDrillingNumbersStornoKeepsWhatWasTyped)
{
    int help = 0;
    CncDefinition start;
    // Only the machine name is given; the system label is expected to be looked up in the machine
    // list when the form is shown.
    start.edtStroj = S("Fanuc");
    WhenShown<TCncDefForm>([&](TCncDefForm *form) {
        EXPECT_EQ(form->lblSystem->text(), S("Fanuc 0i-MF")) << "read on showing";
        // F1 calls the help callback with the form's context, and help keeps that context for the
        // check below.
        QTest::keyClick(form, Qt::Key_F1);
        form->Vrtani.edtHloubka->setText(S("-12"));
        form->Zavitovani.chkPouzit->setChecked(true);
        QTest::mouseClick(form->btnStorno, Qt::LeftButton);
    });
    CncDefinitionResult r =
        EditCncDefinition(nullptr, dialogs, start, [&](int context) { help = context; });
    EXPECT_EQ(help, 5);
    EXPECT_FALSE(r.Accepted);
    // Storno still returns what was typed, so the caller can open the form again with it.
    EXPECT_EQ(r.Definition.Drill.Depth, S("-12"));
    EXPECT_TRUE(r.Definition.Tap.Used);
    EXPECT_EQ(r.Definition.Drill.Diameter, QString()) << "Storno fills nothing";
    // The system label that was looked up on showing is part of the returned definition.
    EXPECT_EQ(r.Definition.lblSystem, S("Fanuc 0i-MF"));

    WhenShown<TCncDefForm>([&](TCncDefForm *form) {
        EXPECT_EQ(form->Vrtani.edtHloubka->text(), S("-12"))
            << "the definition outlives the window";
        QTest::keyClick(form, Qt::Key_Return);
    });
    // The first result goes back in, so the second run starts from what was typed; the help
    // callback is empty because F1 is not pressed.
    r = EditCncDefinition(nullptr, dialogs, r.Definition, {});
    EXPECT_TRUE(r.Accepted);
    // OK writes 0 into the empty drilling numbers, while the tapping diameter stays empty.
    EXPECT_EQ(r.Definition.Drill.Diameter, S("0"));
    EXPECT_EQ(r.Definition.Drill.Speed, S("0"));
    EXPECT_EQ(r.Definition.Drill.Feed, S("0"));
    EXPECT_EQ(r.Definition.Tap.Diameter, QString());
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

namespace {

// Opens the list editor on one page and drives its list and its name editor; form is rebuilt by
// each Show.
class ListEditorTest : public CncWindowsTest {
protected:
    // The page is chosen with Open before the window is shown, and the window is then made active
    // so that key clicks and focus moves reach it.
    void Show(TListEditForm::Page page)
    {
        form = std::make_unique<TListEditForm>(nullptr, dialogs);
        form->Open(page);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // Returns the names in the list, top to bottom.
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < form->tvSeznam->count(); ++i)
            names.append(form->tvSeznam->item(i)->text());
        return names;
    }
    // Clicks the centre of the row in the viewport, as a user would, rather than setting the
    // current item directly, and then asserts that the click selected that row.
    void Select(const QString &name)
    {
        const auto found = form->tvSeznam->findItems(name, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty());
        const QRect r = form->tvSeznam->visualItemRect(found.first());
        QTest::mouseClick(form->tvSeznam->viewport(), Qt::LeftButton, {}, r.center());
        ASSERT_EQ(form->tvSeznam->currentItem(), found.first());
    }
    // Types a name into the open name editor and confirms it with Enter.
    void TypeName(const QString &name)
    {
        // Lets the name editor that the action just opened take the focus before it is looked up.
        QApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // The focused line edit must be inside the list view, so it is the item's name editor and
        // not one of the page fields.
        ASSERT_TRUE(form->tvSeznam->isAncestorOf(editor));
        editor->selectAll();
        editor->insert(name); // as typed; the key simulation knows no accented letters
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // A field of the editor's pages by its object name.
    template <typename W = QLineEdit> W *Field(const char *name) const
    {
        W *w = form->findChild<W *>(QLatin1String(name));
        if (!w) ADD_FAILURE() << "no field " << name;
        return w;
    }
    // Replaced by each Show and kept until the fixture itself is destroyed.
    std::unique_ptr<TListEditForm> form;
};

} // namespace

// A new machine reaches the list file only once one of its fields is left, and a rename writes its
// section again under the new name with every key.
TEST_F(ListEditorTest, AddTypeRenameMachine)
{
    Show(TListEditForm::Machines);
    EXPECT_EQ(form->windowTitle(), S("Seznam položek"));
    EXPECT_EQ(Names(), (QStringList{S("Fanuc"), S("Heidenhain")}));
    EXPECT_TRUE(form->tsStroj->isVisible());
    EXPECT_FALSE(form->tsNastroj->isVisible());

    // Adding creates a row with a proposed name and fills the page with new-entry values, here a
    // first block of 10.
    form->aPridat->trigger();
    EXPECT_EQ(form->tvSeznam->currentItem()->text(), S("Nový stroj"));
    EXPECT_EQ(Field("sePrvniBlok")->text(), S("10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); // the proposed name is kept
    QApplication::processEvents();
    EXPECT_EQ(testenv::ReadAll(MachinesPath()), QByteArray(kMachines)) << "nothing written yet";
    Type(Field("edtSystem"), S("Sinumerik 840D"));
    form->tvSeznam->setFocus(); // leaving the field writes it
    // the list file stays in the 8-bit code page
    EXPECT_EQ(testenv::ReadAll(MachinesPath()),
              QByteArray(kMachines) + "\r\n[Nov\xFD stroj]\r\nSystem=Sinumerik 840D\r\n")
        << testenv::ReadAll(MachinesPath()).toPercentEncoding(" []=").toStdString();

    // After the rename, the section holds every machine key: the typed System and the new-entry
    // values shown, including a first block of 10, an increment of 5 and a last block of 9999.
    form->aUpravit->trigger();
    TypeName(S("DMG Mori"));
    EXPECT_EQ(Names(), (QStringList{S("Fanuc"), S("Heidenhain"), S("DMG Mori")}));
    EXPECT_EQ(
        testenv::ReadAll(MachinesPath()),
        QByteArray(kMachines) +
            "\r\n[DMG Mori]\r\nSystem=Sinumerik 840D\r\nCommentBegin=\r\nCommentEnd=\r\nBlock=\r\n"
            "BlockFirst=10\r\nBlockIncrement=5\r\nBlockLast=9999\r\nStartAfterOverStep=0\r\n");
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

// Names are compared with other entries regardless of case, so FANUC clashes with Fanuc, while a
// case-only rename of an entry's own name is accepted.
TEST_F(ListEditorTest, RenameToATakenNameIsRefused)
{
    Show(TListEditForm::Machines);
    Select(S("Heidenhain"));
    form->aUpravit->trigger();
    // FANUC differs from Fanuc only in case and is refused.
    TypeName(S("FANUC"));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].caption, S("Chyba"));
    // The message shows the typed name after a \r.
    EXPECT_EQ(dialogs.boxes[0].text, S("Položka tohoto názvu už v seznamu je:\rFANUC."));
    EXPECT_EQ(testenv::ReadAll(MachinesPath()), QByteArray(kMachines))
        << "neither entry is touched";
    EXPECT_EQ(Names(), (QStringList{S("Fanuc"), S("Heidenhain")}));
    // the editor is open again on the typed name, so it can be mended
    QApplication::processEvents();
    auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), S("FANUC"));
    editor->setText(S("TNC"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Names(), (QStringList{S("Fanuc"), S("TNC")}));
    // The rename carries Heidenhain's keys over to TNC, so its System is still TNC 640.
    EXPECT_EQ(ReadMachine(S("TNC")).System, S("TNC 640"));
    EXPECT_FALSE(ListNames(MachinesPath()).contains(S("Heidenhain")));
    // a control family's switch writes its key at once and goes along with a rename
    ASSERT_TRUE(Field<QCheckBox>("chkZnamenko")->isVisible());
    EXPECT_FALSE(Field<QCheckBox>("chkZnamenko")->isChecked());
    // Clicking writes ExplicitSign at once, without any field being left.
    QTest::mouseClick(Field<QCheckBox>("chkZnamenko"), Qt::LeftButton);
    EXPECT_TRUE(ReadMachine(S("TNC")).ExplicitSign);
    EXPECT_FALSE(ReadMachine(S("TNC")).DecimalPoint) << "the others stay off";
    // A rename keeps the ExplicitSign key that was just written.
    form->aUpravit->trigger();
    TypeName(S("TNC 640"));
    EXPECT_TRUE(ReadMachine(S("TNC 640")).ExplicitSign);
    // Changing rows reloads the check box from each entry's own keys.
    Select(S("Fanuc"));
    EXPECT_FALSE(Field<QCheckBox>("chkZnamenko")->isChecked());
    Select(S("TNC 640"));
    EXPECT_TRUE(Field<QCheckBox>("chkZnamenko")->isChecked());
    // The entry goes back to TNC, so the case-only rename that follows is checked against its own
    // name.
    form->aUpravit->trigger();
    TypeName(S("TNC"));
    // the entry's own name in another case is its own
    form->aUpravit->trigger();
    TypeName(S("tnc"));
    EXPECT_EQ(Names(), (QStringList{S("Fanuc"), S("tnc")}));
    // The only box is still the one from the refusal above; the case-only rename raised none.
    EXPECT_EQ(dialogs.boxes.size(), 1);
}

TEST_F(ListEditorTest, ToolRenameKeepsEveryFieldDeleteAsksFirst)
{
    Show(TListEditForm::Tools);
    EXPECT_TRUE(form->tsNastroj->isVisible());
    Select(S("Vrták 8,5"));
    EXPECT_EQ(Field("edtPosuv")->text(), S("0,15"));
    form->aUpravit->trigger();
    TypeName(S("Vrták 8,5 HSS"));
    // want holds all five keys of the Vrták 8,5 section: Position and Offset as numbers, the
    // others as text.
    Tool want;
    want.Diameter = S("8,5");
    want.Position = 4;
    want.Offset = 14;
    want.Speed = S("25");
    want.Feed = S("0,15");
    EXPECT_EQ(ReadTool(S("Vrták 8,5 HSS")), want);
    // The renamed tool is expected after Závitník M10, so its section ends up at the end of the
    // file.
    EXPECT_EQ(ListNames(ToolsPath()), (QStringList{S("Závitník M10"), S("Vrták 8,5 HSS")}));

    // No keeps the tool; Yes deletes it
    Select(S("Závitník M10"));
    form->tvSeznam->setFocus();
    // No Yes answer is queued yet, so the delete only asks its question and the file stays as it
    // was.
    QTest::keyClick(form->tvSeznam, Qt::Key_Delete);
    EXPECT_EQ(ListNames(ToolsPath()), (QStringList{S("Závitník M10"), S("Vrták 8,5 HSS")}));
    ASSERT_EQ(dialogs.Kinds(), QStringList{"question"});
    EXPECT_EQ(dialogs.boxes[0].text, S("Smazat položku \"Závitník M10\"?"));
    // Yes is queued for the next question, so the second Delete removes the tool.
    dialogs.questionAnswers = {QMessageBox::Yes};
    QTest::keyClick(form->tvSeznam, Qt::Key_Delete);
    EXPECT_EQ(ListNames(ToolsPath()), (QStringList{S("Vrták 8,5 HSS")}));
    EXPECT_EQ(Names(), (QStringList{S("Vrták 8,5 HSS")}));
}

// Edits typed for Fanuc must be written under Fanuc when another row is selected, and not under
// the row that becomes current.
TEST_F(ListEditorTest, AFieldIsWrittenUnderTheEntryItWasTypedFor)
{
    Show(TListEditForm::Machines);
    Select(S("Fanuc"));
    Field("edtBlok")->clear();
    Type(Field("edtBlok"), S("X"));
    // The keys go after the 9999 already in the field, making 999900.
    Type(Field("sePosledniBlok"), S("00")); // 999900, beyond the five digits of the range
    Select(S("Heidenhain"));
    EXPECT_EQ(ReadMachine(S("Fanuc")).BlockLast, 99999) << "held to the range";
    EXPECT_EQ(ReadMachine(S("Fanuc")).Block, S("X"));
    EXPECT_EQ(Field("edtSystem")->text(), S("TNC 640"));
    EXPECT_EQ(Field("sePrvniBlok")->text(), S("10")) << "a missing key shows the new entry's value";

    // Typing into a field and closing with "Zavřít" keeps the edit.
    Type(Field("edtBlok"), S("B"));
    // Closing the window writes the pending edit for Heidenhain.
    form->aZavrit->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ReadMachine(S("Heidenhain")).Block, S("B"));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

// With the tool list file removed, the editor opens empty and creates the file for its first
// entry.
TEST_F(ListEditorTest, NoToolListYet)
{
    QFile::remove(ToolsPath());
    Show(TListEditForm::Tools);
    EXPECT_TRUE(Names().isEmpty());
    form->aPridat->trigger();
    TypeName(S("Fréza 10"));
    EXPECT_TRUE(QFile::exists(ToolsPath())) << "the name's end writes the entry";
    Type(Field("edtPrumer"), S("10"));
    form->aPridat->trigger(); // leaves the field: written under the first tool
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(ReadTool(S("Fréza 10")).Diameter, S("10"));
    // The second proposed name appears after the tool typed for the first row.
    EXPECT_EQ(Names(), (QStringList{S("Fréza 10"), S("Nový nástroj")}));
    form->aPridat->trigger(); // the proposed name is not one the list has
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // The proposal is numbered 2 because Nový nástroj is already taken.
    EXPECT_EQ(Names(), (QStringList{S("Fréza 10"), S("Nový nástroj"), S("Nový nástroj 2")}));
}
