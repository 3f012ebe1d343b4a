// Deleting every tenth row of a listed category from the catalog (the files stay), with the list updated:
// 10,000 of 100,000 and 100,000 of 1,000,000 rows, scattered over the list. The baseline does the bare work:
// one prepared DELETE per row in one transaction, binding the ids it takes out of a vector of the listed
// ids, which then loses them in one erase-remove pass. Every run starts from a fresh copy of the filled
// catalog, listed by the program, outside the timed part.
//
// The list's model has no view attached: the command is timed, not the painting after it. The command meets
// the window's busy seam, so the longest event-loop gap is the one the window would see.
#include "BenchHarness.h"
#include "ListedCategory.h"
#include "commands/ItemDeletion.h"
#include "items/ItemRecords.h"
#include "platform/MessageBox.h"
#include "platform/QtClock.h"
#include "platform/qt/QtBusy.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "storage/CatalogDatabase.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace quillnest;

namespace {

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

// As the working catalog is opened: no flush, the rollback journal in memory.
void baselineDelete(const QString& catalog, std::vector<std::string>& listed, const std::vector<int>& picked)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(catalog).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; BEGIN", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* remove = nullptr;
    sqlite3_prepare_v2(db, "DELETE FROM FTable WHERE FileIndex = ?1", -1, &remove, nullptr);
    for (int row : picked) {
        const std::string& id = listed[std::size_t(row)];
        sqlite3_bind_text(remove, 1, id.data(), int(id.size()), SQLITE_STATIC);
        sqlite3_step(remove);
        sqlite3_reset(remove);
    }
    sqlite3_finalize(remove);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);

    bench::ListedCategory::takeOut(listed, picked);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::printLoad("bench_delete");
    QTemporaryDir dir;
    const QString filled = dir.filePath(QStringLiteral("filled.dat"));
    const QString working = dir.filePath(DataFiles::workingCatalogName());
    const QString key = bench::ListedCategory::key();

    ItemsNotFiles answers;
    QtClock clock;
    // The window's busy seam: its wait cursor, its window events and its progress, as the command meets them.
    QtBusy busy;
    AppContext ctx;
    ctx.platform.messageBox = &answers;
    ctx.platform.clock = &clock;
    ctx.platform.busy = &busy;

    for (int count : bench::sizes()) {
        const QByteArray name = "delete-items-" + bench::sizeName(count);
        if (!bench::ListedCategory::write(DataFiles::templateSource(QStringLiteral(QUILLNEST_BUILD_DIR "/")),
                                          filled, count)) {
            std::printf("bench_delete: could not write %s\n", qPrintable(filled));
            return 1;
        }
        const std::vector<std::string> ids = bench::ListedCategory::ids(filled);
        QList<int> selected;
        std::vector<int> picked;
        for (int row = 0; row < count; row += kEvery) {
            selected.append(row);
            picked.push_back(row);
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
            session.setCurrentItem(QString::fromStdString(ids.front()));
            listed = ids;
        };
        const int left = count - int(selected.size());
        // A figure is worth nothing if the program's path does less than the baseline.
        restore();
        bench::EventLoopGapProbe probe;
        bench::memory(name.constData(), [&] {
            probe.start();
            (void)ItemDeletion::Delete(ctx, session, selected);
            probe.stop();
        });
        bench::report((name + "-longest-gap").constData(), probe.longest(), "ms");
        if (session.items().rowCount() != left ||
            CatalogDatabase::open(working, CatalogDatabase::Durability::Scratch)
                    .value()
                    .itemIds()
                    .value()
                    .size() != left)
            std::printf("%s: the program's path left the wrong rows\n", name.constData());
        bench::compare(
            name.constData(), restore, [&] { (void)ItemDeletion::Delete(ctx, session, selected); },
            [&] { baselineDelete(working, listed, picked); });
        session.items().clear();
    }
    return 0;
}
