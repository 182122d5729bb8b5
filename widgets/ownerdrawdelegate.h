// Not API. Draws and measures the list rows of the owner-draw styles through
// the combo box's OnDrawItem and OnMeasureItem.
#pragma once

#include <QStyledItemDelegate>

class TCustomComboBox;

class OwnerDrawDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit OwnerDrawDelegate(TCustomComboBox *combo);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
        const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    TCustomComboBox *m_combo;
};
