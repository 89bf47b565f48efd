// The options window: filled from the settings, confirmed into them, and each page's commands.
#include "common/programdir.h"
#include "common/radiogroup.h"
#include "common/spinfield.h"
#include "settings/colors.h"
#include "settings/lang.h"
#include "settings/options.h"
#include "settings/OptionsF.h"
#include "settings/settings.h"
#include "support/testenv.h"
#include "support/windowtest.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

// This schedules act to run on the next modal TOptionsForm. It must be called before the blocking
// EditOptions call, because the zero-delay timer fires inside that dialog's event loop. The form
// is activated first so that focus and key checks act on it.
void WhenModal(std::function<void(TOptionsForm *)> act)
{
    QTimer::singleShot(0, [act] {
        auto *form = qobject_cast<TOptionsForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form));
        act(form);
    });
}

// Tests that need language libraries call WithLanguages; the others leave dir empty.
class OptionsTest : public testenv::WindowTest {
protected:
    // A program folder with the Czech and English libraries.
    void WithLanguages()
    {
        // The scratch folder is held in dir so it lives until TearDown.
        dir = std::make_unique<testenv::ScratchProgramFolder>(
            std::initializer_list<const char *>{"lang"});
        for (const char *lib : {"czech.so", "english.so"})
            ASSERT_TRUE(
                QFile::copy(testenv::BinaryDir() + QStringLiteral("/lang/") + QLatin1String(lib),
                            dir->filePath(QStringLiteral("lang/") + QLatin1String(lib))));
    }
    void TearDown() override
    {
        // The scratch folder is released before the base class tears down.
        dir.reset();
        WindowTest::TearDown();
    }
    std::unique_ptr<testenv::ScratchProgramFolder> dir;
};

TEST_F(OptionsTest, FilledFromTheSettingsAndConfirmedIntoThem)
{
    // Each field gets a value that differs from a default record, so that Fill and Confirmed are
    // both visible in the checks.
    SettingsRecord s;
    s.CoordSystem = 3;
    s.HolePos = 1;
    s.Precision = 4;
    s.HolesMax = 500;
    s.ScaleStep = 35;
    s.SaveDist = -2.5;
    s.FlatToolBar = false;
    s.FlatPanel = true;
    s.ExportPath = QString(); // none stored: the program folder's export folder is proposed
    s.ExportFile = QStringLiteral("Příruba");
    s.JpgQuality = 90;
    s.PrintPicture = true;
    TOptionsForm f(dialogs);
    f.Fill(s);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Možnosti"));
    EXPECT_EQ(f.rgSystem->itemIndex(), 3);
    EXPECT_EQ(f.rgPozice->itemIndex(), 1);
    EXPECT_EQ(f.sePresnost->text(), QStringLiteral("4"));
    EXPECT_EQ(f.sePocet->text(), QStringLiteral("500"));
    // filling is not a choice of the coordinate system: the stored sign stays
    EXPECT_EQ(f.edtBezpVzd->text(), QStringLiteral("-2,5"));
    // seKrok stays hidden even though ScaleStep is set.
    EXPECT_FALSE(f.seKrok->isVisibleTo(&f));
    EXPECT_EQ(f.edtExpSlozka->text(), ProgramFolder() + QStringLiteral("export"));
    EXPECT_EQ(f.edtExpSoubor->text(), QStringLiteral("Příruba"));

    // Confirmed reads the controls back into a settings record without closing the window.
    SettingsRecord c = f.Confirmed();
    EXPECT_EQ(c.CoordSystem, 3);
    EXPECT_EQ(c.HolesMax, 500);
    EXPECT_EQ(c.ScaleStep, 35); // hidden, kept through every confirmation
    // The value -2,5 typed with a decimal comma is read back as -2.5.
    EXPECT_EQ(c.SaveDist, -2.5);
    EXPECT_FALSE(c.FlatToolBar);
    EXPECT_TRUE(c.FlatPanel);
    EXPECT_EQ(c.ExportPath, ProgramFolder() + QStringLiteral("export"));
    EXPECT_EQ(c.JpgQuality, 90);
    EXPECT_TRUE(c.PrintPicture);

    // values typed beyond their limits never pass into the settings
    f.sePocet->setText(QStringLiteral("0"));
    f.sePresnost->setText(QStringLiteral("20"));
    f.edtBezpVzd->clear(); // empty: 0
    c = f.Confirmed();
    // Out-of-range values are clamped to the range: 0 becomes 1 and 20 becomes 15.
    EXPECT_EQ(c.HolesMax, 1);
    EXPECT_EQ(c.Precision, 15);
    EXPECT_EQ(c.SaveDist, 0.0);
}

TEST_F(OptionsTest, ChoosingACoordinateSystemSignsTheSafeDistance)
{
    TOptionsForm f(dialogs);
    // A default record shows a safe distance of 50.
    f.Fill(SettingsRecord());
    EXPECT_EQ(f.edtBezpVzd->text(), QStringLiteral("50"));
    const struct {
        int system;
        const char *text;
    } steps[] = {{1, "-50"}, {4, "-50"}, {2, "50"}, {1, "-50"}, {0, "50"}, {3, "50"}};
    for (const auto &step : steps) {
        f.rgSystem->item(step.system)->click();
        EXPECT_EQ(f.edtBezpVzd->text(), QString::fromLatin1(step.text)) << step.system;
    }
    f.edtBezpVzd->setText(QStringLiteral("-"));
    f.rgSystem->item(1)->click(); // not a number: left alone
    EXPECT_EQ(f.edtBezpVzd->text(), QStringLiteral("-"));
}

TEST_F(OptionsTest, SafeDistanceThatIsNoNumberKeepsTheWindowOpen)
{
    // The first OK carries an unreadable distance while the output page is current.
    WhenModal([this](TOptionsForm *f) {
        f->PageControl1->setCurrentWidget(f->tsVystup);
        f->edtBezpVzd->setText(QStringLiteral("-"));
        // OK is refused: the window stays open, one error box names the field and the bad text,
        // the page holding the field (tsObecne) is shown, and the field gets focus.
        f->btnOK->click();
        EXPECT_TRUE(f->isVisible());
        ASSERT_EQ(dialogs.Kinds(), QStringList{QStringLiteral("error")});
        EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("Chyba"));
        EXPECT_EQ(dialogs.boxes[0].text,
                  QStringLiteral("Bezpečná vzdálenost: '-' is not a valid floating point value"));
        EXPECT_EQ(f->PageControl1->currentWidget(), f->tsObecne);
        EXPECT_EQ(QApplication::focusWidget(), f->edtBezpVzd);
        // "12,5" with a decimal comma is accepted, and this second OK closes the window.
        f->edtBezpVzd->setText(QStringLiteral("12,5"));
        f->btnOK->click();
    });
    // EditOptions blocks until the form closes, and the callback above runs while it waits.
    const OptionsResult r = EditOptions(nullptr, dialogs, SettingsRecord());
    EXPECT_TRUE(r.Accepted);
    EXPECT_EQ(r.Settings.SaveDist, 12.5);
}

TEST_F(OptionsTest, ColoursFromTheColourDialogAndTheOriginalOnes)
{
    TOptionsForm f(dialogs);
    SettingsRecord s;
    s.FgColor = 0x0000FF; // clRed
    s.BgColor = 0x00FFFF; // clYellow
    f.Fill(s);
    EXPECT_EQ(f.edtUkazka->text(), QStringLiteral("Ukázkový text"));
    // Colours are stored with red in the low byte, so 0x0000FF shows as QColor(255, 0, 0).
    EXPECT_EQ(f.edtUkazka->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_EQ(f.edtUkazka->palette().color(QPalette::Base), QColor(255, 255, 0));

    f.btnText->click(); // cancelled: nothing changes
    EXPECT_EQ(f.Confirmed().FgColor, 0x0000FF);
    // colorAnswer is what the colour dialog returns on the next click.
    dialogs.colorAnswer = QColor(0x12, 0x34, 0x56);
    f.btnPozadi->click();
    // QColor(0x12, 0x34, 0x56) is stored with red in the low byte, as 0x563412.
    EXPECT_EQ(f.Confirmed().BgColor, 0x563412);
    EXPECT_EQ(f.edtUkazka->palette().color(QPalette::Base), QColor(0x12, 0x34, 0x56));

    // btnPuvodni puts both colours back to the colors constants.
    f.btnPuvodni->click();
    EXPECT_EQ(f.Confirmed().FgColor, colors::clWindowText);
    EXPECT_EQ(f.Confirmed().BgColor, colors::clInfoBk);
}

TEST_F(OptionsTest, OutputPageFolderEditorAndFileNameFilter)
{
    TOptionsForm f(dialogs);
    f.Fill(SettingsRecord());
    f.btnProchazet->click(); // cancelled
    // The first click had no answer queued and counted as cancelled; both clicks are recorded as
    // "folder" boxes.
    dialogs.folderAnswers = {QStringLiteral("/data/out")};
    f.btnProchazet->click();
    ASSERT_EQ(dialogs.Kinds(), (QStringList{"folder", "folder"}));
    EXPECT_EQ(dialogs.boxes[0].caption, QStringLiteral("Vyberte složku pro export dat:"));
    // A trailing slash is added to the chosen folder.
    EXPECT_EQ(f.edtExpSlozka->text(), QStringLiteral("/data/out/"));
    // The folder can be changed only through the dialog.
    EXPECT_TRUE(f.edtExpSlozka->isReadOnly());

    dialogs.openAnswers = {QStringLiteral("/usr/bin/gedit")};
    f.btnEditor->click();
    // The open box is index 2, after the two folder boxes.
    ASSERT_EQ(dialogs.boxes.size(), 3);
    EXPECT_EQ(dialogs.boxes[2].kind, QStringLiteral("open"));
    EXPECT_EQ(dialogs.boxes[2].filter, QStringLiteral("Aplikace (*)"));
    EXPECT_EQ(f.edtExterniEditor->text(), QStringLiteral("/usr/bin/gedit"));
    EXPECT_EQ(f.Confirmed().ExtEditor, QStringLiteral("/usr/bin/gedit"));

    // The window must be shown, with the output page current, for the key clicks to reach the file
    // name field.
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.PageControl1->setCurrentWidget(f.tsVystup);
    f.edtExpSoubor->setFocus();
    f.edtExpSoubor->clear();
    // Each of '*', '/' and ':' is dropped with a beep, leaving "abcd" and three beeps.
    QTest::keyClicks(f.edtExpSoubor, QStringLiteral("a*b/c:d"));
    EXPECT_EQ(f.edtExpSoubor->text(), QStringLiteral("abcd"));
    EXPECT_EQ(beeps, 3);
}

TEST_F(OptionsTest, LanguageChosenIsKeptThroughStornoAndTurnsTheWarningRed)
{
    WithLanguages();
    TOptionsForm f(dialogs);
    f.Fill(SettingsRecord());
    // One row per copied library, Czech first: column 0 holds the language number, column 1 its
    // name and column 2 the file.
    ASSERT_EQ(f.lvJazyky->topLevelItemCount(), 2);
    QTreeWidgetItem *czech = f.lvJazyky->topLevelItem(0);
    QTreeWidgetItem *english = f.lvJazyky->topLevelItem(1);
    EXPECT_EQ(czech->text(0), QStringLiteral("0"));
    EXPECT_EQ(czech->text(2), QStringLiteral("czech.so"));
    EXPECT_EQ(english->text(0), QStringLiteral("1"));
    EXPECT_EQ(english->text(1), QStringLiteral("English"));
    EXPECT_FALSE(english->icon(0).isNull());
    // A number with no flag gives a null icon.
    EXPECT_TRUE(TOptionsForm::Flag(6).isNull());
    EXPECT_EQ(f.lvJazyky->headerItem()->text(1), QStringLiteral("Jazyk"));

    // On the languages page the list takes focus, on row 0. Down selects row 1, which sets the
    // pending language and turns the warning red, and Escape closes the window as rejected.
    WhenModal([](TOptionsForm *form) {
        form->PageControl1->setCurrentWidget(form->tsJazyky);
        EXPECT_EQ(QApplication::focusWidget(), form->lvJazyky);
        EXPECT_EQ(form->lvJazyky->currentItem()->text(0), QStringLiteral("0"));
        const QColor normal = form->lblVarovani->palette().color(QPalette::WindowText);
        EXPECT_NE(normal, QColor(Qt::red));
        QTest::keyClick(form->lvJazyky, Qt::Key_Down);
        EXPECT_EQ(form->PendingLanguage(), 1);
        EXPECT_EQ(form->lblVarovani->palette().color(QPalette::WindowText), QColor(Qt::red));
        QTest::keyClick(form->lvJazyky, Qt::Key_Escape);
    });
    // HolesMax is set so the test can check that rejecting returns the record as passed in.
    SettingsRecord s;
    s.HolesMax = 120;
    OptionsResult r = EditOptions(nullptr, dialogs, s);
    // Although rejected, the result keeps the pending choice 1 while Language stays 0.
    EXPECT_FALSE(r.Accepted);
    EXPECT_EQ(r.Settings.PendingLanguage, 1);
    EXPECT_EQ(r.Settings.Language, 0);
    EXPECT_EQ(r.Settings.HolesMax, 120);
    EXPECT_TRUE(dialogs.boxes.isEmpty());

    // opened again: on the page shown last, the row of the pending choice selected
    WhenModal([](TOptionsForm *form) {
        EXPECT_EQ(form->PageControl1->currentWidget(), form->tsJazyky);
        EXPECT_EQ(form->lvJazyky->currentItem()->text(0), QStringLiteral("1"));
        EXPECT_EQ(form->lblVarovani->palette().color(QPalette::WindowText), QColor(Qt::red));
        form->PageControl1->setCurrentWidget(form->tsObecne);
        form->reject();
    });
    // Passing r.Settings carries the pending language into the second opening.
    r = EditOptions(nullptr, dialogs, r.Settings);
    EXPECT_EQ(r.Settings.PendingLanguage, 1);
}

TEST_F(OptionsTest, EnglishTextsAndKeyboardReachesEveryPage)
{
    WithLanguages();
    SetLanguage(1);
    TOptionsForm f(dialogs);
    f.Fill(SettingsRecord());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Options"));
    // '&' marks the access letter and is removed before comparing.
    EXPECT_EQ(f.rgSystem->title().remove(QLatin1Char('&')), QStringLiteral("Coordinate system"));
    EXPECT_EQ(f.rgPozice->items(),
              (QStringList{QStringLiteral("Off the axes"), QStringLiteral("On the axes")}));
    EXPECT_EQ(f.PageControl1->tabText(3).remove(QLatin1Char('&')), QStringLiteral("Output"));
    EXPECT_EQ(f.lvJazyky->headerItem()->text(3), QStringLiteral("Version"));
    EXPECT_EQ(f.edtUkazka->text(), QStringLiteral("Sample text"));

    // one access letter per window
    QSet<QChar> letters;
    // This returns the lower-cased character after the first '&', or a null QChar when there is
    // none or the '&' is last; "&Output" gives 'o'.
    auto letterOf = [](const QString &t) {
        const qsizetype i = t.indexOf(QLatin1Char('&'));
        return i >= 0 && i + 1 < t.size() ? t[i + 1].toLower() : QChar();
    };
    QStringList texts;
    // The texts checked are the page tabs, labels tied to a control, and buttons other than radio
    // buttons.
    for (int i = 0; i < 4; ++i) texts << f.PageControl1->tabText(i);
    for (QLabel *l : f.findChildren<QLabel *>())
        if (l->buddy()) texts << l->text();
    for (QAbstractButton *b : f.findChildren<QAbstractButton *>())
        if (!qobject_cast<QRadioButton *>(b)) texts << b->text();
    for (const QString &t : texts) {
        const QChar c = letterOf(t);
        if (c.isNull()) continue;
        // A letter used twice fails and names the text that repeats it.
        EXPECT_FALSE(letters.contains(c)) << t.toStdString();
        letters.insert(c);
    }
    // At least 12 distinct letters must be in use.
    EXPECT_GE(letters.size(), 12);

    // Ctrl+Tab walks the pages
    f.show();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    // Focus starts on a control of the first page, so Ctrl+Tab must move to tsJazyky.
    f.rgSystem->item(0)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(f.PageControl1->currentWidget(), f.tsJazyky);
}

// Each field the window edits has its control, captioned by the field's text and held to its
// range, and passes through filling and confirming as it was.
TEST_F(OptionsTest, EveryFieldOfTheTableHasItsControl)
{
    TOptionsForm f(dialogs);
    int fields = 0;
    for (const SettingsField &field : SettingsFields()) {
        // Fields with an empty control name have no control in this window.
        if (!*field.control) continue;
        SCOPED_TRACE(field.control);
        ++fields;
        // Each control is found by its object name, as listed in the table.
        QWidget *w = f.findChild<QWidget *>(QLatin1String(field.control));
        ASSERT_NE(w, nullptr);
        if (auto *spin = qobject_cast<SpinField *>(w)) {
            EXPECT_EQ(spin->minimum(), field.least);
            EXPECT_EQ(spin->maximum(), field.most);
        } else if (auto *group = qobject_cast<RadioGroup *>(w)) {
            // A radio group needs one item per value, so least 0 and most 4 means 5 items.
            EXPECT_EQ(group->items().size(), field.most - field.least + 1);
        }
        // the caption is the control's own tag, or that of the label that names it
        int tag = w->property("tag").toInt();
        for (QLabel *l : f.findChildren<QLabel *>())
            if (l->buddy() == w) tag = l->property("tag").toInt();
        // The caption tag must equal the field's text entry.
        EXPECT_EQ(tag, field.text);
    }
    EXPECT_GT(fields, 0);

    SettingsRecord s;
    // Each ranged whole-number field is moved to most, or to least when the default already equals
    // most, so values at the range ends go through the round trip.
    for (const SettingsField &field : SettingsFields())
        if (field.hasRange() && field.stored == SettingsStored::Dword)
            field.setWhole(s, field.whole(s) == field.most ? field.least : field.most);
    // Fields that are not whole numbers are given values by hand.
    s.SaveDist = 7.25;
    s.ExportPath = QStringLiteral("/tmp/x/");
    s.ExportFile = QStringLiteral("Příruba");
    s.ExtEditor = QStringLiteral("kate");
    f.Fill(s);
    const SettingsRecord c = f.Confirmed();
    for (const SettingsField &field : SettingsFields()) {
        SCOPED_TRACE(field.name);
        // Every field, ranged or not, must come back from Confirmed as it was filled.
        EXPECT_EQ(field.whole(c), field.whole(s));
    }
    EXPECT_EQ(c.SaveDist, 7.25);
    EXPECT_EQ(c.ExportPath, s.ExportPath);
    EXPECT_EQ(c.ExportFile, s.ExportFile);
    EXPECT_EQ(c.ExtEditor, s.ExtEditor);
}

} // namespace
