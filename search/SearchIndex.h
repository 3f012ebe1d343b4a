#pragma once

#include "platform/Result.h"
#include "search/SearchQuery.h"
#include "search/SearchTable.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace quillnest {

class CatalogChangeLog;
class CategoryTreeModel;

// The search over the whole working catalog, held in memory and never written to a catalog file: every
// item's texts in a SearchTable, and each category's path once, from the tree.
//
// It follows the catalog as it changes. Every connection the program opens on the watched file reports
// the FTable rows it changes (CatalogChangeLog), and a refresh reads just those rows again; the whole table
// is read only when the file was put in place anew (a load) or never read. Category paths follow the tree's
// changes. A refresh runs before each search, so a search always sees the catalog as it is.
class SearchIndex : public QObject
{
    Q_OBJECT
public:
    explicit SearchIndex(const CategoryTreeModel& tree, QObject* parent = nullptr);
    ~SearchIndex() override;

    // Follows the catalog file at `path` from now on; its rows are read whole on the next refresh.
    void watch(const QString& path);
    // The watched file was put in place anew: every row is read again on the next refresh.
    void catalogReplaced();

    // Whether a search can be answered now, without reading much of the catalog first. When the whole
    // table must be read (after a load), or many changed rows (an import, a long delete), that read goes on
    // in parts on the next turns of the event loop, so the window keeps answering, and this says false until
    // it is done; changed() then tells. The parts run on the window's thread, as every other use of the
    // catalog does, so no command's commit ever finds the file busy because of them.
    bool prepare();
    bool isBuilding() const { return m_building.isActive() || m_resumeBuilding; }
    // While a long command runs, its turns of the event loop are its own: a read in parts waits for its end.
    void setCommandsHeld(bool held);
    // The failure of the last read in parts; none once a read succeeded.
    const std::optional<Error>& buildFailure() const { return m_buildFailure; }

    // Brings the index in step with the catalog, a read in parts finished first. `step`, when given, hears
    // how many rows were read so far every few thousand rows and ends the refresh early with a false answer;
    // the rows left are read on the next refresh. A catalog that cannot be read gives its error, and its rows
    // are read again the next time.
    Status refresh(const std::function<bool(qint64 rowsRead)>& step = {});
    // Whether a refresh has something to read.
    bool isCurrent() const;

    // The rowids of the items that match, in rowid order, after a refresh.
    Result<std::vector<qint64>> find(const SearchQuery& query);

    const SearchTable& table() const { return m_table; }
    // Changes when another file is watched or the watched one is put in place anew: a connection to it
    // opened before reads the old file.
    quint64 catalogGeneration() const { return m_catalogGeneration; }
    // The category path shown with a result: the names joined by "\", as the status bar shows them.
    QString categoryPathOf(const QString& categoryKey) const;

signals:
    // The index or the catalog changed, or a read in parts ended: results shown may be out of date.
    void changed();

private:
    static constexpr qint64 kStepRows = 4096;
    // Rows changed closer than this are read in one range.
    static constexpr qint64 kRunGap = 64;

    // More changed rows than this are read in parts, as the whole table is.
    static constexpr std::size_t kRowsReadAside = 20000;

    // How long one part of a read in parts may take.
    static constexpr qint64 kPartNanoseconds = 20'000'000;

    void takeChanges();
    void heardOfChanges();
    void readPart();
    Status readAll(const std::function<bool(qint64)>& step);
    Status readRows(std::vector<qint64> rows, const std::function<bool(qint64)>& step);
    void updateCategoryPaths();

    const CategoryTreeModel& m_tree;
    QString m_path;
    std::shared_ptr<CatalogChangeLog> m_log;
    SearchTable m_table;
    // Rows still to read from an earlier refresh that stopped or failed.
    std::vector<qint64> m_pending;
    bool m_readAll = true;
    quint64 m_catalogGeneration = 1;
    // Where a read of the whole table goes on that a step stopped; kFromStart for a read from the start.
    static constexpr qint64 kFromStart = std::numeric_limits<qint64>::min();
    qint64 m_readFrom = kFromStart;
    // The categories whose path is known: all of them unless the tree changed.
    qsizetype m_categoriesKnown = 0;

    QTimer m_building;
    bool m_commandsHeld = false;
    bool m_resumeBuilding = false;
    // The last search, which the next one may narrow.
    struct LastFind
    {
        SearchQuery query;
        quint64 version = 0;
        std::vector<std::uint32_t> places;
    };
    std::optional<LastFind> m_last;
    std::optional<Error> m_buildFailure;
};

} // namespace quillnest
