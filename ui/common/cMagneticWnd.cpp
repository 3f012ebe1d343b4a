/*
 * Watches the move and resize events of registered windows, snaps the window being changed and
 * takes its glued windows along. The first change opens an operation: beginMove() freezes the
 * rectangles in m_rects, and further changes are worked out by MagneticGeometry against that
 * snapshot and applied by moveWindow() or setFrame(). endMove() closes it after a quiet spell or
 * when another window changes, and the glue is computed anew. m_windows and m_rects share their
 * indexes, entry 0 standing for the work area, so both must grow and shrink together.
 */
#include "ui/common/cMagneticWnd.h"

#include "ui/common/MagneticGeometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QWidget>

namespace quillnest {

namespace {

quintptr identityOf(const QObject* object)
{
    return reinterpret_cast<quintptr>(object);
}

} // namespace

cMagneticWnd::cMagneticWnd(QObject* parent)
    : QObject(parent)
    , m_windows(1)
    , m_rects(1)
    , m_snapWidth(MagneticGeometry::kDefaultSnapWidth)
{
    m_steady.start();
    m_clock = [this] {
        return m_steady.elapsed();
    };
    m_pause.setSingleShot(true);
    connect(&m_pause, &QTimer::timeout, this, &cMagneticWnd::checkPause);
}

cMagneticWnd::~cMagneticWnd()
{
    for (const Window& record : m_windows) {
        if (record.window)
            record.window->removeEventFilter(this);
    }
}

int cMagneticWnd::entryOf(const QObject* window) const
{
    // Entry 0 is never a window, so 0 can mean "not registered".
    if (window == nullptr)
        return 0;
    for (int i = 1; i < int(m_windows.size()); ++i) {
        if (m_windows[i].key == window)
            return i;
    }
    return 0;
}

bool cMagneticWnd::isGlued(const QWidget* window) const
{
    const int entry = entryOf(window);
    return entry > 0 && m_windows[entry].glued;
}

QWidget* cMagneticWnd::parentOf(const QWidget* window) const
{
    const int entry = entryOf(window);
    return entry > 0 ? m_windows[entry].parent.data() : nullptr;
}

// Refuses null, a widget that is not a window, and a window already registered, so a window has
// one entry at most.
bool cMagneticWnd::AddWindow(QWidget* window, QWidget* parent)
{
    if (window == nullptr || !window->isWindow() || entryOf(window) > 0)
        return false;
    Window record;
    record.window = window;
    // The key is only compared, never followed, so the entry can still be found when destroyed()
    // arrives and the widget is already torn down.
    record.key = window;
    record.parent = parent;
    record.lastFrame = window->frameGeometry();
    m_windows.push_back(record);
    m_rects.push_back(record.lastFrame);
    CheckGlueing();
    window->installEventFilter(this);
    connect(window, &QObject::destroyed, this, &cMagneticWnd::windowDestroyed);
    return true;
}

bool cMagneticWnd::RemoveWindow(QWidget* window)
{
    const int entry = entryOf(window);
    if (entry == 0)
        return false;
    window->removeEventFilter(this);
    disconnect(window, &QObject::destroyed, this, &cMagneticWnd::windowDestroyed);
    removeEntry(entry);
    return true;
}

void cMagneticWnd::windowDestroyed(QObject* window)
{
    // The window is past saving; only its record goes.
    const int entry = entryOf(window);
    if (entry > 0)
        removeEntry(entry);
}

void cMagneticWnd::removeEntry(int entry)
{
    // Copied before the erase, which shifts the later records. Windows that belonged to the
    // removed one are left without a parent.
    const QObject* key = m_windows[entry].key;
    m_windows.erase(m_windows.begin() + entry);
    m_rects.erase(m_rects.begin() + entry);
    for (Window& record : m_windows) {
        if (record.parent == key)
            record.parent = nullptr;
    }
    // m_active is an index too: removing entry 1 while 3 is active makes it 2. When the active
    // window itself goes, its operation is dropped.
    if (m_active == entry) {
        m_active = 0;
        m_pause.stop();
    } else if (m_active > entry) {
        --m_active;
    }
    CheckGlueing();
}

// Takes the current frames into m_rects and lastFrame first, so the glue and the next comparison
// both start from where the windows are now.
void cMagneticWnd::CheckGlueing()
{
    std::vector<MagneticGeometry::Record> records(m_windows.size());
    for (std::size_t i = 1; i < m_windows.size(); ++i) {
        Window& record = m_windows[i];
        // A window being torn down keeps the rectangle it had.
        if (record.window) {
            m_rects[i] = record.window->frameGeometry();
            record.lastFrame = m_rects[i];
        }
        records[i] = {identityOf(record.key), identityOf(record.parent.data()), false};
    }
    MagneticGeometry::CheckGlueing(records, m_rects);
    for (std::size_t i = 1; i < m_windows.size(); ++i)
        m_windows[i].glued = records[i].glued;
}

bool cMagneticWnd::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        if (const int entry = entryOf(watched))
            geometryChanged(entry);
        break;
    case QEvent::WindowStateChange:
        // After the window has taken its new state: a minimised or restored window may have left its group.
        QMetaObject::invokeMethod(this, &cMagneticWnd::CheckGlueing, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void cMagneticWnd::geometryChanged(int entry)
{
    Window& record = m_windows[entry];
    QWidget* window = record.window;
    if (window == nullptr)
        return;
    const QRect frame = window->frameGeometry();
    // A copy, because endMove() below refreshes lastFrame through CheckGlueing(), and telling a
    // move from a resize needs the earlier frame.
    const QRect before = record.lastFrame;
    // This is the echo of a change made by moveWindow() or setFrame(). It is noted and used up
    // here; otherwise a follower's move would start an operation of its own.
    if (record.expected && *record.expected == frame) {
        record.expected.reset();
        record.lastFrame = frame;
        return;
    }
    // A hidden window is placed, not dragged; a maximised one fills the work area whatever is near.
    if (!window->isVisible() || window->isMinimized() || window->isMaximized() || window->isFullScreen()) {
        record.lastFrame = frame;
        return;
    }
    // One change of the window system reaches a window as a resize and a move; the second finds it done.
    if (frame == before)
        return;

    const qint64 now = m_clock();
    // The clock is asked as well as the timer, since a change can arrive before an overdue timeout
    // is handled. The old operation must end first, so that the new one starts with fresh glue
    // flags.
    if (m_active > 0 && (m_active != entry || now - m_lastChange >= kPauseMs))
        endMove();
    if (m_active == 0)
        beginMove(entry);
    m_lastChange = now;
    m_pause.start(int(kPauseMs));
    record.lastFrame = frame;

    const int snapWidth = m_snapWidth;
    // The size decides, not the position: dragging the left or top edge changes both.
    if (frame.size() == before.size()) {
        std::vector<MagneticGeometry::Record> records(m_windows.size());
        for (std::size_t i = 1; i < m_windows.size(); ++i) {
            records[i] = {identityOf(m_windows[i].key), identityOf(m_windows[i].parent.data()),
                          m_windows[i].glued};
        }
        // The window's own corner drives the move: the window system has already put it there, also for a
        // move made by the keyboard or by a program, which leaves the pointer where it was.
        const MagneticGeometry::Move move = MagneticGeometry::moving(
            records, m_rects, entry, frame.size(), QPoint(0, 0), m_start, frame.topLeft(), snapWidth);
        if (move.window.topLeft() != frame.topLeft())
            moveWindow(entry, move.window.topLeft());
        // Follower places come from the snapshot, so small errors do not add up over many steps:
        // if the window started at x 100 and is now at 130, a follower that started at 400 goes to
        // 430.
        for (const MagneticGeometry::Follower& follower : move.followers)
            moveWindow(follower.entry, follower.topLeft);
        return;
    }
    const MagneticGeometry::Edge edge = MagneticGeometry::sizedEdge(before, frame);
    if (edge == MagneticGeometry::NoEdge)
        return;
    const QRect snapped = MagneticGeometry::sizing(m_rects, entry, frame, edge, snapWidth);
    // A frame that is already right is left alone, which avoids another round of events.
    if (snapped != frame)
        setFrame(entry, snapped);
}

void cMagneticWnd::beginMove(int entry)
{
    QWidget* window = m_windows[entry].window;
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect workArea = screen ? screen->availableGeometry() : QRect();
    std::vector<QRect> frames(m_windows.size());
    std::vector<bool> maximised(m_windows.size(), false);
    for (std::size_t i = 1; i < m_windows.size(); ++i) {
        const Window& record = m_windows[i];
        // The moved window has changed already; it starts from where it was seen last.
        frames[i] = record.lastFrame;
        if (record.window && int(i) != entry) {
            frames[i] = record.window->frameGeometry();
            maximised[i] = record.window->isMaximized();
        }
    }
    // From here until endMove() the rectangles stay those of the start, with the work area of the
    // moved window's screen in entry 0.
    m_rects = MagneticGeometry::startRects(workArea, frames, maximised);
    m_active = entry;
    m_start = m_rects[entry].topLeft();
}

void cMagneticWnd::endMove()
{
    m_active = 0;
    m_pause.stop();
    CheckGlueing();
}

void cMagneticWnd::checkPause()
{
    if (m_active == 0)
        return;
    // If the last change was 40 ms ago, the timer is set again for kPauseMs less 40, so the
    // operation ends only after a full pause.
    const qint64 quiet = m_clock() - m_lastChange;
    if (quiet >= kPauseMs)
        endMove();
    else
        m_pause.start(int(kPauseMs - quiet));
}

void cMagneticWnd::moveWindow(int entry, const QPoint& topLeft)
{
    Window& record = m_windows[entry];
    if (record.window == nullptr)
        return;
    const QRect frame = record.window->frameGeometry();
    // Moving to the same place would bring no event, and an expected frame left waiting could
    // later swallow a real change.
    if (frame.topLeft() == topLeft)
        return;
    // Set before the move, because move() can deliver its event before it returns.
    record.expected = QRect(topLeft, frame.size());
    // A window's position is its frame's corner.
    record.window->move(topLeft);
}

void cMagneticWnd::setFrame(int entry, const QRect& frame)
{
    Window& record = m_windows[entry];
    QWidget* window = record.window;
    const QRect current = window->frameGeometry();
    const QRect client = window->geometry();
    // setGeometry() takes the rectangle without the window's frame, so the borders are measured
    // and taken off: a frame starting at x 100 around a client area starting at 108 has a left
    // border of 8.
    const QMargins border(client.left() - current.left(), client.top() - current.top(),
                          current.right() - client.right(), current.bottom() - client.bottom());
    record.expected = frame;
    window->setGeometry(frame.marginsRemoved(border));
}

} // namespace quillnest
