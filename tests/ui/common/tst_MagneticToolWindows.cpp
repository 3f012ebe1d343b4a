/*
 * Starts the real main window on the test fixture and checks which windows the cMagneticWnd it
 * owns knows about. Commands run through the window open the tool windows, and openToolWindow()
 * finds the widget each one brought up. The tests then ask the helper about registration, parent,
 * count and glue, and compare frame positions on the desktop. Positions arrive asynchronously from
 * the window system, so they are polled and not read once.
 */
#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/common/cMagneticWnd.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenuTable.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>

using namespace quillnest;

namespace {

// Window-system round trips are awaited, never timed: the bound only keeps a broken case from hanging.
constexpr int kSettleMs = 5000;

} // namespace

// The main window and its tool windows with the magnetic windows: who registers, with which parent, and
// when they leave.
class TestMagneticToolWindows : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    cMagneticWnd& magnetic() const { return m_app.window->magneticWindows(); }

    // The window the command opened: the one registered besides the main window.
    QWidget* openToolWindow(const QString& command)
    {
        // Taken before the command runs, so that the main window and whatever else already exists
        // can't be mistaken for the new window.
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        if (!m_app.window->runCommand(command))
            return nullptr;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!before.contains(window) && window->isVisible())
                return window;
        }
        return nullptr;
    }

private slots:
    void init()
    {
        QVERIFY(m_app.start());
        QVERIFY(m_app.showWindow());
    }

    void cleanup() { m_app.finish(); }

    void theMainWindowRegistersWithoutParent()
    {
        QCOMPARE(magnetic().count(), 1);
        QVERIFY(magnetic().isRegistered(m_app.window.get()));
        QCOMPARE(magnetic().parentOf(m_app.window.get()), nullptr);
        QCOMPARE(magnetic().SnapWidth(), 10);
    }

    void toolWindowsRegisterWhileOpen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("comment") << QStringLiteral("meu_comment");
        QTest::newRow("find in items") << QString::fromLatin1(kFindInItemsCommand);
        QTest::newRow("find in categories") << QString::fromLatin1(kFindInCategoriesCommand);
    }
    void toolWindowsRegisterWhileOpen()
    {
        QFETCH(QString, command);
        QWidget* tool = openToolWindow(command);
        QVERIFY(tool != nullptr);
        QVERIFY(magnetic().isRegistered(tool));
        QCOMPARE(magnetic().parentOf(tool), m_app.window.get());
        QCOMPARE(magnetic().count(), 2);

        // The count is read straight after close(), with no event loop in between: leaving the
        // helper has to happen during the close itself.
        QVERIFY(tool->close());
        QCOMPARE(magnetic().count(), 1);
        QVERIFY(!magnetic().isRegistered(tool));
        QVERIFY(magnetic().isRegistered(m_app.window.get()));
    }

    void theCommentWindowOpensGluedAndFollows()
    {
        // Room for it to the right of the main window: without, it opens where it fits.
        const QRect area = m_app.window->screen()->availableGeometry();
        const QPoint start = area.topLeft() + QPoint(40, 40);
        // On an area 1200 pixels wide the window becomes 400 wide at x 40, which leaves about 760
        // to its right.
        m_app.window->resize(area.width() / 3, area.height() / 2);
        m_app.window->move(start);
        QTRY_COMPARE_WITH_TIMEOUT(m_app.window->frameGeometry().topLeft(), start, kSettleMs);
        QWidget* comment = openToolWindow(QStringLiteral("meu_comment"));
        QVERIFY(comment != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(comment));
        // Frame geometry takes in the title bar and borders. x() + width() is the first column
        // past the frame, whereas QRect::right() is one less and would make the two overlap by a
        // pixel.
        const QRect main = m_app.window->frameGeometry();
        QTRY_COMPARE_WITH_TIMEOUT(comment->frameGeometry().topLeft(),
                                  QPoint(main.x() + main.width(), main.y()), kSettleMs);
        magnetic().CheckGlueing();
        QVERIFY(magnetic().isGlued(comment));

        // From (40, 40) this leads to (10, 60) within the work area: 10 pixels from the left edge,
        // just far enough not to be snapped to it.
        const QPoint target = main.topLeft() + QPoint(-30, 20);
        m_app.window->move(target);
        QTRY_COMPARE_WITH_TIMEOUT(m_app.window->frameGeometry().topLeft(), target, kSettleMs);
        QTRY_COMPARE_WITH_TIMEOUT(comment->frameGeometry().topLeft(),
                                  QPoint(target.x() + main.width(), target.y()), kSettleMs);
    }
};

QTEST_MAIN(TestMagneticToolWindows)
#include "tst_MagneticToolWindows.moc"
