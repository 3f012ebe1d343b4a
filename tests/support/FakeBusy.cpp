/*
 * Logs each call before checking it, so calls() shows misuse too, and hands breaches to
 * unexpected(). Two states run independently: a depth of nested waits, and a single progress run
 * from start() to finish(), which requireRun() demands for the calls in between. A scripted cancel
 * becomes a state of the run once wasCanceled() meets its threshold.
 */
#include "FakeBusy.h"

#include <QTest>

namespace quillnest::test {

FakeBusy::FakeBusy()
    : ScriptedFake(QStringLiteral("busy"))
{}

FakeBusy::~FakeBusy()
{
    // Only inside a test function: a fixture member may outlive the function that misused it.
    if (QTest::currentTestFunction() != nullptr) {
        if (m_waitDepth != 0)
            unexpected(QStringLiteral("end of the test with the wait cursor on (%1 deep)").arg(m_waitDepth));
        if (m_running)
            unexpected(
                QStringLiteral("end of the test with the progress run \"%1\" not finished").arg(m_title));
    }
    // Called here because pendingAnswers() still resolves to this class's override; in the base
    // destructor it no longer would.
    checkNothingLeft();
}

void FakeBusy::beginWait()
{
    m_calls << QStringLiteral("beginWait");
    ++m_waitDepth;
}

void FakeBusy::endWait()
{
    m_calls << QStringLiteral("endWait");
    if (m_waitDepth == 0) {
        unexpected(QStringLiteral("endWait without beginWait"));
        // Returning here keeps the depth from going below zero, so a later beginWait still counts
        // from none.
        return;
    }
    --m_waitDepth;
}

void FakeBusy::processEvents()
{
    m_calls << QStringLiteral("processEvents");
    if (m_onProcessEvents)
        m_onProcessEvents();
}

void FakeBusy::start(const QString& title, const QString& labelText, int maximum)
{
    m_calls << QStringLiteral("start %1|%2|%3").arg(title, labelText).arg(maximum);
    // The breach is reported, but the new run still replaces the old one.
    if (m_running)
        unexpected(QStringLiteral("start of \"%1\" while \"%2\" runs").arg(title, m_title));
    if (maximum < 0)
        unexpected(QStringLiteral("start with the maximum %1").arg(maximum));
    m_running = true;
    m_canceled = false;
    m_valuesInRun = 0;
    m_title = title;
    m_labelText = labelText;
    m_maximum = maximum;
    m_value = 0;
}

void FakeBusy::setValue(int value)
{
    m_calls << QStringLiteral("setValue %1").arg(value);
    if (!requireRun(QStringLiteral("setValue")))
        return;
    if (value < 0 || value > m_maximum)
        unexpected(QStringLiteral("setValue %1 outside 0 to %2").arg(value).arg(m_maximum));
    m_value = value;
    ++m_valuesInRun;
}

void FakeBusy::setLabelText(const QString& text)
{
    m_calls << QStringLiteral("setLabelText ") + text;
    if (requireRun(QStringLiteral("setLabelText")))
        m_labelText = text;
}

bool FakeBusy::wasCanceled()
{
    m_calls << QStringLiteral("wasCanceled");
    if (!m_running)
        return false;
    // With cancelAfterValues(2), asking after one setValue gives false and after the second true.
    // The script is then used up, while m_canceled keeps the answer true until finish() or a new
    // start().
    if (m_cancelAfter.has_value() && m_valuesInRun >= *m_cancelAfter) {
        m_canceled = true;
        m_cancelAfter.reset();
    }
    return m_canceled;
}

void FakeBusy::finish()
{
    m_calls << QStringLiteral("finish");
    if (!requireRun(QStringLiteral("finish")))
        return;
    m_running = false;
    m_canceled = false;
}

bool FakeBusy::requireRun(const QString& call)
{
    if (m_running)
        return true;
    unexpected(call + QStringLiteral(" outside a progress run"));
    return false;
}

} // namespace quillnest::test
