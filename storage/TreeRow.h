#pragma once

#include <QString>
#include <QtGlobal>

namespace quillnest {

// One TreeviewTable row.
struct TreeRow
{
    qint64 i = 0;
    QString parent;
    QString key;
    QString text;

    bool operator==(const TreeRow&) const = default;
};

} // namespace quillnest
