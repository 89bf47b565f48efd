#include "messages.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>

QString BoxText(const QString &text)
{
    QString t = text;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

namespace {
QMessageBox::StandardButton Show(QMessageBox::Icon icon, const QString &caption,
                                 const QString &text, QMessageBox::StandardButtons buttons)
{
    // owned by the window in front, so the box opens centred on it rather than on the screen
    QWidget *owner = QApplication::activeModalWidget();
    if (!owner) owner = QApplication::activeWindow();
    // between two windows (one closed, the next not yet active) the program's window stays
    if (!owner)
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->isVisible() &&
                (w->windowType() == Qt::Window || w->windowType() == Qt::Dialog)) {
                owner = w;
                if (qobject_cast<QMainWindow *>(w)) break;
            }
    QMessageBox box(icon, caption, BoxText(text), buttons, owner);
    return QMessageBox::StandardButton(box.exec());
}
} // namespace

void ErrorBox(const QString &caption, const QString &text)
{
    Show(QMessageBox::Critical, caption, text, QMessageBox::Ok);
}
void WarningBox(const QString &caption, const QString &text)
{
    Show(QMessageBox::Warning, caption, text, QMessageBox::Ok);
}
void InfoBox(const QString &caption, const QString &text)
{
    Show(QMessageBox::Information, caption, text, QMessageBox::Ok);
}
QMessageBox::StandardButton QuestionBox(const QString &caption, const QString &text,
                                        QMessageBox::StandardButtons buttons)
{
    return Show(QMessageBox::Question, caption, text, buttons);
}

namespace {
// A caption without its mnemonic mark ("&&" stays as "&"), trimmed, without a closing colon.
QString Caption(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&'));
    text = text.replace(QLatin1Char('\x01'), QLatin1Char('&')).trimmed();
    if (text.endsWith(QLatin1Char(':'))) text.chop(1);
    return text;
}
} // namespace

QString FieldName(const QWidget *field)
{
    if (!field) return {};
    for (const QLabel *l : field->window()->findChildren<QLabel *>()) {
        if (l->buddy() != field) continue;
        const QString name = Caption(l->text());
        if (const auto *group = qobject_cast<const QGroupBox *>(l->parentWidget()))
            return Caption(group->title()) + QStringLiteral(", ") + name;
        return name;
    }
    return {};
}
