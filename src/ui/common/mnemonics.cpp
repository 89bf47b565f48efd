#include "mnemonics.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMainWindow>
#include <QShortcut>
#include <QTabWidget>

namespace {
QChar MnemonicOf(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] != QLatin1Char('&')) return text[i + 1];
        ++i; // "&&" is a plain ampersand
    }
    return {};
}

// A letter's key: the plain letter it is written on ("Ú" is on U), lower case.
QChar KeyOf(QChar c)
{
    const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
    return (decomposed.isEmpty() ? c : decomposed[0]).toLower();
}

bool Plain(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}
} // namespace

QString WithMnemonic(const QString &text, QSet<QChar> &taken)
{
    const QChar existing = MnemonicOf(text);
    if (!existing.isNull()) {
        taken.insert(KeyOf(existing));
        return text;
    }
    auto wordStart = [&](qsizetype i) { return i == 0 || !text[i - 1].isLetterOrNumber(); };
    // passes: word starts on plain keys ("Ú" of "Úpravy" too), other plain letters, other
    // letters on plain keys, any other letter
    for (int pass = 0; pass < 4; ++pass) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            const QChar key = KeyOf(c);
            if (!c.isLetterOrNumber() || taken.contains(key)) continue;
            const bool fits = pass == 0   ? Plain(key) && wordStart(i)
                              : pass == 1 ? Plain(c)
                              : pass == 2 ? Plain(key)
                                          : !Plain(key);
            if (!fits) continue;
            taken.insert(key);
            return text.left(i) + QLatin1Char('&') + text.mid(i);
        }
    }
    return text;
}

int PlainMnemonicKey(const QString &text)
{
    const QChar c = MnemonicOf(text);
    if (c.isNull() || Plain(c)) return 0;
    const QChar key = KeyOf(c);
    return Plain(key) ? int(key.toUpper().unicode()) : 0;
}

void AddPlainMnemonicKey(QWidget *window, const QString &text, std::function<void()> activate)
{
    const int key = PlainMnemonicKey(text);
    if (!key) return;
    auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | key), window);
    QObject::connect(shortcut, &QShortcut::activated, window, std::move(activate));
}

void AssignMnemonics(QWidget *window, const QList<QMenu *> &menus)
{
    QSet<QChar> windowScope;
    auto *main = qobject_cast<QMainWindow *>(window);
    for (QMenu *menu : menus) {
        menu->setTitle(WithMnemonic(menu->title(), windowScope));
        if (main)
            AddPlainMnemonicKey(window, menu->title(), [main, menu] {
                main->menuBar()->setActiveAction(menu->menuAction());
            });
    }
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setTabText(i, WithMnemonic(tabs->tabText(i), windowScope));
            AddPlainMnemonicKey(window, tabs->tabText(i), [tabs, i] { tabs->setCurrentIndex(i); });
        }
    for (QLabel *label : window->findChildren<QLabel *>())
        if (label->buddy()) {
            label->setText(WithMnemonic(label->text(), windowScope));
            AddPlainMnemonicKey(window, label->text(), [label] {
                if (label->buddy()) label->buddy()->setFocus(Qt::ShortcutFocusReason);
            });
        }

    for (QMenu *menu : menus) {
        QSet<QChar> scope;
        for (QAction *a : menu->actions())
            if (!a->isSeparator() && !a->menu()) a->setText(WithMnemonic(a->text(), scope));
    }
}
