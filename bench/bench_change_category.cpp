// Changing the category of every tenth row of a listed category, catalog and list: 10,000 of 100,000 and
// 100,000 of 1,000,000 rows, scattered over the list. The baseline does the bare work: one prepared UPDATE
// per row in one transaction, binding the ids it takes out of a vector of the listed ids, which then loses
// them in one erase-remove pass. Every run starts from a fresh copy of the filled catalog, listed by the
// program, outside the timed part.
//
// The list's model has no view attached: the command is timed, not the painting after it.
#include "BenchHarness.h"
#include "ListedCategory.h"
#include "commands/CategoryChange.h"
#include "items/ItemRecords.h"
#include "platform/MessageBox.h"
#include "platform/QtClock.h"
#include "platform/qt/QtBusy.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace quillnest;

namespace {

constexpr int kEveryNth = 10;
constexpr const char* kTarget = "T20261219A7_";

class AlwaysOk : public MessageBox
{
public:
    int show(const QString&, int, const QString&) override { return Ok; }
};

// As the working catalog is opened: no flush, the rollback journal in memory.
void baselineMove(const QString& catalog, std::vector<std::string>& listed, const std::vector<int>& picked)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(catalog).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; BEGIN", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* update = nullptr;
    sqlite3_prepare_v2(db, "UPDATE FTable SET TreeviewNode = ?2 WHERE FileIndex = ?1", -1, &update, nullptr);
    for (int row : picked) {
        const std::string& id = listed[std::size_t(row)];
        sqlite3_bind_text(update, 1, id.data(), int(id.size()), SQLITE_STATIC);
        sqlite3_bind_text(update, 2, kTarget, -1, SQLITE_STATIC);
        sqlite3_step(update);
        sqlite3_reset(update);
    }
    sqlite3_finalize(update);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    bench::ListedCategory::takeOut(listed, picked);
}

qint64 itemsIn(const QString& catalog, const char* key)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(catalog).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM FTable WHERE TreeviewNode = ?1", -1, &count, nullptr);
    sqlite3_bind_text(count, 1, key, -1, SQLITE_STATIC);
    const qint64 rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : -1;
    sqlite3_finalize(count);
    sqlite3_close(db);
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::printLoad("bench_change_category");
    QTemporaryDir dir;
    const QString filled = dir.filePath(QStringLiteral("filled.dat"));
    const QString working = dir.filePath(DataFiles::workingCatalogName());
    const QString key = bench::ListedCategory::key();
    const QString target = QString::fromLatin1(kTarget);

    AlwaysOk ok;
    QtClock clock;
    AppContext ctx;
    ctx.platform.messageBox = &ok;
    ctx.platform.clock = &clock;
    // The window's busy seam: its wait cursor, its window events and its progress, as the command meets them.
    QtBusy busy;
    ctx.platform.busy = &busy;

    for (int count : bench::sizes()) {
        const QByteArray name = "change-category-" + bench::sizeName(count);
        if (!bench::ListedCategory::write(DataFiles::templateSource(QStringLiteral(QUILLNEST_BUILD_DIR "/")),
                                          filled, count)) {
            std::printf("bench_change_category: could not write %s\n", qPrintable(filled));
            return 1;
        }
        const std::vector<std::string> ids = bench::ListedCategory::ids(filled);
        QList<int> selected;
        std::vector<int> picked;
        for (int row = 0; row < count; ++row) {
            if (row % kEveryNth == 3) {
                selected.append(row);
                picked.push_back(row);
            }
        }
        CatalogSession session;
        session.setConnString(working);
        std::vector<std::string> listed;
        const auto restore = [&] {
            session.items().clear();
            bench::freshCopy(filled, working);
            ItemRecords::SelectDatas(ctx, session, key);
            // The list as it is a moment after it was shown: all of its rows read.
            session.items().finishListing();
            listed = ids;
        };
        // A figure is worth nothing if the program's path does less than the baseline.
        restore();
        bench::EventLoopGapProbe probe;
        bench::memory(name.constData(), [&] {
            probe.start();
            (void)CategoryChange::moveRows(session, selected, target, &busy, ctx.ProductName);
            probe.stop();
        });
        bench::report((name + "-longest-gap").constData(), probe.longest(), "ms");
        if (session.items().rowCount() != count - int(picked.size()) ||
            itemsIn(working, kTarget) != qint64(picked.size()))
            std::printf("%s: the program's path moved the wrong rows\n", name.constData());
        bench::compare(
            name.constData(), restore,
            [&] { (void)CategoryChange::moveRows(session, selected, target, &busy, ctx.ProductName); },
            [&] { baselineMove(working, listed, picked); });
        session.items().clear();
    }
    return 0;
}
