#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace quillnest {

// Makes top-level windows magnetic: while one is moved or resized its edges snap to the work area and to the
// other registered windows, and windows glued to it (touching it, or touching a glued sibling) move along.
// The arithmetic is MagneticGeometry's; this class watches the windows and applies it.
//
// The window system tells no program when the user starts or ends a move, so a move or size is the run of
// geometry changes of one window with less than kPauseMs between them. The helper's own moves of a window
// are recognised by the frame they ask for and are not taken as the user's.
class cMagneticWnd : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kPauseMs = 250;

    explicit cMagneticWnd(QObject* parent = nullptr);
    ~cMagneticWnd() override;

    // Registers a top-level window, glued to parent while they touch. False, and nothing changes, for a
    // missing window, one that is no top-level window, or one registered already.
    bool AddWindow(QWidget* window, QWidget* parent = nullptr);
    // Unregisters a window; the windows it was the parent of keep no parent. False when it was not
    // registered.
    bool RemoveWindow(QWidget* window);
    // Recomputes which windows are glued, from where they are now.
    void CheckGlueing();

    int SnapWidth() const { return m_snapWidth; }
    void setSnapWidth(int width) { m_snapWidth = width; }

    int count() const { return int(m_windows.size()) - 1; }
    bool isRegistered(const QWidget* window) const { return entryOf(window) > 0; }
    bool isGlued(const QWidget* window) const;
    // The parent a window was registered with, null for none, also when that parent was unregistered.
    QWidget* parentOf(const QWidget* window) const;

    // The time the pause rule measures, in milliseconds; a steady clock unless replaced.
    void setClock(std::function<qint64()> msNow) { m_clock = std::move(msNow); }
    // Ends the move or size under way when kPauseMs have passed without a change; the pause timer calls
    // it, and so can a caller that replaced the clock.
    void checkPause();
    // The window whose move or size is under way, null between them.
    QWidget* movingWindow() const { return m_active > 0 ? m_windows[m_active].window.data() : nullptr; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Window
    {
        QPointer<QWidget> window;
        // The identity of the window, kept after it is gone so that its destroyed() finds the record.
        const QObject* key = nullptr;
        QPointer<QWidget> parent;
        bool glued = false;
        // The frame last seen: a move starts from it, since the first change is reported after it happened.
        QRect lastFrame;
        // Where the helper put the window itself and the window system has not reported yet.
        std::optional<QRect> expected;
    };

    int entryOf(const QObject* window) const;
    void removeEntry(int entry);
    void windowDestroyed(QObject* window);
    void geometryChanged(int entry);
    void beginMove(int entry);
    void endMove();
    void moveWindow(int entry, const QPoint& topLeft);
    void setFrame(int entry, const QRect& frame);

    // Entry 0 stands for no window; its rectangle is the work area.
    std::vector<Window> m_windows;
    std::vector<QRect> m_rects;
    int m_snapWidth;
    // The window being moved or sized (0 for none), where it was when that began, and when it last changed.
    int m_active = 0;
    QPoint m_start;
    qint64 m_lastChange = 0;
    QElapsedTimer m_steady;
    std::function<qint64()> m_clock;
    QTimer m_pause;
};

} // namespace quillnest
