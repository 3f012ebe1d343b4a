/*
 * Checks the balloon that describes the item under the mouse: when it is built, kept, replaced and
 * taken away. The item list gets three rows, two with real files and one on a network machine, and
 * the window is shown so that the rows have positions. Tests then send mouse moves to the view's
 * viewport and look at the CTooltip and the TooltipWindow it currently holds. Where a test needs a
 * timer to run out, it fires it by hand instead of waiting. The ping and the clock are fakes, so
 * the questions put to the network machine can be counted.
 */
#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "commands/ItemInfoText.h"
#include "fileinfo/MachineReachability.h"
#include "items/ItemListModel.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "ui/common/CTooltip.h"
#include "ui/common/TooltipWindow.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolTip>
#include <QTreeView>

using namespace quillnest;

class TestItemInfoBalloon : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;
    QString m_first;
    QString m_second;

    QTreeView* list() const { return m_app.window->list(); }
    QWidget* viewport() const { return m_app.window->list()->viewport(); }
    CTooltip& tip() const { return m_app.window->itemTip(); }
    // Gives the middle of the row's alias cell in viewport coordinates, the ones that hover sends
    // its mouse moves in.
    QPoint centreOf(int row) const
    {
        return list()->visualRect(m_app.session->items().index(row, ItemListModel::AliasColumn)).center();
    }
    void showItemInfo(bool on)
    {
        m_app.window->menus().action(QStringLiteral("meu_ShowItemInfo"))->setChecked(on);
    }
    void hover(const QPoint& at) { QTest::mouseMove(viewport(), at); }
    // Builds the expected text with a MachineReachability of its own, so the comparison does not
    // use answers the window has remembered.
    QString infoTextOf(const QString& path)
    {
        MachineReachability machines(m_app.fakes->ping, m_app.fakes->clock);
        return ItemInfoText::GetItemInfoText(*m_app.context, path, machines);
    }
    // Requires the timer to be running, then triggers its signal by name, since QTimer::timeout is
    // a private signal that cannot be emitted from outside.
    void runOut(QTimer& timer)
    {
        QVERIFY(timer.isActive());
        QVERIFY(QMetaObject::invokeMethod(&timer, "timeout"));
    }

private slots:
    void init()
    {
        m_first = m_app.root.filePath(QStringLiteral("report <b>1.txt"));
        m_second = m_app.root.filePath(QStringLiteral("second.txt"));
        test::writeBytes(m_first, "x");
        test::writeBytes(m_second, QByteArray(2048, 'y'));
        QVERIFY(m_app.start());
        // The file name column differs from the file's own name, so the title is seen to come from it.
        m_app.session->items().setItems({
            {QStringLiteral("K1_"), QStringLiteral("1#K1_"), QStringLiteral("alias one"),
             QStringLiteral("report <b>1.txt"), m_first, QStringLiteral("t1"), QStringLiteral("c1")},
            {QStringLiteral("K1_"), QStringLiteral("2#K1_"), QStringLiteral("alias two"),
             QStringLiteral("the second"), m_second, QStringLiteral("t2"), QStringLiteral("c2")},
            {QStringLiteral("K1_"), QStringLiteral("3#K1_"), QStringLiteral("alias three"),
             QStringLiteral("shared.doc"), QStringLiteral("//nas/docs/shared.doc"), QStringLiteral("t3"),
             QStringLiteral("c3")},
        });
        // The rows are in the model before the window shows, so visualRect has cells to measure.
        QVERIFY(m_app.showWindow());
    }

    void cleanup() { m_app.finish(); }

    void theWindowsBalloonIsAnInformationBalloon()
    {
        QCOMPARE(tip().Style(), 1);
        QCOMPARE(tip().Icon(), 1);
        QCOMPARE(tip().Centered(), false);
        QCOMPARE(tip().VisibleTime(), 5000);
        QCOMPARE(tip().DelayTime(), 500);
        // No window exists until a row is hovered; the settings above belong to the CTooltip
        // itself.
        QVERIFY(!tip().window());
    }

    void hoveringRowsShowsTheirFiles()
    {
        showItemInfo(true);
        QVERIFY(m_app.window->showItemInfoOn());
        hover(centreOf(0));
        // The QPointer becomes null when the window is deleted, which tells a replaced balloon
        // from one that was kept.
        QPointer<TooltipWindow> first = tip().window();
        QVERIFY(first);
        QCOMPARE(tip().tool(), viewport());
        QVERIFY(first->isBalloon());
        QCOMPARE(first->icon(), 1);
        QCOMPARE(first->title(), QStringLiteral("report <b>1.txt"));
        // The title comes from a file name, so "<b>" in it must appear as typed and not as markup.
        QCOMPARE(first->findChild<QLabel*>(QStringLiteral("TipTitle"))->textFormat(), Qt::PlainText);
        QCOMPARE(first->text(), infoTextOf(m_first));
        QVERIFY(first->text().contains(QStringLiteral("Location: ")));

        // After the delay it points at the mouse, and stays while the mouse moves inside the row.
        runOut(tip().delayTimer());
        QVERIFY(first->isVisible());
        // The balloon is a window of its own, so both points are turned into global coordinates
        // before they are compared.
        QCOMPARE(first->mapToGlobal(first->stemTip()), viewport()->mapToGlobal(centreOf(0)));
        hover(centreOf(0) + QPoint(12, -3));
        // The move of 12 right and 3 up stays inside row 0, so the same window object must still
        // be there.
        QCOMPARE(tip().window(), first.data());
        QVERIFY(first->isVisible());

        // The next row replaces it with its own title and text.
        runOut(tip().visibleTimer());
        hover(centreOf(1));
        // The old window has to be deleted by the time the mouse move has been handled, not merely
        // hidden.
        QVERIFY(!first);
        QVERIFY(tip().window());
        QCOMPARE(tip().window()->title(), QStringLiteral("the second"));
        QCOMPARE(tip().window()->text(), infoTextOf(m_second));
        QVERIFY(tip().window()->text() != infoTextOf(m_first));
        QCOMPARE(tip().Title(), QStringLiteral("the second"));
        QCOMPARE(tip().TipText(), infoTextOf(m_second));

        // Empty space below the rows takes it away.
        const QPoint below(5, viewport()->height() - 3);
        // Makes sure that the point 3 pixels above the lower edge really hits no row; otherwise
        // the next check would prove nothing.
        QVERIFY(!list()->indexAt(below).isValid());
        hover(below);
        QVERIFY(!tip().window());
        hover(centreOf(0));
        QCOMPARE(tip().window()->title(), QStringLiteral("report <b>1.txt"));
    }

    void aRowChangedUnderTheMouseIsBuiltAgain()
    {
        showItemInfo(true);
        hover(centreOf(1));
        QPointer<TooltipWindow> before = tip().window();
        // Works on a copy and puts it back in the same row. The row number stays 1, so a balloon
        // that compared only row numbers would keep the old text.
        ItemRecord renamed = m_app.session->items().item(1);
        renamed.Filename = QStringLiteral("renamed");
        renamed.LocalFile = m_first;
        m_app.session->items().setItem(1, renamed);
        // The balloon is looked at again after this small move inside the row, which is when the
        // changed item has to be noticed.
        hover(centreOf(1) + QPoint(6, 0));
        QVERIFY(!before);
        QCOMPARE(tip().window()->title(), QStringLiteral("renamed"));
        QCOMPARE(tip().window()->text(), infoTextOf(m_first));
    }

    void aRowsTextIsBuiltOncePerVisit()
    {
        showItemInfo(true);
        // The machine gives no answer, so the balloon shows the "Can not open File!" text while
        // the title still comes from the item.
        m_app.fakes->ping.expect(QStringLiteral("nas"), false);
        hover(centreOf(2));
        QCOMPARE(tip().window()->title(), QStringLiteral("shared.doc"));
        QCOMPARE(tip().window()->text(), QStringLiteral("Can not open File!"));
        QCOMPARE(m_app.fakes->ping.pinged(), QStringList{QStringLiteral("nas")});
        // The machine's answer has run out, yet moving inside the row asks nothing more; coming back does.
        m_app.fakes->clock.advanceMs(MachineReachability::AnswerLifetimeMs + 1);
        // The clock is now one millisecond past the lifetime of the answer, so building the text
        // again would need another ping. The count staying at 1 shows that the text was kept.
        hover(centreOf(2) + QPoint(8, 0));
        QCOMPARE(m_app.fakes->ping.pinged().size(), 1);
        // Going to another row ends the visit, so the return to row 2 builds the text afresh and
        // makes the second ping.
        hover(centreOf(1));
        m_app.fakes->ping.expect(QStringLiteral("nas"), true);
        hover(centreOf(2));
        QCOMPARE(m_app.fakes->ping.pinged().size(), 2);
        QCOMPARE(tip().window()->title(), QStringLiteral("shared.doc"));
    }

    // While the balloon is on, the view's own tip of a cell would cover its title; without it, the cell's
    // tip shows a text too wide for its column as before.
    void theCellsOwnTipGivesWayToTheBalloon_data()
    {
        QTest::addColumn<bool>("showInfo");
        QTest::newRow("balloon on") << true;
        QTest::newRow("balloon off") << false;
    }

    void theCellsOwnTipGivesWayToTheBalloon()
    {
        QFETCH(bool, showInfo);
        showItemInfo(showInfo);
        // QToolTip is shared by the whole application, so a tip left from earlier would spoil the
        // visibility check.
        QToolTip::hideText();
        const QPoint at = centreOf(0);
        // The event takes the position twice, in viewport and in global coordinates, and is sent
        // directly so that the test need not wait for the mouse to rest.
        QHelpEvent help(QEvent::ToolTip, at, viewport()->mapToGlobal(at));
        QApplication::sendEvent(viewport(), &help);
        QCOMPARE(QToolTip::isVisible(), !showInfo);
        // With the balloon off, the cell's own tip shows the alias, here "alias one", and not the
        // file name.
        if (!showInfo)
            QCOMPARE(QToolTip::text(), m_app.session->items().item(0).DefineName);
        QToolTip::hideText();
    }

    void uncheckedShowsNoBalloon()
    {
        // Item information is off until the menu action is checked, so the first two moves must
        // not create a window.
        QVERIFY(!m_app.window->showItemInfoOn());
        hover(centreOf(0));
        hover(centreOf(1));
        QVERIFY(!tip().window());

        showItemInfo(true);
        hover(centreOf(0));
        QVERIFY(tip().window());
        // Unchecking takes the balloon away at the next mouse move.
        showItemInfo(false);
        hover(centreOf(0) + QPoint(4, 0));
        QVERIFY(!tip().window());
        hover(centreOf(1));
        QVERIFY(!tip().window());
    }
};

QTEST_MAIN(TestItemInfoBalloon)
#include "tst_ItemInfoBalloon.moc"
