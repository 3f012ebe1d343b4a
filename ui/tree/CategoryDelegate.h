#pragma once

#include <QIcon>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <functional>

namespace quillnest {

// Draws a category with its two pictures (a closed folder, an open one while selected), and the drop
// target of a drag as selected, and hands the end of a rename to the rename rule: a name the rule refuses
// never reaches the model, so the node keeps its previous name.
class CategoryDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // Gives the node the typed name when it is accepted, with whatever follows an accepted rename; false,
    // and nothing changed, when it is refused.
    using RenameRule = std::function<bool(const QModelIndex& node, const QString& typed)>;

    explicit CategoryDelegate(QObject* parent = nullptr);

    void setRenameRule(RenameRule rule) { m_rule = std::move(rule); }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // The category under the pointer of a drag, drawn as the selection is drawn but apart from it, so that
    // the drop's end leaves the selection as it was. None when invalid.
    void setDropTarget(const QModelIndex& node) { m_dropTarget = node; }
    QModelIndex dropTarget() const { return m_dropTarget; }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    RenameRule m_rule;
    QIcon m_icon;
    QPersistentModelIndex m_dropTarget;
};

} // namespace quillnest
