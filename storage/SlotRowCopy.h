#pragma once

#include "platform/Result.h"
#include "storage/TreeRow.h"

#include <QList>
#include <QString>

namespace quillnest {

// The copy of a snapshot slot's rows into a fresh catalog that CatalogDatabase::copySlot makes: the slot
// attached read-only, every table's rows copied in one transaction while SlotPageCheck reads the slot's
// pages beside it, and the tree's keys settled as the tree takes them.
class SlotRowCopy
{
public:
    SlotRowCopy() = delete;

    // copySlot's work, with the errors as SQLite and the checks gave them, naming whichever file they met.
    static Result<QList<TreeRow>> copy(const QString& slot, const QString& target);
};

} // namespace quillnest
