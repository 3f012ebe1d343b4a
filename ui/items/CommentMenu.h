#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;

namespace quillnest {

struct AppContext;
class CatalogSession;
class CommentWindow;
class ItemListInteraction;
class MainWindowServices;

// The menu toggle "Comment..." (meu_comment) and the comment window it opens and closes. The entry's check
// mark, the window's open flag and the window itself stay in step, whichever way the window goes.
class CommentMenu : public QObject
{
    Q_OBJECT
public:
    // Owned by the main window; keeps `entry`'s check mark and follows the list's item clicks. The caller
    // registers toggle() as the entry's command.
    CommentMenu(AppContext& context, CatalogSession& session, MainWindowServices& window,
                ItemListInteraction& list, QAction* entry);

    // The entry's name.
    static QString entryName() { return QStringLiteral("meu_comment"); }

    // Opens the window on the list's selected item, or closes it when it is open.
    void toggle();
    // The open window; nullptr while it is closed.
    CommentWindow* commentWindow() const;

private:
    void open();
    void unloaded();
    void syncCheckMark();

    AppContext& m_context;
    CatalogSession& m_session;
    MainWindowServices& m_window;
    ItemListInteraction& m_list;
    QAction* m_entry = nullptr;
    QPointer<CommentWindow> m_comment;
};

} // namespace quillnest
