/*
 * Builds the path of each category once, in one pass over the rows, and answers from that map: by
 * key directly, by path with a walk over the entries.
 */
#include "cli/CategoryLookup.h"

#include "storage/TreeRowRule.h"

namespace quillnest {

CategoryLookup::CategoryLookup(const QList<TreeRow>& rows)
{
    m_paths.reserve(rows.size());
    for (const TreeRow& row : rows) {
        const QString parent = TreeRowRule::keyOf(row.parent);
        const QString name = row.text.trimmed();
        // value() on a parent not yet inserted gives a null string, and the child's path would
        // start at a bare "\"; with the parent in place, "Jazz" under "Music" becomes
        // "Music\Jazz".
        m_paths.insert(TreeRowRule::keyOf(row.key), parent == TreeRowRule::topLevelParent()
                                                        ? name
                                                        : m_paths.value(parent) + separator() + name);
    }
}

Result<QString> CategoryLookup::keyOf(const QString& path) const
{
    QString found;
    int count = 0;
    for (auto it = m_paths.cbegin(); it != m_paths.cend(); ++it) {
        if (it.value() == path) {
            found = it.key();
            ++count;
        }
    }
    if (count == 1)
        return found;
    return Error(
        Error::InvalidArgument,
        count == 0 ? QStringLiteral("No category has the path \"%1\"").arg(path)
                   : QStringLiteral("%1 categories have the path \"%2\"").arg(QString::number(count), path));
}

} // namespace quillnest
