#pragma once

#include "search/SearchQuery.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <array>
#include <cstdint>
#include <vector>

namespace quillnest {

// The texts the search looks through, folded once and packed, for every item of a catalog.
//
// An item is a few numbers: its rowid, its category, its folder and its segment. A segment holds the
// item's own texts, folded, each ended by a NUL: the last part of its path, then its file name and alias
// where they differ from what comes before, then its comment. A folder (the path up to its last "/") and a
// category's path are kept once, however many items share them, so a folder of a thousand files costs its
// text once. A word is looked for with memmem over each of the three buffers, and an item matches it where
// its segment, its folder or its category path holds it, or where the word runs across the "/" between its
// folder and its last part.
//
// Items stay in rowid order. A changed item gets a new segment at the end; the old one is garbage until the
// texts are packed again, which happens once garbage is half of them.
class SearchTable
{
public:
    // An item's texts as the catalog stores them, UTF-8.
    struct Texts
    {
        QByteArrayView category;
        QByteArrayView alias;
        QByteArrayView filename;
        QByteArrayView path;
        QByteArrayView comment;
    };

    SearchTable();

    void clear();
    // Adds the item, or replaces what was kept of it.
    void put(qint64 rowid, const Texts& texts);
    void remove(qint64 rowid);
    bool contains(qint64 rowid) const;
    qsizetype size() const { return m_live; }

    // The categories by their keys, numbered as they first come; the path of each is set by the owner,
    // who knows the tree, as the folded names from the top joined by "\".
    qsizetype categoryCount() const { return qsizetype(m_categoryKeys.size()); }
    const QByteArray& categoryKey(qsizetype id) const { return m_categoryKeys[std::size_t(id)]; }
    void setCategoryPath(qsizetype id, QByteArray folded);

    // The rowids of the items that match every word, in rowid order. With `within`, only the items at
    // those places are tried: the places an earlier find gave for a query this one narrows, while the
    // table has not changed since (version()). `places`, when given, receives the places of the items found.
    std::vector<qint64> find(const SearchQuery& query, const std::vector<std::uint32_t>* within = nullptr,
                             std::vector<std::uint32_t>* places = nullptr) const;
    // Changes with every change of what the table holds.
    quint64 version() const { return m_version; }

    // What the table keeps, in bytes: its vectors' and buffers' capacity.
    std::size_t memoryBytes() const;

    // For a sort of results: the folded alias, full path (folder, "/", last part) and category path of an
    // item, by rowid; empty for an item not kept.
    QByteArray foldedAlias(qint64 rowid) const;
    QByteArray foldedPath(qint64 rowid) const;
    QByteArray foldedCategoryPath(qint64 rowid) const;

private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    // A path without any "/" has no folder.
    static constexpr std::uint32_t kNoFolder = 0;
    enum Flag : std::uint8_t
    {
        HasFilename = 1,
        HasAlias = 2,
        AliasIsLastPart = 4,
        HasComment = 8,
    };
    using Bits = std::vector<std::uint64_t>;

    // The place of the item with the rowid, or the place it would take.
    std::size_t placeOf(qint64 rowid) const;
    std::uint32_t categoryOf(QByteArrayView key);
    std::uint32_t folderOf(QByteArrayView folded);
    std::uint32_t appendSegment(const Texts& texts, std::uint32_t& folder, std::uint8_t& flags);
    void packSegments();
    QByteArrayView segmentField(std::uint32_t segment, int field) const;
    QByteArrayView folderText(std::uint32_t folder) const;

    // Which of the strings packed in `text` (each ended by a NUL, starting at `starts`) hold `word`.
    static Bits scan(const std::vector<char>& text, const std::vector<std::uint32_t>& starts,
                     QByteArrayView word);
    // What a word is looked for in beside the items' own texts: the folders and categories that hold it,
    // and for a word with a "/", the folders it may start in.
    struct WordPlaces
    {
        Bits folders;
        Bits categories;
        Bits folderEnds;
        QByteArrayView lastPartStart;
        bool spans = false;
    };
    WordPlaces placesOf(const QByteArray& word) const;
    // Whether the item at place n holds the word: in its own texts, or as holdsAround says.
    bool holds(std::size_t n, const QByteArray& word, const WordPlaces& places) const;
    // Whether the word is in the item's folder or category path, or runs across its last "/".
    bool holdsAround(std::size_t n, const WordPlaces& places) const;
    std::size_t segmentEnd(std::uint32_t segment) const;
    Bits matchWord(const QByteArray& word, const WordPlaces& places) const;

    // Per item, in rowid order.
    std::vector<qint64> m_rows;
    std::vector<std::uint32_t> m_category;
    std::vector<std::uint32_t> m_folder;
    std::vector<std::uint32_t> m_segment;
    std::vector<std::uint8_t> m_flags;
    qsizetype m_live = 0;
    quint64 m_version = 0;

    // The segments' texts and where each starts; kNone marks a removed item.
    std::vector<char> m_text;
    std::vector<std::uint32_t> m_segmentStarts;
    std::size_t m_garbage = 0;

    std::vector<char> m_folderText;
    std::vector<std::uint32_t> m_folderStarts;
    QHash<QByteArray, std::uint32_t> m_folderIds;

    std::vector<QByteArray> m_categoryKeys;
    std::vector<QByteArray> m_categoryPaths;
    QHash<QByteArray, std::uint32_t> m_categoryIds;

    // The last folder and category an item named, which the next item most likely names too.
    std::uint32_t m_lastFolder = kNoFolder;
    std::uint32_t m_lastCategory = kNone;
    // Room for the folded texts of the item being put.
    QByteArray m_fold;
    QByteArray m_foldName;
    QByteArray m_foldAlias;
};

} // namespace quillnest
