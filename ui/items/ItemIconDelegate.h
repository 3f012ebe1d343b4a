#pragma once

#include <QIcon>
#include <QStyledItemDelegate>

namespace quillnest {

// The item list's first column: the item's picture and nothing else.
class ItemIconDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ItemIconDelegate(QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QIcon m_icon;
};

} // namespace quillnest
