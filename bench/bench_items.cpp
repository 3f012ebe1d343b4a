// Importing a folder tree of 100,000 files in 5,000 folders, five levels deep, and listing a category of
// 100,000 items, against the bare work: a std::filesystem walk with the rows inserted through one prepared
// statement in one transaction, and one SELECT of the same rows into strings.
//
// The benchmarks link the core only, so the list is filled into its model without a view attached.
#include "BenchHarness.h"
#include "items/FolderImport.h"
#include "items/ItemRecords.h"
#include "platform/FolderChooser.h"
#include "platform/MessageBox.h"
#include "platform/QtClock.h"
#include "platform/QtRandomSource.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <deque>
#include <filesystem>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace quillnest;

namespace {

constexpr int kFolders = 5000;
constexpr int kFilesPerFolder = 20;
constexpr int kChildren = 6;
constexpr int kLevels = 5;
constexpr int kListed = 100000;

// The bench's user answers every box with OK.
class AlwaysOk : public MessageBox
{
public:
    int show(const QString&, int, const QString&) override { return Ok; }
};

// The bench's user picks the generated tree.
class FixedFolder : public FolderChooser
{
public:
    explicit FixedFolder(QString folder)
        : m_folder(std::move(folder))
    {}
    QString chooseFolder(const QString&) override { return m_folder; }

private:
    QString m_folder;
};

void freshCopy(const QString& source, const QString& target)
{
    QFile::remove(target);
    QFile::copy(source, target);
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
}

// Breadth first, kChildren below each folder, until kFolders folders stand in at most kLevels levels.
void buildTree(const QString& root)
{
    struct Folder
    {
        QString path;
        int level;
    };
    std::deque<Folder> open{{root, 0}};
    int made = 0;
    while (made < kFolders && !open.empty()) {
        const Folder parent = open.front();
        open.pop_front();
        for (int c = 0; c < kChildren && made < kFolders && parent.level < kLevels; ++c) {
            const QString path = parent.path + QStringLiteral("/folder %1").arg(made);
            QDir().mkpath(path);
            for (int f = 0; f < kFilesPerFolder; ++f) {
                QFile file(path + QStringLiteral("/file %1.txt").arg(f));
                (void)file.open(QIODevice::WriteOnly);
            }
            open.push_back({path, parent.level + 1});
            ++made;
        }
    }
}

void exec(sqlite3* db, const char* sql)
{
    sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

void bindText(sqlite3_stmt* statement, int index, const std::string& text)
{
    sqlite3_bind_text(statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

// The bare import: every file of the tree as one row, numbered per folder.
void baselineImport(const QString& catalog, const QString& root)
{
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(catalog).constData(), &db);
    exec(db, "PRAGMA synchronous = OFF");
    exec(db, "BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO FTable VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &insert, nullptr);
    int folder = 0;
    const std::string time = "2026-03-14 15:09:26";
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(QFile::encodeName(root).toStdString())) {
        if (!entry.is_directory())
            continue;
        std::string key = std::to_string(folder++);
        key.insert(0, 1, 'K');
        key.push_back('_');
        int number = 1;
        for (const auto& file : std::filesystem::directory_iterator(entry.path())) {
            if (!file.is_regular_file())
                continue;
            const std::string name = file.path().filename().string();
            bindText(insert, 1, key);
            std::string id = std::to_string(number++);
            id.push_back('#');
            id.append(key);
            bindText(insert, 2, id);
            bindText(insert, 3, file.path().stem().string());
            bindText(insert, 4, name);
            bindText(insert, 5, file.path().string());
            bindText(insert, 6, time);
            bindText(insert, 7, std::string());
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
    sqlite3_close(db);
}

std::vector<QString> baselineSelect(const QString& catalog)
{
    std::vector<QString> texts;
    texts.reserve(std::size_t(kListed) * 7);
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(catalog).constData(), &db);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT TreeviewNode, FileIndex, DefineName, Filename, LocalFile, InsertTime, Comment "
                       "FROM FTable WHERE TreeviewNode = ?1",
                       -1, &select, nullptr);
    sqlite3_bind_text(select, 1, "K", 1, SQLITE_STATIC);
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < 7; ++c)
            texts.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, c)),
                                              sqlite3_column_bytes(select, c)));
    }
    sqlite3_finalize(select);
    sqlite3_close(db);
    return texts;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString templateFile = DataFiles::templateSource(QStringLiteral(QUILLNEST_BUILD_DIR "/"));
    const QString working = dir.filePath(QStringLiteral("Temp.dat"));
    const QString root = dir.filePath(QStringLiteral("tree"));
    buildTree(root);

    AlwaysOk ok;
    FixedFolder chooser(root);
    QtClock clock;
    QtRandomSource random;
    AppContext ctx;
    ctx.platform.messageBox = &ok;
    ctx.platform.folderChooser = &chooser;
    ctx.platform.clock = &clock;
    ctx.platform.random = &random;
    CatalogSession session;
    session.setConnString(working);

    const auto restore = [&] {
        freshCopy(templateFile, working);
        session.tree().clear();
    };
    bench::compare(
        "folder-import", restore, [&] { (void)FolderImport(ctx, session).AddDirectory({}); },
        [&] { baselineImport(working, root); });

    // A category of 100,000 items.
    freshCopy(templateFile, working);
    {
        CatalogDatabase catalog =
            CatalogDatabase::open(working, CatalogDatabase::Durability::Scratch).value();
        CatalogBatch batch(catalog);
        for (int n = 1; n <= kListed; ++n)
            (void)catalog.insertItem(ItemRecords::MakeItemRecord(
                QStringLiteral("K"), n,
                root + QStringLiteral("/folder %1/file %2.txt").arg(n / 20).arg(n % 20),
                QStringLiteral("2026-03-14 15:09:26")));
    }
    bench::memory("select-datas", [&] { ItemRecords::SelectDatas(ctx, session, QStringLiteral("K")); });
    bench::compare(
        "select-datas", [&] { session.items().clear(); },
        [&] { ItemRecords::SelectDatas(ctx, session, QStringLiteral("K")); },
        [&] { (void)baselineSelect(working); });
    return 0;
}
