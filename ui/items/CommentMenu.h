#pragma once

#include <QObject>
#include <QPointer>

class QAction;

namespace quillnest {

class CommentWindow;
class MainForm;

// The menu toggle "Comment..." (meu_comment) and the comment window it opens and closes. The entry's check
// mark, the window's open flag and the window itself stay in step, whichever way the window goes.
class CommentMenu : public QObject
{
    Q_OBJECT
public:
    // Owned by the window; registers the command and follows the list's item clicks.
    explicit CommentMenu(MainForm& window);

    // Opens the window on the list's selected item, or closes it when it is open.
    void toggle();
    // The open window; nullptr while it is closed.
    CommentWindow* commentWindow() const;

private:
    void open();
    void unloaded();
    void syncCheckMark();

    MainForm& m_window;
    QAction* m_entry = nullptr;
    QPointer<CommentWindow> m_comment;
};

} // namespace quillnest
