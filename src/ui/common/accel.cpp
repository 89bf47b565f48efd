#include "accel.h"
#include "common/mnemonics.h"
#include "settings/textids.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

namespace {
// The window's own controls, not those of windows inside it.
template <typename T> QList<T *> Own(QWidget *window)
{
    QList<T *> out;
    for (T *w : window->findChildren<T *>())
        if (w->window() == window) out.append(w);
    return out;
}
} // namespace

void AssignDialogMnemonics(QWidget *window)
{
    QSet<QChar> taken;
    // each text's letter; an accented one ("Č") answers Alt with its plain key as well
    for (QTabWidget *tabs : Own<QTabWidget>(window))
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setTabText(i, WithMnemonic(tabs->tabText(i), taken));
            AddPlainMnemonicKey(window, tabs->tabText(i), [tabs, i] { tabs->setCurrentIndex(i); });
        }
    for (QLabel *label : Own<QLabel>(window))
        if (label->buddy() && !label->isHidden()) {
            label->setText(WithMnemonic(label->text(), taken));
            AddPlainMnemonicKey(window, label->text(), [label] {
                if (label->buddy()) label->buddy()->setFocus(Qt::ShortcutFocusReason);
            });
        }
    for (QGroupBox *box : Own<QGroupBox>(window))
        if (!box->title().isEmpty()) {
            box->setTitle(WithMnemonic(box->title(), taken));
            AddPlainMnemonicKey(window, box->title(), [box] {
                // the group's own focus goes on to its first control, as its mnemonic does
                box->setFocus(Qt::ShortcutFocusReason);
            });
        }
    for (QCheckBox *check : Own<QCheckBox>(window)) {
        check->setText(WithMnemonic(check->text(), taken));
        AddPlainMnemonicKey(window, check->text(), [check] {
            check->setFocus(Qt::ShortcutFocusReason);
            check->click();
        });
    }
    for (QPushButton *button : Own<QPushButton>(window)) {
        const int tag = button->property("tag").toInt();
        if (button->isDefault() || tag == textid::Ok || tag == textid::Cancel) continue;
        button->setText(WithMnemonic(button->text(), taken));
        AddPlainMnemonicKey(window, button->text(), [button] { button->click(); });
    }
}
