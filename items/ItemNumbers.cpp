#include "items/ItemNumbers.h"

#include "storage/CatalogDatabase.h"

#include <limits>

namespace quillnest {

namespace {

constexpr qint64 kGreatestNumber = std::numeric_limits<qint64>::max();

// The number and key of an identifier in the program's own form; false for anything else.
bool splitMadeId(const QString& id, qint64& number, QString& key)
{
    const qsizetype hash = id.indexOf(u'#');
    if (hash <= 0 || (hash > 1 && id.at(0) == u'0'))
        return false;
    qint64 value = 0;
    for (qsizetype n = 0; n < hash; ++n) {
        const QChar c = id.at(n);
        if (c < u'0' || c > u'9')
            return false;
        const int digit = c.unicode() - u'0';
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
    QSet<qint64>& taken = m_taken[categoryKey];
    qint64 number = qMax<qint64>(from, 0);
    while (taken.contains(number)) {
        if (number == kGreatestNumber)
            return Error::invalidArgument();
        ++number;
    }
    taken.insert(number);
    return number;
}

bool ItemNumbers::isTaken(const QString& categoryKey, qint64 number) const
{
    const auto found = m_taken.constFind(categoryKey);
    return found != m_taken.constEnd() && found->contains(number);
}

} // namespace quillnest
