#pragma once

#include "items/ItemListModel.h"
#include "search/SearchIndex.h"
#include "startup/StatusPanels.h"
#include "tree/CategoryKeys.h"
#include "tree/CategoryTreeModel.h"
#include "tree/WorkingTreeWriter.h"

#include <QObject>
#include <QString>

namespace quillnest {

// The live state of the catalog the user works on, with one owner: built by Main, observed by the windows,
// handed to the commands that need it. What Main fixes once (folders, product names, the desktop) stays in
// the context object; what changes while the program runs lives here.
class CatalogSession : public QObject
{
    Q_OBJECT
public:
    explicit CatalogSession(QObject* parent = nullptr);

    // The categories. The working catalog's TreeviewTable follows every change (see treeWriter()).
    CategoryTreeModel& tree() { return m_tree; }
    const CategoryTreeModel& tree() const { return m_tree; }
    // The maker of category keys, one for the run so that its generator is seeded once.
    CategoryKeys& keys() { return m_keys; }
    // The item list's rows: the items of the category the list shows.
    ItemListModel& items() { return m_items; }
    const ItemListModel& items() const { return m_items; }
    // The status bar's three texts, which the commands read back as shared state.
    StatusPanels& panels() { return m_panels; }
    const StatusPanels& panels() const { return m_panels; }

    // What keeps the working catalog's tree rows in step with tree(); windows hear its failures.
    WorkingTreeWriter& treeWriter() { return m_treeWriter; }

    // No category current and an empty list, as after a load or a delete.
    void showNoCategory();

    // The working catalog's path; every command opens this file.
    QString ConnString() const { return m_connString; }
    void setConnString(const QString& path);

    // The search over every item of the working catalog, which follows its changes.
    SearchIndex& search() { return m_search; }

    // True only right after the catalog was saved into a slot; the close offers to save while it is false.
    bool DataSaved() const { return m_dataSaved; }
    void setDataSaved(bool saved);

    // The FileIndex of the list row last pressed; empty when none.
    QString CurrentItem() const { return m_currentItem; }
    void setCurrentItem(const QString& fileIndex);

    // Whether the list (rather than the tree) took the keyboard focus last; the toolbar routes by it.
    bool ListIsActive() const { return m_listIsActive; }
    void setListIsActive(bool active);

    // While a long command runs and lets window events through between its files, the other commands, the
    // tool windows and the close are held, so nothing changes the rows the running loop walks. Nested:
    // held until every hold has ended. LongCommandHold pairs the calls.
    bool commandsHeld() const { return m_holds > 0; }
    void holdCommands();
    void releaseCommands();
signals:
    void dataSavedChanged(bool saved);
    void commandsHeldChanged(bool held);
    void currentItemChanged(const QString& fileIndex);
    void listIsActiveChanged(bool active);

private:
    CategoryTreeModel m_tree;
    CategoryKeys m_keys;
    ItemListModel m_items;
    StatusPanels m_panels;
    QString m_connString;
    QString m_currentItem;
    bool m_dataSaved = false;
    bool m_listIsActive = false;
    int m_holds = 0;
    SearchIndex m_search{m_tree};
    // Last: it watches the tree and the holds from the moment it is built.
    WorkingTreeWriter m_treeWriter{*this};
};

} // namespace quillnest
