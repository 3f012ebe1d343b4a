#pragma once

#include "platform/Result.h"
#include "storage/TreeRow.h"

#include <QList>
#include <QString>

namespace quillnest {

// Which TreeviewTable rows make a whole tree: the one rule that the slot check applies before a slot may
// replace the working catalog and that the tree applies when it loads rows, so that no slot passes the
// check and then loads in part (a partial tree would be saved back and lose the rest).
//
// In the rows' order, each key, taken trimmed, is neither empty nor the top-level mark nor held by an
// earlier row; each parent, taken trimmed, is the top-level mark or the key of an earlier row.
class TreeRowRule
{
public:
    TreeRowRule() = delete;

    // The parent mark of a top-level row; never a key, or its children would become top-level ones.
    static QString topLevelParent() { return QStringLiteral("0_"); }
    // Whether a key, as the tree takes it, may name a category at all (whether another holds it aside).
    static bool isKey(const QString& key) { return !key.isEmpty() && key != topLevelParent(); }
    // A stored key or parent as the tree takes it.
    static QString keyOf(const QString& stored) { return stored.trimmed(); }

    // Whether the rows, in their order, make a whole tree. Anything else is Error::NotACatalog naming the
    // first row that fails.
    static Status check(const QList<TreeRow>& rows);
};

} // namespace quillnest
