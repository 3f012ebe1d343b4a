// Saving a catalog of 100,000 items and 10,000 categories into a snapshot slot and loading it back, against
// the bare work: for the save the tree rows through one prepared statement in one transaction, the same
// flushed files; for the load an ATTACH and three INSERT ... SELECT into a template copy in one
// transaction and one read of the tree rows (the working catalog is not flushed).
#include "BenchHarness.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryTreeModel.h"
#include "tree/TreeStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

using namespace quillnest;

namespace {

constexpr int kItems = 100000;
constexpr int kCategories = 10000;
// Ten top-level categories with ten children each, and so on: four levels.
constexpr int kRoots = 10;

// The bench's user agrees to every save.
class AlwaysOk : public MessageBox
{
public:
    int show(const QString&, int, const QString&) override { return Ok; }
};

QString keyOf(int n)
{
    return QStringLiteral("K%1_").arg(n, 5, 10, QLatin1Char('0'));
}

int parentOf(int n)
{
    return n < kRoots ? -1 : n / kRoots - 1;
}

void plainCopy(const QString& source, const QString& target)
{
    QFile::remove(target);
    QFile::copy(source, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

// What a careful copy costs at the least: the bytes written beside the target, flushed, renamed over it.
void flushedCopy(const QString& source, const QString& target)
{
    const QString beside = target + QStringLiteral(".bench");
    QFile in(source);
    QFile out(beside);
    (void)in.open(QIODevice::ReadOnly);
    (void)out.open(QIODevice::WriteOnly | QIODevice::Truncate);
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty())
        out.write(chunk);
    out.flush();
    ::fsync(out.handle());
    out.close();
    ::rename(QFile::encodeName(beside).constData(), QFile::encodeName(target).constData());
}

void makeInput(const QString& path)
{
    CatalogDatabase catalog = CatalogDatabase::open(path, CatalogDatabase::Durability::Scratch).value();
    CatalogBatch batch(catalog);
    for (int n = 0; n < kItems; ++n) {
        const QString category = keyOf(n % kCategories);
        (void)catalog.insertItem(
            {category, QStringLiteral("%1#%2").arg(n).arg(category), QStringLiteral("file %1").arg(n),
             QStringLiteral("file %1.txt").arg(n),
             QStringLiteral("/home/user/documents/folder %1/file %2.txt").arg(n % 5000).arg(n),
             QStringLiteral("3/14/2026 3:09:26 PM"), QString()});
    }
    (void)batch.commit();
}

struct BareRow
{
    qint64 i;
    QString parent;
    QString key;
    QString text;
};

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data")) + QDir::separator();
    QDir().mkpath(data);
    const QString templateFile = DataFiles::templateSource(QStringLiteral(QUILLNEST_BUILD_DIR "/"));
    const QString input = dir.filePath(QStringLiteral("input.dat"));
    plainCopy(templateFile, input);
    makeInput(input);
    plainCopy(templateFile, DataFiles::templateCopy(data));

    AlwaysOk answers;
    AppContext context;
    context.DataPath = data;
    context.platform.messageBox = &answers;
    CatalogSession session;
    const QString working = DataFiles::workingCatalog(data);
    session.setConnString(working);
    // The tree as the user built it since its rows were last written.
    const auto buildTree = [&session] {
        session.tree().clear();
        for (int n = 0; n < kCategories; ++n) {
            const int parent = parentOf(n);
            session.tree().appendNode(parent < 0 ? CategoryTreeModel::topLevelParent() : keyOf(parent),
                                      keyOf(n), QStringLiteral("Category number %1").arg(n));
        }
    };
    buildTree();
    const QList<TreeRow> rows = session.tree().rowsDepthFirst();
    TreeStore store(context, session);
    const QString slotName = QFileInfo(DataFiles::slotFile(data, 0)).fileName();
    const QString slot = DataFiles::slotFile(data, 0);
    const QString bareCatalog = dir.filePath(QStringLiteral("bare.dat"));
    const QString bareSlot = dir.filePath(QStringLiteral("bare-slot.dat"));
    const QString bareCompacted = dir.filePath(QStringLiteral("bare-compacted.dat"));

    bool saved = true;
    bench::compare(
        "slots-save-10k-categories-100k-items",
        [&] {
            plainCopy(input, working);
            buildTree();
            plainCopy(input, bareCatalog);
            QFile::remove(bareCompacted);
        },
        [&] { saved = store.SaveData(slotName) && saved; },
        [&] {
            sqlite3* db = nullptr;
            sqlite3_open_v2(bareCatalog.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN; DELETE FROM TreeviewTable", nullptr, nullptr,
                         nullptr);
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(db, "INSERT INTO TreeviewTable (parent, key, text) VALUES (?1, ?2, ?3)", -1,
                               &insert, nullptr);
            for (const TreeRow& row : rows) {
                const QByteArray values[] = {row.parent.toUtf8(), row.key.toUtf8(), row.text.toUtf8()};
                for (int v = 0; v < 3; ++v)
                    sqlite3_bind_text(insert, v + 1, values[v].constData(), int(values[v].size()),
                                      SQLITE_TRANSIENT);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            // The compaction's file, flushed as the program flushes it.
            const QByteArray vacuum = "VACUUM INTO '" + bareCompacted.toUtf8() + "'";
            sqlite3_exec(db, vacuum.constData(), nullptr, nullptr, nullptr);
            sqlite3_close(db);
            flushedCopy(bareCompacted, bareCompacted + QStringLiteral(".flushed"));
            flushedCopy(bareCatalog, bareSlot);
        });

    const QString bareWorking = dir.filePath(QStringLiteral("bare-working.dat"));
    bench::compare(
        "slots-load-10k-categories-100k-items",
        [&] {
            plainCopy(input, working);
            session.tree().clear();
            plainCopy(templateFile, bareWorking);
        },
        // Until the working catalog holds the tree: a write the load leaves pending is part of it.
        [&] {
            (void)store.LoadData(slotName);
            (void)session.treeWriter().writePending();
        },
        [&] {
            sqlite3* db = nullptr;
            sqlite3_open_v2(bareWorking.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            const QByteArray attach = "ATTACH 'file:" + slot.toUtf8() + "?mode=ro' AS slot";
            sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
            sqlite3_exec(db, attach.constData(), nullptr, nullptr, nullptr);
            sqlite3_exec(
                db,
                "BEGIN; INSERT INTO TreeviewTable SELECT * FROM slot.TreeviewTable; INSERT INTO FTable "
                "SELECT * FROM slot.FTable; INSERT INTO FBackup SELECT * FROM slot.FBackup; COMMIT",
                nullptr, nullptr, nullptr);
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(db, R"(SELECT "i", "parent", "key", "text" FROM TreeviewTable ORDER BY "i")",
                               -1, &select, nullptr);
            std::vector<BareRow> read;
            while (sqlite3_step(select) == SQLITE_ROW) {
                const auto text = [select](int column) {
                    return QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(select, column)));
                };
                read.push_back({sqlite3_column_int64(select, 0), text(1), text(2), text(3)});
            }
            sqlite3_finalize(select);
            sqlite3_close(db);
        });
    // The restore before the last baseline emptied the tree; one more load shows what a load rebuilds.
    plainCopy(input, working);
    if (!saved || !store.LoadData(slotName).ok() || session.tree().nodeCount() != kCategories) {
        std::fprintf(stderr, "the load rebuilt %d of %d categories\n", session.tree().nodeCount(),
                     kCategories);
        return 1;
    }
    return 0;
}
