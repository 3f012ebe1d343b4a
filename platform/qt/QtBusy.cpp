#include "platform/qt/QtBusy.h"

#include <QApplication>
#include <QCursor>
#include <QProgressDialog>
#include <QWidget>

namespace quillnest {

QtBusy::QtBusy(QWidget* parent)
    : m_parent(parent)
{}

QtBusy::~QtBusy()
{
    finish();
    while (m_waitDepth > 0)
        endWait();
}

void QtBusy::setParentWidget(QWidget* parent)
{
    m_parent = parent;
}

void QtBusy::beginWait()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    ++m_waitDepth;
}

void QtBusy::endWait()
{
    if (m_waitDepth == 0)
        return;
    --m_waitDepth;
    QApplication::restoreOverrideCursor();
}

void QtBusy::processEvents()
{
    QCoreApplication::processEvents();
    m_sinceEvents.start();
}

namespace {

bool dueAfter(QElapsedTimer& since, int ms)
{
    if (since.isValid() && !since.hasExpired(ms))
        return false;
    since.start();
    return true;
}

} // namespace

bool QtBusy::eventsDue()
{
    return dueAfter(m_sinceEvents, kEventsEveryMs);
}

bool QtBusy::progressDue()
{
    return dueAfter(m_sinceProgress, kProgressEveryMs);
}

void QtBusy::start(const QString& title, const QString& labelText, int maximum)
{
    finish();
    auto* dialog = new QProgressDialog(m_parent);
    dialog->setWindowTitle(title);
    dialog->setLabelText(labelText);
    dialog->setWindowModality(Qt::WindowModal);
    // Reaching the maximum must neither hide the dialog nor clear a cancel the loop has not read yet; finish
    // ends the run.
    dialog->setAutoReset(false);
    dialog->setAutoClose(false);
    dialog->setRange(0, maximum);
    dialog->setValue(0);
    dialog->setMinimumDuration(kShowAfterMs);
    m_dialog = dialog;
    m_sinceEvents.invalidate();
    m_sinceProgress.invalidate();
}

void QtBusy::setValue(int value)
{
    if (m_dialog)
        m_dialog->setValue(value);
}

void QtBusy::setLabelText(const QString& text)
{
    if (m_dialog)
        m_dialog->setLabelText(text);
}

bool QtBusy::wasCanceled()
{
    return m_dialog && m_dialog->wasCanceled();
}

QProgressDialog* QtBusy::dialog() const
{
    return m_dialog;
}

void QtBusy::finish()
{
    if (!m_dialog)
        return;
    QProgressDialog* dialog = m_dialog;
    m_dialog = nullptr;
    // A run shorter than the show delay leaves the dialog's show timer running, and hide() does not stop it.
    // The dialog is deleted only once control is back in the loop that ran the command, so the timer would
    // fire inside the message box that reports the run and bring the dialog up over it, keyboard and all.
    // reset() stops that timer.
    dialog->reset();
    dialog->hide();
    // Its own events may still be queued.
    dialog->deleteLater();
}

} // namespace quillnest
