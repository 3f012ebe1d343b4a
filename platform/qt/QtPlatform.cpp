/*
 * Owns the desktop services and lends them out as one bundle of pointers to its members.
 */
#include "platform/qt/QtPlatform.h"

namespace quillnest {

QtPlatform::QtPlatform(QWidget* dialogParent)
    : m_messageBox(dialogParent)
    , m_fileDialog(dialogParent)
    , m_folderChooser(dialogParent)
    , m_busy(dialogParent)
{}

// Reaches the objects already lent out, so a Platform taken earlier needs no renewal.
void QtPlatform::setDialogParent(QWidget* dialogParent)
{
    m_messageBox.setParentWidget(dialogParent);
    m_fileDialog.setParentWidget(dialogParent);
    m_folderChooser.setParentWidget(dialogParent);
    m_busy.setParentWidget(dialogParent);
}

Platform QtPlatform::platform()
{
    // Matched to Platform by position: keep the order.
    return Platform{&m_messageBox, &m_fileDialog, &m_folderChooser, &m_shell,  &m_ping,
                    &m_clipboard,  &m_tray,       &m_clock,         &m_random, &m_busy};
}

} // namespace quillnest
