// Changing the category of 10,000 selected rows of a listed category of 100,000 items, catalog and list,
// against the bare work: one prepared UPDATE per row in one transaction with SQLite's C API, and the same
// rows removed from a vector in one erase-remove pass.
//
// The benchmarks link the core only, so the list is the session's model without a view attached.
#include "BenchHarness.h"
#include "commands/CategoryChange.h"
#include "items/ItemRecords.h"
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
constexpr int kEveryNth = 10;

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

void baselineMove(const QString& catalog, const std::vector<std::string>& ids, std::vector<ItemRecord>& rows,
                  const std::vector<int>& picked)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(catalog).constData(), &db);
    exec(db, "PRAGMA synchronous = OFF");
    exec(db, "BEGIN");
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE FTable SET TreeviewNode = ?2 WHERE FileIndex = ?1", -1, &update, nullptr);
    for (auto it = picked.crbegin(); it != picked.crend(); ++it) {
        const std::string& id = ids[std::size_t(*it)];
        sqlite3_bind_text(update, 1, id.data(), int(id.size()), SQLITE_STATIC);
        sqlite3_bind_text(update, 2, "T", 1, SQLITE_STATIC);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    exec(db, "COMMIT");
    sqlite3_close(db);

    std::size_t next = 0;
    std::size_t index = 0;
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [&](const ItemRecord&) {
                                  const bool leaves = next < picked.size() && int(index) == picked[next];
                                  if (leaves)
                                      ++next;
                                  ++index;
                                  return leaves;
                              }),
               rows.end());
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString templateFile = DataFiles::templateSource(QStringLiteral(QUILLNEST_BUILD_DIR "/"));
    const QString filled = dir.filePath(QStringLiteral("filled.dat"));
    const QString working = dir.filePath(QStringLiteral("Temp.dat"));

    freshCopy(templateFile, filled);
    QList<ItemRecord> items;
    items.reserve(kListed);
    {
        CatalogDatabase catalog = CatalogDatabase::open(filled, CatalogDatabase::Durability::Scratch).value();
        CatalogBatch batch(catalog);
        for (int n = 1; n <= kListed; ++n) {
            items.append(ItemRecords::MakeItemRecord(
                QStringLiteral("K"), n, QStringLiteral("/data/folder %1/file %2.txt").arg(n / 20).arg(n % 20),
                QStringLiteral("2026-03-14 15:09:26")));
            (void)catalog.insertItem(items.constLast());
        }
        (void)batch.commit();
    }
    QList<int> selected;
    std::vector<int> picked;
    std::vector<std::string> ids;
    ids.reserve(std::size_t(kListed));
    for (int row = 0; row < kListed; ++row) {
        ids.push_back(items.at(row).FileIndex.toStdString());
        if (row % kEveryNth == 3) {
            selected.append(row);
            picked.push_back(row);
        }
    }

    CatalogSession session;
    session.setConnString(working);
    std::vector<ItemRecord> rows;
    const auto restore = [&] {
        freshCopy(filled, working);
        session.items().setItems(items, QStringLiteral("K"));
        rows.assign(items.cbegin(), items.cend());
    };
    bench::compare(
        "change-category", restore,
        [&] { (void)CategoryChange::moveRows(session, selected, QStringLiteral("T")); },
        [&] { baselineMove(working, ids, rows, picked); });
    return 0;
}
