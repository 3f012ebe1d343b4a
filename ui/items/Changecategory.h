#pragma once

#include <QDialog>

class QAbstractItemView;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillnest {

struct AppContext;
class CatalogSession;

// "Select category": the target of "Change category", picked in a copy of the category tree (same keys,
// names and structure, no pictures). The copy is made when the dialog opens and does not follow the main
// tree, which cannot change while the dialog is modal.
class Changecategory : public QDialog
{
    Q_OBJECT
public:
    // `list` is the main window's item list, whose selected rows move and whose selection is cleared.
    Changecategory(AppContext& context, CatalogSession& session, QAbstractItemView* list,
                   QWidget* parent = nullptr);

    QTreeWidget* tree() const { return m_tree; }
    QLineEdit* pathText() const { return m_path; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The menu command: the dialog, modally, over the main window.
    static void changeCategory(AppContext& context, CatalogSession& session, QAbstractItemView* list,
                               QWidget* parent);

    // Moves the list's selected items to the selected node's category and closes; without a selected node
    // nothing happens. A failure is shown and the dialog stays open.
    void moveSelected();

private:
    void fillTree();
    void pick(QTreeWidgetItem* node);

    AppContext& m_context;
    CatalogSession& m_session;
    QAbstractItemView* m_list;
    QTreeWidget* m_tree = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace quillnest
