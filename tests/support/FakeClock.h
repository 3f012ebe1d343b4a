/*
 * Gives a time that stands still until set() or advanceMs() moves it, so repeated reads in between
 * see the same instant.
 */
#pragma once

#include "platform/Clock.h"

namespace quillnest::test {

class FakeClock : public Clock
{
public:
    explicit FakeClock(QDateTime start = QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)))
        : m_now(std::move(start))
    {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& when) { m_now = when; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

} // namespace quillnest::test
