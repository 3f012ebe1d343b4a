#pragma once

#include "platform/Result.h"

#include <QString>

namespace quillnest {

class CatalogSession;

// Saving the comment of one item, found by its identifier: the comment window writes to the item it shows,
// whichever row the list has selected meanwhile.
class ItemComment
{
public:
    enum class Outcome
    {
        Saved,
        // The text was empty or blank: a comment can be replaced from the window, never cleared.
        NothingToSave,
    };

    // Stores the text without its surrounding blanks in the item's catalog row and, when the list still
    // shows the item, in its row. An empty identifier names no item: ObjectNotSet (91). A failed update
    // changes neither the list nor DataSaved.
    static Result<Outcome> save(CatalogSession& session, const QString& fileIndex, const QString& text);
};

} // namespace quillnest
