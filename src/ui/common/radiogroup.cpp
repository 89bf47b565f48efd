#include "radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(QWidget *parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this)), m_layout(new QGridLayout(this))
{
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (!checked || id == m_index) return;
        m_index = id;
        updateTabStop();
        emit itemIndexChanged(id);
    });
}

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : RadioGroup(parent)
{
    setTitle(caption);
    setItems(items);
}

void RadioGroup::setItems(const QStringList &items)
{
    const bool hadChoice = m_index >= 0;
    qDeleteAll(m_items);
    m_items.clear();
    m_index = -1;
    for (int i = 0; i < items.size(); ++i) {
        // parented to the box itself: the translation finds the items as its direct children
        auto *button = new QRadioButton(items[i], this);
        button->setObjectName(QStringLiteral("item%1").arg(i));
        m_group->addButton(button, i);
        m_items.append(button);
    }
    relayout();
    updateTabStop();
    if (hadChoice) emit itemIndexChanged(-1);
}

QStringList RadioGroup::items() const
{
    QStringList out;
    for (const QRadioButton *b : m_items) out << b->text();
    return out;
}

int RadioGroup::count() const
{
    return int(m_items.size());
}

QRadioButton *RadioGroup::item(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

void RadioGroup::setColumns(int columns)
{
    m_columns = qMax(1, columns);
    relayout();
}

int RadioGroup::itemIndex() const
{
    return m_index;
}

void RadioGroup::setItemIndex(int index)
{
    QRadioButton *button = item(index);
    if (button) {
        button->setChecked(true); // the group's signal records and reports it
        return;
    }
    if (m_index < 0) return;
    // an exclusive group cannot uncheck its last button: lift the rule for a moment
    m_group->setExclusive(false);
    m_items[m_index]->setChecked(false);
    m_group->setExclusive(true);
    m_index = -1;
    updateTabStop();
    emit itemIndexChanged(-1);
}

// Tab stops at the chosen item only (at the first while none is chosen); the arrow keys reach
// the others. Qt narrows the tab stops the same way once an item has had the focus.
void RadioGroup::updateTabStop()
{
    const int stop = m_index >= 0 ? m_index : 0;
    for (int i = 0; i < m_items.size(); ++i)
        m_items[i]->setFocusPolicy(i == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void RadioGroup::relayout()
{
    const int n = int(m_items.size());
    const int rows = (n + m_columns - 1) / m_columns;
    for (QRadioButton *b : m_items) m_layout->removeWidget(b);
    for (int i = 0; i < n; ++i)
        m_layout->addWidget(m_items[i], rows ? i % rows : 0, rows ? i / rows : 0);
}
