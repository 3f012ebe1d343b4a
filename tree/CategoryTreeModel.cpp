/*
 * Keeps the category tree and presents it both as a Qt model and as flat rows for storage. Each
 * node is owned by its parent's child list under a hidden root, and model indexes carry the node's
 * pointer. A table by key and a list in order of adding point to the same nodes without owning
 * them, so addChild and forget must update both whenever nodes come or go. A move only changes the
 * owner and leaves both alone. Structural changes run between Qt's begin and end calls, which lets
 * attached views follow them.
 */
#include "tree/CategoryTreeModel.h"

#include <algorithm>

namespace quillnest {

namespace {

constexpr int kImage = 1;
constexpr int kSelectedImage = 2;

} // namespace

struct CategoryTreeModel::Node
{
    QString key;
    QString text;
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    // Where the node sat among its siblings when last looked up; checked before it is trusted, so inserts
    // and removes need not renumber the siblings.
    mutable std::size_t rowHint = 0;
    // Its slot in m_collection.
    std::size_t collectionSlot = 0;

    // Needs a parent, so it must not be called on the hidden root.
    int rowInParent() const
    {
        const auto& siblings = parent->children;
        if (rowHint < siblings.size() && siblings[rowHint].get() == this)
            return int(rowHint);
        // Reached only when the hint is stale. After row 0 is removed, the node that was at row 3
        // no longer finds itself there; the search finds it at 2 and stores that for the next
        // call.
        const auto found =
            std::find_if(siblings.begin(), siblings.end(),
                         [this](const std::unique_ptr<Node>& sibling) { return sibling.get() == this; });
        rowHint = std::size_t(found - siblings.begin());
        return int(rowHint);
    }
};

CategoryTreeModel::CategoryTreeModel(QObject* parent)
    : QAbstractItemModel(parent)
    , m_root(std::make_unique<Node>())
{}

CategoryTreeModel::~CategoryTreeModel() = default;

CategoryTreeModel::Node* CategoryTreeModel::nodeOf(const QModelIndex& index) const
{
    // An invalid or foreign index becomes the root, which suits reading the top level. Methods
    // that change nodes therefore check the index before they come here.
    if (!index.isValid() || index.model() != this)
        return m_root.get();
    return static_cast<Node*>(index.internalPointer());
}

QModelIndex CategoryTreeModel::indexOfNode(const Node* node) const
{
    // The root is never given an index, so the parent of a top-level category is the invalid
    // index, as Qt expects.
    if (node == nullptr || node == m_root.get())
        return {};
    return createIndex(node->rowInParent(), 0, const_cast<Node*>(node));
}

QModelIndex CategoryTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || (parent.isValid() && parent.column() != 0))
        return {};
    const Node* owner = nodeOf(parent);
    if (std::size_t(row) >= owner->children.size())
        return {};
    Node* child = owner->children[std::size_t(row)].get();
    // The row is known here, so storing it spares a later parent() or indexOfNode() call the
    // search.
    child->rowHint = std::size_t(row);
    return createIndex(row, 0, child);
}

QModelIndex CategoryTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return indexOfNode(nodeOf(child)->parent);
}

int CategoryTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() && parent.column() != 0)
        return 0;
    return int(nodeOf(parent)->children.size());
}

int CategoryTreeModel::columnCount(const QModelIndex& /*parent*/) const
{
    return 1;
}

QVariant CategoryTreeModel::headerData(int, Qt::Orientation, int) const
{
    return {};
}

QVariant CategoryTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node* node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return node->text;
    case KeyRole:
        return node->key;
    case ImageRole:
        return kImage;
    case SelectedImageRole:
        return kSelectedImage;
    default:
        return {};
    }
}

bool CategoryTreeModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.model() != this || (role != Qt::EditRole && role != Qt::DisplayRole))
        return false;
    Node* node = nodeOf(index);
    const QString text = value.toString();
    // The same text again counts as success but sends no signal. The text is stored as typed,
    // without trimming.
    if (node->text != text) {
        node->text = text;
        emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    }
    return true;
}

Qt::ItemFlags CategoryTreeModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    // Whether a drag or an edit may start is the view's decision (the drag-and-drop check mark, the rename
    // commands); the model allows both.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled |
           Qt::ItemIsDropEnabled;
}

int CategoryTreeModel::nodeCount() const
{
    return int(m_byKey.size());
}

int CategoryTreeModel::branchSize(const QModelIndex& node) const
{
    if (!node.isValid() || node.model() != this)
        return 0;
    int size = 0;
    // Without recursion: a folder import can nest deeply.
    for (std::vector<const Node*> pending{nodeOf(node)}; !pending.empty();) {
        const Node* at = pending.back();
        pending.pop_back();
        ++size;
        for (const std::unique_ptr<Node>& child : at->children)
            pending.push_back(child.get());
    }
    return size;
}

bool CategoryTreeModel::containsKey(const QString& key) const
{
    return m_byKey.contains(key);
}

QModelIndex CategoryTreeModel::indexOfKey(const QString& key) const
{
    // An unknown key yields a null node, which becomes an invalid index.
    return indexOfNode(m_byKey.value(key, nullptr));
}

QString CategoryTreeModel::keyOf(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->key : QString();
}

QString CategoryTreeModel::textOf(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->text : QString();
}

QString CategoryTreeModel::pathOf(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    QStringList names;
    // Climbs to the root, which has no name and is left out, and puts each name in front: C below
    // B below A gives A\B\C.
    for (const Node* node = nodeOf(index); node != m_root.get(); node = node->parent)
        names.prepend(node->text);
    return names.join(QLatin1Char('\\'));
}

bool CategoryTreeModel::acceptsKey(const QString& key) const
{
    // Keys are unique across the whole tree, not just among siblings. A second node with the same
    // key would take over the entry in m_byKey and hide the first from lookups.
    return TreeRowRule::isKey(key) && !m_byKey.contains(key);
}

// Sends no model signals: the caller has to be inside an insert or a reset. It does not check the
// key either.
CategoryTreeModel::Node* CategoryTreeModel::addChild(Node* owner, std::size_t row, const QString& key,
                                                     const QString& text)
{
    auto node = std::make_unique<Node>();
    node->key = key;
    node->text = text;
    node->parent = owner;
    node->rowHint = row;
    node->collectionSlot = m_collection.size();
    // The raw pointer stays good after the move below, which hands over ownership without
    // relocating the node.
    Node* added = node.get();
    owner->children.insert(owner->children.begin() + std::ptrdiff_t(row), std::move(node));
    m_byKey.insert(key, added);
    m_collection.push_back(added);
    return added;
}

QModelIndex CategoryTreeModel::insertNode(const QModelIndex& parent, int row, const QString& key,
                                          const QString& text)
{
    if (!acceptsKey(key) || (parent.isValid() && parent.model() != this))
        return {};
    Node* owner = nodeOf(parent);
    const int count = int(owner->children.size());
    // A row out of range means an append: with three children, both -1 and 9 become 3.
    if (row < 0 || row > count)
        row = count;
    // All refusals come before this point, because a begin call must be followed by its end call.
    beginInsertRows(parent, row, row);
    Node* added = addChild(owner, std::size_t(row), key, text);
    endInsertRows();
    return createIndex(row, 0, added);
}

QModelIndex CategoryTreeModel::appendNode(const QString& parentKey, const QString& key, const QString& text)
{
    QModelIndex parent;
    if (parentKey != topLevelParent()) {
        parent = indexOfKey(parentKey);
        // An unknown parent has to be refused here; passed on as an invalid index, it would put
        // the node at the top level.
        if (!parent.isValid())
            return {};
    }
    return insertNode(parent, -1, key, text);
}

// Takes the branch out of the lookup tables only. It must run before the node is erased from its
// owner, while the pointers can still be followed.
void CategoryTreeModel::forget(Node* node)
{
    // Depth first without recursion: a folder import can nest deeply.
    std::vector<Node*> pending{node};
    while (!pending.empty()) {
        Node* current = pending.back();
        pending.pop_back();
        m_byKey.remove(current->key);
        // The slot is blanked, not erased, so the slot numbers kept in the other nodes stay right.
        m_collection[current->collectionSlot] = nullptr;
        ++m_removedSlots;
        for (const auto& child : current->children)
            pending.push_back(child.get());
    }
    compactCollection();
}

void CategoryTreeModel::compactCollection()
{
    // Waits until at least half the slots are blank, which spreads the cost of renumbering over
    // many removals: of 10 slots, 4 blank ones are left, 5 are cleared out.
    if (m_removedSlots * 2 < m_collection.size())
        return;
    std::erase(m_collection, nullptr);
    // Erasing has shifted the remaining nodes, and a stale slot number would make forget blank
    // another node's entry.
    for (std::size_t slot = 0; slot < m_collection.size(); ++slot)
        m_collection[slot]->collectionSlot = slot;
    m_removedSlots = 0;
}

bool CategoryTreeModel::removeNode(const QModelIndex& index)
{
    if (!index.isValid() || index.model() != this)
        return false;
    Node* node = nodeOf(index);
    Node* owner = node->parent;
    const int row = node->rowInParent();
    // Qt has to hear of the removal while the rows are still in place.
    beginRemoveRows(indexOfNode(owner), row, row);
    forget(node);
    // Destroys the node and, through the child lists, everything below it.
    owner->children.erase(owner->children.begin() + row);
    endRemoveRows();
    return true;
}

bool CategoryTreeModel::moveNode(const QModelIndex& node, const QModelIndex& newParent)
{
    if (!node.isValid() || !newParent.isValid() || node.model() != this || newParent.model() != this)
        return false;
    Node* moved = nodeOf(node);
    Node* target = nodeOf(newParent);
    // Starts at the target itself, so it catches a drop onto the same node as well as one below
    // it. Either would make the branch its own ancestor and cut it off from the root.
    for (const Node* up = target; up != nullptr; up = up->parent) {
        if (up == moved)
            return false;
    }
    Node* owner = moved->parent;
    const int row = moved->rowInParent();
    const int destination = int(target->children.size());
    // Already the last child of the target: Qt refuses a move onto its own place, and the tree is as asked.
    if (owner == target && row == destination - 1)
        return true;
    // Qt counts the destination as if the row had not yet been taken out. Moving row 0 to the end
    // of the same three children passes 3, although the node ends up at row 2.
    if (!beginMoveRows(indexOfNode(owner), row, row, newParent, destination))
        return false;
    // Ownership is taken out first; erasing the entry while it still held the node would destroy
    // the branch.
    std::unique_ptr<Node> detached = std::move(owner->children[std::size_t(row)]);
    owner->children.erase(owner->children.begin() + row);
    detached->parent = target;
    // Read after the erase, so within the same parent it is already the final row.
    detached->rowHint = target->children.size();
    target->children.push_back(std::move(detached));
    endMoveRows();
    return true;
}

void CategoryTreeModel::clear()
{
    beginResetModel();
    resetNodes();
    endResetModel();
}

void CategoryTreeModel::resetNodes()
{
    // The pointer tables are emptied before the old root goes, since replacing it destroys the
    // nodes they refer to. Callers provide the surrounding model reset.
    m_byKey.clear();
    m_collection.clear();
    m_removedSlots = 0;
    m_root = std::make_unique<Node>();
}

QList<QModelIndex> CategoryTreeModel::nodesInCollectionOrder() const
{
    QList<QModelIndex> nodes;
    nodes.reserve(qsizetype(m_byKey.size()));
    // Nodes come in the order they were added, whatever their place in the tree; blank slots of
    // removed nodes are skipped.
    for (const Node* node : m_collection) {
        if (node != nullptr)
            nodes.append(indexOfNode(node));
    }
    return nodes;
}

QList<TreeRow> CategoryTreeModel::rowsDepthFirst() const
{
    QList<TreeRow> rows;
    rows.reserve(qsizetype(m_byKey.size()));
    // The stack holds the nodes still to write, the next one on top, so siblings come out in display order.
    std::vector<const Node*> pending;
    for (auto child = m_root->children.rbegin(); child != m_root->children.rend(); ++child)
        pending.push_back(child->get());
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        // The root has no key of its own, so top-level rows carry the agreed marker instead.
        const QString parentKey = node->parent == m_root.get() ? topLevelParent() : node->parent->key;
        // A parent is written before its children, the order in which loadRows can find each
        // owner.
        rows.append(TreeRow{0, parentKey, node->key, node->text});
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
            pending.push_back(child->get());
    }
    return rows;
}

Status CategoryTreeModel::loadRows(const QList<TreeRow>& rows)
{
    // Checked before the reset, so a refused list leaves the present tree untouched.
    if (Status whole = TreeRowRule::check(rows); !whole)
        return whole;
    beginResetModel();
    resetNodes();
    m_byKey.reserve(rows.size());
    m_collection.reserve(std::size_t(rows.size()));
    for (const TreeRow& row : rows) {
        const QString parentKey = TreeRowRule::keyOf(row.parent);
        // Finds a parent only if its row came earlier in the list; each node enters m_byKey as it
        // is added.
        Node* owner = parentKey == topLevelParent() ? m_root.get() : m_byKey.value(parentKey);
        // Appends, so siblings keep the order of the rows. Trimming turns "New Category " into
        // "New Category".
        addChild(owner, owner->children.size(), TreeRowRule::keyOf(row.key), row.text.trimmed());
    }
    endResetModel();
    return {};
}

} // namespace quillnest
