#include "ui/tree/CategoryDelegate.h"

#include "ui/common/Icons.h"

#include <QLineEdit>

namespace quillnest {

CategoryDelegate::CategoryDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
    // The view draws a selected row's icon in its Selected mode: that is where the open folder goes.
    for (const QSize& size : Icons::treeNode().availableSizes())
        m_icon.addPixmap(Icons::treeNode().pixmap(size), QIcon::Normal);
    for (const QSize& size : Icons::treeNodeSelected().availableSizes())
        m_icon.addPixmap(Icons::treeNodeSelected().pixmap(size), QIcon::Selected);
}

void CategoryDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->icon = m_icon;
    option->features |= QStyleOptionViewItem::HasDecoration;
    if (m_dropTarget.isValid() && m_dropTarget == index)
        option->state |= QStyle::State_Selected;
}

void CategoryDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                    const QModelIndex& index) const
{
    // The rule gives an accepted name to the node itself; a refused one never reaches it.
    const auto* line = qobject_cast<QLineEdit*>(editor);
    if (line && m_rule) {
        (void)m_rule(index, line->text());
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace quillnest
