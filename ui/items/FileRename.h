#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QModelIndex;
class QPushButton;

namespace quillnest {

struct AppContext;
class CatalogSession;

// The alias dialog: edits the alias of one item, which it keeps by identifier from opening to saving.
class FileRename : public QDialog
{
    Q_OBJECT
public:
    FileRename(AppContext& context, CatalogSession& session, const QString& fileIndex, const QString& alias,
               int hintRow = -1, QWidget* parent = nullptr);

    QLineEdit* aliasBox() const { return m_text; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }
    const QString& fileIndex() const { return m_fileIndex; }

    // The menu command "Alias" for the list's selected row: nothing on an empty list, "Please select ONE
    // item only!" without a selected row, else the dialog, modally.
    static void editAlias(AppContext& context, CatalogSession& session, const QModelIndex& selectedRow,
                          QWidget* parent);

    // Stores the alias and closes; a failed update is told and the dialog stays open with the text typed.
    void save();

protected:
    bool event(QEvent* event) override;

private:
    void textChanged(const QString& text);

    AppContext& m_context;
    CatalogSession& m_session;
    QString m_fileIndex;
    int m_hintRow;
    QLineEdit* m_text = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace quillnest
