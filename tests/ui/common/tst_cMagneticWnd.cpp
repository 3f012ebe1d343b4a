#include "ui/common/cMagneticWnd.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <memory>

using quillnest::cMagneticWnd;

namespace {

// Window-system round trips are awaited, never timed: the generous bound only keeps a broken case from
// hanging.
constexpr int kSettleMs = 5000;

QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Puts a window's frame at a corner and waits until the window system has it there.
bool placeFrame(QWidget& window, const QPoint& topLeft)
{
    window.move(topLeft);
    return QTest::qWaitFor([&] { return window.frameGeometry().topLeft() == topLeft; }, kSettleMs);
}

} // namespace

class TestMagneticWnd : public QObject
{
    Q_OBJECT

private:
    qint64 m_now = 0;
    std::unique_ptr<cMagneticWnd> m_magnetic;
    std::unique_ptr<QWidget> m_main;
    std::unique_ptr<QWidget> m_tool;

    // Ends the move under way as the pause timer would once the window has been still long enough.
    void pause()
    {
        m_now += cMagneticWnd::kPauseMs;
        m_magnetic->checkPause();
    }

    // A main window in the middle of the work area and a tool window flush with its right edge, both shown
    // and registered, the tool window with the main window as parent.
    void showPair()
    {
        const QRect area = workArea();
        m_main = std::make_unique<QWidget>();
        m_main->setWindowTitle(QStringLiteral("main"));
        m_main->resize(240, 160);
        m_main->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_main.get()));
        QVERIFY(placeFrame(*m_main, area.center() - QPoint(200, 100)));

        m_tool = std::make_unique<QWidget>(nullptr, Qt::Tool);
        m_tool->setWindowTitle(QStringLiteral("tool"));
        m_tool->resize(100, 80);
        m_tool->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_tool.get()));
        const QRect main = m_main->frameGeometry();
        QVERIFY(placeFrame(*m_tool, QPoint(main.x() + main.width(), main.y() + 20)));

        QVERIFY(m_magnetic->AddWindow(m_main.get()));
        QVERIFY(m_magnetic->AddWindow(m_tool.get(), m_main.get()));
        QVERIFY(m_magnetic->isGlued(m_tool.get()));
        QVERIFY(!m_magnetic->isGlued(m_main.get()));
    }

private slots:
    void init()
    {
        m_now = 1000;
        m_magnetic = std::make_unique<cMagneticWnd>();
        m_magnetic->setClock([this] { return m_now; });
    }
    void cleanup()
    {
        m_magnetic.reset();
        m_tool.reset();
        m_main.reset();
    }

    void addAndRemove()
    {
        QWidget main;
        QWidget tool(nullptr, Qt::Tool);
        QWidget other;
        auto* child = new QWidget(&main);

        QVERIFY(!m_magnetic->AddWindow(nullptr));
        QVERIFY(!m_magnetic->AddWindow(child));
        QVERIFY(m_magnetic->AddWindow(&main));
        QVERIFY(!m_magnetic->AddWindow(&main));
        QVERIFY(!m_magnetic->AddWindow(&main, &tool));
        QVERIFY(m_magnetic->AddWindow(&tool, &main));
        QCOMPARE(m_magnetic->count(), 2);
        QCOMPARE(m_magnetic->parentOf(&tool), &main);
        QCOMPARE(m_magnetic->parentOf(&main), nullptr);

        QVERIFY(!m_magnetic->RemoveWindow(nullptr));
        QVERIFY(!m_magnetic->RemoveWindow(&other));
        QVERIFY(!m_magnetic->RemoveWindow(child));
        QCOMPARE(m_magnetic->count(), 2);

        // The parent goes: its tool window stays registered, without a parent.
        QVERIFY(m_magnetic->RemoveWindow(&main));
        QVERIFY(!m_magnetic->RemoveWindow(&main));
        QCOMPARE(m_magnetic->count(), 1);
        QVERIFY(!m_magnetic->isRegistered(&main));
        QVERIFY(m_magnetic->isRegistered(&tool));
        QCOMPARE(m_magnetic->parentOf(&tool), nullptr);
        // Registered again, it is a window like any other.
        QVERIFY(m_magnetic->AddWindow(&main));
        QCOMPARE(m_magnetic->parentOf(&tool), nullptr);
    }

    void removedParentLeavesItsToolWindowFree()
    {
        showPair();
        QVERIFY(m_magnetic->RemoveWindow(m_main.get()));
        QVERIFY(!m_magnetic->isGlued(m_tool.get()));
        QCOMPARE(m_magnetic->parentOf(m_tool.get()), nullptr);

        // Nor is the main window watched any more: its move leaves the tool window where it is.
        const QPoint tool = m_tool->frameGeometry().topLeft();
        QVERIFY(placeFrame(*m_main, m_main->frameGeometry().topLeft() + QPoint(40, 30)));
        QCOMPARE(m_magnetic->movingWindow(), nullptr);
        QCOMPARE(m_tool->frameGeometry().topLeft(), tool);
    }

    void destroyedWindowsAreDropped()
    {
        showPair();
        auto second = std::make_unique<QWidget>(nullptr, Qt::Tool);
        QVERIFY(m_magnetic->AddWindow(second.get(), m_main.get()));
        QCOMPARE(m_magnetic->count(), 3);

        m_tool.reset();
        QCOMPARE(m_magnetic->count(), 2);
        QVERIFY(m_magnetic->isRegistered(second.get()));

        // The parent destroyed in the middle of its move: the move is over, its tool window has no parent.
        QVERIFY(placeFrame(*m_main, m_main->frameGeometry().topLeft() + QPoint(20, 0)));
        QCOMPARE(m_magnetic->movingWindow(), m_main.get());
        m_main.reset();
        QCOMPARE(m_magnetic->count(), 1);
        QCOMPARE(m_magnetic->movingWindow(), nullptr);
        QCOMPARE(m_magnetic->parentOf(second.get()), nullptr);
        m_magnetic->checkPause();
        m_magnetic->CheckGlueing();
    }

    void gluedWindowFollowsTheMainWindow()
    {
        showPair();
        const QPoint distance = m_tool->frameGeometry().topLeft() - m_main->frameGeometry().topLeft();
        const QPoint target = m_main->frameGeometry().topLeft() + QPoint(40, 30);

        QVERIFY(placeFrame(*m_main, target));
        QTRY_COMPARE_WITH_TIMEOUT(m_tool->frameGeometry().topLeft(), target + distance, kSettleMs);
        // The helper moved the tool window itself: that is no move of the user's, so the main window's
        // move is still the one under way.
        QCOMPARE(m_magnetic->movingWindow(), m_main.get());

        // Still within the pause: the move goes on; once the window has been still that long, it is over.
        m_now += cMagneticWnd::kPauseMs - 1;
        m_magnetic->checkPause();
        QCOMPARE(m_magnetic->movingWindow(), m_main.get());
        m_now += 1;
        m_magnetic->checkPause();
        QCOMPARE(m_magnetic->movingWindow(), nullptr);
        QVERIFY(m_magnetic->isGlued(m_tool.get()));

        // A second move follows in the same way.
        QVERIFY(placeFrame(*m_main, target + QPoint(-60, 10)));
        QTRY_COMPARE_WITH_TIMEOUT(m_tool->frameGeometry().topLeft(), target + QPoint(-60, 10) + distance,
                                  kSettleMs);
    }

    // Less than the snap width: the group travels exactly as far as the main window was dragged, though
    // each tool window is flush with the other and passes near where it was.
    void twoGluedToolWindowsFollowASmallDrag()
    {
        showPair();
        auto second = std::make_unique<QWidget>(nullptr, Qt::Tool);
        second->resize(90, 70);
        second->show();
        QVERIFY(QTest::qWaitForWindowExposed(second.get()));
        const QRect tool = m_tool->frameGeometry();
        QVERIFY(placeFrame(*second, QPoint(tool.x() + tool.width(), tool.y())));
        QVERIFY(m_magnetic->AddWindow(second.get(), m_main.get()));
        QVERIFY(m_magnetic->isGlued(second.get()));
        const QPoint main = m_main->frameGeometry().topLeft();
        const QPoint first = m_tool->frameGeometry().topLeft();
        const QPoint other = second->frameGeometry().topLeft();

        const QPoint travel(3, 2);
        m_main->move(main + travel);
        QTRY_COMPARE_WITH_TIMEOUT(m_tool->frameGeometry().topLeft(), first + travel, kSettleMs);
        QTRY_COMPARE_WITH_TIMEOUT(second->frameGeometry().topLeft(), other + travel, kSettleMs);
        QCOMPARE(m_main->frameGeometry().topLeft(), main + travel);
        pause();
        QVERIFY(m_magnetic->isGlued(m_tool.get()));
        QVERIFY(m_magnetic->isGlued(second.get()));
    }

    void toolWindowDraggedAwayComesLoose()
    {
        showPair();
        const QPoint away = m_tool->frameGeometry().topLeft() + QPoint(100, 0);
        QVERIFY(placeFrame(*m_tool, away));
        QCOMPARE(m_magnetic->movingWindow(), m_tool.get());
        // Glue is settled when the move ends, not while it runs.
        QVERIFY(m_magnetic->isGlued(m_tool.get()));
        pause();
        QVERIFY(!m_magnetic->isGlued(m_tool.get()));

        const QPoint main = m_main->frameGeometry().topLeft();
        QVERIFY(placeFrame(*m_main, main + QPoint(0, 40)));
        QCoreApplication::processEvents();
        QCOMPARE(m_tool->frameGeometry().topLeft(), away);
    }

    void toolWindowDroppedNearTheMainWindowSnapsAndGlues()
    {
        showPair();
        const QPoint flush = m_tool->frameGeometry().topLeft();
        QVERIFY(placeFrame(*m_tool, flush + QPoint(100, 0)));
        pause();
        QVERIFY(!m_magnetic->isGlued(m_tool.get()));

        // 6 pixels off the main window's right edge: it snaps flush, and is glued once it rests.
        m_tool->move(flush + QPoint(6, 0));
        QTRY_COMPARE_WITH_TIMEOUT(m_tool->frameGeometry().topLeft(), flush, kSettleMs);
        pause();
        QVERIFY(m_magnetic->isGlued(m_tool.get()));
    }

    void moveSnapsToTheWorkArea()
    {
        showPair();
        const QRect area = workArea();
        const int y = m_main->frameGeometry().y();

        m_main->move(area.left() + 7, y);
        QTRY_COMPARE_WITH_TIMEOUT(m_main->frameGeometry().topLeft(), QPoint(area.left(), y), kSettleMs);
        QTRY_COMPARE_WITH_TIMEOUT(m_tool->frameGeometry().x(), area.left() + m_main->frameGeometry().width(),
                                  kSettleMs);
        pause();

        QVERIFY(placeFrame(*m_main, QPoint(area.left() + 10, y)));
        QCoreApplication::processEvents();
        QCOMPARE(m_main->frameGeometry().topLeft(), QPoint(area.left() + 10, y));
    }

    void resizeSnapsTheDraggedEdgeOnly()
    {
        showPair();
        const QRect area = workArea();
        const QRect frame = m_main->frameGeometry();
        // The main window's right edge 40 px short of the work area's, its tool window beside it moved
        // below it first, where it stays glued.
        const QPoint corner(area.x() + area.width() - frame.width() - 40, frame.y());
        QVERIFY(placeFrame(*m_main, corner));
        pause();
        const QPoint below(corner.x() + 30, corner.y() + frame.height());
        QVERIFY(placeFrame(*m_tool, below));
        pause();
        QVERIFY(m_magnetic->isGlued(m_tool.get()));

        // The right edge dragged to 6 px short of the work area's right: it snaps there, the left stays.
        m_main->resize(m_main->width() + 34, m_main->height());
        QTRY_COMPARE_WITH_TIMEOUT(m_main->frameGeometry().x() + m_main->frameGeometry().width(),
                                  area.x() + area.width(), kSettleMs);
        QCOMPARE(m_main->frameGeometry().topLeft(), corner);
        QCOMPARE(m_main->frameGeometry().height(), frame.height());
        QCOMPARE(m_magnetic->movingWindow(), m_main.get());
        QCOMPARE(m_tool->frameGeometry().topLeft(), below);
    }

    void helperDestroyedFirst()
    {
        showPair();
        m_magnetic.reset();
        // The windows live on, no longer watched.
        QVERIFY(placeFrame(*m_main, m_main->frameGeometry().topLeft() + QPoint(5, 5)));
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestMagneticWnd)
#include "tst_cMagneticWnd.moc"
