#include "ui/mainwindow/ColumnSettings.h"

#include "items/ItemListModel.h"
#include "settings/Settings.h"
#include "startup/AppContext.h"

#include <QAction>
#include <QTreeView>
#include <array>
#include <cmath>

namespace quillnest {

namespace {

// Column widths the list has before the settings are read, in twips.
constexpr std::array<double, ItemListModel::kColumnCount> kDesignColumnWidths = {300,      1874.835, 2234.835,
                                                                                 7409.764, 1440,     1440};
static_assert(ItemListModel::kColumnCount == Settings::kColumnWidthCount + 1,
              "the settings keep the widths of every column but the first");

double twipsToPixels(const QWidget* widget)
{
    return widget->logicalDpiX() / 1440.0;
}

} // namespace

void ColumnSettings::read(AppContext& context, QTreeView* list, QAction* showItemInfo, QAction* dragAndDrop)
{
    // A failure here leaves the first-run values in place and stops the close from writing, as at start.
    (void)context.settings.read();
    const double factor = twipsToPixels(list);
    list->setColumnWidth(0, int(kDesignColumnWidths[0] * factor));
    for (int column = 1; column < ItemListModel::kColumnCount; ++column) {
        const std::optional<qint16> twips = context.settings.columnWidth(column - 1).twips;
        // A width that does not fit, or a negative one, is refused like the list control refuses it: the
        // column keeps the width it has.
        const double width = twips && *twips >= 0 ? *twips : kDesignColumnWidths.at(std::size_t(column));
        list->setColumnWidth(column, int(std::lround(width * factor)));
    }
    if (showItemInfo)
        showItemInfo->setChecked(context.settings.showItemInfo());
    if (dragAndDrop)
        dragAndDrop->setChecked(context.settings.dragAndDrop());
}

void ColumnSettings::write(AppContext& context, const QTreeView* list, const QAction* showItemInfo,
                           const QAction* dragAndDrop)
{
    const double factor = twipsToPixels(list);
    std::array<double, Settings::kColumnWidthCount> widths{};
    for (int column = 1; column < ItemListModel::kColumnCount; ++column)
        widths.at(std::size_t(column - 1)) = list->columnWidth(column) / factor;
    // Settings writes are not reported: the window closes all the same.
    (void)context.settings.writeListState(widths, showItemInfo && showItemInfo->isChecked(),
                                          dragAndDrop && dragAndDrop->isChecked());
}

} // namespace quillnest
