/*
 * Keeps callables by name and lets both set() and run() through only for names given at
 * construction.
 */
#include "commands/CommandRegistry.h"

namespace quillnest {

CommandRegistry::CommandRegistry(const QStringList& knownNames)
    : m_known(knownNames.cbegin(), knownNames.cend())
{}

bool CommandRegistry::set(const QString& name, std::function<void()> command)
{
    if (!isKnown(name))
        return false;
    m_commands.insert(name, std::move(command));
    return true;
}

bool CommandRegistry::run(const QString& name) const
{
    if (!isKnown(name))
        return false;
    const auto found = m_commands.constFind(name);
    // set() also takes an empty function, and calling one would throw std::bad_function_call,
    // hence the second test.
    if (found != m_commands.constEnd() && *found)
        (*found)();
    return true;
}

} // namespace quillnest
