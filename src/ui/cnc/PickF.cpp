#include "PickF.h"
#include "cnc/lists.h"
#include "common/accel.h"
#include "common/controls.h"
#include "common/translate.h"
#include "settings/lang.h"
#include "settings/textids.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// Paints a row's detail right-aligned after its name, in the muted text colour.
class DetailDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        const QString detail = index.data(TPickForm::DetailRole).toString();
        if (detail.isEmpty()) return;
        painter->save();
        const bool selected = option.state & QStyle::State_Selected;
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
        painter->drawText(option.rect.adjusted(0, 0, -6, 0), Qt::AlignRight | Qt::AlignVCenter,
                          detail);
        painter->restore();
    }
};
} // namespace

TPickForm::TPickForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PickF"));
    setWindowTitle(BuiltinText(textid::PickMachineTitle)); // "Výběr položky"

    lblSeznam = MakeLabel(this, "lblSeznam", textid::PickList);
    lbSeznam = new QListWidget(this);
    lbSeznam->setObjectName(QStringLiteral("lbSeznam"));
    lblSeznam->setBuddy(lbSeznam);

    auto *buttons = MakeOkCancel(this, btnOK, btnStorno);
    connect(btnOK, &QPushButton::clicked, this, &TPickForm::btnOKClick);
    connect(btnStorno, &QPushButton::clicked, this, &QDialog::reject);
    connect(lbSeznam, &QListWidget::itemDoubleClicked, this, &TPickForm::btnOKClick);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblSeznam);
    layout->addWidget(lbSeznam, 1);
    layout->addWidget(buttons);
    TranslateForm(this);
    lblSeznam->setText(lblSeznam->text() + QLatin1Char(':'));
    AssignDialogMnemonics(this);
    resize(260, 320);
}

void TPickForm::Prepare(const QStringList &names, int captionTag, const QString &current)
{
    m_result = current;
    setWindowTitle(LangText(captionTag, BuiltinText(textid::PickMachineTitle)));
    lbSeznam->clear();
    lbSeznam->addItems(names);
    // the current name is shown selected, so OK keeps it; another choice is a key away
    const QList<QListWidgetItem *> found = lbSeznam->findItems(current, Qt::MatchExactly);
    if (!current.isEmpty() && !found.isEmpty()) lbSeznam->setCurrentItem(found.first());
    // else the first row, selected and not merely outlined: Enter takes it, Down goes to row 2
    else
        lbSeznam->setCurrentRow(names.isEmpty() ? -1 : 0);
}

void TPickForm::SetDetails(const std::function<QString(const QString &name)> &detail)
{
    for (int i = 0; i < lbSeznam->count(); ++i) {
        QListWidgetItem *item = lbSeznam->item(i);
        item->setData(DetailRole, detail(item->text()));
    }
    lbSeznam->setItemDelegate(new DetailDelegate(lbSeznam));
}

void TPickForm::btnOKClick()
{
    const QList<QListWidgetItem *> selected = lbSeznam->selectedItems();
    m_result = selected.isEmpty() ? QString() : selected.first()->text();
    accept();
}

QString PickItem(QWidget *parent, const QString &listPath, int captionTag, const QString &current,
                 const std::function<QString(const QString &name)> &detail)
{
    const QStringList names = ListNames(listPath);
    TPickForm form(parent);
    form.Prepare(names, captionTag, current);
    if (detail) form.SetDetails(detail);
    form.exec();
    const QString result = form.Result();
    form.lbSeznam->clear();
    return result;
}
