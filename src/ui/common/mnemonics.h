#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <functional>

class QMenu;
class QWidget;

// Gives each text of one scope an Alt key letter of its own ("&Soubor"), whatever the language.
// A letter counts as the key it is written on ("Ú" as U), so "Úpravy" and "Autor" never share
// Alt+U: a word's first letter before others, letters on plain Latin keys before the rest. A
// text that has a mnemonic already keeps it. `taken` holds the keys in use (lower case) and
// grows with each assignment.
QString WithMnemonic(const QString &text, QSet<QChar> &taken);

// The plain key (Qt::Key_U) of a text's accented mnemonic letter ("&Úpravy"), which the toolkit
// binds to the accented key alone; 0 when the letter is plain or has no plain key.
int PlainMnemonicKey(const QString &text);
// Lets Alt + that plain key run `activate` in `window` as well.
void AddPlainMnemonicKey(QWidget *window, const QString &text, std::function<void()> activate);

// The menu bar's titles together with the window's labels (those with a buddy) and tab pages,
// all of which answer Alt + letter in the same window; then the items of each menu, one scope
// per menu.
void AssignMnemonics(QWidget *window, const QList<QMenu *> &menus);
