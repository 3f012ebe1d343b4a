#pragma once

#include "ScriptedFake.h"
#include "platform/ShellActions.h"

#include <QList>

namespace quillnest::test {

// Records every request to the desktop. Each request must have been scripted with expect(), which also
// says whether the desktop takes it.
class FakeShellActions : public ShellActions, public ScriptedFake
{
public:
    enum class Action
    {
        OpenFile,
        OpenUrl,
        Reveal,
        Properties
    };
    struct Call
    {
        Action action;
        QString target;
    };

    FakeShellActions();
    ~FakeShellActions() override;

    void expect(Action action, bool accepted = true) { m_answers.append({action, accepted}); }

    bool openFile(const QString& path) override { return take(Action::OpenFile, path); }
    bool openUrl(const QUrl& url) override
    {
        m_urls.append(url);
        return take(Action::OpenUrl, url.toString());
    }
    bool revealFile(const QString& path) override { return take(Action::Reveal, path); }
    bool showProperties(const QString& path) override { return take(Action::Properties, path); }

    const QList<Call>& calls() const { return m_calls; }
    // The addresses handed to openUrl, whole, for what their encoded text carries.
    const QList<QUrl>& urls() const { return m_urls; }

protected:
    int pendingAnswers() const override { return int(m_answers.size()); }

private:
    struct Answer
    {
        Action action;
        bool accepted;
    };
    bool take(Action action, const QString& target);

    QList<Answer> m_answers;
    QList<Call> m_calls;
    QList<QUrl> m_urls;
};

} // namespace quillnest::test
