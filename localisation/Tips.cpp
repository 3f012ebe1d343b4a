/*
 * Splits a tips file into lines and keeps the number of the one shown. LoadTips replaces the list,
 * resets the number and lets next draw one; currentText turns the 1-based number into a list
 * index.
 */
#include "localisation/Tips.h"

#include "platform/RandomSource.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace quillnest {

QStringList Tips::parse(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    QStringList lines;
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n') {
            ++i;
            continue;
        }
        lines.append(text.mid(start, i - start));
        // CRLF is one line end; LF CR is two.
        i += (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n') ? 2 : 1;
        start = i;
    }
    // What follows the last line end is a tip only if it is not empty: "a\n\nb\n" gives "a", ""
    // and "b".
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// With 4 tips, 0.5 gives floor(0.5 * 4 + 1) = 3.
int Tips::pick(double random, int count)
{
    if (count <= 0)
        return 0;
    // A generator that returned 1.0 would otherwise point one past the last tip.
    return std::clamp(int(std::floor(random * count + 1)), 1, count);
}

bool Tips::LoadTips(const QString& file, RandomSource& random)
{
    if (file.isEmpty() || !QFileInfo(file).isFile())
        return false;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return false;
    m_tips = parse(bytes);
    // The old number may not fit the new list; after an empty file it stays 0.
    m_current = 0;
    next(random);
    return true;
}

void Tips::next(RandomSource& random)
{
    if (m_tips.isEmpty())
        return;
    m_current = pick(random.next(), int(m_tips.size()));
}

QString Tips::currentText() const
{
    if (m_current < 1 || m_current > m_tips.size())
        return QString();
    return m_tips.at(m_current - 1);
}

} // namespace quillnest
