#pragma once

#include "fileinfo/MachineReachability.h"
#include "storage/ItemRecord.h"

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;

namespace quillnest {

struct AppContext;
class CatalogSession;

// The properties dialog of one item: its file name, folder, size, insert time and comment, and the browse
// that points it at another file. It keeps the item by identifier from opening to saving.
class ItemPropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kFieldCount = 4;
    enum Field
    {
        FileNameField = 0,
        FolderField,
        SizeField,
        InsertTimeField
    };

    ItemPropertiesDialog(AppContext& context, CatalogSession& session, const ItemRecord& item,
                         int hintRow = -1, QWidget* parent = nullptr);

    QLineEdit* field(Field field) const { return m_fields[field]; }
    QPlainTextEdit* commentBox() const { return m_comment; }
    QPushButton* browseButton() const { return m_browse; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    // The full path of the item's file, which the save stores as its location.
    const QString& ItemPath() const { return m_itemPath; }
    const QString& fileIndex() const { return m_fileIndex; }

    // The menu command "Properties...": the dialog for the list's selected row, modally; nothing on an empty
    // list or without a selected row.
    static void editProperties(AppContext& context, CatalogSession& session, const QModelIndex& selectedRow,
                               QWidget* parent);

    // The size and folder boxes for ItemPath, as each activation shows them.
    void refreshFileBoxes();
    // The browse button: a chosen file becomes ItemPath; a cancel keeps the path shown before.
    void browse();
    // Stores the shown values and closes; a failure is told, then the dialog closes as well.
    void save();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AppContext& m_context;
    CatalogSession& m_session;
    MachineReachability m_machines;
    QString m_fileIndex;
    QString m_itemPath;
    int m_hintRow;
    QLineEdit* m_fields[kFieldCount] = {};
    QPlainTextEdit* m_comment = nullptr;
    QLabel* m_identifier = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace quillnest
