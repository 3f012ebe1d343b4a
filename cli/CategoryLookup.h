#pragma once

#include "platform/Result.h"
#include "storage/TreeRow.h"

#include <QHash>
#include <QList>
#include <QString>

namespace quillnest {

// The categories of a tree by their paths, the names from the top joined by "\", as the window shows them
// and as the command line names them. Keys and names are taken as the tree takes them, trimmed.
class CategoryLookup
{
public:
    CategoryLookup() = default;
    // Rows that make a whole tree (TreeRowRule), parents before their children.
    explicit CategoryLookup(const QList<TreeRow>& rows);

    static QChar separator() { return QLatin1Char('\\'); }

    // The category's path; a null string for a key no category has.
    QString pathOf(const QString& key) const { return m_paths.value(key); }
    // The key of the one category with that path. Two categories of one name under one parent share a
    // path, and then the path names neither: Error::InvalidArgument, as for a path no category has.
    Result<QString> keyOf(const QString& path) const;

private:
    QHash<QString, QString> m_paths;
};

} // namespace quillnest
