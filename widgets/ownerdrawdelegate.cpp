/*
 * Routes the drawing and measuring of list rows to the combo box's handlers, with Qt's own drawing
 * as the fallback without OnDrawItem.
 */
#include "ownerdrawdelegate.h"

#include <QPainter>
#include <kalendo/handlerguard.h>
#include <kalendo/tcustomcombobox.h>

OwnerDrawDelegate::OwnerDrawDelegate(TCustomComboBox *combo)
    : QStyledItemDelegate(combo)
    , m_combo(combo)
{ }

void OwnerDrawDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // With a handler set, Qt draws nothing here: background and selection are left to the handler.
    if (!m_combo->OnDrawItem) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    TOwnerDrawState state;
    if (option.state & QStyle::State_Selected)
        state |= odSelected;
    if (!(option.state & QStyle::State_Enabled))
        state |= odDisabled | odGrayed;
    if (option.state & QStyle::State_HasFocus)
        state |= odFocused;
    // Keeps a pen, font or clip set by the handler from reaching the next row.
    painter->save();
    kalendo::callHandler(m_combo->OnDrawItem, static_cast<QObject *>(m_combo), index.row(),
        option.rect, state, painter);
    painter->restore();
}

QSize OwnerDrawDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    int height = m_combo->ItemHeight();
    if (m_combo->Style() == TCustomComboBox::csOwnerDrawVariable)
        kalendo::callHandler(
            m_combo->OnMeasureItem, static_cast<QObject *>(m_combo), index.row(), height);
    // A measured height of 0 or -5 becomes 1; the width stays Qt's.
    size.setHeight(std::max(1, height));
    return size;
}
