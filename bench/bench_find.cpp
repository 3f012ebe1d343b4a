// Find in the alias column of a listed category for a text no row holds, so the whole list is read: 100,000
// and 1,000,000 rows. The baseline does the bare work: one SELECT of the aliases in the list's order, each
// decoded and searched without regard to case. The program's find meets the window's busy seam, so the
// longest event-loop gap is the one the window would see.
#include "BenchHarness.h"
#include "ListedCategory.h"
#include "commands/ItemSearch.h"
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
#include <sqlite3.h>

using namespace quillnest;

namespace {

const QString kMissing = QStringLiteral("qzxwv");

class AlwaysOk : public MessageBox
{
public:
    int show(const QString&, int, const QString&) override { return Ok; }
};

int baselineFind(const QString& catalog)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(catalog).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* read = nullptr;
    sqlite3_prepare_v2(db, "SELECT DefineName FROM FTable WHERE TreeviewNode = ?1 ORDER BY rowid", -1, &read,
                       nullptr);
    sqlite3_bind_text(read, 1, bench::ListedCategory::kKey, -1, SQLITE_STATIC);
    int found = -1;
    for (int row = 0; found < 0 && sqlite3_step(read) == SQLITE_ROW; ++row) {
        const QString alias = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 0)),
                                                sqlite3_column_bytes(read, 0));
        if (alias.contains(kMissing, Qt::CaseInsensitive))
            found = row;
    }
    sqlite3_finalize(read);
    sqlite3_close(db);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::printLoad("bench_find");
    QTemporaryDir dir;
    const QString working = dir.filePath(DataFiles::workingCatalogName());

    AlwaysOk ok;
    QtClock clock;
    QtBusy busy;
    AppContext ctx;
    ctx.platform.messageBox = &ok;
    ctx.platform.clock = &clock;
    ctx.platform.busy = &busy;

    for (int count : bench::sizes()) {
        const QByteArray name = "find-in-items-" + bench::sizeName(count);
        if (!bench::ListedCategory::write(DataFiles::templateSource(QStringLiteral(QUILLNEST_BUILD_DIR "/")),
                                          working, count)) {
            std::printf("bench_find: could not write %s\n", qPrintable(working));
            return 1;
        }
        CatalogSession session;
        session.setConnString(working);
        ItemRecords::SelectDatas(ctx, session, bench::ListedCategory::key());
        // The list as it is a moment after it was shown: all of its rows read.
        session.items().finishListing();
        const auto find = [&] {
            return ItemSearch::findInList(session, kMissing, 0, -1, &busy, ctx.ProductName).row;
        };
        bench::EventLoopGapProbe probe;
        int found = 0;
        bench::memory(name.constData(), [&] {
            probe.start();
            found = find();
            probe.stop();
        });
        bench::report((name + "-longest-gap").constData(), probe.longest(), "ms");
        if (found != -1 || baselineFind(working) != -1)
            std::printf("%s: a row holds the text looked for\n", name.constData());
        bench::compare(
            name.constData(), [&] { (void)find(); }, [&] { (void)baselineFind(working); });
        session.items().clear();
    }
    return 0;
}
