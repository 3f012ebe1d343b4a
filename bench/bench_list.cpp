// Showing a category of many items, at every size:
// - list-show: the category listed into the session's model with a real view on it (offscreen), until the
//   view has painted its first screen, against what that screen needs at the least: the category's count and
//   its first 100 rows read with SQLite's C API.
// - select-datas: the same listing without a view, against one SELECT of the rows into strings. Both sides
//   free what they built outside their timed part.
// - list-bytes-per-item: the resident rise per item, SQLite's cache included, after showing the category,
//   scrolling to its end, selecting all and sorting by every column.
// - list-peak: the peak resident size of a process that holds the catalog, its category shown and sorted by
//   every column.
// The last two run in a child process each, started before this one does anything big, so that neither
// figure carries what another step left behind.
//
// `bench_list --write-catalog FILE COUNT` only writes a catalog whose one category holds COUNT items.
#include "BenchHarness.h"
#include "ClickSorting.h"
#include "ListedCategory.h"
#include "items/ItemListModel.h"
#include "items/ItemRecords.h"
#include "platform/MessageBox.h"
#include "platform/QtClock.h"
#include "platform/qt/QtBusy.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "ui/mainwindow/ColumnSorting.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTreeView>
#include <memory>
#include <sqlite3.h>
#include <vector>

using namespace quillnest;
using bench::ListedCategory;

namespace {

constexpr int kFirstScreen = 100;
const int kTextColumns[] = {ItemListModel::AliasColumn, ItemListModel::FileNameColumn,
                            ItemListModel::LocalFileColumn, ItemListModel::InsertTimeColumn,
                            ItemListModel::CommentColumn};

class AlwaysOk : public MessageBox
{
public:
    int show(const QString&, int, const QString&) override { return Ok; }
};

QString programFolder()
{
    return QStringLiteral(QUILLNEST_BUILD_DIR "/");
}

void setUpView(QTreeView& view, CatalogSession& session)
{
    bench::ClickSorting::setUpView(view, session.items());
}

void paint(QTreeView& view)
{
    QCoreApplication::processEvents();
    view.viewport()->repaint();
}

// Lets the window's events run until the list has read all of its category's rows.
void finishListing(CatalogSession& session)
{
    while (session.items().isListing())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Program
{
    AlwaysOk ok;
    QtClock clock;
    QtBusy busy;
    AppContext ctx;
    Program()
    {
        ctx.platform.messageBox = &ok;
        ctx.platform.clock = &clock;
    }
    // The window's busy seam, its progress over the view, as the window has it.
    void showOver(QWidget* window)
    {
        busy.setParentWidget(window);
        ctx.platform.busy = &busy;
    }
};

// The child's part: a fresh process shows the category of `catalog`; with `everything` it also scrolls to
// the end and selects all. Then it sorts by every column and prints what it takes.
int holdCategory(const QString& catalog, int count, bool everything)
{
    Program program;
    CatalogSession session;
    session.setConnString(catalog);
    QTreeView view;
    setUpView(view, session);
    program.showOver(&view);
    ColumnSorting sorting(&view, session, programFolder());
    bench::ClickSorting::setUp(sorting, program.ctx.platform.busy, program.ctx.ProductName);
    paint(view);
    const double before = bench::statusMegabytes("VmRSS");
    ItemRecords::SelectDatas(program.ctx, session, ListedCategory::key());
    paint(view);
    finishListing(session);
    if (everything) {
        view.scrollToBottom();
        paint(view);
        view.selectAll();
        paint(view);
    }
    for (int column : kTextColumns) {
        sorting.columnClick(column);
        paint(view);
    }
    const QByteArray size = bench::sizeName(count);
    if (everything) {
        const double rise = bench::statusMegabytes("VmRSS") - before;
        bench::report(("list-" + size + "-memory").constData(), rise, "MB");
        std::printf("list-bytes-per-item-%s: %.0f B\n", size.constData(), rise * 1024 * 1024 / count);
    } else {
        bench::report(("list-peak-" + size).constData(), bench::peakMegabytes(), "MB");
    }
    std::fflush(stdout);
    return session.items().rowCount() == count ? 0 : 1;
}

void runChild(const QStringList& arguments)
{
    std::fflush(stdout);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        std::printf("bench_list %s: the child failed\n", qPrintable(arguments.join(QLatin1Char(' '))));
}

sqlite3* openCatalog(const QString& catalog)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(catalog).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    return db;
}

QString columnString(sqlite3_stmt* select, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, column)),
                             sqlite3_column_bytes(select, column));
}

constexpr const char* kSelectRows =
    "SELECT TreeviewNode, FileIndex, DefineName, Filename, LocalFile, InsertTime, "
    "Comment FROM FTable WHERE TreeviewNode = ?1";

// The texts of the rows one SELECT of the category gives.
void selectTexts(sqlite3* db, const QByteArray& sql, std::vector<QString>& texts)
{
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &select, nullptr);
    sqlite3_bind_text(select, 1, ListedCategory::kKey, -1, SQLITE_STATIC);
    while (sqlite3_step(select) == SQLITE_ROW) {
        for (int c = 0; c < 7; ++c)
            texts.push_back(columnString(select, c));
    }
    sqlite3_finalize(select);
}

// What the first screen needs: how many rows there are (the scroll bar) and the first rows' texts.
qint64 baselineFirstScreen(const QString& catalog, std::vector<QString>& texts)
{
    sqlite3* db = openCatalog(catalog);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM FTable WHERE TreeviewNode = ?1", -1, &count, nullptr);
    sqlite3_bind_text(count, 1, ListedCategory::kKey, -1, SQLITE_STATIC);
    const qint64 rows = sqlite3_step(count) == SQLITE_ROW ? sqlite3_column_int64(count, 0) : 0;
    sqlite3_finalize(count);
    selectTexts(db, QByteArray(kSelectRows) + " LIMIT " + QByteArray::number(kFirstScreen), texts);
    sqlite3_close(db);
    return rows;
}

void baselineSelect(const QString& catalog, std::vector<QString>& texts)
{
    sqlite3* db = openCatalog(catalog);
    selectTexts(db, kSelectRows, texts);
    sqlite3_close(db);
}

void measure(const QString& working, int count)
{
    const QByteArray size = bench::sizeName(count);
    Program program;
    std::vector<QString> texts;
    const auto freeTexts = [&texts] {
        std::vector<QString>().swap(texts);
    };

    {
        CatalogSession session;
        session.setConnString(working);
        const auto restore = [&] {
            session.items().clear();
            freeTexts();
        };
        // The whole listing: the rows not read when the category is shown included.
        const auto select = [&] {
            ItemRecords::SelectDatas(program.ctx, session, ListedCategory::key());
            session.items().finishListing();
        };
        bench::memory(("select-datas-" + size).constData(), select);
        bench::compare(("select-datas-" + size).constData(), restore, select, [&] {
            texts.reserve(std::size_t(count) * 7);
            baselineSelect(working, texts);
        });
        restore();
    }
    {
        CatalogSession session;
        session.setConnString(working);
        QTreeView view;
        setUpView(view, session);
        program.showOver(&view);
        // Until the first screen is painted: the view lays the list out and paints it at once. The rest of
        // the rowids are read on the event loop's next turns, which the gap below includes.
        const auto show = [&] {
            ItemRecords::SelectDatas(program.ctx, session, ListedCategory::key());
            view.viewport()->repaint();
        };
        const auto hide = [&] {
            session.items().clear();
            paint(view);
            freeTexts();
        };
        bench::EventLoopGapProbe probe;
        hide();
        probe.start();
        show();
        finishListing(session);
        paint(view);
        bench::report(("list-show-" + size + "-longest-gap").constData(), probe.stop(), "ms");
        if (session.items().rowCount() != count)
            std::printf("list-show-%s: the list holds %d rows\n", size.constData(),
                        session.items().rowCount());
        bench::compare(("list-show-" + size).constData(), hide, show,
                       [&] { (void)baselineFirstScreen(working, texts); });
    }
}

} // namespace

int main(int argc, char** argv)
{
    const QStringList arguments = [&] {
        QStringList all;
        for (int n = 1; n < argc; ++n)
            all.append(QString::fromLocal8Bit(argv[n]));
        return all;
    }();
    if (arguments.size() == 3 && arguments.at(0) == QLatin1String("--write-catalog"))
        return ListedCategory::write(DataFiles::templateSource(programFolder()), arguments.at(1),
                                     arguments.at(2).toInt())
                   ? 0
                   : 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (arguments.size() == 3 &&
        (arguments.at(0) == QLatin1String("--peak") || arguments.at(0) == QLatin1String("--memory")))
        return holdCategory(arguments.at(1), arguments.at(2).toInt(),
                            arguments.at(0) == QLatin1String("--memory"));

    bench::printLoad("bench_list");
    QTemporaryDir dir;
    const QString working = dir.filePath(DataFiles::workingCatalogName());
    for (int count : bench::sizes()) {
        if (!ListedCategory::write(DataFiles::templateSource(programFolder()), working, count)) {
            std::printf("bench_list: could not write %s\n", qPrintable(working));
            return 1;
        }
        const QString number = QString::number(count);
        runChild({QStringLiteral("--peak"), working, number});
        runChild({QStringLiteral("--memory"), working, number});
        measure(working, count);
    }
    return 0;
}
