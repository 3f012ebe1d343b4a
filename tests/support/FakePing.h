#pragma once

#include "ScriptedFake.h"
#include "platform/Ping.h"

#include <QList>
#include <QStringList>

namespace quillnest::test {

// Scripted echo requests, asked in order: expect("server", true) answers the next ping of "server".
class FakePing : public Ping, public ScriptedFake
{
public:
    FakePing();
    ~FakePing() override;

    void expect(const QString& machine, bool answers) { m_answers.append({machine, answers}); }
    bool answers(const QString& machine) override;
    const QStringList& pinged() const { return m_pinged; }

protected:
    int pendingAnswers() const override { return int(m_answers.size()); }

private:
    struct Answer
    {
        QString machine;
        bool answers;
    };
    QList<Answer> m_answers;
    QStringList m_pinged;
};

} // namespace quillnest::test
