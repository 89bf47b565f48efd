#include "translate.h"
#include "common/programdir.h"
#include "settings/lang.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <functional>

namespace {

using Lookup = std::function<QString(int number, const QString &builtin)>;

int TagOf(const QObject *o)
{
    const QVariant tag = o->property("tag");
    return tag.isValid() ? tag.toInt() : 0;
}

QString ShortHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.left(bar);
}

QString LongHint(const QString &hint)
{
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    return bar < 0 ? hint : hint.mid(bar + 1);
}

// A caption as a tool tip: mnemonic marks dropped, "&&" kept as "&".
QString WithoutMnemonics(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

// The tab widget that shows `page`, if any.
QTabWidget *TabWidgetOf(QWidget *page)
{
    auto *stack = qobject_cast<QStackedWidget *>(page->parentWidget());
    if (!stack) return nullptr;
    auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
    return tabs && tabs->indexOf(page) >= 0 ? tabs : nullptr;
}

QList<QRadioButton *> RadioItems(QGroupBox *box)
{
    return box->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
}

// Every object below `root`, not entering other windows (they translate themselves).
void Collect(QObject *parent, QList<QObject *> &out)
{
    for (QObject *child : parent->children()) {
        if (qobject_cast<QDialog *>(child) || qobject_cast<QMainWindow *>(child)) continue;
        out.append(child);
        Collect(child, out);
    }
}

void TranslateColumns(QAbstractItemView *view, const Lookup &text)
{
    QAbstractItemModel *model = view->model();
    if (!model) return;
    for (int column = 0; column < model->columnCount(); ++column) {
        const int tag = model->headerData(column, Qt::Horizontal, ColumnTagRole).toInt();
        if (tag == 0) continue;
        const QString caption =
            model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        model->setHeaderData(column, Qt::Horizontal, text(tag, caption), Qt::DisplayRole);
    }
}

void TranslateRadioItems(QGroupBox *box, int tag, const Lookup &text)
{
    const QList<QRadioButton *> items = RadioItems(box);
    for (int i = 0; i < items.size(); ++i) items[i]->setText(text(tag + 1 + i, items[i]->text()));
}

// The rules both kinds of window share: the captions of menus, labels, tab pages, check boxes
// and group boxes, and the items of a radio group that has a hint.
void TranslateCaptions(QWidget *w, int tag, const Lookup &text)
{
    if (auto *menu = qobject_cast<QMenu *>(w)) menu->setTitle(text(tag, menu->title()));
    if (auto *label = qobject_cast<QLabel *>(w)) label->setText(text(tag, label->text()));
    if (QTabWidget *tabs = TabWidgetOf(w)) {
        const int index = tabs->indexOf(w);
        tabs->setTabText(index, text(tag, tabs->tabText(index)));
    }
    if (auto *check = qobject_cast<QCheckBox *>(w)) check->setText(text(tag, check->text()));
    if (auto *box = qobject_cast<QGroupBox *>(w)) {
        box->setTitle(text(tag, box->title()));
        if (!Hint(box).isEmpty()) TranslateRadioItems(box, tag, text);
    }
}

void TranslateFormWidget(QWidget *w, int tag, const Lookup &text)
{
    auto *speedButton = qobject_cast<QToolButton *>(w);
    // A speed button's hint is its own rule's; taking it here as well would double the bar.
    if (!speedButton && !Hint(w).isEmpty()) SetHint(w, QLatin1Char('|') + text(tag, Hint(w)));
    TranslateCaptions(w, tag, text);
    if (auto *button = qobject_cast<QPushButton *>(w)) button->setText(text(tag, button->text()));
    if (speedButton) {
        if (!Hint(speedButton).isEmpty())
            SetHint(speedButton, QLatin1Char('|') + text(tag, Hint(speedButton)));
        else
            speedButton->setText(text(tag, speedButton->text()));
    }
}

void TranslatePrintWidget(QWidget *w, int tag, const Lookup &text)
{
    TranslateCaptions(w, tag, text);
    if (auto *button = qobject_cast<QPushButton *>(w)) {
        button->setText(text(tag, button->text()));
        // Only a button that has a hint takes one: the buttons' numbers follow each other, so
        // tag + 1 of a button without a hint is the next button's caption.
        if (!Hint(button).isEmpty()) SetHint(button, text(tag + 1, Hint(button)));
    }
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && !Hint(combo).isEmpty()) {
        for (int i = 0; i < combo->count(); ++i)
            combo->setItemText(i, text(tag + 1 + i, combo->itemText(i)));
    }
}

void Translate(QWidget *window, const Lookup &text, bool printWindow)
{
    if (const int tag = TagOf(window)) window->setWindowTitle(text(tag, window->windowTitle()));
    QList<QObject *> objects;
    Collect(window, objects);
    for (QObject *o : objects) {
        if (auto *view = qobject_cast<QAbstractItemView *>(o);
            view && (qobject_cast<QTreeView *>(o) || qobject_cast<QTableView *>(o)))
            TranslateColumns(view, text);
        const int tag = TagOf(o);
        if (tag == 0) continue;
        if (auto *action = qobject_cast<QAction *>(o)) {
            const QString caption = text(tag, action->text());
            if (!printWindow) {
                const QString hint =
                    caption + QLatin1Char('|') + text(tag + 1, action->statusTip());
                action->setToolTip(WithoutMnemonics(ShortHint(hint)));
                action->setStatusTip(LongHint(hint));
            }
            action->setText(caption);
        } else if (auto *w = qobject_cast<QWidget *>(o)) {
            if (printWindow)
                TranslatePrintWidget(w, tag, text);
            else
                TranslateFormWidget(w, tag, text);
        }
    }
}

} // namespace

QString Hint(const QWidget *w)
{
    const QString tip = w->toolTip();
    const QString status = w->statusTip();
    if (tip == status) return tip;
    return tip + QLatin1Char('|') + status;
}

void SetHint(QWidget *w, const QString &hint)
{
    w->setToolTip(ShortHint(hint));
    w->setStatusTip(LongHint(hint));
}

void SetColumnTag(QAbstractItemModel *model, int column, int tag)
{
    model->setHeaderData(column, Qt::Horizontal, tag, ColumnTagRole);
}

void MarkItemsTranslated(QWidget *w)
{
    if (Hint(w).isEmpty()) w->setStatusTip(QStringLiteral(" "));
}

// A window reads many texts at once: its library stays loaded for the whole call instead of
// being mapped again for every text.
void TranslateForm(QWidget *window)
{
    const LibraryHold hold(CurrentLanguageLibrary());
    Translate(
        window, [](int number, const QString &builtin) { return LangText(number, builtin); },
        false);
}

void TranslateWindow(int language, QWidget *window, const QString &folder)
{
    const QString dir = folder.isEmpty() ? LibraryFolder() : folder;
    const LibraryHold hold(PrintLibraryFile(dir, language));
    Translate(
        window,
        [language, &dir](int number, const QString &builtin) {
            return LibText(language, number, builtin, dir);
        },
        true);
}
