#include "keyfilters.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>

namespace {
std::function<void()> &BeepHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void Beep()
{
    if (BeepHook())
        BeepHook()();
    else
        QApplication::beep();
}

std::function<void()> SetBeepHook(std::function<void()> hook)
{
    std::function<void()> old = std::move(BeepHook());
    BeepHook() = std::move(hook);
    return old;
}

QChar DecimalSeparator()
{
    const QString dp = QLocale().decimalPoint();
    return dp.size() == 1 ? dp.at(0) : QLatin1Char('.');
}

bool KeyAccepted(KeyFilter filter, QChar c, const QString &text, QChar decimalSep)
{
    if (c == QLatin1Char('\b')) return true;
    switch (filter) {
    case KeyFilter::FileName:
        return !QStringLiteral("\"\\/:*?<>|").contains(c);
    case KeyFilter::SignedWholeNumber:
        if (c == QLatin1Char('-')) return text.isEmpty();
        [[fallthrough]];
    case KeyFilter::WholeNumber:
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    case KeyFilter::SignedDecimalNumber:
        if (c == QLatin1Char('-')) return text.isEmpty();
        [[fallthrough]];
    case KeyFilter::DecimalNumber:
        if (c == decimalSep) return !text.contains(decimalSep);
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    }
    return false;
}

KeyFilterObject::KeyFilterObject(KeyFilter filter, QObject *parent)
    : QObject(parent), m_filter(filter)
{}

bool KeyFilterObject::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) return false;
    auto *key = static_cast<QKeyEvent *>(event);
    // combinations with Ctrl, Alt or Meta are commands, not typing
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QString typed = key->text();
    if (typed.isEmpty()) return false;
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (!edit) return false;
    const QChar sep = DecimalSeparator();
    QString text = edit->text();
    for (QChar c : typed) {
        // keys that edit or move without typing (Backspace aside) are not filtered
        if (c != QLatin1Char('\b') && (c.unicode() < 0x20 || c.unicode() == 0x7f)) return false;
        if (!KeyAccepted(m_filter, c, text, sep)) {
            Beep();
            return true;
        }
        if (c != QLatin1Char('\b')) text += c;
    }
    return false;
}

void InstallKeyFilter(QWidget *field, KeyFilter filter)
{
    QLineEdit *edit = qobject_cast<QLineEdit *>(field);
    if (!edit)
        if (auto *combo = qobject_cast<QComboBox *>(field)) edit = combo->lineEdit();
    if (!edit) return;
    edit->installEventFilter(new KeyFilterObject(filter, edit));
}
