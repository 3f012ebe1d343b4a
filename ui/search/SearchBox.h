#pragma once

#include "fileinfo/MachineReachability.h"

#include <QModelIndexList>
#include <QObject>
#include <QStringList>
#include <functional>

class QLineEdit;
class QModelIndex;
class QMenuBar;

namespace quillnest {

struct AppContext;
class CatalogSession;
class CategoryTreeInteraction;
class ItemListInteraction;
class MainWindowServices;
class SearchResultsWindow;

// The search over the whole catalog as the user types: a field at the right end of the menu bar, reached
// with Ctrl+K, and the results window it fills. A result chosen (Enter, a double click) is shown where it
// lives: its category is clicked and the item selected in the list, where the item commands act on it.
// Escape ends the search.
class SearchBox : public QObject
{
    Q_OBJECT
public:
    SearchBox(AppContext& context, CatalogSession& session, MainWindowServices& window,
              CategoryTreeInteraction& categories, ItemListInteraction& list, QMenuBar* menuBar);
    ~SearchBox() override;

    QLineEdit* field() const { return m_field; }
    SearchResultsWindow* results() const { return m_results; }
    void translate();
    // Shows the result's item in its category and selects it in the list; false when it is no longer
    // there (its category or the item gone) or a long command holds the window.
    bool showResult(const QModelIndex& result);
    // The same for several results of one category: all of them selected in the list. False, with nothing
    // shown, for results of several categories, which the list cannot show at once.
    bool showResults(const QModelIndexList& results);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void typed(const QString& text);
    void end();
    void placeResults();
    // The selected results, or the result under the pointer when it is not among them.
    QModelIndexList chosenResults(const QModelIndex& at) const;
    // The List menu's commands on the chosen results, once the list shows them.
    void runOnResults(const QModelIndexList& results, const std::function<void()>& command);
    // The item balloon over the result under the pointer, as over the list, while "Show item info" is on.
    void updateItemTip(const QPoint& at);

    AppContext& m_context;
    CatalogSession& m_session;
    MainWindowServices& m_window;
    CategoryTreeInteraction& m_categories;
    ItemListInteraction& m_list;
    QLineEdit* m_field = nullptr;
    SearchResultsWindow* m_results = nullptr;
    MachineReachability m_machines;
    QStringList m_tipRow;
};

} // namespace quillnest
