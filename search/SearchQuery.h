#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QStringView>
#include <initializer_list>

namespace quillnest {

// What the user typed into a search, and the one rule by which an item matches it: every word (the text
// split on blanks) occurs, blind to case, in one of the item's texts (alias, file name, full path, comment,
// category path). The search field, the command line and the benchmarks all go through fold(), so they
// agree on what "blind to case" means.
class SearchQuery
{
public:
    SearchQuery() = default;
    explicit SearchQuery(QStringView typed);

    // A text as the search compares it: Unicode's simple case folding, as UTF-8. Plain ASCII, the bulk of
    // file names and paths, is folded byte by byte without a detour through UTF-16.
    static QByteArray fold(QStringView text);
    static void foldInto(QStringView text, QByteArray& into);
    // The same for a text that is UTF-8 already.
    static void foldUtf8Into(QByteArrayView utf8, QByteArray& into);

    // The folded words, each once, longest first: the one least likely to occur is tried first.
    const QList<QByteArray>& words() const { return m_words; }
    bool isEmpty() const { return m_words.isEmpty(); }

    // Whether every word occurs in one of the folded texts.
    bool matchesFolded(std::initializer_list<QByteArrayView> texts) const;
    // The same for texts as they are stored: each folded first.
    bool matches(std::initializer_list<QStringView> texts) const;

    // Whether `word` occurs in `text`.
    static bool contains(QByteArrayView text, QByteArrayView word);

private:
    template <typename Texts> bool everyWordIn(const Texts& texts) const;

    QList<QByteArray> m_words;
};

} // namespace quillnest
