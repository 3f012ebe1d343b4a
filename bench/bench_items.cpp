// Importing the folder tree of tools/make_tree.py (100,000 files in 5,111 folders) and the same shape ten
// times over (a million files), through FolderImport, against the tight import of the same tree: one walk
// with openat and readdir, every file inserted as it is met, through one prepared statement in one
// transaction, with the same rows (texts, identifiers and random category keys of the program's shape), the
// same indexes (the template's; FTable being empty, its category index is built after the rows, as the
// program does) and the same page cache the program's import asks for, and the categories' tree rows in the
// same transaction. The program's run ends when its tree rows are written too.
#include "BenchHarness.h"
#include "FolderTree.h"
#include "items/FolderImport.h"
#include "platform/FolderChooser.h"
#include "platform/MessageBox.h"
#include "platform/QtClock.h"
#include "platform/QtRandomSource.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sqlite3.h>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_set>
#include <vector>

using namespace quillnest;

namespace {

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

// The tight import's own work, nothing of the program's code.
class TightImport
{
public:
    // Construction does all the setup: it opens the catalog, starts the one transaction, prepares
    // both inserts and fixes the time that all rows and keys share. The destructor ends what is
    // begun here, so an object serves for one import.
    TightImport(const QString& catalog, const std::string& root)
        : m_root(root)
        , m_random(std::random_device{}())
    {
        sqlite3_open(QFile::encodeName(catalog).constData(), &m_db);
        // SQLite reads a negative cache_size as KiB and a positive one as pages, hence the minus
        // sign.
        const std::string cache = "PRAGMA cache_size = -" + std::to_string(FolderImport::kPageCacheKiB);
        // This has to come before BEGIN, because SQLite refuses to change the synchronous setting
        // inside a transaction.
        sqlite3_exec(m_db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, cache.c_str(), nullptr, nullptr, nullptr);
        sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr);
        // FTable is empty: its category index is built from the rows at the end.
        sqlite3_exec(m_db, "DROP INDEX FTable_TreeviewNode", nullptr, nullptr, nullptr);
        // Prepared after the index is dropped, so the statement is compiled for the table as the
        // inserts will find it.
        sqlite3_prepare_v2(m_db, "INSERT INTO FTable VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &m_item,
                           nullptr);
        sqlite3_prepare_v2(m_db, "INSERT INTO TreeviewTable (parent, key, text) VALUES (?1, ?2, ?3)", -1,
                           &m_node, nullptr);
        const std::time_t now = std::time(nullptr);
        std::tm local = {};
        localtime_r(&now, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
        m_insertTime = text;
        std::strftime(text, sizeof text, "%m%d%H%M%S", &local);
        m_keyTime = text;
        // The year becomes a character code: 2026 - 1943 = 83, which is 'S'. The result is a
        // capital letter from 2008 (65, 'A') to 2033 (90, 'Z').
        m_yearLetter = char(local.tm_year + 1900 - 1943);
    }

    // The import is complete only once the object is gone: the index is rebuilt and the rows are
    // committed here. Both statements are finalized first, since sqlite3_close refuses a
    // connection that still has open ones. Callers use a temporary, which dies at the end of its
    // statement, so this work falls inside the timed run and before the rows are counted.
    ~TightImport()
    {
        sqlite3_finalize(m_item);
        sqlite3_finalize(m_node);
        sqlite3_exec(m_db, "CREATE INDEX FTable_TreeviewNode ON FTable (TreeviewNode)", nullptr, nullptr,
                     nullptr);
        sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(m_db);
    }

    // The root must come without a trailing slash, as its last path component becomes the text of
    // the top tree row. That row gets "-" for its parent, and the root's files are numbered from
    // 0, while those of sub-folders start at 1.
    void run()
    {
        const int fd = ::open(m_root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const std::string name = m_root.substr(m_root.rfind('/') + 1);
        folder(fd, m_root + '/', "-", name, 0);
    }

private:
    // Draws keys until one is new to this import. With the letter S, parts 42 and 10000 and a
    // start on 1 March at 09:05:07, the key is S0042030109050710000_. The padding is a minimum
    // width, so 10000 takes five digits; the longest key has 22 characters and fits the buffer.
    std::string newKey()
    {
        std::uniform_int_distribution<int> part(1, 10000);
        for (;;) {
            char key[32];
            std::snprintf(key, sizeof key, "%c%04d%s%04d_", m_yearLetter, part(m_random), m_keyTime.c_str(),
                          part(m_random));
            if (m_keys.insert(key).second)
                return key;
        }
    }

    // Orders names without regard to case and settles ties by bytes, so names that differ only in
    // case still have a fixed order: "A.txt" comes before "a.txt", and both before "B.txt".
    static bool before(const std::string& a, const std::string& b)
    {
        const int blind = ::strcasecmp(a.c_str(), b.c_str());
        return blind != 0 ? blind < 0 : a < b;
    }

    // SQLITE_STATIC makes SQLite keep the pointer instead of copying the text, so the bytes must
    // stay alive and unchanged until the statement has been stepped.
    static void bind(sqlite3_stmt* statement, int index, const char* text, std::size_t size)
    {
        sqlite3_bind_text(statement, index, text, int(size), SQLITE_STATIC);
    }

    // One folder, opened as fd (closed here): its tree row, its files' rows, then its sub-folders.
    void folder(int fd, const std::string& path, const std::string& parentKey, const std::string& name,
                int firstNumber)
    {
        // The folder's own row goes in before its sub-folders are visited, so a parent's row
        // always precedes its children's. They receive this key as their parent.
        const std::string key = newKey();
        bind(m_node, 1, parentKey.data(), parentKey.size());
        bind(m_node, 2, key.data(), key.size());
        bind(m_node, 3, name.data(), name.size());
        sqlite3_step(m_node);
        sqlite3_reset(m_node);

        // From here the directory stream owns fd, and closedir closes it. The stream stays open
        // until the sub-folders are done, because fstatat and openat still resolve names against
        // fd; one descriptor is thus held per level of depth.
        DIR* dir = ::fdopendir(fd);
        std::vector<std::string> files;
        std::vector<std::string> folders;
        while (const dirent* entry = ::readdir(dir)) {
            // Besides hidden entries this drops "." and "..", without which the recursion would
            // enter the same folder again.
            if (entry->d_name[0] == '.')
                continue;
            unsigned char type = entry->d_type;
            if (type == DT_LNK || type == DT_UNKNOWN) {
                struct stat info = {};
                // Despite its name this holds the fstatat flags: 0 follows a link to its target,
                // AT_SYMLINK_NOFOLLOW looks at the entry itself, for file systems that report no
                // type.
                const int follow = type == DT_LNK ? 0 : AT_SYMLINK_NOFOLLOW;
                if (::fstatat(fd, entry->d_name, &info, follow) != 0)
                    continue;
                // A link counts only if it leads to a regular file. A link to a folder gets type 0
                // and is dropped, which keeps the walk from looping through links.
                type = S_ISREG(info.st_mode) ? DT_REG : (S_ISDIR(info.st_mode) && follow != 0) ? DT_DIR : 0;
            }
            if (type == DT_REG)
                files.emplace_back(entry->d_name);
            else if (type == DT_DIR)
                folders.emplace_back(entry->d_name);
        }
        std::sort(files.begin(), files.end(), before);
        std::sort(folders.begin(), folders.end(), before);

        int number = firstNumber;
        std::string id;
        std::string full;
        for (const std::string& file : files) {
            // The number goes before the folder's key: the root's first two files get 0# and 1#
            // plus its key, a sub-folder's get 1# and 2# plus its own.
            id = std::to_string(number++);
            id += '#';
            id += key;
            full = path;
            full += file;
            const std::size_t dot = file.rfind('.');
            bind(m_item, 1, key.data(), key.size());
            bind(m_item, 2, id.data(), id.size());
            // The alias is the name up to its last dot: "notes.tar.gz" gives "notes.tar", and
            // "README" stays whole. It is never empty, since names that begin with a dot were
            // skipped.
            bind(m_item, 3, file.data(), dot == std::string::npos ? file.size() : dot);
            bind(m_item, 4, file.data(), file.size());
            bind(m_item, 5, full.data(), full.size());
            bind(m_item, 6, m_insertTime.data(), m_insertTime.size());
            bind(m_item, 7, "", 0);
            sqlite3_step(m_item);
            sqlite3_reset(m_item);
        }
        for (const std::string& sub : folders) {
            // A folder that cannot be opened is passed over without a tree row, because the row is
            // written by the call for that folder.
            const int child = ::openat(fd, sub.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (child >= 0)
                folder(child, path + sub + '/', key, sub, 1);
        }
        ::closedir(dir);
    }

    std::string m_root;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_item = nullptr;
    sqlite3_stmt* m_node = nullptr;
    std::mt19937_64 m_random;
    // Holds the keys given out by this import, so that newKey can reject a repeated draw.
    std::unordered_set<std::string> m_keys;
    std::string m_insertTime;
    std::string m_keyTime;
    char m_yearLetter = 'S';
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bench_items-XXXXXX"));
    const QString templateFile = DataFiles::templateSource(QStringLiteral(QUILLNEST_BUILD_DIR "/"));
    const QString working = dir.filePath(QStringLiteral("Temp.dat"));

    // The program's median at 100,000 files, kept for the ratio at a million; it stays 0, and no
    // ratio is printed, if that size has not run before.
    double hundredThousand = 0;
    for (const int files : bench::sizes()) {
        const QByteArray size = bench::sizeName(files);
        const QString root = dir.filePath(QStringLiteral("tree-") + QString::fromLatin1(size));
        if (!bench::FolderTree::make(QFile::encodeName(root).toStdString(), files)) {
            std::fprintf(stderr, "the tree of %d files could not be made under %s\n", files,
                         qPrintable(dir.path()));
            return 1;
        }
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
            session.tree().clear();
            bench::freshCopy(templateFile, working);
            (void)session.treeWriter().writePending();
        };
        const auto program = [&] {
            (void)FolderImport(ctx, session).AddDirectory({});
            (void)session.treeWriter().writePending();
        };
        // Both must leave the same rows; a baseline that skipped work would flatter nothing but itself.
        const auto rows = [&] {
            // A connection of its own sees only what was committed, so both sides are judged by
            // what they left in the file. Counting the indexes shows whether a dropped one was
            // built again.
            sqlite3* db = nullptr;
            sqlite3_open(QFile::encodeName(working).constData(), &db);
            sqlite3_stmt* count = nullptr;
            sqlite3_prepare_v2(db,
                               "SELECT (SELECT count(*) FROM FTable), (SELECT count(*) FROM TreeviewTable), "
                               "(SELECT count(*) FROM sqlite_master WHERE type = 'index')",
                               -1, &count, nullptr);
            sqlite3_step(count);
            const std::array<qint64, 3> counts{sqlite3_column_int64(count, 0), sqlite3_column_int64(count, 1),
                                               sqlite3_column_int64(count, 2)};
            sqlite3_finalize(count);
            sqlite3_close(db);
            return counts;
        };
        // The tight import's counts are taken first and kept, since the next restore replaces the
        // catalog.
        restore();
        TightImport(working, QFile::encodeName(root).toStdString()).run();
        const std::array<qint64, 3> tight = rows();
        const QByteArray name = "folder-import-" + size;
        bench::printLoad(name.constData());
        restore();
        bench::resetPeak();
        const double before = bench::peakMegabytes();
        bench::memory(name.constData(), program);
        bench::report((name + "-peak-rise").constData(), bench::peakMegabytes() - before, "MB");
        const std::array<qint64, 3> ours = rows();
        // Comparing with the number of files made as well catches the case where both sides miss
        // the same ones. A difference is only printed; the timing still follows.
        if (ours != tight || ours[0] != files) {
            std::printf(
                "%s: the rows differ: items %lld and %lld, categories %lld and %lld, indexes %lld and "
                "%lld\n",
                name.constData(), ours[0], tight[0], ours[1], tight[1], ours[2], tight[2]);
        }
        const bench::Medians medians = bench::compare(name.constData(), restore, program, [&] {
            TightImport(working, QFile::encodeName(root).toStdString()).run();
        });
        // Milliseconds for the whole run become microseconds per file: 500 ms for 100,000 files is
        // 5 us.
        bench::report((name + "-per-item").constData(), medians.program * 1000.0 / files, "us");
        if (files == 100000)
            hundredThousand = medians.program;
        else if (files == 1000000 && hundredThousand > 0)
            bench::report("folder-import-1M-over-100k", medians.program / hundredThousand, "x");
        // The tree is removed in each round, so the trees of two sizes never fill the disk
        // together.
        session.tree().clear();
        bench::FolderTree::remove(QFile::encodeName(root).toStdString());
    }
    return 0;
}
