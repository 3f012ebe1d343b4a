// Deleting 10,000 selected rows of a 100,000-item category from the catalog (the files stay), with the list
// updated, against the bare work: one prepared DELETE per row in one transaction, and the same rows removed
// from a vector in one erase-remove pass. The selection is every tenth row, scattered over the list.
//
// The benchmarks link the core only, so the list's model has no view attached.
#include "BenchHarness.h"
#include "commands/ItemDeletion.h"
#include "items/ItemRecords.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace quillnest;

namespace {

constexpr int kListed = 100000;
constexpr int kEvery = 10;

// The bench's user deletes the items and keeps the files.
class ItemsNotFiles : public MessageBox
{
public:
    int show(const QString& text, int, const QString&) override
    {
        return text.startsWith(QLatin1String("Delete")) ? Yes : No;
    }
};

void freshCopy(const QString& source, const QString& target)
{
    QFile::remove(target);
    QFile::copy(source, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

void exec(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void baselineDelete(const QString& catalog, const std::vector<std::string>& ids)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(catalog).constData(), &db);
    exec(db, "PRAGMA synchronous = OFF");
    exec(db, "BEGIN");
    sqlite3_stmt* remove = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM FTable WHERE FileIndex = ?1", -1, &remove, nullptr);
    for (const std::string& id : ids) {
        sqlite3_bind_text(remove, 1, id.data(), int(id.size()), SQLITE_STATIC);
        sqlite3_step(remove);
        sqlite3_reset(remove);
    }
    sqlite3_finalize(remove);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString templateFile = DataFiles::templateSource(QStringLiteral(QUILLNEST_BUILD_DIR "/"));
    const QString filled = dir.filePath(QStringLiteral("filled.dat"));
    const QString working = dir.filePath(QStringLiteral("Temp.dat"));
    const QString key = QStringLiteral("K");

    freshCopy(templateFile, filled);
    QList<ItemRecord> records;
    records.reserve(kListed);
    {
        CatalogDatabase catalog = CatalogDatabase::open(filled, CatalogDatabase::Durability::Scratch).value();
        CatalogBatch batch(catalog);
        for (int n = 1; n <= kListed; ++n) {
            records.append(ItemRecords::MakeItemRecord(
                key, n, dir.filePath(QStringLiteral("folder %1/file %2.txt").arg(n / 20).arg(n % 20)),
                QStringLiteral("2026-03-14 15:09:26")));
            (void)catalog.insertItem(records.last());
        }
    }
    QList<int> selected;
    std::vector<std::string> ids;
    for (int row = 0; row < kListed; row += kEvery) {
        selected.append(row);
        ids.push_back(records.at(row).FileIndex.toStdString());
    }
    const std::vector<ItemRecord> listed(records.cbegin(), records.cend());

    ItemsNotFiles answers;
    AppContext ctx;
    ctx.platform.messageBox = &answers;
    CatalogSession session;
    session.setConnString(working);
    std::vector<ItemRecord> rows;

    const auto restore = [&] {
        freshCopy(filled, working);
        session.items().setItems(records, key);
        session.setCurrentItem(records.first().FileIndex);
        rows = listed;
    };
    // A figure is worth nothing if the program's path does less than the baseline.
    restore();
    (void)ItemDeletion::Delete(ctx, session, selected);
    if (session.items().rowCount() != kListed - kListed / kEvery ||
        CatalogDatabase::open(working, CatalogDatabase::Durability::Scratch)
                .value()
                .itemIds()
                .value()
                .size() != kListed - kListed / kEvery)
        std::printf("delete-items: the program's path left the wrong rows\n");
    bench::compare(
        "delete-items", restore, [&] { (void)ItemDeletion::Delete(ctx, session, selected); },
        [&] {
            baselineDelete(working, ids);
            std::vector<char> doomed(rows.size(), 0);
            for (int row : std::as_const(selected))
                doomed[std::size_t(row)] = 1;
            // remove_if tests each element before anything moves onto its place.
            const ItemRecord* first = rows.data();
            rows.erase(
                std::remove_if(rows.begin(), rows.end(),
                               [&](const ItemRecord& row) { return doomed[std::size_t(&row - first)] != 0; }),
                rows.end());
        });
    return 0;
}
