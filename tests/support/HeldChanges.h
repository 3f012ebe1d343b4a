#pragma once

#include <QList>
#include <QSignalSpy>
#include <QVariant>

namespace quillnest::test {

// The hold's changes a command made, as a spy on CatalogSession::commandsHeldChanged saw them, in order:
// true when it took the hold, false when it let go.
inline QList<bool> heldChanges(const QSignalSpy& spy)
{
    QList<bool> changes;
    for (const QList<QVariant>& change : spy)
        changes.append(change.at(0).toBool());
    return changes;
}

} // namespace quillnest::test
