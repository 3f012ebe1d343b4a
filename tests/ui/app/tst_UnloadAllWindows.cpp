#include "ui/app/UnloadAllWindows.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace quillnest;

namespace {

class Window : public QWidget
{
public:
    explicit Window(bool refuses)
        : m_refuses(refuses)
    {}
    int closeAttempts = 0;

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeAttempts;
        if (m_refuses)
            event->ignore();
        else
            event->accept();
    }

private:
    bool m_refuses;
};

// Runs UnloadAllWindows in an event loop: 0 when it ended the loop, 1 when the loop ran on.
int unloadInLoop(bool forceClose)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [forceClose] { UnloadAllWindows(forceClose); });
    QTimer::singleShot(300, &loop, [&loop] { loop.exit(1); });
    return loop.exec();
}

} // namespace

class TestUnloadAllWindows : public QObject
{
    Q_OBJECT

private slots:
    void stopsAtAWindowThatRefuses()
    {
        Window first(false);
        Window refusing(true);
        first.show();
        refusing.show();
        QCOMPARE(unloadInLoop(false), 1);
        QCOMPARE(refusing.closeAttempts, 1);
        // The walk went from the last opened window and stopped there.
        QCOMPARE(first.closeAttempts, 0);
        QVERIFY(first.isVisible());
    }

    // Ending the event loop ends every later loop of the process too, so this case runs last.
    void closesFromTheLastOpenedAndEnds()
    {
        Window first(false);
        Window second(false);
        first.show();
        second.show();
        QCOMPARE(unloadInLoop(false), 0);
        QVERIFY(!first.isVisible());
        QVERIFY(!second.isVisible());
    }
};

QTEST_MAIN(TestUnloadAllWindows)
#include "tst_UnloadAllWindows.moc"
