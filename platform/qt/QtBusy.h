#pragma once

#include "platform/Busy.h"

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

namespace quillnest {

// The busy seam on Qt: the application's override cursor, QCoreApplication::processEvents and a
// QProgressDialog, window-modal over the parent, that shows once the work has lasted kShowAfterMs.
class QtBusy : public Busy
{
public:
    // The time a run may take before its progress dialog appears.
    static constexpr int kShowAfterMs = 500;
    // How often work of many short steps lets events run, and shows its progress.
    static constexpr int kEventsEveryMs = 40;
    static constexpr int kProgressEveryMs = 250;

    explicit QtBusy(QWidget* parent = nullptr);
    ~QtBusy() override;
    QtBusy(const QtBusy&) = delete;
    QtBusy& operator=(const QtBusy&) = delete;

    void setParentWidget(QWidget* parent);

    void beginWait() override;
    void endWait() override;
    void processEvents() override;

    void start(const QString& title, const QString& labelText, int maximum) override;
    void setValue(int value) override;
    void setLabelText(const QString& text) override;
    bool wasCanceled() override;
    void finish() override;
    bool eventsDue() override;
    bool progressDue() override;

    // The dialog of the running run, null between runs; for tests.
    QProgressDialog* dialog() const;

private:
    QPointer<QWidget> m_parent;
    // The dialog may be gone with its parent before finish; QPointer then reads null.
    QPointer<QProgressDialog> m_dialog;
    // Only the overrides this seam pushed are popped, so an unmatched endWait cannot take away a cursor that
    // someone else set.
    int m_waitDepth = 0;
    QElapsedTimer m_sinceEvents;
    QElapsedTimer m_sinceProgress;
};

} // namespace quillnest
