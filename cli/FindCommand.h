#pragma once

#include "platform/Result.h"
#include "search/SearchQuery.h"

#include <QList>
#include <QString>
#include <optional>

class QIODevice;

namespace quillnest {

// "--find": the items of the saved slots that match a search by the search field's rule, one line each on
// `out`: the slot's number (1 to 4), the category path, the alias and the full path, separated by tabs.
class FindCommand
{
public:
    struct Outcome
    {
        qint64 matches = 0;
        // Each slot that could not be searched, naming its file, and a failed write of the lines.
        QList<Error> errors;
    };

    // Searches slot `slot` (1 to 4), or all four: a slot whose file is missing holds no saved catalog and
    // is passed over among the four, and is an error when it was asked for by its number. A slot that
    // cannot be read does not keep the others from being searched.
    static Outcome run(const QString& dataPath, std::optional<int> slot, const SearchQuery& query,
                       QIODevice& out);

    // One slot's matches; gives how many there were.
    static Result<qint64> searchSlot(const QString& file, int number, const SearchQuery& query,
                                     QIODevice& out);
};

} // namespace quillnest
