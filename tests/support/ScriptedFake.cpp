/*
 * Turns an unscripted call or leftover answers into QtTest failures that name the fake; leftovers
 * are passed over when allowed or when no test function is running, as there is then no test to
 * fail.
 */
#include "ScriptedFake.h"

#include <QTest>

namespace quillnest::test {

ScriptedFake::ScriptedFake(QString name)
    : m_name(std::move(name))
{}

ScriptedFake::~ScriptedFake() = default;

void ScriptedFake::unexpected(const QString& call) const
{
    const QByteArray message = QStringLiteral("%1: unexpected call %2").arg(m_name, call).toUtf8();
    QTest::qFail(message.constData(), __FILE__, __LINE__);
}

void ScriptedFake::checkNothingLeft() const
{
    const int left = pendingAnswers();
    if (left == 0 || m_allowLeftovers || !QTest::currentTestFunction())
        return;
    const QByteArray message =
        QStringLiteral("%1: %2 scripted answer(s) never asked for").arg(m_name).arg(left).toUtf8();
    QTest::qFail(message.constData(), __FILE__, __LINE__);
}

} // namespace quillnest::test
