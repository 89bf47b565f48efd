#pragma once
#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

// A titled group of mutually exclusive choices with an item index: the radio group of the
// program's windows. Its items are radio buttons held directly by the box, in item order, so
// TranslateForm gives item i the text tag + 1 + i (when the group is marked with
// MarkItemsTranslated). The arrow keys move the choice within the group; Tab enters the group
// at the chosen item and leaves it at once.
class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget *parent = nullptr);
    RadioGroup(const QString &caption, const QStringList &items, QWidget *parent = nullptr);

    // Replaces the items; none is chosen afterwards.
    void setItems(const QStringList &items);
    QStringList items() const;
    int count() const;
    QRadioButton *item(int index) const;

    // Items laid out in this many columns, filled column by column (1 by default).
    void setColumns(int columns);
    int columns() const { return m_columns; }

    // The chosen item, -1 when none is.
    int itemIndex() const;
    // Chooses item `index`; -1 or an index outside the items leaves none chosen. Emits
    // itemIndexChanged when the choice changes.
    void setItemIndex(int index);

signals:
    // The choice changed, by the user or by setItemIndex.
    void itemIndexChanged(int index);

private:
    void relayout();
    void updateTabStop();

    QButtonGroup *m_group;
    QGridLayout *m_layout;
    QList<QRadioButton *> m_items;
    int m_columns = 1;
    int m_index = -1;
};
