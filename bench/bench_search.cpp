// The search over the whole catalog, as the user types, at 100,000 and 1,000,000 items spread over a
// category per folder. The baseline is the plain way to the same answer: every item's texts folded once by
// the same rule into one buffer, a NUL between fields, scanned with memmem for the longest word and the
// items it finds checked for the other words. Both are timed until the count and the results are known,
// and must give the same items. Also: the index's memory per item, its read of the whole catalog next to a
// load of the same catalog from a slot, and each keystroke of a word typed into the results through a view.
#include "BenchHarness.h"
#include "SearchCatalog.h"
#include "platform/MessageBox.h"
#include "search/SearchIndex.h"
#include "search/SearchQuery.h"
#include "search/SearchResultModel.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "storage/CatalogDatabase.h"
#include "tree/TreeStore.h"
#include "ui/search/SearchResultsWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <cstring>
#include <sqlite3.h>

using namespace quillnest;

namespace {

class AlwaysOk : public MessageBox
{
public:
    int show(const QString&, int, const QString&) override { return Ok; }
};

// Every item's texts, folded, alias, file name, full path, comment and category path, each ended by a NUL.
struct FoldedTexts
{
    std::vector<char> text;
    std::vector<std::uint32_t> starts;
    std::vector<qint64> rows;
};

FoldedTexts foldAll(const QString& catalog, const CategoryTreeModel& tree)
{
    FoldedTexts all;
    QHash<QByteArray, QByteArray> paths;
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(catalog).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT rowid, TreeviewNode, DefineName, Filename, LocalFile, Comment FROM FTable "
                       "ORDER BY rowid",
                       -1, &read, nullptr);
    QByteArray folded;
    const auto append = [&](QByteArrayView field) {
        folded.resize(0);
        SearchQuery::foldUtf8Into(field, folded);
        all.text.insert(all.text.end(), folded.begin(), folded.end());
        all.text.push_back('\0');
    };
    while (sqlite3_step(read) == SQLITE_ROW) {
        const auto column = [read](int c) {
            return QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(read, c)),
                                  sqlite3_column_bytes(read, c));
        };
        all.rows.push_back(sqlite3_column_int64(read, 0));
        all.starts.push_back(std::uint32_t(all.text.size()));
        for (int c = 2; c <= 5; ++c)
            append(column(c));
        const QByteArray key = column(1).toByteArray();
        auto path = paths.find(key);
        if (path == paths.end())
            path = paths.insert(key, tree.pathOf(tree.indexOfKey(QString::fromUtf8(key))).toUtf8());
        append(*path);
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    return all;
}

std::vector<qint64> scanFolded(const FoldedTexts& all, const SearchQuery& query)
{
    std::vector<qint64> found;
    const QList<QByteArray>& words = query.words();
    if (words.isEmpty() || all.rows.empty())
        return found;
    const char* base = all.text.data();
    const std::size_t size = all.text.size();
    const auto endOf = [&](std::size_t item) {
        return item + 1 < all.starts.size() ? all.starts[item + 1] : size;
    };
    std::vector<std::size_t> items;
    std::size_t from = 0;
    std::size_t item = 0;
    const QByteArray& first = words.first();
    while (from < size) {
        const void* hit = memmem(base + from, size - from, first.data(), std::size_t(first.size()));
        if (!hit)
            break;
        const auto at = std::size_t(static_cast<const char*>(hit) - base);
        item = std::size_t(std::upper_bound(all.starts.begin() + std::ptrdiff_t(item), all.starts.end(),
                                            std::uint32_t(at)) -
                           all.starts.begin()) -
               1;
        items.push_back(item);
        from = endOf(item);
    }
    for (qsizetype w = 1; w < words.size(); ++w) {
        const QByteArray& word = words.at(w);
        std::erase_if(items, [&](std::size_t candidate) {
            const std::size_t start = all.starts[candidate];
            return memmem(base + start, endOf(candidate) - start, word.data(), std::size_t(word.size())) ==
                   nullptr;
        });
    }
    found.reserve(items.size());
    for (std::size_t candidate : items)
        found.push_back(all.rows[candidate]);
    return found;
}

bool run(QApplication& app, int items)
{
    const QByteArray size = bench::sizeName(items);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data")) + QDir::separator();
    QDir().mkpath(data);
    const QString templateFile = DataFiles::templateSource(QStringLiteral(QUILLNEST_BUILD_DIR "/"));
    const QString slot = DataFiles::slotFile(data, 0);
    if (!bench::SearchCatalog::write(templateFile, slot, items)) {
        std::fprintf(stderr, "bench_search: could not write %s\n", qPrintable(slot));
        return false;
    }
    QFile::copy(templateFile, DataFiles::templateCopy(data));
    const QString working = DataFiles::workingCatalog(data);
    QFile::copy(templateFile, working);
    QFile::setPermissions(working, QFile::ReadOwner | QFile::WriteOwner);

    AlwaysOk answers;
    AppContext context;
    context.DataPath = data;
    context.platform.messageBox = &answers;
    CatalogSession session;
    session.setConnString(working);
    TreeStore store(context, session);
    const QString slotName = QFileInfo(slot).fileName();
    SearchIndex& index = session.search();

    // The index's read of the whole catalog, next to the load that puts that catalog in place.
    bench::compare(("search-build-" + size + "-vs-load").constData(),
                   [&] {
                       index.catalogReplaced();
                       (void)index.refresh();
                   },
                   [&] { (void)store.LoadData(slotName); });
    (void)index.refresh();
    if (index.table().size() != items) {
        std::fprintf(stderr, "bench_search: the index holds %lld of %d items\n",
                     static_cast<long long>(index.table().size()), items);
        return false;
    }
    bench::report(("search-index-" + size).constData(), double(index.table().memoryBytes()) / items,
                  "B per item");
    {
        CatalogSession fresh;
        (void)fresh.tree().loadRows(session.tree().rowsDepthFirst());
        fresh.setConnString(working);
        bench::memory(("search-index-" + size).constData(), [&] { (void)fresh.search().refresh(); });
    }

    const FoldedTexts folded = foldAll(working, session.tree());
    const std::pair<const char*, const char*> queries[] = {
        {"1-letter", "e"},         {"2-letters", "ru"},      {"3-letters", "sto"},
        {"8-letters", "kalomine"}, {"two-words", "ston 17"},
    };
    for (const auto& [name, typed] : queries) {
        const SearchQuery query{QString::fromLatin1(typed)};
        std::vector<qint64> ours;
        std::vector<qint64> theirs;
        bench::compare(("search-" + QByteArray(name) + '-' + size).constData(),
                       // Each run a search of its own: the field's narrowing of the last results as the user
                       // types on is left out here, and measured with the keystrokes below.
                       [&] { ours = index.table().find(query); },
                       [&] { theirs = scanFolded(folded, query); });
        if (ours != theirs) {
            std::fprintf(stderr, "bench_search: \"%s\" found %zu items, the scan %zu\n", typed, ours.size(),
                         theirs.size());
            return false;
        }
        std::printf("search-%s-%s-found: %zu items\n", name, size.constData(), ours.size());
    }

    // Each keystroke of a word typed into the results window: the search, the model's reset and the view's
    // layout and paint.
    SearchResultsWindow window(context, session, nullptr);
    SearchResultModel& results = window.model();
    window.show();
    app.processEvents();
    const QString word = QStringLiteral("kalomine");
    double longest = 0;
    QByteArray each;
    for (qsizetype n = 1; n <= word.size(); ++n) {
        QElapsedTimer clock;
        clock.start();
        results.search(word.left(n));
        app.processEvents();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        longest = std::max(longest, ms);
        each += ' ' + word.left(n).toLatin1() + '=' + QByteArray::number(ms, 'f', 1);
    }
    bench::report(("search-keystroke-" + size + "-longest").constData(), longest, "ms");
    std::printf("search-keystroke-%s-each:%s\n", size.constData(), each.constData());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::printLoad("bench_search");
    for (int count : bench::sizes()) {
        if (!run(app, count))
            return 1;
    }
    return 0;
}
