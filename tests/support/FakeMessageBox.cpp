/*
 * Answers message boxes from a script and records each one shown.
 */
#include "FakeMessageBox.h"

namespace quillnest::test {

FakeMessageBox::FakeMessageBox()
    : ScriptedFake(QStringLiteral("message box"))
{}

FakeMessageBox::~FakeMessageBox()
{
    checkNothingLeft();
}

int FakeMessageBox::show(const QString& text, int style, const QString& title)
{
    m_shown.append({text, style, title});
    // Runs before the script is read, so the hook finds this box in last() and can still add its
    // answer.
    if (m_onShow)
        m_onShow();
    if (m_answers.isEmpty()) {
        unexpected(QStringLiteral("show(\"%1\", %2, \"%3\")").arg(text).arg(style).arg(title));
        return Cancel;
    }
    return m_answers.takeFirst();
}

} // namespace quillnest::test
