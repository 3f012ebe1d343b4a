#pragma once

#include <QWidget>

class QLabel;
class QTableView;

namespace quillnest {

struct AppContext;
class CatalogSession;
class SearchResultModel;

// The results of the search over the whole catalog: a tool window over the main window with the count and
// a sortable list of the matching items (alias, category path, full path, insert time). Enter or a double
// click on a result asks for it to be shown in its category; Escape asks for the search to end.
class SearchResultsWindow : public QWidget
{
    Q_OBJECT
public:
    SearchResultsWindow(AppContext& context, CatalogSession& session, QWidget* mainWindow);

    SearchResultModel& model() const { return *m_model; }
    QTableView* view() const { return m_view; }
    QLabel* count() const { return m_count; }
    // Its texts in the program's language.
    void translate();
    // A text of the search's language section in the program's language, `english` where it has none.
    QString text(int key, const char* english) const;

signals:
    void showRequested(const QModelIndex& result);
    // The right button on a result: its item's commands, at that point of the screen.
    void commandsRequested(const QModelIndex& result, const QPoint& globalPosition);
    void endRequested();
    // The Delete key on the results.
    void deleteRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCount();

    AppContext& m_context;
    SearchResultModel* m_model = nullptr;
    QTableView* m_view = nullptr;
    QLabel* m_count = nullptr;
};

} // namespace quillnest
