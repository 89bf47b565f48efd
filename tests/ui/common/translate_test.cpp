/*
 * Checks how TranslateForm and TranslateWindow replace built-in texts with the texts of a language
 * library, matched through each object's integer tag property. Tagged and the local RadioGroup
 * build tagged widgets, and the Items helpers read radio and combo items back. The fixtures give
 * each test a scratch program folder holding only the libraries it installs, so a missing library
 * can be tested as well. SetHint splits a hint at its first bar into a tool tip and a status tip,
 * and Hint reads the hint back.
 */
#include "common/programdir.h"
#include "common/translate.h"
#include "settings/lang.h"
#include "settings/settings.h"
#include "settings/textids.h"
#include "support/testenv.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Sets the tag property that translation matches against and returns the same object, so it can
// wrap a constructor.
template <typename T> T *Tagged(T *object, int tag)
{
    object->setProperty("tag", tag);
    return object;
}

// A plain QGroupBox of radio buttons, not the RadioGroup class; the layout makes each button a
// direct child of the box.
QGroupBox *RadioGroup(QWidget *parent, int tag, const QString &caption, const QStringList &items)
{
    auto *box = Tagged(new QGroupBox(caption, parent), tag);
    auto *layout = new QVBoxLayout(box);
    for (const QString &item : items) layout->addWidget(new QRadioButton(item));
    return box;
}

// Only direct children are read, in the order they were created.
QStringList Items(QGroupBox *box)
{
    QStringList out;
    for (QRadioButton *b : box->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        out << b->text();
    return out;
}

QStringList Items(QComboBox *combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

// A program folder of the test's own, with the libraries a test asks for.
class TranslateTest : public ::testing::Test {
protected:
    // Copies a library from the build folder to the same relative path in the scratch folder; the
    // lang subfolder exists because m_dir creates it.
    void install(const char *relative)
    {
        const QString from = testenv::BinaryDir() + QLatin1Char('/') + QLatin1String(relative);
        ASSERT_TRUE(QFile::copy(from, m_dir.path() + QLatin1Char('/') + QLatin1String(relative)))
            << relative;
    }

    testenv::ScratchProgramFolder m_dir{"lang"};
};

// Each case gives a hint with its expected tool tip and status tip: text without a bar goes to
// both, a leading bar leaves the tool tip empty, and only the first bar splits. Hint must always
// return the hint as it was given.
TEST(TranslateHint, SplitsAtTheFirstBarAndReadsBack)
{
    const struct {
        const char *hint, *toolTip, *status;
    } cases[] = {{"", "", ""},      {"x", "x", "x"},       {"|x", "", "x"}, {"||x", "", "|x"},
                 {"a|b", "a", "b"}, {"a|b|c", "a", "b|c"}, {"a|", "a", ""}};
    for (const auto &c : cases) {
        QWidget w;
        SetHint(&w, QString::fromUtf8(c.hint));
        EXPECT_EQ(w.toolTip(), QString::fromUtf8(c.toolTip)) << c.hint;
        EXPECT_EQ(w.statusTip(), QString::fromUtf8(c.status)) << c.hint;
        EXPECT_EQ(Hint(&w), QString::fromUtf8(c.hint));
    }
}

TEST_F(TranslateTest, WithoutLibraryTextsStayBuiltinAndHintsMoveToTheStatusBar)
{
    SetLanguage(1); // english.so is not there
    QWidget form;
    Tagged(&form, textid::HoleSelTitle)->setWindowTitle(QStringLiteral("Výběr otvorů"));
    auto *aNahled = Tagged(new QAction(QStringLiteral("Náhled"), &form), textid::ActPreview);
    aNahled->setStatusTip(QStringLiteral("Náhled před tiskem"));
    auto *edtZakazka = Tagged(new QLineEdit(&form), textid::HintOrder);
    // After translation, a hint without a bar is found wholly in the status tip with an empty tool
    // tip, unlike SetHint alone, which puts it in both.
    SetHint(edtZakazka, QStringLiteral("Zadejte název zakázky"));
    auto *edtBar = Tagged(new QLineEdit(&form), textid::HintAuthor);
    SetHint(edtBar, QStringLiteral("|Zadejte vaše jméno"));
    auto *sbVybrat = Tagged(new QToolButton(&form), textid::HintSelectHoles);
    SetHint(sbVybrat, QStringLiteral("Vyjme označené otvory z výpočtu"));

    TranslateForm(&form);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Výběr otvorů"));
    EXPECT_EQ(aNahled->text(), QStringLiteral("Náhled"));
    // The action's tool tip is expected to match its text.
    EXPECT_EQ(aNahled->toolTip(), QStringLiteral("Náhled"));
    EXPECT_EQ(aNahled->statusTip(), QStringLiteral("Náhled před tiskem"));
    EXPECT_EQ(edtZakazka->toolTip(), QString());
    EXPECT_EQ(edtZakazka->statusTip(), QStringLiteral("Zadejte název zakázky"));
    // a built-in hint that already begins with a bar keeps it in its long part
    EXPECT_EQ(Hint(edtBar), QStringLiteral("||Zadejte vaše jméno"));
    EXPECT_EQ(edtBar->statusTip(), QStringLiteral("|Zadejte vaše jméno"));
    // a speed button's hint takes one bar, not two
    EXPECT_EQ(Hint(sbVybrat), QStringLiteral("|Vyjme označené otvory z výpočtu"));
}

TEST_F(TranslateTest, EnglishLibraryReachesEveryKind)
{
    // The library is installed before SetLanguage.
    install("lang/english.so");
    SetLanguage(1);

    QWidget form;
    Tagged(&form, textid::CncDefTitle)->setWindowTitle(QStringLiteral("Definice CNC programu"));
    auto *menu = Tagged(new QMenu(QStringLiteral("Soubor"), &form), textid::MenuFile);
    auto *aNahled = Tagged(new QAction(QStringLiteral("Náhled"), &form), textid::ActPreview);
    aNahled->setStatusTip(QStringLiteral("Náhled před tiskem"));
    auto *label =
        Tagged(new QLabel(QStringLiteral("Číslo programu"), &form), textid::CncProgramNumber);
    auto *plain = new QLabel(QStringLiteral("mm"), &form);
    auto *edit = Tagged(new QLineEdit(QStringLiteral("12,5"), &form), textid::HintPitchDiameter);
    SetHint(edit, QStringLiteral("Zadejte průměr roztečné kružnice"));
    auto *noHint = Tagged(new QLineEdit(QStringLiteral("8"), &form), textid::HintHoleCount);
    auto *ok = Tagged(new QPushButton(QStringLiteral("Storno"), &form), textid::Cancel);
    auto *check =
        Tagged(new QCheckBox(QStringLiteral("Používat vrtání"), &form), textid::CncUseDrilling);
    auto *group =
        Tagged(new QGroupBox(QStringLiteral("Kvadranty"), &form), textid::HoleSelQuadrants);
    auto *drill =
        RadioGroup(&form, textid::CncDrillCycle, QStringLiteral("Druh odběru"),
                   {QStringLiteral("S lámáním třísek"), QStringLiteral("S vyplachováním")});
    MarkItemsTranslated(drill);
    auto *tap = RadioGroup(&form, textid::CncTapCycle, QStringLiteral("Druh řezání"),
                           {QStringLiteral("Bez snímače"), QStringLiteral("Se snímačem")});
    auto *tabs = new QTabWidget(&form);
    tabs->addTab(Tagged(new QWidget, textid::CncPageDrilling), QStringLiteral("Vrtání"));
    tabs->addTab(Tagged(new QWidget, textid::CncPageTapping), QStringLiteral("Závitování"));
    auto *list = new QTreeWidget(&form); // the view itself carries no tag
    list->setHeaderLabels(
        {QStringLiteral("ID"), QStringLiteral("Jazyk"), QStringLiteral("Obrázek")});
    // Header columns are tagged through the model; column 2 has no tag and keeps its built-in
    // text.
    SetColumnTag(list->model(), 0, textid::OptColId);
    SetColumnTag(list->model(), 1, textid::OptColLanguage);
    auto *sbPridat = Tagged(new QToolButton(&form), textid::EditorAdd);
    sbPridat->setText(QStringLiteral("Přidat"));
    auto *sbVybrat = Tagged(new QToolButton(&form), textid::HintSelectHoles);
    SetHint(sbVybrat, QStringLiteral("Vyjme označené otvory z výpočtu"));
    auto *other = new QDialog(&form); // another window: translates itself
    auto *otherLabel = Tagged(new QLabel(QStringLiteral("Stupně"), other), textid::DegDegrees);

    TranslateForm(&form);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("CNC Program Definition"));
    EXPECT_EQ(menu->title(), QStringLiteral("File"));
    EXPECT_EQ(aNahled->text(), QStringLiteral("Print Preview"));
    EXPECT_EQ(aNahled->toolTip(), QStringLiteral("Print Preview"));
    EXPECT_EQ(aNahled->statusTip(), QStringLiteral("Shows the printout before printing"));
    EXPECT_EQ(label->text(), QStringLiteral("Program number"));
    EXPECT_EQ(plain->text(), QStringLiteral("mm"));
    // The edit's text is entered data and is kept; only its hint is translated, and it lands in
    // the status tip.
    EXPECT_EQ(edit->text(), QStringLiteral("12,5"));
    EXPECT_EQ(edit->toolTip(), QString());
    EXPECT_EQ(edit->statusTip(), QStringLiteral("Enter the pitch circle diameter"));
    // A tagged edit without a hint is given none by the library.
    EXPECT_EQ(Hint(noHint), QString());
    EXPECT_EQ(ok->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(check->text(), QStringLiteral("Use drilling"));
    EXPECT_EQ(group->title(), QStringLiteral("Quadrants"));
    EXPECT_EQ(drill->title(), QStringLiteral("Peck drilling"));
    EXPECT_EQ(Items(drill), (QStringList{QStringLiteral("With chip breaking"),
                                         QStringLiteral("With full retract (chip flushing)")}));
    // a radio group without a hint keeps its built-in items
    EXPECT_EQ(tap->title(), QStringLiteral("Tapping cycle"));
    EXPECT_EQ(Items(tap),
              (QStringList{QStringLiteral("Bez snímače"), QStringLiteral("Se snímačem")}));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Drilling"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Tapping"));
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("ID"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Language"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Obrázek"));
    EXPECT_EQ(sbPridat->text(), QStringLiteral("Add"));
    // The tool button's hint keeps a single leading bar, so it is a status tip only.
    EXPECT_EQ(Hint(sbVybrat), QStringLiteral("|Leaves the ticked holes out of the calculation"));
    // The child dialog is left untouched by the parent form's translation.
    EXPECT_EQ(otherLabel->text(), QStringLiteral("Stupně"));
}

// The print windows: page setup and preview controls under the print-text numbers.
class TranslatePrintWindow : public TranslateTest {
protected:
    // Installs printen.so at the folder root and builds a page-setup form whose objects are tagged
    // with printid numbers rather than textid.
    void SetUp() override
    {
        TranslateTest::SetUp();
        install("printen.so");
        Tagged(&form, printid::PageSetupTitle)->setWindowTitle(QStringLiteral("Vzhled stránky"));
        btnOK = Tagged(new QPushButton(QStringLiteral("OK"), &form), printid::PsOk);
        btnStorno = Tagged(new QPushButton(QStringLiteral("Storno"), &form), printid::PsCancel);
        btnTisk = Tagged(new QPushButton(QStringLiteral("Tisk..."), &form), printid::PvPrint);
        SetHint(btnTisk, QStringLiteral("Tisk souboru na tiskárně"));
        units = RadioGroup(&form, printid::PsUnits, QStringLiteral("Jednotky okrajů"),
                           {QStringLiteral("Centimetry"), QStringLiteral("Palce")});
        MarkItemsTranslated(units);
        margins = Tagged(new QGroupBox(QStringLiteral("Okraje"), &form), printid::PsMargins);
        align = Tagged(new QComboBox(&form), printid::PsAlign);
        align->addItems(
            {QStringLiteral("Vlevo"), QStringLiteral("Vpravo"), QStringLiteral("Na střed")});
        MarkItemsTranslated(align);
        // This combo has the same tag as align but is not marked, so its items are expected to
        // stay as they are.
        unmarked = Tagged(new QComboBox(&form), printid::PsAlign);
        unmarked->addItems({QStringLiteral("Vlevo")});
        check = Tagged(new QCheckBox(QStringLiteral("Okraje dle tiskárny"), &form),
                       printid::PsPrinterMargins);
        label = Tagged(new QLabel(QStringLiteral("Vlevo"), &form), printid::PsLeft);
        tabs = new QTabWidget(&form);
        tabs->addTab(Tagged(new QWidget, printid::PsPageHeader), QStringLiteral("Záhlaví"));
        zoom = Tagged(new QAction(QStringLiteral("Na šířku"), &form), printid::PvPageWidth);
        // The action's own status tip is expected to survive translation.
        zoom->setStatusTip(QStringLiteral("x"));
    }

    QWidget form;
    QPushButton *btnOK, *btnStorno, *btnTisk;
    QGroupBox *units, *margins;
    QComboBox *align, *unmarked;
    QCheckBox *check;
    QLabel *label;
    QTabWidget *tabs;
    QAction *zoom;
};

TEST_F(TranslatePrintWindow, EnglishPrintTexts)
{
    // Translates the form with the print texts for language 1.
    TranslateWindow(1, &form);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Page Setup"));
    EXPECT_EQ(btnOK->text(), QStringLiteral("OK"));
    // a button without a hint is not given the next button's caption as one
    EXPECT_EQ(Hint(btnOK), QString());
    EXPECT_EQ(btnStorno->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(btnTisk->text(), QStringLiteral("Print..."));
    // Here the library hint goes to both the tool tip and the status tip.
    EXPECT_EQ(btnTisk->toolTip(), QStringLiteral("Prints the pages on the printer"));
    EXPECT_EQ(btnTisk->statusTip(), QStringLiteral("Prints the pages on the printer"));
    EXPECT_EQ(units->title(), QStringLiteral("Margin units"));
    EXPECT_EQ(Items(units), (QStringList{QStringLiteral("Centimetres"), QStringLiteral("Inches")}));
    EXPECT_EQ(margins->title(), QStringLiteral("Margins"));
    EXPECT_EQ(Items(align), (QStringList{QStringLiteral("Left"), QStringLiteral("Right"),
                                         QStringLiteral("Centre")}));
    EXPECT_EQ(Items(unmarked), QStringList{QStringLiteral("Vlevo")});
    EXPECT_EQ(check->text(), QStringLiteral("Printer's minimum margins"));
    EXPECT_EQ(label->text(), QStringLiteral("Left"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Header"));
    EXPECT_EQ(zoom->text(), QStringLiteral("Page Width"));
    // The status tip set on the action is kept.
    EXPECT_EQ(zoom->statusTip(), QStringLiteral("x"));
}

TEST_F(TranslatePrintWindow, LanguageWithoutLibraryKeepsTheBuiltinTexts)
{
    // Two calls in a row; the second names the scratch folder as the place to look, where the
    // language 2 library is absent, and the built-in texts stay.
    TranslateWindow(7, &form);
    TranslateWindow(2, &form, m_dir.path()); // printsk.so is not there
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Vzhled stránky"));
    EXPECT_EQ(btnStorno->text(), QStringLiteral("Storno"));
    EXPECT_EQ(Hint(btnTisk), QStringLiteral("Tisk souboru na tiskárně"));
    EXPECT_EQ(Items(units), (QStringList{QStringLiteral("Centimetry"), QStringLiteral("Palce")}));
    EXPECT_EQ(Items(align), (QStringList{QStringLiteral("Vlevo"), QStringLiteral("Vpravo"),
                                         QStringLiteral("Na střed")}));
    EXPECT_EQ(zoom->text(), QStringLiteral("Na šířku"));
}

} // namespace
