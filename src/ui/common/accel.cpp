#include "accel.h"
#include "app/mnemonics.h"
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
    for (QTabWidget *tabs : Own<QTabWidget>(window))
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, WithMnemonic(tabs->tabText(i), taken));
    for (QLabel *label : Own<QLabel>(window))
        if (label->buddy() && !label->isHidden()) label->setText(WithMnemonic(label->text(), taken));
    for (QGroupBox *box : Own<QGroupBox>(window))
        if (!box->title().isEmpty()) box->setTitle(WithMnemonic(box->title(), taken));
    for (QCheckBox *check : Own<QCheckBox>(window))
        check->setText(WithMnemonic(check->text(), taken));
    for (QPushButton *button : Own<QPushButton>(window)) {
        const int tag = button->property("tag").toInt();
        if (!button->isDefault() && tag != textid::Ok && tag != textid::Cancel)
            button->setText(WithMnemonic(button->text(), taken));
    }
}
