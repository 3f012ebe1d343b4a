#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>
#include <utility>

namespace quillnest {

// The settings file's first-run content and the names of its one section.
class SettingsDefaults
{
public:
    // The section as the first run writes it.
    static QString firstRunSection() { return QStringLiteral("USER INFO"); }
    // The section as later writes name it; names match without regard to case, so it is the same section.
    static QString userInfoSection() { return QStringLiteral("User Info"); }

    // The keys and values a new settings file starts with, in the order they are written.
    static QList<std::pair<QString, QString>> firstRunValues();

    // Writes the first-run values one key at a time; the file comes into being with the first. Every key is
    // tried; the result is the first failure.
    static Status writeFirstRun(const QString& settingsFile);
};

} // namespace quillnest
