/*
 * Goes through the rows once, in order, with a set of the trimmed keys seen so far, and stops at
 * the first row that breaks the tree. A key enters the set only after its own row has passed, so
 * no category can be its own parent and no cycle can form.
 */
#include "storage/TreeRowRule.h"

#include <QSet>

namespace quillnest {

namespace {

Error refused(const QString& why)
{
    return {Error::NotACatalog, QStringLiteral("The categories do not make a whole tree: %1").arg(why)};
}

} // namespace

Status TreeRowRule::check(const QList<TreeRow>& rows)
{
    QSet<QString> keys;
    keys.reserve(rows.size());
    for (const TreeRow& row : rows) {
        const QString key = keyOf(row.key);
        const QString parent = keyOf(row.parent);
        if (key.isEmpty())
            return refused(QStringLiteral("the category in row %1 has no key").arg(row.i));
        if (!isKey(key))
            return refused(QStringLiteral("the category in row %1 has the top-level mark %2 as its key")
                               .arg(row.i)
                               .arg(key));
        // Rows m under 0_, then j under m pass; the other way round j is refused.
        if (parent != topLevelParent() && !keys.contains(parent)) {
            return refused(QStringLiteral("the category %1 names a parent %2 that no row before it holds")
                               .arg(key, parent));
        }
        if (keys.contains(key))
            return refused(QStringLiteral("the key %1 is held by two categories").arg(key));
        keys.insert(key);
    }
    return {};
}

} // namespace quillnest
