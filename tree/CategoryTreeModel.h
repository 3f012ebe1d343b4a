#pragma once

#include "platform/Result.h"
#include "storage/TreeRow.h"
#include "storage/TreeRowRule.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace quillnest {

// The category tree while the program runs: one node per category with its key, its name and its place
// among its siblings. The model itself writes nothing; the session's WorkingTreeWriter copies it into the
// working catalog's TreeviewTable after every change. Keys are unique; a key-to-node hash keeps look-ups
// constant-time in a large folder import, and the order in which nodes were added is kept as the node
// collection's order.
//
// Column 0 only. Qt::DisplayRole and Qt::EditRole give the name; KeyRole the key; ImageRole and
// SelectedImageRole the numbers of the node's two pictures (1 and 2), which the view maps to its icons.
class CategoryTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    enum Role
    {
        KeyRole = Qt::UserRole + 1,
        ImageRole,
        SelectedImageRole,
    };

    // The parent mark of a top-level row in TreeviewTable; not itself a key.
    static QString topLevelParent() { return TreeRowRule::topLevelParent(); }

    explicit CategoryTreeModel(QObject* parent = nullptr);
    ~CategoryTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // No caption: the tree shows no header, and a screen reader would read the number Qt gives it.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A rename through the view's editor; the name is kept as typed. Whether a name is accepted is decided
    // by the rename command before it gets here.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    int nodeCount() const;
    // The node and every node below it; 0 for an invalid index.
    int branchSize(const QModelIndex& node) const;
    bool isEmpty() const { return nodeCount() == 0; }
    bool containsKey(const QString& key) const;
    // The node of a key; invalid when no node has it.
    QModelIndex indexOfKey(const QString& key) const;
    QString keyOf(const QModelIndex& index) const;
    QString textOf(const QModelIndex& index) const;
    // The names from the top-level category down to the node, joined by "\" (the tree's own separator,
    // never the file system's).
    QString pathOf(const QModelIndex& index) const;

    // Adds a node at row `row` under `parent` (invalid parent: top level; row -1 or past the end: last).
    // Fails (invalid index, nothing added) when the key is empty, is topLevelParent() or is already in the
    // tree.
    QModelIndex insertNode(const QModelIndex& parent, int row, const QString& key, const QString& text);
    // Adds a node as the last child of the node with `parentKey`, or as the last top-level node when
    // `parentKey` is topLevelParent(). Fails when the parent key is not in the tree or the key is.
    QModelIndex appendNode(const QString& parentKey, const QString& key, const QString& text);
    // Removes the node and everything below it.
    bool removeNode(const QModelIndex& index);
    // Makes `node`, with everything below it, the last child of `newParent`. Refused (false, nothing
    // changes) when `newParent` is the node itself or lies below it, or either is invalid.
    bool moveNode(const QModelIndex& node, const QModelIndex& newParent);
    void clear();

    // Every node in the order it was added (the node collection's order); a moved node keeps its place.
    QList<QModelIndex> nodesInCollectionOrder() const;
    // The tree as TreeviewTable rows (i left 0): depth first in display order, every parent before its
    // children; top-level rows carry topLevelParent().
    QList<TreeRow> rowsDepthFirst() const;
    // Replaces the whole tree by the rows (parents before children, as read), keys and names taken trimmed,
    // when they make a whole tree by TreeRowRule. Rows that do not are refused with the rule's failure, and
    // the tree stays as it was: a tree loaded in part would be saved back and lose the rest.
    Status loadRows(const QList<TreeRow>& rows);

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOfNode(const Node* node) const;
    bool acceptsKey(const QString& key) const;
    // Adds without telling the views; the callers wrap it in the model's insert or reset signals.
    Node* addChild(Node* owner, std::size_t row, const QString& key, const QString& text);
    // Drops the node and everything below it from the key hash and the collection.
    void forget(Node* node);
    void compactCollection();
    void resetNodes();

    std::unique_ptr<Node> m_root;
    QHash<QString, Node*> m_byKey;
    // Insertion order of live nodes; removed nodes leave a null that compaction drops.
    std::vector<Node*> m_collection;
    std::size_t m_removedSlots = 0;
};

} // namespace quillnest
