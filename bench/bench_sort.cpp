// Sorting a listed category by each text column through the header click, with the session's model and a
// real view on it (offscreen), until the view has painted the sorted first screen, against the bare work:
// one SELECT of that column's texts for the category, sorted with std::stable_sort in the same case-blind
// order. Every run starts from the category listed anew by the program, unsorted, outside the timed part; the
// baseline's strings are freed there too. The memory (the rise it leaves, and the rise at its height) and
// the longest event-loop gap are those of one click.
//
// sort-part-selected: the same click on the alias header with every row but the first selected, as after a
// select all and one Ctrl+click: its time, the rise it leaves and the longest event-loop gap, and whether
// the same items are selected afterwards.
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
#include <QElapsedTimer>
#include <QFile>
#include <QItemSelectionModel>
#include <QTemporaryDir>
#include <QTreeView>
#include <algorithm>
#include <memory>
#include <sqlite3.h>
#include <vector>

using namespace quillnest;

namespace {

class AlwaysOk : public MessageBox
{
public:
    int show(const QString&, int, const QString&) override { return Ok; }
};

void baselineSort(const QString& catalog, const char* field, std::vector<QString>& texts)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(catalog).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db,
                       (QByteArray("SELECT ") + field + " FROM FTable WHERE TreeviewNode = ?1").constData(),
                       -1, &select, nullptr);
    sqlite3_bind_text(select, 1, bench::ListedCategory::kKey, -1, SQLITE_STATIC);
    while (sqlite3_step(select) == SQLITE_ROW)
        texts.push_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                                          sqlite3_column_bytes(select, 0)));
    sqlite3_finalize(select);
    sqlite3_close(db);
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return ItemListModel::compareTexts(a, b) < 0;
    });
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::printLoad("bench_sort");
    const QString programFolder = QStringLiteral(QUILLNEST_BUILD_DIR "/");
    QTemporaryDir dir;
    const QString working = dir.filePath(DataFiles::workingCatalogName());

    AlwaysOk ok;
    QtClock clock;
    AppContext ctx;
    ctx.platform.messageBox = &ok;
    ctx.platform.clock = &clock;

    const struct
    {
        const char* name;
        int column;
        const char* field;
    } columns[] = {{"sort-alias", ItemListModel::AliasColumn, "DefineName"},
                   {"sort-file-name", ItemListModel::FileNameColumn, "Filename"},
                   {"sort-local-file", ItemListModel::LocalFileColumn, "LocalFile"},
                   {"sort-insert-time", ItemListModel::InsertTimeColumn, "InsertTime"},
                   {"sort-comment", ItemListModel::CommentColumn, "Comment"}};
    for (int count : bench::sizes()) {
        if (!bench::ListedCategory::write(DataFiles::templateSource(programFolder), working, count)) {
            std::printf("bench_sort: could not write %s\n", qPrintable(working));
            return 1;
        }
        CatalogSession session;
        session.setConnString(working);
        QTreeView view;
        bench::ClickSorting::setUpView(view, session.items());
        // The window's busy seam, its progress over the view, as the window has it.
        QtBusy busy(&view);
        ctx.platform.busy = &busy;
        const auto paint = [&view] {
            QCoreApplication::processEvents();
            view.viewport()->repaint();
        };
        for (const auto& column : columns) {
            const QByteArray name = QByteArray(column.name) + '-' + bench::sizeName(count);
            std::unique_ptr<ColumnSorting> sorting;
            std::vector<QString> texts;
            const auto restore = [&] {
                std::vector<QString>().swap(texts);
                // A fresh click handler, so every click is the column's first: ascending.
                sorting.reset();
                sorting = std::make_unique<ColumnSorting>(&view, session, programFolder);
                bench::ClickSorting::setUp(*sorting, &busy, ctx.ProductName);
                ItemRecords::SelectDatas(ctx, session, bench::ListedCategory::key());
                // The list as it is a moment after it was shown: all of its rows read.
                session.items().finishListing();
                paint();
            };
            const auto click = [&] {
                sorting->columnClick(column.column);
                paint();
            };
            restore();
            bench::EventLoopGapProbe probe;
            const double before = bench::residentMegabytes();
            bench::resetPeak();
            bench::memory(name.constData(), [&] {
                probe.start();
                click();
                probe.stop();
            });
            // What the click held at its height, as a second copy of the rows would show.
            bench::report((name + "-peak-rise").constData(), bench::peakMegabytes() - before, "MB");
            bench::report((name + "-longest-gap").constData(), probe.longest(), "ms");
            bench::compare(name.constData(), restore, click,
                           [&] { baselineSort(working, column.field, texts); });
        }
        {
            const QByteArray name = "sort-part-selected-" + bench::sizeName(count);
            ColumnSorting sorting(&view, session, programFolder);
            bench::ClickSorting::setUp(sorting, &busy, ctx.ProductName);
            ItemRecords::SelectDatas(ctx, session, bench::ListedCategory::key());
            session.items().finishListing();
            paint();
            ItemListModel& model = session.items();
            view.selectionModel()->select(
                QItemSelection(model.index(1, 0), model.index(count - 1, ItemListModel::kColumnCount - 1)),
                QItemSelectionModel::Select);
            const QString unselected = model.item(0).FileIndex;
            paint();
            bench::EventLoopGapProbe probe;
            QElapsedTimer timer;
            bench::memory(name.constData(), [&] {
                probe.start();
                timer.start();
                sorting.columnClick(ItemListModel::AliasColumn);
                paint();
                bench::report(name.constData(), double(timer.nsecsElapsed()) / 1e6, "ms");
                probe.stop();
            });
            bench::report((name + "-longest-gap").constData(), probe.longest(), "ms");
            const QModelIndexList rows = view.selectionModel()->selectedRows();
            const int firstRow = model.rowOf(unselected);
            if (rows.size() != count - 1 || view.selectionModel()->isRowSelected(firstRow))
                std::printf("%s: the selection did not stay on its items\n", name.constData());
        }
        session.items().clear();
        ctx.platform.busy = nullptr;
    }
    return 0;
}
