#include "ui/items/CommentMenu.h"

#include "startup/AppContext.h"
#include "ui/common/MainWindowServices.h"
#include "ui/common/WindowHelpers.h"
#include "ui/items/CommentWindow.h"
#include "ui/items/ItemListInteraction.h"

#include <QAction>

namespace quillnest {

CommentMenu::CommentMenu(AppContext& context, CatalogSession& session, MainWindowServices& window,
                         ItemListInteraction& list, QAction* entry)
    : QObject(window.mainWidget())
    , m_context(context)
    , m_session(session)
    , m_window(window)
    , m_list(list)
    , m_entry(entry)
{
    if (m_entry != nullptr) {
        // The check mark is the window's: a trigger that the held commands refuse must not flip it alone.
        // The main window runs the command on triggered; this runs after it.
        m_entry->setCheckable(true);
        connect(m_entry, &QAction::triggered, this, &CommentMenu::syncCheckMark);
    }
    connect(&m_list, &ItemListInteraction::itemClicked, this, [this](int row) {
        if (m_comment)
            m_comment->showItem(row);
    });
}

CommentWindow* CommentMenu::commentWindow() const
{
    return m_comment;
}

void CommentMenu::toggle()
{
    if (m_comment)
        m_comment->close();
    else
        open();
    syncCheckMark();
}

void CommentMenu::open()
{
    m_comment = new CommentWindow(m_context, m_session, m_window);
    connect(m_comment, &CommentWindow::unloaded, this, &CommentMenu::unloaded);
    m_comment->showItem(m_list.selectedRow().row());
    m_context.ToolWindowOpen[AppContext::CommentWindow] = true;
    m_window.registerToolWindow(AppContext::CommentWindow, m_comment);
    m_comment->show();
    // Its frame is known only now; placed without it, the frame's edge could stick out of the screen.
    WindowHelpers::KeepOnScreen(m_comment);
}

void CommentMenu::unloaded()
{
    // The window deletes itself later; from now on it is gone for the menu and the main window.
    m_comment = nullptr;
    m_context.ToolWindowOpen[AppContext::CommentWindow] = false;
    m_window.registerToolWindow(AppContext::CommentWindow, nullptr);
    syncCheckMark();
}

void CommentMenu::syncCheckMark()
{
    if (m_entry != nullptr)
        m_entry->setChecked(m_context.ToolWindowOpen[AppContext::CommentWindow]);
}

} // namespace quillnest
