#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

namespace quillnest {

// The commands of the main window by name: every menu entry's control name, plus the few commands that
// have no menu entry (the two finds, starting a category rename). Menus, toolbar buttons and keys all run
// commands through it. Only known names are taken, so a misspelt name fails where it is wired instead of
// leaving a menu entry that silently does nothing.
class CommandRegistry
{
public:
    explicit CommandRegistry(const QStringList& knownNames);

    bool isKnown(const QString& name) const { return m_known.contains(name); }
    // Sets the command behind a name; false, and nothing set, for a name that is not known.
    [[nodiscard]] bool set(const QString& name, std::function<void()> command);
    // Runs the command of a known name; false for an unknown name. A known name that nothing has wired a
    // command to yet does nothing.
    bool run(const QString& name) const;
    bool hasCommand(const QString& name) const { return m_commands.contains(name); }

private:
    QSet<QString> m_known;
    QHash<QString, std::function<void()>> m_commands;
};

} // namespace quillnest
