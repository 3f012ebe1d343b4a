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
    dialog->hide();
    // Its own events (the show timer among them) may still be queued.
    dialog->deleteLater();
}

} // namespace quillnest
