#include "startup/CatalogSession.h"

namespace quillnest {

CatalogSession::CatalogSession(QObject* parent)
    : QObject(parent)
{}

void CatalogSession::setConnString(const QString& path)
{
    m_connString = path;
    m_search.watch(path);
}

void CatalogSession::showNoCategory()
{
    m_items.clear();
    m_panels.showNoCategory();
}

void CatalogSession::setDataSaved(bool saved)
{
    if (m_dataSaved == saved)
        return;
    m_dataSaved = saved;
    emit dataSavedChanged(saved);
}

void CatalogSession::setCurrentItem(const QString& fileIndex)
{
    if (m_currentItem == fileIndex)
        return;
    m_currentItem = fileIndex;
    emit currentItemChanged(fileIndex);
}

void CatalogSession::setListIsActive(bool active)
{
    if (m_listIsActive == active)
        return;
    m_listIsActive = active;
    emit listIsActiveChanged(active);
}

void CatalogSession::holdCommands()
{
    if (++m_holds == 1) {
        // A command may change the catalog while it lets events run: the list reads what it has not
        // read of its category first, so the rows it lists are the ones the command started from.
        m_items.finishListing();
        m_search.setCommandsHeld(true);
        emit commandsHeldChanged(true);
    }
}

void CatalogSession::releaseCommands()
{
    if (m_holds == 0)
        return;
    if (--m_holds == 0) {
        m_search.setCommandsHeld(false);
        emit commandsHeldChanged(false);
        // A long command (an import, a delete of many) may have changed more rows than a keystroke should
        // wait for: the search reads them now, in parts, while the user goes on.
        (void)m_search.prepare();
    }
}

} // namespace quillnest
