#pragma once

#include "platform/Result.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <map>

namespace quillnest {

class CatalogDatabase;

// Hands out item numbers whose identifiers no row of FTable holds. The numbering of a batch looks only at
// its target category, but a moved item keeps the identifier it was given elsewhere, and every update and
// delete finds its row by identifier: so a number whose identifier is already taken anywhere is skipped.
//
// The identifiers are read once per batch. Only texts of the form the program makes (digits without a
// leading zero, "#", the key) can ever equal a new identifier, so only those are kept.
class ItemNumbers
{
public:
    // Reads every identifier of the catalog.
    static Result<ItemNumbers> read(CatalogDatabase& catalog);

    explicit ItemNumbers(const QStringList& takenIds = {});

    // The first number from `from` up whose identifier with `categoryKey` is free; it counts as taken from
    // then on. Numbers are 64-bit, so no import reaches the end; past the greatest number the result is
    // Error::InvalidArgument rather than a number that wrapped round.
    Result<qint64> take(const QString& categoryKey, qint64 from);

    bool isTaken(const QString& categoryKey, qint64 number) const;

private:
    // Numbers the catalog's identifiers hold, by the key part of the identifiers.
    QHash<QString, QSet<qint64>> m_taken;
    // Numbers handed out, by key, as runs of consecutive numbers (first to last): an import takes a
    // folder's numbers one after the other, and a million of them kept one by one would cost tens of MB.
    QHash<QString, std::map<qint64, qint64>> m_handedOut;
};

} // namespace quillnest
