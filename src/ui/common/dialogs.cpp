#include "dialogs.h"
#include "messages.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>

void SystemDialogs::Error(const QString &caption, const QString &text)
{
    ErrorBox(caption, text);
}

void SystemDialogs::Warning(const QString &caption, const QString &text)
{
    WarningBox(caption, text);
}

void SystemDialogs::Information(const QString &caption, const QString &text)
{
    InfoBox(caption, text);
}

QMessageBox::StandardButton SystemDialogs::Question(const QString &caption, const QString &text,
                                                    QMessageBox::StandardButtons buttons)
{
    return QuestionBox(caption, text, buttons);
}

namespace {
QString PickFile(QWidget *parent, QFileDialog::AcceptMode mode, const QString &caption,
                 const QString &path, const QString &filter, const QString &defaultSuffix)
{
    QFileDialog dialog(parent, caption, path, filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // the file dialog asks before overwriting unless told otherwise
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}
} // namespace

QString SystemDialogs::OpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                    const QString &filter, const QString &defaultSuffix)
{
    return PickFile(parent, QFileDialog::AcceptOpen, caption, folder, filter, defaultSuffix);
}

QString SystemDialogs::SaveFileName(QWidget *parent, const QString &caption, const QString &path,
                                    const QString &filter, const QString &defaultSuffix)
{
    return PickFile(parent, QFileDialog::AcceptSave, caption, path, filter, defaultSuffix);
}

QString SystemDialogs::Folder(QWidget *parent, const QString &caption, const QString &folder)
{
    return QFileDialog::getExistingDirectory(parent, caption, folder);
}

QString SystemDialogs::SaveFileNameOfType(QWidget *parent, const QString &caption,
                                          const QString &path, const QStringList &types, int &type)
{
    QFileDialog dialog(parent, caption, path);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(types);
    dialog.selectNameFilter(types.value(type));
    dialog.setSizeGripEnabled(true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    type = std::max<int>(0, int(types.indexOf(dialog.selectedNameFilter())));
    return dialog.selectedFiles().constFirst();
}

bool SystemDialogs::ChooseColor(QWidget *parent, QColor &color)
{
    const QColor chosen = QColorDialog::getColor(color, parent);
    if (!chosen.isValid()) return false;
    color = chosen;
    return true;
}

bool SystemDialogs::ChooseFont(QWidget *parent, QFont &font)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, parent);
    if (ok) font = chosen;
    return ok;
}

Dialogs &ProgramDialogs()
{
    static SystemDialogs dialogs;
    return dialogs;
}
