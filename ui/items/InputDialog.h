#pragma once

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace quillnest {

struct AppContext;
class CatalogSession;

// The clipboard import: lists the files on the clipboard, each with a check box, and inserts the checked
// ones into the current category. The list follows the clipboard while the dialog is open; inserting keeps
// it open for more.
class InputDialog : public QDialog
{
    Q_OBJECT
public:
    InputDialog(AppContext& context, CatalogSession& session, QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_list; }
    QLabel* label() const { return m_label; }
    QCheckBox* selectAll() const { return m_selectAll; }
    QPushButton* insertButton() const { return m_insert; }
    QPushButton* cancelButton() const { return m_cancel; }

    // The menu command "Clipboard": the category check, then the dialog, modally.
    static void importFromClipboard(AppContext& context, CatalogSession& session, QWidget* parent);

    // Inserts the checked rows, first to last, and takes them off the list.
    void insertChecked();

private:
    void refresh();
    void setAllChecked(bool checked);
    void rowClicked(QTreeWidgetItem* row);
    QStringList listedPaths() const;

    AppContext& m_context;
    CatalogSession& m_session;
    QTreeWidget* m_list = nullptr;
    QLabel* m_label = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QPushButton* m_insert = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace quillnest
