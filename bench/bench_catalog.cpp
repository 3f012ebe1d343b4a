// Inserting and reading back many items through the catalog's named operations, against the bare SQLite
// C API doing the same work in one transaction with one prepared statement.
#include "BenchHarness.h"
#include "startup/DataFiles.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

using namespace quillnest;

namespace {

// Twenty items per category, at every size.
constexpr int kItemsPerCategory = 20;

// The old file has to go first, since QFile::copy refuses to overwrite. The copy takes on the
// template's permissions, so write access is set explicitly.
QString freshCatalog(const QTemporaryDir& dir, const char* name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    QFile::remove(path);
    QFile::copy(DataFiles::templateSource(QStringLiteral(QUILLNEST_BUILD_DIR "/")), path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

// Depends on its arguments alone; categories must be above zero. With 5,000 categories, items 45
// and 5045 both fall in "K45_", so neighbouring inserts go to different categories instead of
// filling one at a time.
ItemRecord itemNumber(int n, int categories)
{
    const QString category = QStringLiteral("K%1_").arg(n % categories);
    return {category,
            QStringLiteral("%1#%2").arg(n).arg(category),
            QStringLiteral("file %1").arg(n),
            QStringLiteral("file %1.txt").arg(n),
            QStringLiteral("/home/user/documents/folder %1/file %2.txt").arg(n % categories).arg(n),
            QStringLiteral("3/14/2026 3:09:26 PM"),
            QString()};
}

// The batch is declared after the catalog it refers to, so it is destroyed first.
void insertThroughCatalog(const QString& path, const std::vector<ItemRecord>& items)
{
    CatalogDatabase catalog = CatalogDatabase::open(path, CatalogDatabase::Durability::Scratch).value();
    CatalogBatch batch(catalog);
    for (const ItemRecord& item : items)
        (void)catalog.insertItem(item);
    (void)batch.commit();
}

void insertBare(const QString& path, const std::vector<ItemRecord>& items)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO FTable VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &statement, nullptr);
    for (const ItemRecord& item : items) {
        // The INSERT names no columns, so this order must match the order of the table's columns.
        const QString* values[] = {&item.TreeviewNode, &item.FileIndex,  &item.DefineName, &item.Filename,
                                   &item.LocalFile,    &item.InsertTime, &item.Comment};
        for (int i = 0; i < 7; ++i) {
            const QByteArray utf8 = values[i]->toUtf8();
            // The UTF-8 buffer dies at the end of each turn, before the statement is stepped, so
            // SQLite has to take its own copy.
            sqlite3_bind_text(statement, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// Builds the items once, outside the timed parts, then compares inserting, compares reading and
// reports the memory of a full read. A count of 100,000 gives 5,000 categories of 20 items.
void runAt(const QTemporaryDir& dir, int count)
{
    const QByteArray size = bench::sizeName(count);
    const int categories = count / kItemsPerCategory;
    std::vector<ItemRecord> items;
    items.reserve(std::size_t(count));
    for (int n = 0; n < count; ++n)
        items.push_back(itemNumber(n, categories));

    // Each run starts from a new copy, so no run adds to an earlier run's rows. Making that copy
    // happens inside both timed steps and counts in both figures.
    bench::compare((QByteArray("catalog-insert-") + size).constData(),
                   [&] { insertThroughCatalog(freshCatalog(dir, "ours.dat"), items); },
                   [&] { insertBare(freshCatalog(dir, "bare.dat"), items); });

    // Both readers use this one file, each through a connection opened before the timing starts,
    // so the comparison leaves out the cost of opening.
    const QString filled = freshCatalog(dir, "filled.dat");
    insertThroughCatalog(filled, items);
    CatalogDatabase catalog = CatalogDatabase::open(filled, CatalogDatabase::Durability::Scratch).value();
    sqlite3* bare = nullptr;
    sqlite3_open_v2(filled.toUtf8().constData(), &bare, SQLITE_OPEN_READONLY, nullptr);
    bench::compare(
        (QByteArray("catalog-read-category-x1000-") + size).constData(),
        [&] {
            // Reads a fixed 1,000 categories at every size, which is 20,000 rows once the catalog
            // has that many categories; growth in the figure then comes from the catalog's size,
            // not from more rows read.
            for (int c = 0; c < 1000; ++c)
                (void)catalog.itemsOfCategory(QStringLiteral("K%1_").arg(c));
        },
        [&] {
            sqlite3_stmt* statement = nullptr;
            // Prepared once per run and reused for all 1,000 keys, so its cost is timed but spread
            // thin.
            sqlite3_prepare_v2(bare, "SELECT * FROM FTable WHERE TreeviewNode = ?1", -1, &statement, nullptr);
            for (int c = 0; c < 1000; ++c) {
                const QByteArray key = QStringLiteral("K%1_").arg(c).toUtf8();
                sqlite3_bind_text(statement, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
                std::vector<QString> texts;
                while (sqlite3_step(statement) == SQLITE_ROW) {
                    // Converts all seven columns to QString, so the baseline also pays for
                    // building Qt strings and not just for stepping over rows.
                    for (int i = 0; i < 7; ++i)
                        texts.push_back(QString::fromUtf8(
                            reinterpret_cast<const char*>(sqlite3_column_text(statement, i))));
                }
                // A stepped statement must be reset before it accepts the next key; binding
                // without that fails with SQLITE_MISUSE.
                sqlite3_reset(statement);
            }
            sqlite3_finalize(statement);
        });
    bench::memory((QByteArray("catalog-read-all-") + size).constData(), [&] {
        std::vector<QList<ItemRecord>> all;
        for (int c = 0; c < categories; ++c)
            all.push_back(catalog.itemsOfCategory(QStringLiteral("K%1_").arg(c)).value());
    });
    sqlite3_close(bare);
}

} // namespace

int main()
{
    // Printed before any work, so the load shown isn't raised by the benchmark itself.
    bench::printLoad("bench_catalog");
    // One directory serves all sizes, with freshCatalog replacing the files of the same name; it
    // is deleted with its contents when main returns.
    QTemporaryDir dir;
    for (int count : bench::sizes())
        runAt(dir, count);
    return 0;
}
