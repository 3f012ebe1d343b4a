/*
 * Turns a slot number from 0 into a file name and a caption, and leaves the copying of catalogs to
 * TreeStore. A save runs in a fixed order: the label is made, the catalog is stored, and only then
 * does the label go into the settings, where labels() finds it.
 */
#include "tree/SnapshotSlots.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/DataFiles.h"

#include <QFileInfo>

namespace quillnest {

namespace {

constexpr QStringView kLabelTimePattern = u"yyyy-MM-dd HH:mm:ss";

} // namespace

SnapshotSlots::SnapshotSlots(AppContext& context, CatalogSession& session)
    : m_context(context)
    , m_store(context, session)
{}

QString SnapshotSlots::slotFileName(int slot) const
{
    // Only the name is kept, because TreeStore puts DataPath in front of it again.
    return QFileInfo(DataFiles::slotFile(m_context.DataPath, slot)).fileName();
}

QStringList SnapshotSlots::labels() const
{
    QStringList captions;
    // A caption's position in the list is its slot number, so an empty one is appended too.
    for (int slot = 0; slot < DataFiles::kSlotCount; ++slot)
        captions.append(m_context.settings.slotLabel(slot));
    return captions;
}

QString SnapshotSlots::labelFor(int slot, const QDateTime& when)
{
    return QStringLiteral(" %1. ").arg(slot + 1) + when.toString(kLabelTimePattern);
}

std::optional<QString> SnapshotSlots::save(int slot)
{
    // The time the user clicked, not the time the copy ended.
    const QDateTime now =
        m_context.platform.clock != nullptr ? m_context.platform.clock->now() : QDateTime::currentDateTime();
    const QString label = labelFor(slot, now);
    // A cancel and a failure both end here, before the settings are touched, so the old label
    // still matches the old slot file.
    if (!m_store.SaveData(slotFileName(slot)))
        return std::nullopt;
    if (Status written = m_context.settings.writeSlotLabel(slot, label);
        !written && m_context.platform.messageBox != nullptr) {
        // The catalog is in the slot; only its caption is not remembered for the next run.
        m_context.platform.messageBox->show(
            QStringLiteral(
                "The catalog was saved, but the slot's label could not be written to %1.\n\nError %2: %3")
                .arg(m_context.settings.file())
                .arg(written.error().number())
                .arg(written.error().descriptionBeside(m_context.settings.file())),
            MessageBox::OkOnly + MessageBox::Exclamation, m_context.ProductName);
    }
    // Also returned when the settings write failed, since the slot already holds the new catalog.
    return label;
}

Status SnapshotSlots::load(int slot)
{
    return m_store.LoadData(slotFileName(slot));
}

} // namespace quillnest
