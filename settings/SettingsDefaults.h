#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace quillnest {

// The settings file's section and key names, each spelled only here, and its first-run content.
class SettingsDefaults
{
public:
    SettingsDefaults() = delete;

    static constexpr int kColumnWidthCount = 5;
    static constexpr int kSlotLabelCount = 4;

    // The section as the first run writes it.
    static QString firstRunSection() { return QStringLiteral("USER INFO"); }
    // The section as later writes name it; names match without regard to case, so it is the same section.
    static QString userInfoSection() { return QStringLiteral("User Info"); }

    static QString languageKey() { return QStringLiteral("Language"); }
    // The keys of the widths of the item list's columns 2 to 6, by index 0 to 4.
    static QString columnWidthKey(int index);
    static QString showItemInfoKey() { return QStringLiteral("ShowItemInfo"); }
    static QString dragAndDropKey() { return QStringLiteral("Drag&Drop"); }
    // The labels of snapshot slots 0 to 3.
    static QString slotLabelKey(int slot) { return QStringLiteral("Data%1").arg(slot); }

    // The keys and values a new settings file starts with, in the order they are written.
    static QList<std::pair<QString, QString>> firstRunValues();
    // The whole first-run file.
    static QByteArray firstRunContent();

    // Writes the first-run file in one replacement, so a start killed or failing half-way leaves no file or
    // a whole one: a part-written file would never be completed, as an existing file is kept as it is.
    static Status writeFirstRun(const QString& settingsFile);
};

} // namespace quillnest
