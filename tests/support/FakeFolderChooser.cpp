/*
 * Hands out scripted folders in order and reports a request that finds none left.
 */
#include "FakeFolderChooser.h"

namespace quillnest::test {

FakeFolderChooser::FakeFolderChooser()
    : ScriptedFake(QStringLiteral("folder chooser"))
{}

FakeFolderChooser::~FakeFolderChooser()
{
    // Called here, while m_answers still exists; a base destructor would run too late.
    checkNothingLeft();
}

QString FakeFolderChooser::chooseFolder(const QString& title)
{
    ++m_asked;
    if (m_answers.isEmpty()) {
        unexpected(QStringLiteral("chooseFolder(\"%1\")").arg(title));
        return {};
    }
    return m_answers.takeFirst();
}

} // namespace quillnest::test
