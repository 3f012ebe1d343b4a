#pragma once

#include "ScriptedFake.h"
#include "platform/Busy.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace quillnest::test {

// The busy seam without a desktop. It records every call as one line ("beginWait", "start Copy|a.txt|3",
// "setValue 1", "wasCanceled", ...) and holds the code to the protocol: an endWait without its beginWait, a
// progress call outside a run, a value outside 0 to the maximum, and a wait cursor or a run still open when
// the fake goes away fail the test. The user's cancel is scripted: after cancelAfterValues(n), wasCanceled
// answers true from the first time it is asked once n values were set in a run until that run finishes; a
// cancel that was never asked for is a leftover answer.
class FakeBusy : public Busy, public ScriptedFake
{
public:
    FakeBusy();
    ~FakeBusy() override;

    void cancelAfterValues(int values) { m_cancelAfter = values; }
    // Runs inside each processEvents, as a window event would (a click, a timer) while the work waits.
    void onProcessEvents(std::function<void()> event) { m_onProcessEvents = std::move(event); }

    void beginWait() override;
    void endWait() override;
    void processEvents() override;
    void start(const QString& title, const QString& labelText, int maximum) override;
    void setValue(int value) override;
    void setLabelText(const QString& text) override;
    bool wasCanceled() override;
    void finish() override;

    const QStringList& calls() const { return m_calls; }
    int waitDepth() const { return m_waitDepth; }
    bool isRunning() const { return m_running; }
    const QString& title() const { return m_title; }
    const QString& labelText() const { return m_labelText; }
    int maximum() const { return m_maximum; }
    int value() const { return m_value; }

protected:
    int pendingAnswers() const override { return m_cancelAfter.has_value() ? 1 : 0; }

private:
    bool requireRun(const QString& call);

    QStringList m_calls;
    std::function<void()> m_onProcessEvents;
    std::optional<int> m_cancelAfter;
    int m_waitDepth = 0;
    bool m_running = false;
    bool m_canceled = false;
    int m_valuesInRun = 0;
    QString m_title;
    QString m_labelText;
    int m_maximum = 0;
    int m_value = 0;
};

} // namespace quillnest::test
