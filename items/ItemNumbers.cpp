/*
 * Finds free item numbers by keeping two sets per category key: the numbers parsed out of the
 * catalog's identifiers, which stay fixed once read, and the numbers handed out since, held as
 * runs that grow and merge. A request climbs from its starting number past both sets, then records
 * what it gives, so two requests to one object never get the same number for a key. Numbers handed
 * out are not written to the catalog here.
 */
#include "items/ItemNumbers.h"

#include "storage/CatalogDatabase.h"

#include <iterator>
#include <limits>

namespace quillnest {

namespace {

constexpr qint64 kGreatestNumber = std::numeric_limits<qint64>::max();

// The number and key of an identifier in the program's own form; false for anything else.
bool splitMadeId(const QString& id, qint64& number, QString& key)
{
    const qsizetype hash = id.indexOf(u'#');
    // Turns away a missing "#" (-1), no digits before it (0) and a leading zero: "0#k" passes,
    // "07#k" does not, since 7 is written as "7#k".
    if (hash <= 0 || (hash > 1 && id.at(0) == u'0'))
        return false;
    qint64 value = 0;
    for (qsizetype n = 0; n < hash; ++n) {
        const QChar c = id.at(n);
        if (c < u'0' || c > u'9')
            return false;
        const int digit = c.unicode() - u'0';
        // Tested before multiplying, as signed overflow is undefined. After 922337203685477580 a
        // digit 7 still fits and gives the greatest number; a digit 8 is refused.
        if (value > (kGreatestNumber - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    number = value;
    key = id.mid(hash + 1);
    return true;
}

} // namespace

Result<ItemNumbers> ItemNumbers::read(CatalogDatabase& catalog)
{
    Result<QStringList> ids = catalog.itemIds();
    if (!ids)
        return ids.error();
    return ItemNumbers(ids.value());
}

ItemNumbers::ItemNumbers(const QStringList& takenIds)
{
    qint64 number = 0;
    QString key;
    for (const QString& id : takenIds) {
        if (splitMadeId(id, number, key))
            m_taken[key].insert(number);
    }
}

Result<qint64> ItemNumbers::take(const QString& categoryKey, qint64 from)
{
    const auto read = m_taken.constFind(categoryKey);
    const QSet<qint64>* taken = read != m_taken.constEnd() ? &read.value() : nullptr;
    std::map<qint64, qint64>& runs = m_handedOut[categoryKey];
    qint64 number = qMax<qint64>(from, 0);
    for (;;) {
        qint64 last = number;
        // Runs never overlap, so the one starting last at or before the number is the only one
        // that can hold it; the search then jumps to that run's end in one go.
        if (auto run = runs.upper_bound(number); run != runs.begin() && std::prev(run)->second >= number)
            last = std::prev(run)->second;
        else if (taken == nullptr || !taken->contains(number))
            break;
        if (last == kGreatestNumber)
            return Error::invalidArgument();
        number = last + 1;
    }
    // Joined to the run it ends, and to the one it starts, if any.
    qint64 last = number;
    // With runs 5-7 and 9-9, a request from 5 lands on 8: the run at 9 is erased and its end taken
    // over, then 5-7 is stretched to 5-9. At the greatest number, adding 1 would overflow, so no
    // following run is looked up.
    if (auto next = number != kGreatestNumber ? runs.find(number + 1) : runs.end(); next != runs.end()) {
        last = next->second;
        runs.erase(next);
    }
    auto before = runs.lower_bound(number);
    if (before != runs.begin() && std::prev(before)->second == number - 1)
        std::prev(before)->second = last;
    else
        runs.emplace(number, last);
    return number;
}

bool ItemNumbers::isTaken(const QString& categoryKey, qint64 number) const
{
    if (const auto found = m_taken.constFind(categoryKey);
        found != m_taken.constEnd() && found->contains(number))
        return true;
    const auto handed = m_handedOut.constFind(categoryKey);
    if (handed == m_handedOut.constEnd())
        return false;
    const auto run = handed->upper_bound(number);
    return run != handed->begin() && std::prev(run)->second >= number;
}

} // namespace quillnest
