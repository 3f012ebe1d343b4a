/*
 * Turns typed text into case-folded UTF-8 words and tests whether each of them occurs in at least
 * one of a set of texts. Typed words and raw texts go through the same fold(), so a match is a
 * plain byte search. Texts that arrive folded skip that step and take the same test.
 */
#include "search/SearchQuery.h"

#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cstring>

namespace quillnest {

namespace {

bool isAscii(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x80)
            return false;
    return true;
}

char foldAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c + ('a' - 'A')) : c;
}

} // namespace

SearchQuery::SearchQuery(QStringView typed)
{
    const QString text = typed.toString();
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const QByteArray word = fold(part);
        // Compared after folding, so "Foo foo" leaves one word.
        if (!m_words.contains(word))
            m_words.append(word);
    }
    // The length counts UTF-8 bytes; words of equal length keep the order typed.
    std::stable_sort(m_words.begin(), m_words.end(),
                     [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });
}

QByteArray SearchQuery::fold(QStringView text)
{
    QByteArray folded;
    foldInto(text, folded);
    return folded;
}

void SearchQuery::foldInto(QStringView text, QByteArray& into)
{
    // ASCII keeps its length when folded, so one resize makes room, and what `into` already held
    // stays in front.
    if (isAscii(text)) {
        const qsizetype start = into.size();
        into.resize(start + text.size());
        char* out = into.data() + start;
        for (QChar c : text)
            *out++ = foldAscii(char(c.unicode()));
        return;
    }
    into.append(text.toString().toCaseFolded().toUtf8());
}

void SearchQuery::foldUtf8Into(QByteArrayView utf8, QByteArray& into)
{
    for (char c : utf8) {
        // Nothing has been appended yet when the first non-ASCII byte turns up, so the whole text
        // can go through Unicode folding without leaving a half-folded start behind.
        if (static_cast<unsigned char>(c) >= 0x80) {
            into.append(QString::fromUtf8(utf8).toCaseFolded().toUtf8());
            return;
        }
    }
    const qsizetype start = into.size();
    into.resize(start + utf8.size());
    char* out = into.data() + start;
    for (char c : utf8)
        *out++ = foldAscii(c);
}

bool SearchQuery::contains(QByteArrayView text, QByteArrayView word)
{
    if (word.isEmpty())
        return true;
    return memmem(text.data(), size_t(text.size()), word.data(), size_t(word.size())) != nullptr;
}

bool SearchQuery::matchesFolded(std::initializer_list<QByteArrayView> texts) const
{
    return everyWordIn(texts);
}

bool SearchQuery::matches(std::initializer_list<QStringView> texts) const
{
    QList<QByteArray> folded;
    folded.reserve(qsizetype(texts.size()));
    for (QStringView text : texts)
        folded.append(fold(text));
    return everyWordIn(folded);
}

template <typename Texts> bool SearchQuery::everyWordIn(const Texts& texts) const
{
    // Different words may be found in different texts. With no words all_of is true, so an empty
    // query matches.
    return std::all_of(m_words.cbegin(), m_words.cend(), [&](const QByteArray& word) {
        return std::any_of(std::begin(texts), std::end(texts),
                           [&](QByteArrayView text) { return contains(text, word); });
    });
}

} // namespace quillnest
