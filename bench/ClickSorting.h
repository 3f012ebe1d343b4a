#pragma once

#include "platform/Busy.h"

#include <QString>

namespace quillnest::bench {

// Sets the header click's handler up as the window does: with the window's busy seam and title, where the
// handler takes one, so a sort that lets window events run while it works is measured that way too.
class ClickSorting
{
public:
    template <typename Sorting> static void setUp(Sorting& sorting, Busy* busy, const QString& title)
    {
        if constexpr (requires { sorting.setBusy(busy, title); })
            sorting.setBusy(busy, title);
    }
};

} // namespace quillnest::bench
