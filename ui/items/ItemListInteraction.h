#pragma once

#include "fileinfo/MachineReachability.h"

#include <QModelIndex>
#include <QObject>
#include <QPoint>
#include <QStringList>

class QAbstractItemView;
class QKeyEvent;
class QMimeData;
class QMouseEvent;
class QTreeView;
class QWidget;

namespace quillnest {

struct AppContext;
class CatalogSession;
class MainWindowServices;

// How the item list answers the user: the item commands are offered while a row is selected in the focused
// list, CurrentItem follows presses and clicks, keys and a double click open the file, the right button
// opens the List menu over the pressed row. While "Show item info" is checked, the hovered row's balloon
// tells its file's facts.
class ItemListInteraction : public QObject
{
    Q_OBJECT
public:
    // Answers for `list`, the main window's item list.
    ItemListInteraction(AppContext& context, CatalogSession& session, MainWindowServices& window,
                        QTreeView* list);

    QTreeView* view() const { return m_list; }

    // Opens the file of the list's selected row with its program. A missing local file, or a file on a
    // machine that does not answer, shows "Can not open File!" with the file's path under it.
    void openSelectedFile();
    // The row the list's commands act on: the current row when it is selected, else the first selected.
    QModelIndex selectedRow() const;
    static QModelIndex selectedRow(const QAbstractItemView* list);
    // Selects the row alone, scrolled into view with the list focused, as a click on it would: the item
    // commands then act on it.
    void showRow(int row);
    // Selects these rows, the first of them current and in view, as a click and shift-clicks would.
    void showRows(const QList<int>& rows);

    // The drag's own format: the identifiers of the dragged rows, so a drop on a category moves their items.
    static QString itemsMimeType() { return QStringLiteral("application/x-quillnest-items"); }
    // What a drag of the selected rows carries: their files, as a file list for other programs (missing
    // files and files on machines that do not answer left out), and the rows' identifiers.
    QMimeData* dragData();

signals:
    // A row of the list was clicked; the comment window follows the clicked item.
    void itemClicked(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(QKeyEvent* event);
    void mousePressed(QMouseEvent* event);
    void mouseMoved(QMouseEvent* event);
    void updateItemTip(const QPoint& at);
    bool dragEvent(QEvent* event);
    void rowClicked(const QModelIndex& row);
    QString fileIndexOf(const QModelIndex& row) const;
    QString localFileOf(const QModelIndex& row) const;
    void showCannotOpen(const QString& path);

    AppContext& m_context;
    CatalogSession& m_session;
    MainWindowServices& m_window;
    QTreeView* m_list;
    QWidget* m_viewport;
    MachineReachability m_machines;
    QPoint m_pressPosition;
    bool m_pressedOnRow = false;
    // The identifier, file name and file of the row the item balloon was built for.
    QStringList m_tipRow;
};

} // namespace quillnest
