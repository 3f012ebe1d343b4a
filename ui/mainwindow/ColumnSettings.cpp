#include "ui/mainwindow/ColumnSettings.h"

#include "items/ItemListModel.h"
#include "settings/IniFile.h"
#include "settings/NumberText.h"
#include "settings/SettingsDefaults.h"
#include "startup/AppContext.h"

#include <QAction>
#include <QTreeView>
#include <cmath>

namespace quillnest {

namespace {

// The settings keys of the widths of list columns 2 to 6.
const char* const kColumnWidthKeys[] = {"DefineName_Length", "FileName_Length", "LocalFile_Length",
                                        "InsertTime_Length", "Comment_Length"};
// Column widths the list has before the settings are read, in twips.
constexpr double kDesignColumnWidths[] = {300, 1874.835, 2234.835, 7409.764, 1440, 1440};

const QString kShowItemInfoKey = QStringLiteral("ShowItemInfo");
const QString kDragAndDropKey = QStringLiteral("Drag&Drop");

double twipsToPixels(const QWidget* widget)
{
    return widget->logicalDpiX() / 1440.0;
}

} // namespace

void ColumnSettings::read(const AppContext& context, QTreeView* list, QAction* showItemInfo,
                          QAction* dragAndDrop)
{
    const double factor = twipsToPixels(list);
    list->setColumnWidth(0, int(kDesignColumnWidths[0] * factor));
    for (int column = 1; column < ItemListModel::ColumnCount; ++column) {
        // Key names are case-blind: the widths are written as "..._Length" and read as "..._length".
        const QString key = QString::fromLatin1(kColumnWidthKeys[column - 1]);
        const QString text =
            IniFile::GetIniValue(SettingsDefaults::firstRunSection(), key, context.SettingsFile);
        const std::optional<qint16> twips = NumberText::toInt16(NumberText::parseNumber(text));
        // A width that does not fit, or a negative one, is refused like the list control refuses it: the
        // column keeps the width it has.
        const double width = twips && *twips >= 0 ? *twips : kDesignColumnWidths[column];
        list->setColumnWidth(column, int(std::lround(width * factor)));
    }
    const QString info =
        IniFile::GetIniValue(SettingsDefaults::userInfoSection(), kShowItemInfoKey, context.SettingsFile);
    const QString drag =
        IniFile::GetIniValue(SettingsDefaults::userInfoSection(), kDragAndDropKey, context.SettingsFile);
    if (showItemInfo)
        showItemInfo->setChecked(NumberText::isTrue(info));
    if (dragAndDrop)
        dragAndDrop->setChecked(NumberText::isTrue(drag));
}

void ColumnSettings::write(const AppContext& context, const QTreeView* list, const QAction* showItemInfo,
                           const QAction* dragAndDrop)
{
    const double factor = twipsToPixels(list);
    for (int column = 1; column < ItemListModel::ColumnCount; ++column) {
        const float twips = float(list->columnWidth(column) / factor);
        (void)IniFile::writeIniValue(SettingsDefaults::firstRunSection(),
                                     QLatin1String(kColumnWidthKeys[column - 1]),
                                     NumberText::fromNumber(twips), context.SettingsFile);
    }
    (void)IniFile::writeIniValue(SettingsDefaults::userInfoSection(), kShowItemInfoKey,
                                 NumberText::fromBool(showItemInfo && showItemInfo->isChecked()),
                                 context.SettingsFile);
    (void)IniFile::writeIniValue(SettingsDefaults::userInfoSection(), kDragAndDropKey,
                                 NumberText::fromBool(dragAndDrop && dragAndDrop->isChecked()),
                                 context.SettingsFile);
}

} // namespace quillnest
