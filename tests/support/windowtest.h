#pragma once
// The fixture of every window test: fresh settings and dialogs that answer for a person.
//
//   class OptionsTest : public testenv::WindowTest {};
//   TEST_F(OptionsTest, Something) {
//       dialogs.questionAnswers = {QMessageBox::Yes};   // the next question's answer
//       dialogs.saveAnswers = {"/tmp/x.krd"};            // the next save dialog's choice
//       ... drive the window with QTest, passing `dialogs` where a Dialogs& is taken ...
//       ASSERT_EQ(dialogs.boxes.size(), 1);               // every box and question shown
//       EXPECT_EQ(dialogs.boxes[0].text, "...");
//   }
//
// No test using it can open a real dialog: every modal exchange of the Dialogs interface is
// recorded and answered from the queues below.
#include "common/dialogs.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace testenv {

class FakeDialogs : public Dialogs {
public:
    // One message box, question or file dialog as it was shown. `kind` is "error", "warning",
    // "info", "question", "open", "save" or "folder"; for the pickers `text` is the proposed path
    // or folder and `filter` and `suffix` what the dialog was given.
    struct Box {
        QString kind, caption, text, filter, suffix;
    };
    QList<Box> boxes;

    // Answers, each taken from the front when its dialog is shown. An empty queue answers No to
    // a question (Cancel where there is no No) and cancels a picker.
    QList<QMessageBox::StandardButton> questionAnswers;
    QStringList openAnswers, saveAnswers, folderAnswers;
    // The colour and font dialogs: confirmed with these values when set, else cancelled.
    std::optional<QColor> colorAnswer;
    std::optional<QFont> fontAnswer;

    // The kinds of the boxes shown, in order: {"question", "save"}.
    QStringList Kinds() const;

    void Error(const QString &caption, const QString &text) override;
    void Warning(const QString &caption, const QString &text) override;
    void Information(const QString &caption, const QString &text) override;
    QMessageBox::StandardButton Question(const QString &caption, const QString &text,
                                         QMessageBox::StandardButtons buttons) override;
    QString OpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                         const QString &filter, const QString &defaultSuffix) override;
    QString SaveFileName(QWidget *parent, const QString &caption, const QString &path,
                         const QString &filter, const QString &defaultSuffix) override;
    QString Folder(QWidget *parent, const QString &caption, const QString &folder) override;
    bool ChooseColor(QWidget *parent, QColor &color) override;
    bool ChooseFont(QWidget *parent, QFont &font) override;
};

// Each test starts with the Czech locale (decimal comma), no settings file, the settings record
// at its defaults and no program folder of its own; beeps are counted instead of sounded.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the event loop for `ms` milliseconds, so that pending events and the idle handler run.
    static void Idle(int ms = 20);

    FakeDialogs dialogs;
    int beeps = 0;
};

} // namespace testenv
