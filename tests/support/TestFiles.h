#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace quillnest::test {

// The whole content of a file, or a marker that no real content equals when it cannot be read.
inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<unreadable>");
    return file.readAll();
}

// Writes a file for a test's set-up; a failure fails the running test.
inline void writeBytes(const QString& path, const QByteArray& data)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(data), data.size());
}

} // namespace quillnest::test
