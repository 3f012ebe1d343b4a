/*
 * Lays out the results table with its count line and turns the user's actions on it into signals;
 * it carries out none of them itself. The model does the searching and sorting and reports back
 * through its searched signal, on which the count line is rewritten. Texts come from one language
 * section with English as the fallback, and translate() can be called again when the language
 * changes.
 */
#include "ui/search/SearchResultsWindow.h"

#include "localisation/LanguageFiles.h"
#include "search/SearchResultModel.h"
#include "startup/AppContext.h"
#include "ui/language/ReadLanguage.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace quillnest {

namespace {

// Serves both as the window's object name and as the section text() looks in.
constexpr char kSection[] = "SearchResults";

} // namespace

SearchResultsWindow::SearchResultsWindow(AppContext& context, CatalogSession& session, QWidget* mainWindow)
    : QWidget(mainWindow, Qt::Tool)
    , m_context(context)
{
    setObjectName(QLatin1String(kSection));
    // Typing goes on in the search field while the results come up.
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_model = new SearchResultModel(session, this);
    m_model->setBusy(context.platform.busy, context.ProductName);
    m_count = new QLabel(this);
    // A table, not a tree: a tree lays out every row anew when a keystroke resets half a million of them,
    // where a table's rows of one height cost nothing until they are painted.
    m_view = new QTableView(this);
    m_view->setModel(m_model);
    m_view->setShowGrid(false);
    m_view->setWordWrap(false);
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // One fixed height for all rows, taken from the font with 6 pixels to spare, so no row has to
    // be measured by its contents.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    // The full path takes the room left; the others start wide enough for their usual texts.
    QHeaderView* columns = m_view->horizontalHeader();
    columns->setSectionResizeMode(SearchResultModel::LocalFileColumn, QHeaderView::Stretch);
    const int letter = m_view->fontMetrics().averageCharWidth();
    // Widths are counted in average letters and so follow the font: at 7 pixels a letter the alias
    // column gets 196 and the category column 140.
    m_view->setColumnWidth(SearchResultModel::AliasColumn, 28 * letter);
    m_view->setColumnWidth(SearchResultModel::CategoryColumn, 20 * letter);
    // Wide enough for a full date and time, with two letters of margin.
    m_view->setColumnWidth(SearchResultModel::InsertTimeColumn,
                           m_view->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00 00:00:00")) +
                               2 * letter);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Unsorted until a header is clicked: the catalog's order.
    m_view->horizontalHeader()->setSortIndicatorShown(false);
    // Must precede setSortingEnabled, which sorts at once by the section the indicator names; with
    // a real section here the table would start out sorted.
    m_view->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    m_view->setSortingEnabled(true);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { m_view->horizontalHeader()->setSortIndicatorShown(true); });
    m_view->installEventFilter(this);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A scroll area reports this position in viewport coordinates, so it fits indexAt as it is
        // and is mapped to the screen through the viewport, not the view.
        const QModelIndex result = m_view->indexAt(at);
        if (result.isValid())
            emit commandsRequested(result, m_view->viewport()->mapToGlobal(at));
    });
    connect(m_view, &QAbstractItemView::doubleClicked, this, &SearchResultsWindow::showRequested);
    connect(m_model, &SearchResultModel::searched, this, &SearchResultsWindow::showCount);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_count);
    layout->addWidget(m_view, 1);
    // The size that SearchBox::placeResults reads when it puts the window beside the main one.
    resize(760, 360);
    // Needs the model, the view and the count label, so it comes after all three are made.
    translate();
}

// An entry that is present but empty counts as missing and gives the English text.
QString SearchResultsWindow::text(int key, const char* english) const
{
    const QString found = LanguageFiles::lookup(m_context.ProgramFolder, m_context.CurrentLanguage,
                                                QLatin1String(kSection), QString::number(key));
    return found.isEmpty() ? QString::fromUtf8(english) : found;
}

void SearchResultsWindow::translate()
{
    ReadLanguage(this, m_context);
    // Only an empty title is filled in here; one already set is kept.
    if (windowTitle().isEmpty())
        setWindowTitle(text(0, "Search results"));
    m_model->setCaptions(
        {text(1, "Alias"), text(2, "Category"), text(3, "Full path"), text(4, "Insert time")});
    m_view->setAccessibleName(text(0, "Search results"));
    m_count->setAccessibleName(text(10, "Number of results"));
    // The count line is composed text, so it has to be written again in the new language.
    showCount();
}

void SearchResultsWindow::showCount()
{
    // Enabling sorting turns the header's arrow on; it is hidden again while the model has no sort
    // column, and a click on a header brings it back.
    if (m_model->sortColumn() < 0)
        m_view->horizontalHeader()->setSortIndicatorShown(false);
    // A failure outranks waiting, and waiting outranks the count, so a number appears only when
    // neither applies. Three results give "3 item(s) found".
    if (m_model->failure())
        m_count->setText(
            text(7, "The catalog could not be searched: %1").arg(m_model->failure()->description()));
    else if (m_model->isWaiting())
        m_count->setText(text(6, "Reading the catalog for the search..."));
    else
        m_count->setText(text(5, "%1 item(s) found").arg(m_model->count()));
}

bool SearchResultsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter is consumed even with no current result, so the table does nothing of its own
            // with it.
            if (m_view->currentIndex().isValid())
                emit showRequested(m_view->currentIndex());
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            emit endRequested();
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            // The signal carries no result; SearchBox reads the selection when it arrives.
            emit deleteRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quillnest
