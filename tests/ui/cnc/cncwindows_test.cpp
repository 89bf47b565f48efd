// The CNC windows driven as a user would: the definition with its pick list, the machine and
// tool editor on real list files, and the output window with the generator behind it.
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
#include "support/testenv.h"
#include "support/windowtest.h"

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

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

const char kMachines[] =
    "[Fanuc]\r\nSystem=Fanuc 0i-MF\r\nCommentBegin=(\r\nCommentEnd=)\r\nBlock=N\r\n"
    "BlockFirst=10\r\nBlockIncrement=10\r\nBlockLast=9999\r\nStartAfterOverStep=0\r\n"
    "[Heidenhain]\r\nSystem=TNC 640\r\n";
const char kTools[] =
    "[Vrták 8,5]\r\nDiameter=8,5\r\nPosition=4\r\nOffset=14\r\nSpeed=25\r\nFeed=0,15\r\n"
    "[Závitník M10]\r\nDiameter=10\r\nPosition=5\r\nOffset=15\r\nSpeed=12\r\nFeed=1,5\r\n";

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

// A program folder of its own with the two lists.
class CncWindowsTest : public testenv::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        m_dir.emplace(std::initializer_list<const char *>{"data", "outputs"});
        testenv::WriteAll(MachinesPath(), kMachines);
        testenv::WriteAll(ToolsPath(), kTools);
    }
    void TearDown() override
    {
        m_dir.reset();
        WindowTest::TearDown();
    }

    template <typename T> static void WhenShown(std::function<void(T *)> answer)
    {
        WhenShownThen<T>(answer);
    }

    static void SelectRow(TPickForm *pick, const QString &name)
    {
        const auto found = pick->lbSeznam->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        pick->lbSeznam->setCurrentItem(found.first());
    }

    static void Type(QWidget *w, const QString &text)
    {
        w->setFocus();
        QTest::keyClicks(w, text);
    }

    std::optional<testenv::ScratchProgramFolder> m_dir;
};

} // namespace

TEST_F(CncWindowsTest, DefinitionFirstOpening)
{
    TCncDefForm form(nullptr, dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), S("Definice CNC programu"));
    EXPECT_TRUE(form.Vrtani.chkPouzit->isChecked());
    EXPECT_FALSE(form.Zavitovani.chkPouzit->isChecked());
    EXPECT_EQ(form.seCisloProgramu->text(), S("1"));
    EXPECT_EQ(form.Vrtani.rgDruh->itemIndex(), 0);
    EXPECT_EQ(form.Zavitovani.rgDruh->itemIndex(), 1);
    EXPECT_FALSE(form.btnOK->isEnabled());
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
    EXPECT_EQ(form.Definition(), CncDefinition());
}

TEST_F(CncWindowsTest, MachineFromThePickList)
{
    TCncDefForm form(nullptr, dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QString caption;
    QStringList rows;
    WhenShown<TPickForm>([&](TPickForm *pick) {
        caption = pick->windowTitle();
        for (int i = 0; i < pick->lbSeznam->count(); ++i)
            rows.append(pick->lbSeznam->item(i)->text());
        SelectRow(pick, S("Heidenhain"));
        QTest::mouseClick(pick->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(form.btnStroj, Qt::LeftButton);
    EXPECT_EQ(caption, S("Výběr položky"));
    EXPECT_EQ(rows, (QStringList{S("Fanuc"), S("Heidenhain")}));
    EXPECT_EQ(form.edtStroj->text(), S("Heidenhain"));
    EXPECT_EQ(form.lblSystem->text(), S("TNC 640"));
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
        QTest::keyClick(pick->lbSeznam, Qt::Key_Down);
        QTest::keyClick(pick->lbSeznam, Qt::Key_Down);
        QTest::keyClick(pick, Qt::Key_Return);
    });
    form.btnStroj->setFocus();
    QTest::keyClick(form.btnStroj, Qt::Key_Space);
    EXPECT_EQ(form.edtStroj->text(), S("Heidenhain"));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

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
    EXPECT_EQ(form.Definition().Tap.Feed, S("1,5"));
    form.Zavitovani.edtNastroj->setText(S("Neznámý"));
    WhenShown<TPickForm>(
        [&](TPickForm *pick) { QTest::mouseClick(pick->btnStorno, Qt::LeftButton); });
    QTest::mouseClick(form.Zavitovani.btnNastroj, Qt::LeftButton);
    EXPECT_EQ(form.Definition().Tap.Diameter, S("0"));
    EXPECT_EQ(form.Definition().Tap.Position, S("0"));
    EXPECT_EQ(form.Definition().Tap.Feed, S("0"));
}

TEST_F(CncWindowsTest, DefinitionKeyFiltersAndLimits)
{
    TCncDefForm form(nullptr, dialogs);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const QString sep = QString(DecimalSeparator());

    form.Vrtani.edtNajezd->setText(S("5"));
    Type(form.Vrtani.edtNajezd, S("-"));
    EXPECT_EQ(form.Vrtani.edtNajezd->text(), S("5"));
    EXPECT_EQ(beeps, 1);
    form.Vrtani.edtNajezd->clear();
    Type(form.Vrtani.edtNajezd, S("-2"));
    EXPECT_EQ(form.Vrtani.edtNajezd->text(), S("-2")) << "a signed field takes a leading minus";

    Type(form.Vrtani.edtPrumer, S("8") + sep + S("5") + sep);
    EXPECT_EQ(form.Vrtani.edtPrumer->text(), S("8") + sep + S("5"));
    EXPECT_EQ(beeps, 2);
    Type(form.Vrtani.edtPrumer, S("-x"));
    EXPECT_EQ(beeps, 4) << "an unsigned field takes no minus, no letter";
    Type(form.Vrtani.edtPodprogram, S("-1") + sep);
    EXPECT_EQ(form.Vrtani.edtPodprogram->text(), S("1")) << "digits only";
    EXPECT_EQ(beeps, 6);

    // A subprogram beyond 16 bits is held to the limit when the field is left.
    form.Zavitovani.edtPodprogram->setText(S("40000"));
    form.Zavitovani.edtPodprogram->setFocus();
    form.Zavitovani.edtNajezd->setFocus();
    EXPECT_EQ(form.Zavitovani.edtPodprogram->text(), S("32767"));
    form.Vrtani.edtPodprogram->setText(S("99999")); // pasted, never left: held all the same
    EXPECT_EQ(form.Definition().Drill.Subprogram, S("32767"));

    // Spin fields: the program number within 1 ... 9999, the tap's position without a range.
    form.seCisloProgramu->setText(S("12345"));
    form.seCisloProgramu->setFocus();
    form.Zavitovani.sePozice->setFocus();
    EXPECT_EQ(form.seCisloProgramu->text(), S("9999"));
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

TEST_F(CncWindowsTest, OkFillsTheDrillingNumbersStornoKeepsWhatWasTyped)
{
    int help = 0;
    CncDefinition start;
    start.edtStroj = S("Fanuc");
    WhenShown<TCncDefForm>([&](TCncDefForm *form) {
        EXPECT_EQ(form->lblSystem->text(), S("Fanuc 0i-MF")) << "read on showing";
        QTest::keyClick(form, Qt::Key_F1);
        form->Vrtani.edtHloubka->setText(S("-12"));
        form->Zavitovani.chkPouzit->setChecked(true);
        QTest::mouseClick(form->btnStorno, Qt::LeftButton);
    });
    CncDefinitionResult r =
        EditCncDefinition(nullptr, dialogs, start, [&](int context) { help = context; });
    EXPECT_EQ(help, 5);
    EXPECT_FALSE(r.Accepted);
    EXPECT_EQ(r.Definition.Drill.Depth, S("-12"));
    EXPECT_TRUE(r.Definition.Tap.Used);
    EXPECT_EQ(r.Definition.Drill.Diameter, QString()) << "Storno fills nothing";
    EXPECT_EQ(r.Definition.lblSystem, S("Fanuc 0i-MF"));

    WhenShown<TCncDefForm>([&](TCncDefForm *form) {
        EXPECT_EQ(form->Vrtani.edtHloubka->text(), S("-12"))
            << "the definition outlives the window";
        QTest::keyClick(form, Qt::Key_Return);
    });
    r = EditCncDefinition(nullptr, dialogs, r.Definition, {});
    EXPECT_TRUE(r.Accepted);
    EXPECT_EQ(r.Definition.Drill.Diameter, S("0"));
    EXPECT_EQ(r.Definition.Drill.Speed, S("0"));
    EXPECT_EQ(r.Definition.Drill.Feed, S("0"));
    EXPECT_EQ(r.Definition.Tap.Diameter, QString());
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

namespace {

class ListEditorTest : public CncWindowsTest {
protected:
    void Show(TListEditForm::Page page)
    {
        form = std::make_unique<TListEditForm>(nullptr, dialogs);
        form->Open(page);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    QStringList Names() const
    {
        QStringList names;
        for (int i = 0; i < form->tvSeznam->count(); ++i)
            names.append(form->tvSeznam->item(i)->text());
        return names;
    }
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
        QApplication::processEvents();
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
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
    std::unique_ptr<TListEditForm> form;
};

} // namespace

TEST_F(ListEditorTest, AddTypeRenameMachine)
{
    Show(TListEditForm::Machines);
    EXPECT_EQ(form->windowTitle(), S("Seznam položek"));
    EXPECT_EQ(Names(), (QStringList{S("Fanuc"), S("Heidenhain")}));
    EXPECT_TRUE(form->tsStroj->isVisible());
    EXPECT_FALSE(form->tsNastroj->isVisible());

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

TEST_F(ListEditorTest, RenameToATakenNameIsRefused)
{
    Show(TListEditForm::Machines);
    Select(S("Heidenhain"));
    form->aUpravit->trigger();
    TypeName(S("FANUC"));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].caption, S("Chyba"));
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
    EXPECT_EQ(ReadMachine(S("TNC")).System, S("TNC 640"));
    EXPECT_FALSE(ListNames(MachinesPath()).contains(S("Heidenhain")));
    // a control family's switch writes its key at once and goes along with a rename
    ASSERT_TRUE(Field<QCheckBox>("chkZnamenko")->isVisible());
    EXPECT_FALSE(Field<QCheckBox>("chkZnamenko")->isChecked());
    QTest::mouseClick(Field<QCheckBox>("chkZnamenko"), Qt::LeftButton);
    EXPECT_TRUE(ReadMachine(S("TNC")).ExplicitSign);
    EXPECT_FALSE(ReadMachine(S("TNC")).DecimalPoint) << "the others stay off";
    form->aUpravit->trigger();
    TypeName(S("TNC 640"));
    EXPECT_TRUE(ReadMachine(S("TNC 640")).ExplicitSign);
    Select(S("Fanuc"));
    EXPECT_FALSE(Field<QCheckBox>("chkZnamenko")->isChecked());
    Select(S("TNC 640"));
    EXPECT_TRUE(Field<QCheckBox>("chkZnamenko")->isChecked());
    form->aUpravit->trigger();
    TypeName(S("TNC"));
    // the entry's own name in another case is its own
    form->aUpravit->trigger();
    TypeName(S("tnc"));
    EXPECT_EQ(Names(), (QStringList{S("Fanuc"), S("tnc")}));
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
    Tool want;
    want.Diameter = S("8,5");
    want.Position = 4;
    want.Offset = 14;
    want.Speed = S("25");
    want.Feed = S("0,15");
    EXPECT_EQ(ReadTool(S("Vrták 8,5 HSS")), want);
    EXPECT_EQ(ListNames(ToolsPath()), (QStringList{S("Závitník M10"), S("Vrták 8,5 HSS")}));

    // No keeps the tool; Yes deletes it
    Select(S("Závitník M10"));
    form->tvSeznam->setFocus();
    QTest::keyClick(form->tvSeznam, Qt::Key_Delete);
    EXPECT_EQ(ListNames(ToolsPath()), (QStringList{S("Závitník M10"), S("Vrták 8,5 HSS")}));
    ASSERT_EQ(dialogs.Kinds(), QStringList{"question"});
    EXPECT_EQ(dialogs.boxes[0].text, S("Smazat položku \"Závitník M10\"?"));
    dialogs.questionAnswers = {QMessageBox::Yes};
    QTest::keyClick(form->tvSeznam, Qt::Key_Delete);
    EXPECT_EQ(ListNames(ToolsPath()), (QStringList{S("Vrták 8,5 HSS")}));
    EXPECT_EQ(Names(), (QStringList{S("Vrták 8,5 HSS")}));
}

TEST_F(ListEditorTest, AFieldIsWrittenUnderTheEntryItWasTypedFor)
{
    Show(TListEditForm::Machines);
    Select(S("Fanuc"));
    Field("edtBlok")->clear();
    Type(Field("edtBlok"), S("X"));
    Type(Field("sePosledniBlok"), S("00")); // 999900, beyond the five digits of the range
    Select(S("Heidenhain"));
    EXPECT_EQ(ReadMachine(S("Fanuc")).BlockLast, 99999) << "held to the range";
    EXPECT_EQ(ReadMachine(S("Fanuc")).Block, S("X"));
    EXPECT_EQ(Field("edtSystem")->text(), S("TNC 640"));
    EXPECT_EQ(Field("sePrvniBlok")->text(), S("10")) << "a missing key shows the new entry's value";

    // Typing into a field and closing with "Zavřít" keeps the edit.
    Type(Field("edtBlok"), S("B"));
    form->aZavrit->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ReadMachine(S("Heidenhain")).Block, S("B"));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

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
    EXPECT_EQ(Names(), (QStringList{S("Fréza 10"), S("Nový nástroj")}));
    form->aPridat->trigger(); // the proposed name is not one the list has
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(Names(), (QStringList{S("Fréza 10"), S("Nový nástroj"), S("Nový nástroj 2")}));
}

TEST_F(CncWindowsTest, OutputWindowFirstUseAndItsMemory)
{
    const QString settings = registry::DefaultPath();
    CncOutputChoice last;
    ASSERT_TRUE(QDir(m_dir->path()).mkpath(S("out")));
    const QString chosen = QDir(m_dir->path()).filePath(S("out/díl 1.nc"));
    dialogs.saveAnswers = {chosen};
    WhenShown<TCncOutForm>([&](TCncOutForm *w) {
        EXPECT_EQ(w->windowTitle(), S("Uložení CNC výstupu"));
        EXPECT_EQ(w->edtSoubor->text(), QString());
        EXPECT_FALSE(w->btnOK->isEnabled());
        EXPECT_TRUE(w->chkExterniEditor->isChecked());
        EXPECT_FALSE(w->lblRovina->isVisible()) << "an XY job needs no warning";
        Type(w->edtSoubor, S("a\\b/c:d*e?f\"g<h>i|j"));
        EXPECT_EQ(w->edtSoubor->text(), S("abcdefghij"));
        EXPECT_EQ(beeps, 9);
        EXPECT_TRUE(w->btnOK->isEnabled());
        QTest::mouseClick(w->btnUlozit, Qt::LeftButton);
        ASSERT_EQ(dialogs.Kinds(), QStringList{S("save")});
        EXPECT_EQ(dialogs.boxes[0].text, S("abcdefghij")) << "proposed";
        EXPECT_EQ(dialogs.boxes[0].filter, S("Všechny soubory (*)"));
        EXPECT_EQ(w->edtSoubor->text(), chosen);
        dialogs.boxes.clear();
        w->chkExterniEditor->setChecked(false);
        QTest::mouseClick(w->btnOK, Qt::LeftButton);
    });
    GeneratorInput in; // no machine: the generator's message alone
    CncOutputCommand(nullptr, dialogs, in, last, settings, S("/nonexistent/editor"));
    EXPECT_EQ(last, (CncOutputChoice{chosen, false}));
    EXPECT_EQ(ReadCncOutputChoice(settings, {}), (CncOutputChoice{chosen, false}));
    ASSERT_EQ(dialogs.boxes.size(), 1) << "no word of a finished run after a failed one";
    EXPECT_EQ(dialogs.boxes[0].kind, S("error"));
    EXPECT_EQ(dialogs.boxes[0].caption, S("Chyba"));
    EXPECT_EQ(dialogs.boxes[0].text, S("Nelze identifikovat CNC stroj."));
    EXPECT_TRUE(QFile::exists(chosen)) << "an empty program";

    // The next showing proposes the same path; Storno writes nothing and runs nothing.
    dialogs.boxes.clear();
    CncOutputChoice fresh;
    WhenShown<TCncOutForm>([&](TCncOutForm *w) {
        EXPECT_EQ(w->edtSoubor->text(), chosen);
        EXPECT_FALSE(w->chkExterniEditor->isChecked());
        w->edtSoubor->setText(S("other.nc"));
        QTest::mouseClick(w->btnStorno, Qt::LeftButton);
    });
    CncOutputCommand(nullptr, dialogs, in, fresh, settings, S("/nonexistent/editor"));
    EXPECT_EQ(ReadCncOutputChoice(settings, {}).File, chosen);
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

// A job outside the XY plane: the window says where the tool works before anything is written.
TEST_F(CncWindowsTest, OutputWindowWarnsOfAnotherPlane)
{
    GeneratorInput in;
    in.Axis1 = QLatin1Char('Y');
    in.Axis2 = QLatin1Char('Z');
    in.ToolAxis = QLatin1Char('X');
    in.PlaneCode = S("G19");
    CncOutputChoice last;
    WhenShown<TCncOutForm>([&](TCncOutForm *w) {
        EXPECT_TRUE(w->lblRovina->isVisible());
        EXPECT_EQ(w->lblRovina->text(), PlaneWarning(in) + S("."));
        EXPECT_TRUE(w->lblRovina->text().startsWith(S("Rovina YZ (G19): nástroj pracuje v ose X.")))
            << w->lblRovina->text().toStdString();
        EXPECT_GE(w->lblRovina->height(), 2 * w->lblRovina->fontMetrics().height())
            << "wrapped and shown whole";
        QTest::mouseClick(w->btnStorno, Qt::LeftButton);
    });
    CncOutputCommand(nullptr, dialogs, in, last, registry::DefaultPath(), S("/nonexistent/editor"));
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(CncWindowsTest, TheEditorGetsThePathAsItsOneArgument)
{
    // A stand-in editor that writes down its arguments, one a line.
    const QString editor = QDir(m_dir->path()).filePath(S("editor.sh"));
    const QString record = QDir(m_dir->path()).filePath(S("args.txt"));
    testenv::WriteAll(
        editor, ("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + "'\n")
                    .toUtf8());
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    testenv::WriteAll(
        TemplatePath(S("Fanuc")),
        "[Machine]\r\nIniS=1\r\nIniF=1\r\nL1=O[PRGNUM]\r\nFinS=2\r\nFinF=2\r\nL2=M30\r\n");
    GeneratorInput in;
    in.Definition.edtStroj = S("Fanuc");
    in.Definition.seCisloProgramu = S("7");
    in.Definition.Drill.Used = false;
    const QString out = QDir(m_dir->path()).filePath(S("a b; $(x) \"q\".nc"));

    EXPECT_FALSE(GenerateCncOutput(dialogs, in, {out, false}, editor));
    EXPECT_EQ(testenv::ReadAll(out), QByteArray("O7\r\nM30\r\n"));
    ASSERT_EQ(dialogs.boxes.size(), 1);
    EXPECT_EQ(dialogs.boxes[0].kind, S("info"));
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(record));

    EXPECT_TRUE(GenerateCncOutput(dialogs, in, {out, true}, editor));
    EXPECT_TRUE(QTest::qWaitFor([&] { return testenv::ReadAll(record).endsWith('\n'); }, 5000));
    EXPECT_EQ(QString::fromUtf8(testenv::ReadAll(record)), out + QLatin1Char('\n'));
}

// What comes after the output window: an error of the definition ends the run with its message
// alone, warnings are asked about, a failed run says nothing of a finished one and opens no
// editor, and a finished run names the file it wrote.
TEST_F(CncWindowsTest, OnlyAWrittenProgramIsReportedFinishedAndOpened)
{
    const QString editor = QDir(m_dir->path()).filePath(S("editor.sh"));
    const QString record = QDir(m_dir->path()).filePath(S("opened.txt"));
    testenv::WriteAll(editor, ("#!/bin/sh\nprintf '%s\\n' \"$1\" > '" + record + "'\n").toUtf8());
    QFile::setPermissions(editor, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    testenv::WriteAll(
        TemplatePath(S("Fanuc")),
        "[Machine]\r\nIniS=1\r\nIniF=1\r\nL1=T[DTOOLPOS] S[DSPEED] F[DFEED] Z[DDEPTH] R[DREFER]\r\n"
        "FinS=2\r\nFinF=2\r\nL2=M30\r\n");
    const QString out = QDir(m_dir->path()).filePath(S("program.nc"));
    const QString warning = S("Vrtání: nájezd -2 neleží nad povrchem obrobku (0 v ose Z)");
    struct Case {
        const char *name;
        const char *tool, *approach, *template_;
        QList<QMessageBox::StandardButton> answers;
        QStringList kinds;     // of the boxes, in order
        const char *firstText; // of the first box
        bool written;
    };
    const Case cases[] = {
        {"a tool not in the list",
         "Vrták 9",
         "2",
         "Fanuc",
         {},
         {S("error")},
         "Vrtání: nástroj 'Vrták 9' není v seznamu nástrojů\r"
         "Vrtání: otáčky vřetena vycházejí 0 (řezná rychlost 0 m/min, průměr 0 mm)",
         false},
        {"a warning declined",
         "Vrták 8,5",
         "-2",
         "Fanuc",
         {QMessageBox::No},
         {S("question")},
         nullptr,
         false},
        {"a warning accepted",
         "Vrták 8,5",
         "-2",
         "Fanuc",
         {QMessageBox::Yes},
         {S("question"), S("info")},
         nullptr,
         true},
        {"no template", "Vrták 8,5", "2", "Haas", {}, {S("error")}, nullptr, false},
        {"all well", "Vrták 8,5", "2", "Fanuc", {}, {S("info")}, nullptr, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(out);
        QFile::remove(record);
        testenv::WriteAll(out, "the old program\r\n");
        dialogs.boxes.clear();
        dialogs.questionAnswers = c.answers;
        GeneratorInput in;
        in.PairList = {S("X10.000;Y0.000")};
        in.Definition.edtStroj = S(c.template_);
        in.Definition.Drill.Tool = S(c.tool);
        TakeTool(in.Definition.Drill, ReadTool(in.Definition.Drill.Tool), QLatin1Char('.'));
        in.Definition.Drill.Approach = S(c.approach);
        in.Definition.Drill.Depth = S("-10");
        const bool opened = GenerateCncOutput(dialogs, in, {out, true}, editor);
        EXPECT_EQ(dialogs.Kinds(), c.kinds);
        if (c.firstText) EXPECT_EQ(dialogs.boxes.value(0).text, S(c.firstText));
        if (c.kinds.first() == S("question")) {
            EXPECT_EQ(dialogs.boxes[0].caption, S("Varování"));
            EXPECT_EQ(dialogs.boxes[0].text, S("Definice programu obsahuje neobvyklé hodnoty:\r") +
                                                 warning + S("\r\rVytvořit program přesto?"));
        }
        const QByteArray now = testenv::ReadAll(out);
        EXPECT_EQ(now != "the old program\r\n", c.written) << now.toStdString();
        EXPECT_EQ(opened, c.written);
        if (c.written) {
            EXPECT_EQ(dialogs.boxes.last().text,
                      S("Generování CNC výstupu skončilo.\rProgram byl zapsán do souboru ") + out +
                          S("."));
            EXPECT_TRUE(
                QTest::qWaitFor([&] { return testenv::ReadAll(record).endsWith('\n'); }, 5000));
        } else {
            QTest::qWait(50);
            EXPECT_FALSE(QFile::exists(record)) << "the editor opened the old program";
        }
    }
}

namespace {

// The main window on the shipped lists and templates of the build folder.
class MachiningTest : public testenv::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        SetProgramFolder(testenv::BinaryDir());
    }
    void TearDown() override
    {
        window.reset();
        SetProgramFolder(QString());
        WindowTest::TearDown();
    }
    TMainForm &Open()
    {
        window = std::make_unique<TMainForm>(dialogs);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        Idle();
        return *window;
    }
    QList<bool> MenuStates()
    {
        emit window->mnuObrabeni->aboutToShow();
        return {window->aDefinice->isEnabled(), window->aStroje->isEnabled(),
                window->aNastroje->isEnabled(), window->aGenerovat->isEnabled()};
    }
    std::unique_ptr<TMainForm> window;
};

// Picks `name` in the next pick list by typing its first letters, as a keyboard user would.
void PickByKeyboard(const QString &name)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, name] {
        auto *pick = qobject_cast<TPickForm *>(QApplication::activeModalWidget());
        if (!pick || !pick->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        pick->lbSeznam->setFocus();
        QTest::keyClicks(pick->lbSeznam, name);
        ASSERT_NE(pick->lbSeznam->currentItem(), nullptr) << name.toStdString();
        EXPECT_EQ(pick->lbSeznam->currentItem()->text(), name);
        QTest::keyClick(pick->lbSeznam, Qt::Key_Return);
    });
    timer->start();
}

} // namespace

TEST_F(MachiningTest, MenuFollowsTheListing)
{
    TMainForm &w = Open();
    EXPECT_EQ(MenuStates(), (QList<bool>{false, false, false, false}));
    QTest::keyClick(&w, Qt::Key_F9);
    EXPECT_EQ(MenuStates(), (QList<bool>{true, true, true, true}));
    w.Panel1->edtPrumer->setText(QStringLiteral("90")); // a change empties the listing
    EXPECT_EQ(MenuStates(), (QList<bool>{false, false, false, false}));
    dialogs.boxes.clear();
    QTest::keyClick(&w, Qt::Key_F9,
                    Qt::ControlModifier); // the shortcut follows the disabled command
    EXPECT_TRUE(dialogs.boxes.isEmpty());
}

TEST_F(MachiningTest, FromATypedJobToAProgramAsTheCommandLineMakesIt)
{
    QTemporaryDir tmp;
    const QString out = tmp.filePath(QStringLiteral("okno.nc"));
    TMainForm &w = Open();
    w.Panel1->sePocet->setText(QStringLiteral("6"));
    w.Panel1->edtPrumer->setText(QStringLiteral("120"));
    w.Panel1->cbOtvor->setEditText(QStringLiteral("M"));
    w.Panel1->edtOtvor->setText(QStringLiteral("10"));
    QTest::keyClick(&w, Qt::Key_F9);
    ASSERT_TRUE(dialogs.boxes.isEmpty()) << dialogs.boxes.first().text.toStdString();

    // The definition by keyboard alone: the pick buttons by Space, the values typed.
    WhenShownThen<TCncDefForm>([&](TCncDefForm *d) {
        EXPECT_FALSE(d->btnOK->isEnabled());
        PickByKeyboard(QStringLiteral("LinuxCNC"));
        d->btnStroj->setFocus();
        QTest::keyClick(d->btnStroj, Qt::Key_Space);
        PickByKeyboard(QStringLiteral("Drill 8.5 HSS-Co"));
        QTest::keyClick(d->Vrtani.btnNastroj, Qt::Key_Space);
        QTest::keyClicks(d->seCisloProgramu, QStringLiteral("2")); // "12"
        d->Vrtani.edtNajezd->setFocus();
        QTest::keyClicks(d->Vrtani.edtNajezd, QStringLiteral("2"));
        d->Vrtani.edtHloubka->setFocus();
        QTest::keyClicks(d->Vrtani.edtHloubka, QStringLiteral("-20,5"));
        d->edtVUber->setFocus();
        QTest::keyClicks(d->edtVUber, QStringLiteral("4"));
        d->Zavitovani.chkPouzit->setFocus();
        QTest::keyClick(d->Zavitovani.chkPouzit, Qt::Key_Space);
        PickByKeyboard(QStringLiteral("Tap M10x1.5 HSS-E"));
        QTest::keyClick(d->Zavitovani.btnNastroj, Qt::Key_Space);
        d->Zavitovani.edtNajezd->setFocus();
        QTest::keyClicks(d->Zavitovani.edtNajezd, QStringLiteral("5"));
        d->Zavitovani.edtHloubka->setFocus();
        QTest::keyClicks(d->Zavitovani.edtHloubka, QStringLiteral("-16"));
        EXPECT_TRUE(d->btnOK->isEnabled());
        QTest::keyClick(d, Qt::Key_Return);
    });
    w.Document.Changed = false;
    w.aDefinice->trigger();
    EXPECT_TRUE(w.Document.Changed);
    EXPECT_EQ(w.Document.Definition.edtStroj, QStringLiteral("LinuxCNC"));
    EXPECT_EQ(w.Document.Definition.seCisloProgramu, QStringLiteral("12"));
    EXPECT_EQ(w.Document.Definition.Drill.Position, QStringLiteral("4"));

    dialogs.saveAnswers = {out};
    WhenShownThen<TCncOutForm>([&](TCncOutForm *o) {
        QTest::mouseClick(o->btnUlozit, Qt::LeftButton);
        o->chkExterniEditor->setChecked(false);
        QTest::keyClick(o, Qt::Key_Return);
    });
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(w.aGenerovat->isEnabled());
    QWidget *focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &w, Qt::Key_F9, Qt::ControlModifier);
    ASSERT_EQ(dialogs.Kinds(), (QStringList{QStringLiteral("save"), QStringLiteral("info")}))
        << dialogs.boxes.value(1).text.toStdString();
    const QByteArray program = testenv::ReadAll(out);
    ASSERT_FALSE(program.isEmpty());

    // The same program from options alone.
    const QString cliOut = tmp.filePath(QStringLiteral("cli.nc"));
    const testenv::ProcessResult r = testenv::RunProgram(
        QStringLiteral(KRUHOMER_CLI),
        {QStringLiteral("cnc"),
         QStringLiteral("--holes"),
         QStringLiteral("6"),
         QStringLiteral("--diameter"),
         QStringLiteral("120"),
         QStringLiteral("--hole-kind"),
         QStringLiteral("M"),
         QStringLiteral("--hole-diameter"),
         QStringLiteral("10"),
         QStringLiteral("--decimal-separator"),
         QStringLiteral(","),
         QStringLiteral("--program-folder"),
         testenv::BinaryDir(),
         QStringLiteral("--machine"),
         QStringLiteral("LinuxCNC"),
         QStringLiteral("--program"),
         QStringLiteral("12"),
         QStringLiteral("--drill"),
         QStringLiteral("Drill 8.5 HSS-Co"),
         QStringLiteral("--drill-approach"),
         QStringLiteral("2"),
         QStringLiteral("--drill-depth"),
         QStringLiteral("-20,5"),
         QStringLiteral("--drill-step"),
         QStringLiteral("4"),
         QStringLiteral("--tap"),
         QStringLiteral("Tap M10x1.5 HSS-E"),
         QStringLiteral("--tap-approach"),
         QStringLiteral("5"),
         QStringLiteral("--tap-depth"),
         QStringLiteral("-16"),
         QStringLiteral("-o"),
         cliOut},
        {{QStringLiteral("XDG_CONFIG_HOME"), tmp.filePath(QStringLiteral("config"))}});
    ASSERT_EQ(r.exit, 0) << r.err.toStdString();
    static const QRegularExpression date(QStringLiteral("\\(LinuxCNC [^)]*\\)"));
    EXPECT_EQ(QString::fromLatin1(testenv::ReadAll(cliOut)).replace(date, QString()),
              QString::fromLatin1(program).replace(date, QString()));
    EXPECT_TRUE(program.contains("Z-20.5")) << program.toStdString();
}
