#pragma once

#include "platform/Busy.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QString>
#include <QTreeView>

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

    // The list whose header is clicked, as the window has it: a tree view of rows of one height, many
    // selected at once, shown.
    static void setUpView(QTreeView& view, QAbstractItemModel& model)
    {
        view.setUniformRowHeights(true);
        view.setRootIsDecorated(false);
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        view.setModel(&model);
        view.resize(800, 600);
        view.show();
        QCoreApplication::processEvents();
    }
};

} // namespace quillnest::bench
