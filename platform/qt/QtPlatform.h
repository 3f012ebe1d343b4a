#pragma once

#include "platform/Platform.h"
#include "platform/QtClock.h"
#include "platform/QtPing.h"
#include "platform/QtRandomSource.h"
#include "platform/qt/QtBusy.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtFileDialog.h"
#include "platform/qt/QtFolderChooser.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtShellActions.h"
#include "platform/qt/QtTray.h"

class QWidget;

namespace quillnest {

// The real desktop, one implementation of each seam. Build it after the QApplication; it must outlive
// everything that holds its Platform.
class QtPlatform
{
public:
    // Dialogs and boxes are shown over dialogParent, which may be null until the main window exists.
    explicit QtPlatform(QWidget* dialogParent = nullptr);
    QtPlatform(const QtPlatform&) = delete;
    QtPlatform& operator=(const QtPlatform&) = delete;

    void setDialogParent(QWidget* dialogParent);
    Platform platform();

private:
    QtMessageBox m_messageBox;
    QtFileDialog m_fileDialog;
    QtFolderChooser m_folderChooser;
    QtShellActions m_shell;
    QtPing m_ping;
    QtClipboard m_clipboard;
    QtTray m_tray;
    QtClock m_clock;
    QtRandomSource m_random;
    QtBusy m_busy;
};

} // namespace quillnest
