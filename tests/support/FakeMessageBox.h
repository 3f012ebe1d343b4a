#pragma once

#include "ScriptedFake.h"
#include "platform/MessageBox.h"

#include <QList>
#include <functional>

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
    // Runs as each box shows: what a test checks of the moment a box comes up.
    void onShow(std::function<void()> check) { m_onShow = std::move(check); }

    const QList<Shown>& shown() const { return m_shown; }
    const Shown& last() const { return m_shown.constLast(); }

protected:
    int pendingAnswers() const override { return int(m_answers.size()); }

private:
    QList<int> m_answers;
    QList<Shown> m_shown;
    std::function<void()> m_onShow;
};

} // namespace quillnest::test
