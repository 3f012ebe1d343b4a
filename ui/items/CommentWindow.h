#pragma once

#include <QString>
#include <QWidget>

class QPlainTextEdit;
class QPushButton;

namespace quillnest {

struct AppContext;
class CatalogSession;
class MainWindowServices;

// The tool window "Filelist_Comment": the comment of one item, edited beside the main window. It keeps the
// identifier of the item it shows and saves to that item, whichever row the list has selected since; a
// refill of the list, a load and the removal of that item's row take the item away from it.
class CommentWindow : public QWidget
{
    Q_OBJECT
public:
    // Translated and placed with its top at the main window's top and its left at the main window's right
    // edge. Shown by the caller.
    CommentWindow(AppContext& context, CatalogSession& session, MainWindowServices& window);

    // Shows the item of a list row: its comment in the text box, the comment column's caption followed by
    // "(" + alias + ")" as caption. A row the list does not have shows no item, with the caption ending in
    // "()".
    void showItem(int row);
    // Forgets the item: no identifier, an empty text box, the comment column's caption alone.
    void dropItem();
    // Saves the text box for the item shown; a failure is shown in a box and the window stays as it is.
    void save();

    QString fileIndex() const { return m_fileIndex; }
    QString captionSuffix() const { return m_captionSuffix; }
    QPlainTextEdit* textBox() const { return m_text; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

signals:
    // The window goes, by its close box or the menu; it deletes itself once the event loop runs.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void itemRowsRemoved();
    QString commentCaption() const;

    AppContext& m_context;
    CatalogSession& m_session;
    MainWindowServices& m_window;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    // The stored texts and the item they belong to; all empty once the item is dropped.
    QString m_fileIndex;
    QString m_captionSuffix;
    QString m_comment;
};

} // namespace quillnest
