#include "windowtest.h"
#include "common/keyfilters.h"
#include "common/programdir.h"
#include "settings/registry.h"
#include "settings/settings.h"

#include <QEventLoop>
#include <QFile>
#include <QLocale>
#include <QTimer>

namespace testenv {

namespace {
template <typename T> std::optional<T> TakeFront(QList<T> &queue)
{
    if (queue.isEmpty()) return std::nullopt;
    return queue.takeFirst();
}
} // namespace

QStringList FakeDialogs::Kinds() const
{
    QStringList kinds;
    for (const Box &b : boxes) kinds.append(b.kind);
    return kinds;
}

void FakeDialogs::Error(const QString &c, const QString &t)
{
    boxes.append({"error", c, t, {}, {}});
}
void FakeDialogs::Warning(const QString &c, const QString &t)
{
    boxes.append({"warning", c, t, {}, {}});
}
void FakeDialogs::Information(const QString &c, const QString &t)
{
    boxes.append({"info", c, t, {}, {}});
}

QMessageBox::StandardButton FakeDialogs::Question(const QString &c, const QString &t,
                                                  QMessageBox::StandardButtons buttons)
{
    boxes.append({"question", c, t, {}, {}});
    if (auto answer = TakeFront(questionAnswers)) return *answer;
    return buttons.testFlag(QMessageBox::No) ? QMessageBox::No : QMessageBox::Cancel;
}

QString FakeDialogs::OpenFileName(QWidget *, const QString &c, const QString &folder,
                                  const QString &filter, const QString &suffix)
{
    boxes.append({"open", c, folder, filter, suffix});
    return TakeFront(openAnswers).value_or(QString());
}

QString FakeDialogs::SaveFileName(QWidget *, const QString &c, const QString &path,
                                  const QString &filter, const QString &suffix)
{
    boxes.append({"save", c, path, filter, suffix});
    return TakeFront(saveAnswers).value_or(QString());
}

QString FakeDialogs::Folder(QWidget *, const QString &c, const QString &folder)
{
    boxes.append({"folder", c, folder, {}, {}});
    return TakeFront(folderAnswers).value_or(QString());
}

bool FakeDialogs::ChooseColor(QWidget *, QColor &color)
{
    if (!colorAnswer) return false;
    color = *colorAnswer;
    return true;
}

bool FakeDialogs::ChooseFont(QWidget *, QFont &font)
{
    if (!fontAnswer) return false;
    font = *fontAnswer;
    return true;
}

void WindowTest::SetUp()
{
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    QFile::remove(registry::DefaultPath());
    SetProgramFolder(QString());
    SetLibraryFolder(QString());
    Settings() = SettingsRecord();
    beeps = 0;
    SetBeepHook([this] { ++beeps; });
}

void WindowTest::TearDown()
{
    SetBeepHook({});
    SetProgramFolder(QString());
    SetLibraryFolder(QString());
}

void WindowTest::Idle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace testenv
