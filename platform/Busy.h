#pragma once

#include <QString>

namespace quillnest {

// Long work reaching the desktop: the wait cursor, letting pending window events run between steps, and a
// progress dialog with a Cancel button. The core holds only this interface, so a folder import or a long copy
// shows progress without knowing about widgets, and tests script the user's cancel.
class Busy
{
public:
    virtual ~Busy() = default;

    // The wait cursor, nested: it stays until every beginWait has had its endWait. WaitCursor pairs them.
    virtual void beginWait() = 0;
    virtual void endWait() = 0;

    // Runs the window events that are pending, so the windows repaint and the progress dialog's Cancel can be
    // pressed. Whoever calls it must have held the commands that could change what the running work walks.
    virtual void processEvents() = 0;

    // The progress of one long command, over the main window and modal to it. The dialog appears only when
    // the work lasts: short work finishes without a flash of a window. One run at a time; start replaces a
    // run that was not finished.
    virtual void start(const QString& title, const QString& labelText, int maximum) = 0;
    // Steps done so far, 0 to the maximum.
    virtual void setValue(int value) = 0;
    virtual void setLabelText(const QString& text) = 0;
    // Whether the user pressed Cancel since start; stays true until finish.
    virtual bool wasCanceled() = 0;
    // Closes the dialog; nothing is reported as canceled afterwards.
    virtual void finish() = 0;

    // For work of many short steps, such as the folders of an import: whether to let the window's events
    // run now, and whether to show the progress (the value, a status text) now. The window keeps answering
    // when events run a few dozen times a second, and a person reads progress a few times a second; doing
    // either at every step costs more than the steps. A seam without a clock says yes at every step.
    virtual bool eventsDue() { return true; }
    virtual bool progressDue() { return true; }
};

} // namespace quillnest
