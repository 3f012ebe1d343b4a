#pragma once

#include "ScriptedFake.h"
#include "platform/MessageBox.h"

#include <QList>

namespace quillnest::test {

class FakeMessageBox : public MessageBox, public ScriptedFake
{
public:
    struct Shown
    {
        QString text;
        int style = 0;
        QString title;
    };

    FakeMessageBox();
    ~FakeMessageBox() override;

    // The next box answers with this button.
    void expect(int answer) { m_answers.append(answer); }

    int show(const QString& text, int style, const QString& title) override;

    const QList<Shown>& shown() const { return m_shown; }
    const Shown& last() const { return m_shown.constLast(); }

protected:
    int pendingAnswers() const override { return int(m_answers.size()); }

private:
    QList<int> m_answers;
    QList<Shown> m_shown;
};

} // namespace quillnest::test
