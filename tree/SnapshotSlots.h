#pragma once

#include "platform/Result.h"
#include "tree/TreeStore.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace quillnest {

struct AppContext;
class CatalogSession;

// What the Save and Load dialogs' four buttons do, so the dialogs only show labels and pass clicks on.
// Slots are numbered 0 to 3, as the buttons are; the user sees them as 1 to 4.
class SnapshotSlots
{
public:
    SnapshotSlots(AppContext& context, CatalogSession& session);

    // The buttons' captions, as the settings file holds them (empty for a missing key).
    QStringList labels() const;

    // Saves into the slot (see TreeStore::SaveData). Done: the slot's new label, written into the settings
    // file, for its button. Cancelled or failed (the failure already shown): nothing, and the label stays.
    std::optional<QString> save(int slot);
    // Loads the slot (see TreeStore::LoadData); the label stays, also for a slot created by the load.
    Status load(int slot);

    // A space, the slot's number from 1, ". " and the time, e.g. " 3. 2026-03-14 15:09:26".
    static QString labelFor(int slot, const QDateTime& when);

private:
    QString slotFileName(int slot) const;

    AppContext& m_context;
    TreeStore m_store;
};

} // namespace quillnest
