// Saving a catalog of N items and N/10 categories into a snapshot slot and loading it back, at every size of
// bench::sizes(), against the tightest way to the same files. The save's baseline writes the tree rows
// through one prepared statement in one transaction, then the catalog once: one VACUUM INTO a temporary
// beside the slot, flushed, renamed over it, the folder flushed. The load's baseline copies the three tables
// into a fresh template copy (its own ATTACH and three INSERT ... SELECT in one transaction, nothing flushed)
// and reads the tree rows once.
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
#include <cstdio>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

using namespace quillnest;

namespace {

// Ten top-level categories with ten children each, and so on.
constexpr int kRoots = 10;
constexpr int kItemsPerCategory = 10;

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

QByteArray nativeName(const QString& path)
{
    return QFile::encodeName(path);
}

void plainCopy(const QString& source, const QString& target)
{
    QFile::remove(target);
    QFile::copy(source, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

void makeInput(const QString& path, int items, int categories)
{
    CatalogDatabase catalog = CatalogDatabase::open(path, CatalogDatabase::Durability::Scratch).value();
    CatalogBatch batch(catalog);
    for (int n = 0; n < items; ++n) {
        const QString category = keyOf(n % categories);
        (void)catalog.insertItem(
            {category, QStringLiteral("%1#%2").arg(n).arg(category), QStringLiteral("file %1").arg(n),
             QStringLiteral("file %1.txt").arg(n),
             QStringLiteral("/home/user/documents/folder %1/file %2.txt").arg(n % 5000).arg(n),
             QStringLiteral("3/14/2026 3:09:26 PM"), QString()});
    }
    (void)batch.commit();
}

void flushFile(const QString& path)
{
    const int fd = ::open(nativeName(path).constData(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
}

// The tree rows into the catalog, then the catalog once into the slot, as durable as a save must be.
void bareSave(const QString& catalog, const QList<TreeRow>& rows, const QString& slot)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(nativeName(catalog).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = OFF; BEGIN; DELETE FROM TreeviewTable", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO TreeviewTable (parent, key, text) VALUES (?1, ?2, ?3)", -1, &insert,
                       nullptr);
    for (const TreeRow& row : rows) {
        const QByteArray values[] = {row.parent.toUtf8(), row.key.toUtf8(), row.text.toUtf8()};
        for (int v = 0; v < 3; ++v)
            sqlite3_bind_text(insert, v + 1, values[v].constData(), int(values[v].size()), SQLITE_TRANSIENT);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    const QFileInfo target(slot);
    const QString beside =
        target.path() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".bare.partial");
    sqlite3_stmt* vacuum = nullptr;
    sqlite3_prepare_v2(db, "VACUUM INTO ?1", -1, &vacuum, nullptr);
    const QByteArray into = beside.toUtf8();
    sqlite3_bind_text(vacuum, 1, into.constData(), int(into.size()), SQLITE_STATIC);
    sqlite3_step(vacuum);
    sqlite3_finalize(vacuum);
    sqlite3_close(db);
    flushFile(beside);
    ::rename(nativeName(beside).constData(), nativeName(slot).constData());
    flushFile(target.path());
}

struct BareRow
{
    qint64 i;
    QString parent;
    QString key;
    QString text;
};

// The slot's three tables into a fresh template copy in one transaction, and the tree rows read once.
void bareLoad(const QString& working, const QString& slot, std::vector<BareRow>& read)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(nativeName(working).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
    sqlite3_stmt* attach = nullptr;
    sqlite3_prepare_v2(db, "ATTACH ?1 AS slot", -1, &attach, nullptr);
    const QByteArray uri = "file:" + slot.toUtf8().toPercentEncoding("/") + "?mode=ro";
    sqlite3_bind_text(attach, 1, uri.constData(), int(uri.size()), SQLITE_STATIC);
    sqlite3_step(attach);
    sqlite3_finalize(attach);
    sqlite3_exec(db,
                 "BEGIN; INSERT INTO TreeviewTable SELECT * FROM slot.TreeviewTable; INSERT INTO FTable "
                 "SELECT * FROM slot.FTable; INSERT INTO FBackup SELECT * FROM slot.FBackup; COMMIT",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, R"(SELECT "i", "parent", "key", "text" FROM TreeviewTable ORDER BY "i")", -1,
                       &select, nullptr);
    while (sqlite3_step(select) == SQLITE_ROW) {
        const auto text = [select](int column) {
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
                                     sqlite3_column_bytes(select, column));
        };
        read.push_back({sqlite3_column_int64(select, 0), text(1), text(2), text(3)});
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
}

// The rise of the resident size over the step, "<name>-memory", and the process's peak while it ran,
// "<name>-peak".
void memoryOf(const QByteArray& name, const std::function<void()>& step)
{
    bench::resetPeak();
    bench::memory(name.constData(), step);
    bench::report((name + "-peak").constData(), bench::peakMegabytes(), "MB");
}

bool run(int items)
{
    const int categories = items / kItemsPerCategory;
    const QByteArray size = bench::sizeName(items);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data")) + QDir::separator();
    QDir().mkpath(data);
    const QString templateFile = DataFiles::templateSource(QStringLiteral(QUILLNEST_BUILD_DIR "/"));
    const QString input = dir.filePath(QStringLiteral("input.dat"));
    plainCopy(templateFile, input);
    makeInput(input, items, categories);
    plainCopy(templateFile, DataFiles::templateCopy(data));

    AlwaysOk answers;
    AppContext context;
    context.DataPath = data;
    context.platform.messageBox = &answers;
    CatalogSession session;
    const QString working = DataFiles::workingCatalog(data);
    session.setConnString(working);
    // The tree as the user built it since its rows were last written.
    const auto buildTree = [&session, categories] {
        session.tree().clear();
        for (int n = 0; n < categories; ++n) {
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

    bool saved = true;
    const auto restoreSave = [&] {
        plainCopy(input, working);
        buildTree();
        plainCopy(input, bareCatalog);
    };
    bench::compare(("slots-save-" + size).constData(), restoreSave,
                   [&] { saved = store.SaveData(slotName) && saved; },
                   [&] { bareSave(bareCatalog, rows, bareSlot); });
    restoreSave();
    memoryOf("slots-save-" + size, [&] { saved = store.SaveData(slotName) && saved; });
    bench::report(("slots-file-" + size).constData(), double(QFileInfo(slot).size()) / items, "B per item");

    const QString bareWorking = dir.filePath(QStringLiteral("bare-working.dat"));
    std::vector<BareRow> read;
    const auto restoreLoad = [&] {
        plainCopy(input, working);
        session.tree().clear();
        plainCopy(templateFile, bareWorking);
        read = {};
    };
    bench::compare(("slots-load-" + size).constData(), restoreLoad,
                   // Until the working catalog holds the tree: a write the load leaves pending is part of it.
                   [&] {
                       (void)store.LoadData(slotName);
                       (void)session.treeWriter().writePending();
                   },
                   [&] { bareLoad(bareWorking, slot, read); });
    restoreLoad();
    bool loaded = false;
    memoryOf("slots-load-" + size, [&] { loaded = store.LoadData(slotName).ok(); });
    if (!saved || !loaded || session.tree().nodeCount() != categories) {
        std::fprintf(stderr, "the load rebuilt %d of %d categories\n", session.tree().nodeCount(),
                     categories);
        return false;
    }
    return true;
}

} // namespace

int main()
{
    for (int items : bench::sizes()) {
        if (!run(items))
            return 1;
    }
    return 0;
}
