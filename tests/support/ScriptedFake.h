#pragma once

#include <QString>

namespace quillnest::test {

// Base of the desktop fakes: a call nobody scripted fails the running test, and so do answers left over
// when the fake goes away, so a test cannot pass by a dialog it never expected or a step that never came.
class ScriptedFake
{
public:
    explicit ScriptedFake(QString name);
    virtual ~ScriptedFake();
    ScriptedFake(const ScriptedFake&) = delete;
    ScriptedFake& operator=(const ScriptedFake&) = delete;

    // Leftover answers are no failure for this fake (for fakes shared by many steps).
    void allowLeftovers() { m_allowLeftovers = true; }

protected:
    void unexpected(const QString& call) const;
    virtual int pendingAnswers() const = 0;
    // Call from the derived destructor: the base destructor can no longer ask the derived queue.
    void checkNothingLeft() const;

private:
    QString m_name;
    bool m_allowLeftovers = false;
};

} // namespace quillnest::test
