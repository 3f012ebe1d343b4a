/*
 * Gives each cell it paints the same picture, set after the base class has filled the option so
 * that it replaces the model's icon.
 */
#include "ui/items/ItemIconDelegate.h"

#include "ui/common/Icons.h"

namespace quillnest {

ItemIconDelegate::ItemIconDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
    , m_icon(Icons::item())
{}

void ItemIconDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->icon = m_icon;
    option->features |= QStyleOptionViewItem::HasDecoration;
}

} // namespace quillnest
