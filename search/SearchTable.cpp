/*
 * Holds the folded texts of the items in one long buffer and answers word searches by scanning it.
 * Parallel arrays, sorted by rowid, give each item its category, folder, text segment and flags;
 * an index into them is the item's place. put() appends a new segment and remove() only unlinks
 * one, so dead text gathers until packSegments() rewrites the buffer. Folders and categories are
 * stored once and shared by number. find() scans everything for the first word and then tests the
 * remaining words only on the items still left.
 */
#include "search/SearchTable.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace quillnest {

namespace {

// Bit n lies in element n / 64: bit 70 is bit 6 of element 1. The caller sizes the vector to hold
// it.
void setBit(std::vector<std::uint64_t>& bits, std::size_t n)
{
    bits[n / 64] |= std::uint64_t(1) << (n % 64);
}

bool bit(const std::vector<std::uint64_t>& bits, std::size_t n)
{
    return (bits[n / 64] >> (n % 64)) & 1;
}

// Whether a short text holds the word: the word's first byte found with memchr, the rest compared. For the
// few bytes of one item's segment this costs less than memmem's preparation of the word.
bool holdsWord(const char* text, std::size_t size, QByteArrayView word)
{
    const auto length = std::size_t(word.size());
    if (length == 0)
        return true;
    if (length > size)
        return false;
    const char first = word.front();
    const char* at = text;
    // The last position at which the word still fits, such as offset 6 for 4 bytes in a text of
    // 10. The length check above keeps the subtraction from wrapping.
    const char* const last = text + (size - length);
    while (at <= last) {
        // The search length covers `last` itself, hence the + 1, so a hit never leaves too few
        // bytes for the memcmp.
        at = static_cast<const char*>(std::memchr(at, first, std::size_t(last - at) + 1));
        if (at == nullptr)
            return false;
        if (std::memcmp(at + 1, word.data() + 1, length - 1) == 0)
            return true;
        ++at;
    }
    return false;
}

// The closing NUL lets strlen find the field's end again, and keeps a word that has no NUL from
// matching across two neighbouring fields.
void appendField(std::vector<char>& text, QByteArrayView field)
{
    text.insert(text.end(), field.begin(), field.end());
    text.push_back('\0');
}

} // namespace

SearchTable::SearchTable()
{
    // Folder 0 stands for "no folder" and holds no text a word could be found in.
    m_folderStarts.push_back(0);
    // Makes folderText(0) read as an empty string. Folder 0 gets no entry in m_folderIds, so the
    // empty folder of a path such as "/x" receives a number of its own.
    m_folderText.push_back('\0');
}

void SearchTable::clear()
{
    // The version goes on counting across the reset; if it started over, a find remembered from
    // before the clear could seem to belong to the new contents.
    const quint64 version = m_version + 1;
    *this = SearchTable();
    m_version = version;
}

// Gives the first place whose rowid is not below `rowid`, or the end. That place may belong to a
// larger rowid, so callers compare before using it. Rowids beyond the last one skip the binary
// search, which keeps filling in ascending order cheap.
std::size_t SearchTable::placeOf(qint64 rowid) const
{
    if (m_rows.empty() || rowid > m_rows.back())
        return m_rows.size();
    return std::size_t(std::lower_bound(m_rows.begin(), m_rows.end(), rowid) - m_rows.begin());
}

bool SearchTable::contains(qint64 rowid) const
{
    const std::size_t place = placeOf(rowid);
    // A removed row keeps its place with the segment kNone until the next packing, so finding the
    // rowid alone is not enough.
    return place < m_rows.size() && m_rows[place] == rowid && m_segment[place] != kNone;
}

std::uint32_t SearchTable::categoryOf(QByteArrayView key)
{
    // Neighbouring items often share a category, and this comparison then saves the hash lookup.
    if (m_lastCategory != kNone && m_categoryKeys[m_lastCategory] == key)
        return m_lastCategory;
    const QByteArray bytes = key.toByteArray();
    const auto found = m_categoryIds.constFind(bytes);
    if (found != m_categoryIds.cend())
        return m_lastCategory = *found;
    const auto id = std::uint32_t(m_categoryKeys.size());
    m_categoryKeys.push_back(bytes);
    // Keys and paths grow together, so one number indexes both. The path stays empty, and matches
    // no word, until setCategoryPath() fills it.
    m_categoryPaths.emplace_back();
    m_categoryIds.insert(bytes, id);
    return m_lastCategory = id;
}

void SearchTable::setCategoryPath(qsizetype id, QByteArray folded)
{
    // A new path can change which items match although no item changed, so it counts as a new
    // version too.
    ++m_version;
    m_categoryPaths[std::size_t(id)] = std::move(folded);
}

std::uint32_t SearchTable::folderOf(QByteArrayView folded)
{
    // The items of one folder come one after the other, from an import as from the catalog.
    if (m_lastFolder != kNoFolder && folderText(m_lastFolder) == folded)
        return m_lastFolder;
    const QByteArray bytes = folded.toByteArray();
    const auto found = m_folderIds.constFind(bytes);
    if (found != m_folderIds.cend())
        return m_lastFolder = *found;
    const auto id = std::uint32_t(m_folderStarts.size());
    // The start is taken before the text is appended; a folder's number is its index in
    // m_folderStarts.
    m_folderStarts.push_back(std::uint32_t(m_folderText.size()));
    appendField(m_folderText, folded);
    m_folderIds.insert(bytes, id);
    return m_lastFolder = id;
}

std::uint32_t SearchTable::appendSegment(const Texts& texts, std::uint32_t& folder, std::uint8_t& flags)
{
    // The path folded whole, then cut at its last "/": folding never makes or takes a "/".
    m_fold.resize(0);
    SearchQuery::foldUtf8Into(texts.path, m_fold);
    const qsizetype slash = m_fold.lastIndexOf('/');
    // A view into m_fold, so m_fold must stay unchanged until the last comparison with it below.
    const QByteArrayView lastPart =
        slash < 0 ? QByteArrayView(m_fold) : QByteArrayView(m_fold).sliced(slash + 1);
    // "/docs/a.txt" gives folder "/docs" and last part "a.txt"; "/a.txt" gives the folder with
    // empty text, while "a.txt" gives kNoFolder. Keeping those two apart lets foldedPath() put the
    // "/" back only where there was one.
    folder = slash < 0 ? kNoFolder : folderOf(QByteArrayView(m_fold).first(slash));

    const auto segment = std::uint32_t(m_segmentStarts.size());
    // A segment holds the last part first, then the file name, alias and comment as far as they
    // are stored. foldedAlias() relies on this order.
    m_segmentStarts.push_back(std::uint32_t(m_text.size()));
    appendField(m_text, lastPart);
    flags = 0;

    m_foldName.resize(0);
    SearchQuery::foldUtf8Into(texts.filename, m_foldName);
    // A file name equal to the last part is not stored twice; a search finds it there anyway.
    if (m_foldName != lastPart) {
        appendField(m_text, m_foldName);
        flags |= HasFilename;
    }
    m_foldAlias.resize(0);
    SearchQuery::foldUtf8Into(texts.alias, m_foldAlias);
    // An alias equal to the file name alone sets no flag: path "/a/x.pdf", file name "y.pdf" and
    // alias "Y.PDF" store "x.pdf" and "y.pdf" with HasFilename, and foldedAlias() then reads field
    // 1.
    if (m_foldAlias == lastPart) {
        flags |= AliasIsLastPart;
    } else if (m_foldAlias != m_foldName) {
        appendField(m_text, m_foldAlias);
        flags |= HasAlias;
    }
    if (!texts.comment.isEmpty()) {
        // The alias is already stored, so its buffer serves again. The comment comes last and
        // needs no place in the field numbering of the others.
        m_foldAlias.resize(0);
        SearchQuery::foldUtf8Into(texts.comment, m_foldAlias);
        appendField(m_text, m_foldAlias);
        flags |= HasComment;
    }
    return segment;
}

// Adds an item or replaces its texts. The new segment always goes to the end of the buffer; a
// replaced one stays where it is as garbage, since moving the text behind it would shift the later
// segments' starts.
void SearchTable::put(qint64 rowid, const Texts& texts)
{
    ++m_version;
    const std::size_t place = placeOf(rowid);
    std::uint32_t folder = kNoFolder;
    std::uint8_t flags = 0;
    const std::uint32_t segment = appendSegment(texts, folder, flags);
    const std::uint32_t category = categoryOf(texts.category);
    if (place < m_rows.size() && m_rows[place] == rowid) {
        if (m_segment[place] != kNone) {
            const std::uint32_t old = m_segment[place];
            m_garbage += segmentEnd(old) - m_segmentStarts[old];
        } else {
            // The row was removed earlier but its place is still there, so it is revived instead
            // of inserted.
            ++m_live;
        }
        m_category[place] = category;
        m_folder[place] = folder;
        m_segment[place] = segment;
        m_flags[place] = flags;
    } else {
        const auto at = std::ptrdiff_t(place);
        // All five arrays must grow at the same place, or the items behind it would take on each
        // other's data. Places from there on move up by one, which makes places of an older
        // version useless.
        m_rows.insert(m_rows.begin() + at, rowid);
        m_category.insert(m_category.begin() + at, category);
        m_folder.insert(m_folder.begin() + at, folder);
        m_segment.insert(m_segment.begin() + at, segment);
        m_flags.insert(m_flags.begin() + at, flags);
        ++m_live;
    }
    // Packing copies all live text, so it waits until more than half is garbage: a buffer of 10000
    // bytes is packed at 5001 dead ones. Buffers up to 4096 bytes are left alone.
    if (m_garbage > m_text.size() / 2 && m_text.size() > 4096)
        packSegments();
}

void SearchTable::remove(qint64 rowid)
{
    ++m_version;
    const std::size_t place = placeOf(rowid);
    if (place >= m_rows.size() || m_rows[place] != rowid || m_segment[place] == kNone)
        return;
    const std::uint32_t old = m_segment[place];
    m_garbage += segmentEnd(old) - m_segmentStarts[old];
    // Only the link goes. The arrays keep their length, so a long run of removals does not shift
    // them each time.
    m_segment[place] = kNone;
    --m_live;
    if (m_garbage > m_text.size() / 2 && m_text.size() > 4096)
        packSegments();
}

// Copies the live segments in rowid order into a new buffer and drops the places of removed rows.
// Segments are renumbered and places move, while folder and category numbers stay valid.
void SearchTable::packSegments()
{
    std::vector<char> text;
    text.reserve(m_text.size() - m_garbage);
    std::vector<std::uint32_t> starts;
    starts.reserve(std::size_t(m_live));
    std::size_t kept = 0;
    for (std::size_t n = 0; n < m_rows.size(); ++n) {
        const std::uint32_t segment = m_segment[n];
        if (segment == kNone)
            continue;
        const std::size_t begin = m_segmentStarts[segment];
        const std::size_t end = segmentEnd(segment);
        // `kept` never runs ahead of `n`, so the arrays can be compacted in place without
        // overwriting an entry still to be read.
        m_rows[kept] = m_rows[n];
        m_category[kept] = m_category[n];
        m_folder[kept] = m_folder[n];
        m_flags[kept] = m_flags[n];
        m_segment[kept] = std::uint32_t(starts.size());
        starts.push_back(std::uint32_t(text.size()));
        text.insert(text.end(), m_text.begin() + std::ptrdiff_t(begin), m_text.begin() + std::ptrdiff_t(end));
        ++kept;
    }
    m_rows.resize(kept);
    m_category.resize(kept);
    m_folder.resize(kept);
    m_segment.resize(kept);
    m_flags.resize(kept);
    // Replaced only after the loop, because segmentEnd() and the copying read the old buffer and
    // starts until then.
    m_text = std::move(text);
    m_segmentStarts = std::move(starts);
    m_garbage = 0;
}

// Sets a bit for each string of the buffer that holds the word. It searches the buffer as a whole
// rather than string by string, and needs `starts` in ascending order, beginning at 0.
SearchTable::Bits SearchTable::scan(const std::vector<char>& text, const std::vector<std::uint32_t>& starts,
                                    QByteArrayView word)
{
    Bits hits((starts.size() + 63) / 64, 0);
    if (starts.empty())
        return hits;
    const char* const base = text.data();
    const std::size_t size = text.size();
    std::size_t from = 0;
    std::size_t string = 0;
    while (from < size) {
        const void* found = memmem(base + from, size - from, word.data(), std::size_t(word.size()));
        if (!found)
            break;
        const auto at = std::size_t(static_cast<const char*>(found) - base);
        // The string that holds the hit: a few steps when hits are dense, a search when they are far apart.
        int steps = 0;
        // With starts 0, 10 and 25, a hit at 12 moves from string 0 to string 1 and stops, as 25
        // lies beyond it. At most seven such steps are taken.
        while (string + 1 < starts.size() && starts[string + 1] <= at && ++steps < 8)
            ++string;
        // Still short of the hit: upper_bound finds the first start beyond it, and the string
        // before that one holds it.
        if (string + 1 < starts.size() && starts[string + 1] <= at)
            string = std::size_t(std::upper_bound(starts.begin() + std::ptrdiff_t(string), starts.end(),
                                                  std::uint32_t(at)) -
                                 starts.begin()) -
                     1;
        setBit(hits, string);
        // One hit settles a string, so the search goes on at the next one, however often the word
        // occurs in this one.
        from = string + 1 < starts.size() ? starts[string + 1] : size;
    }
    return hits;
}

// Works out once per word which folders and categories hold it, so that testing an item against
// them takes only a few bit lookups.
SearchTable::WordPlaces SearchTable::placesOf(const QByteArray& word) const
{
    WordPlaces places;
    places.folders = scan(m_folderText, m_folderStarts, word);
    // Items without a folder must not match through folder 0. The element exists because the
    // constructor always adds that folder.
    places.folders[0] &= ~std::uint64_t(1);
    places.categories.assign((m_categoryPaths.size() + 63) / 64, 0);
    for (std::size_t c = 0; c < m_categoryPaths.size(); ++c)
        if (SearchQuery::contains(m_categoryPaths[c], word))
            setBit(places.categories, c);

    // A word with a "/" may run from the end of the folder into the last part: the folder ends with what
    // comes before its last "/", and the last part begins with what follows it.
    const qsizetype slash = word.lastIndexOf('/');
    if (slash >= 0) {
        places.spans = true;
        // "docs/rep" is cut into "docs" and "rep", and so finds "/my/docs/report.txt", whose
        // folder and last part are stored apart. "/rep" leaves an empty folder end, which each
        // folder satisfies.
        const QByteArrayView folderEnd = QByteArrayView(word).first(slash);
        places.lastPartStart = QByteArrayView(word).sliced(slash + 1);
        places.folderEnds.assign((m_folderStarts.size() + 63) / 64, 0);
        // Starts at 1: an empty folder end would fit folder 0 as well, yet a path without a folder
        // has no "/" to match.
        for (std::size_t f = 1; f < m_folderStarts.size(); ++f)
            if (folderText(std::uint32_t(f)).endsWith(folderEnd))
                setBit(places.folderEnds, f);
    }
    return places;
}

std::size_t SearchTable::segmentEnd(std::uint32_t segment) const
{
    // The next segment's start, or the end of the texts.
    return segment + 1 < m_segmentStarts.size() ? m_segmentStarts[segment + 1] : m_text.size();
}

// Whether the word is found outside the item's own segment or across the cut between folder and
// last part. The item must have a segment, as its first field may be read.
bool SearchTable::holdsAround(std::size_t n, const WordPlaces& places) const
{
    return bit(places.folders, m_folder[n]) || bit(places.categories, m_category[n]) ||
           (places.spans && bit(places.folderEnds, m_folder[n]) &&
            segmentField(m_segment[n], 0).startsWith(places.lastPartStart));
}

bool SearchTable::holds(std::size_t n, const QByteArray& word, const WordPlaces& places) const
{
    const std::uint32_t segment = m_segment[n];
    if (segment == kNone)
        return false;
    const std::size_t start = m_segmentStarts[segment];
    // The bit lookups come first; the item's text is read only when they fail.
    return holdsAround(n, places) || holdsWord(m_text.data() + start, segmentEnd(segment) - start, word);
}

SearchTable::Bits SearchTable::matchWord(const QByteArray& word, const WordPlaces& places) const
{
    // Dead segments are scanned too, but no item points to them any more, so their hits are not
    // picked up below.
    const Bits segments = scan(m_text, m_segmentStarts, word);
    Bits items((m_rows.size() + 63) / 64, 0);
    for (std::size_t n = 0; n < m_rows.size(); ++n) {
        const std::uint32_t segment = m_segment[n];
        if (segment != kNone && (bit(segments, segment) || holdsAround(n, places)))
            setBit(items, n);
    }
    return items;
}

// `within` limits the search to places found earlier. They must come from the same version of the
// table, and from a search whose matches include those of this query, as nothing outside them is
// looked at.
std::vector<qint64> SearchTable::find(const SearchQuery& query, const std::vector<std::uint32_t>* within,
                                      std::vector<std::uint32_t>* places) const
{
    std::vector<std::uint32_t> found;
    if (m_live > 0) {
        const QList<QByteArray>& words = query.words();
        qsizetype next = 0;
        if (within != nullptr) {
            // `next` stays 0, so here the first word is tested like the others.
            found = *within;
        } else if (words.isEmpty()) {
            for (std::size_t n = 0; n < m_rows.size(); ++n)
                if (m_segment[n] != kNone)
                    found.push_back(std::uint32_t(n));
        } else {
            // The longest word over the whole table, a bit per item.
            const Bits items = matchWord(words.first(), placesOf(words.first()));
            next = 1;
            for (std::size_t w = 0; w < items.size(); ++w) {
                std::uint64_t bits = items[w];
                while (bits) {
                    // The lowest set bit gives the place, and the next line clears it: in element
                    // 1, bits 1 and 3 give places 65 and 67. Places thus come out ascending, and
                    // with them the rowids.
                    found.push_back(std::uint32_t(w * 64 + std::size_t(std::countr_zero(bits))));
                    bits &= bits - 1;
                }
            }
        }
        // Every other word only where the words before it were found.
        for (; next < words.size() && !found.empty(); ++next) {
            const QByteArray& word = words.at(next);
            const WordPlaces wordPlaces = placesOf(word);
            // Erasing keeps the order of those left, and the loop ends as soon as none are.
            std::erase_if(found, [&](std::uint32_t n) { return !holds(n, word, wordPlaces); });
        }
    }
    std::vector<qint64> rows;
    rows.reserve(found.size());
    for (std::uint32_t n : found)
        rows.push_back(m_rows[n]);
    if (places != nullptr)
        *places = std::move(found);
    return rows;
}

// The view points into m_folderText and lasts only until a new folder is appended.
QByteArrayView SearchTable::folderText(std::uint32_t folder) const
{
    const char* start = m_folderText.data() + m_folderStarts[folder];
    return QByteArrayView(start, qsizetype(std::strlen(start)));
}

// Skips `field` strings with their NULs. The field must exist, since nothing here stops the walk
// at the segment's end.
QByteArrayView SearchTable::segmentField(std::uint32_t segment, int field) const
{
    const char* at = m_text.data() + m_segmentStarts[segment];
    for (int n = 0; n < field; ++n)
        at += std::strlen(at) + 1;
    return QByteArrayView(at, qsizetype(std::strlen(at)));
}

QByteArray SearchTable::foldedAlias(qint64 rowid) const
{
    const std::size_t place = placeOf(rowid);
    if (place >= m_rows.size() || m_rows[place] != rowid || m_segment[place] == kNone)
        return {};
    const std::uint8_t flags = m_flags[place];
    // Field 0, the last part, is right when the alias equals it. Otherwise the alias has its own
    // field behind the file name, if one is stored, or else shares the file name's field 1.
    int field = 0;
    if (!(flags & AliasIsLastPart)) {
        if (flags & HasFilename)
            field = 1;
        if (flags & HasAlias)
            field = (flags & HasFilename) ? 2 : 1;
    }
    return segmentField(m_segment[place], field).toByteArray();
}

QByteArray SearchTable::foldedPath(qint64 rowid) const
{
    const std::size_t place = placeOf(rowid);
    if (place >= m_rows.size() || m_rows[place] != rowid || m_segment[place] == kNone)
        return {};
    QByteArray path;
    // Joins again what appendSegment() cut apart; the "/" itself was not stored.
    if (m_folder[place] != kNoFolder)
        path = folderText(m_folder[place]).toByteArray() + '/';
    return path + segmentField(m_segment[place], 0).toByteArray();
}

QByteArray SearchTable::foldedCategoryPath(qint64 rowid) const
{
    const std::size_t place = placeOf(rowid);
    if (place >= m_rows.size() || m_rows[place] != rowid || m_segment[place] == kNone)
        return {};
    return m_categoryPaths[m_category[place]];
}

// An estimate: it counts capacities, since reserved room takes memory too, and adds flat amounts
// per hash slot and per byte array.
std::size_t SearchTable::memoryBytes() const
{
    const auto hashBytes = [](const auto& hash) {
        std::size_t bytes = std::size_t(hash.capacity()) * (sizeof(QByteArray) + sizeof(std::uint32_t) + 8);
        for (auto it = hash.cbegin(); it != hash.cend(); ++it)
            bytes += std::size_t(it.key().capacity()) + 24;
        return bytes;
    };
    std::size_t bytes = m_rows.capacity() * sizeof(qint64) + m_category.capacity() * 4 +
                        m_folder.capacity() * 4 + m_segment.capacity() * 4 + m_flags.capacity() +
                        m_text.capacity() + m_segmentStarts.capacity() * 4 + m_folderText.capacity() +
                        m_folderStarts.capacity() * 4 + hashBytes(m_folderIds) + hashBytes(m_categoryIds);
    for (const QByteArray& key : m_categoryKeys)
        bytes += sizeof(QByteArray) + std::size_t(key.capacity()) + 24;
    for (const QByteArray& path : m_categoryPaths)
        bytes += sizeof(QByteArray) + std::size_t(path.capacity()) + 24;
    return bytes;
}

} // namespace quillnest
