#include "commands/ItemAlias.h"

#include "fileinfo/PathText.h"
#include "items/ItemListModel.h"
#include "platform/FileOperations.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"

#include <algorithm>

namespace quillnest {

namespace {

// Whether a text can be a file's new name in its own folder: one name, never a way into another folder.
bool isOneName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    if (name.contains(PathText::separator()) || name.contains(QChar(u'/')) || name.contains(QChar(u'\0')))
        return false;
    return true;
}

// A row as the command saw it before its first file was renamed.
struct TakenRow
{
    QString fileIndex;
    QString alias;
    QString path;
    int hint = -1;
};

} // namespace

QString ItemAlias::storedAlias(const QString& text)
{
    if (text.size() <= kMaxAliasLength)
        return text;
    qsizetype length = kMaxAliasLength;
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

bool ItemAlias::isAcceptable(const QString& text)
{
    return !text.trimmed().isEmpty();
}

Status ItemAlias::saveAlias(CatalogSession& session, const QString& fileIndex, const QString& text,
                            int hintRow)
{
    const QString alias = storedAlias(text);
    Result<CatalogDatabase> catalog =
        CatalogDatabase::open(session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!catalog)
        return catalog.error();
    if (Status updated = catalog.value().setAlias(fileIndex, alias); !updated)
        return updated;
    ItemListModel& items = session.items();
    if (const int row = items.rowOf(fileIndex, hintRow); row >= 0) {
        ItemRecord record = items.item(row);
        record.DefineName = alias;
        items.setItem(row, record);
    }
    session.setDataSaved(false);
    return {};
}

QString ItemAlias::extensionOf(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    if (dot <= 0)
        return {};
    return fileName.mid(dot + 1);
}

QString ItemAlias::RenameFileToAlias(const QString& alias, const QString& path)
{
    const QString folder = PathText::GetFolderFromPath(path);
    // The extension comes from the name alone: a dot in a folder's name on the way is no extension.
    const QString extension = extensionOf(PathText::GetFileNameFromPath(path));
    if (folder.isEmpty() || !isOneName(alias))
        return {};
    const QString name = extension.isEmpty() ? alias : alias + u'.' + extension;
    if (!isOneName(name))
        return {};
    const QString target = folder + name;
    if (!FileOperations::rename(path, target))
        return {};
    return target;
}

Result<ItemAlias::Outcome> ItemAlias::renameFilesToAliases(CatalogSession& session, QList<int> rows)
{
    ItemListModel& items = session.items();
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<TakenRow> taken;
    for (int row : std::as_const(rows)) {
        if (row < 0 || row >= items.rowCount())
            continue;
        const ItemRecord& item = items.item(row);
        if (!item.DefineName.isEmpty())
            taken.append({item.FileIndex, item.DefineName, item.LocalFile, row});
    }
    Outcome outcome;
    if (taken.isEmpty())
        return outcome;
    Result<CatalogDatabase> catalog =
        CatalogDatabase::open(session.ConnString(), CatalogDatabase::Durability::Scratch);
    if (!catalog)
        return catalog.error();

    for (const TakenRow& row : std::as_const(taken)) {
        const QString renamed = RenameFileToAlias(row.alias, row.path);
        if (renamed.isEmpty()) {
            ++outcome.failed;
            continue;
        }
        const QString fileName = PathText::GetFileNameFromPath(renamed);
        // Each row's update is its own commit, so the catalog never records a name the disk does not hold.
        if (Status updated = catalog.value().setFileLocation(row.fileIndex, fileName, renamed); !updated) {
            // The file goes back to the name its row still records. A failing catalog would fail the rows
            // after this one as well, so the run ends here rather than rename files only to rename them back.
            (void)FileOperations::rename(renamed, row.path);
            if (outcome.renamed > 0)
                session.setDataSaved(false);
            return updated.error();
        }
        ++outcome.renamed;
        if (const int listed = items.rowOf(row.fileIndex, row.hint); listed >= 0) {
            ItemRecord record = items.item(listed);
            record.Filename = fileName;
            record.LocalFile = renamed;
            items.setItem(listed, record);
        }
    }
    if (outcome.renamed > 0)
        session.setDataSaved(false);
    return outcome;
}

void ItemAlias::DefineNameAsFilename(const AppContext& ctx, CatalogSession& session, const QList<int>& rows)
{
    const Result<Outcome> outcome = renameFilesToAliases(session, rows);
    if (outcome || ctx.platform.messageBox == nullptr)
        return;
    ctx.platform.messageBox->show(
        QStringLiteral("Error %1: %2").arg(outcome.error().number()).arg(outcome.error().description()),
        MessageBox::OkOnly | MessageBox::Exclamation, ctx.ProductName);
}

} // namespace quillnest
