// The tip window: its captions from the language file, the tips of the tips file, "&Next Tip".
#include "FakePlatform.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "startup/AppContext.h"
#include "ui/help/frmTip.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace quillnest;
using namespace Qt::StringLiterals;

// Each test gets a fresh program folder on disk with the two language files in it, and writes the
// tips file it needs. The random numbers are scripted, which makes the choice of tip predictable:
// a number r among n tips picks tip int(r * n) + 1.
class TestFrmTip : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<test::FakePlatform> m_fakes;
    std::unique_ptr<AppContext> m_ctx;

    // Call it before building the window, which reads the file and picks its first tip while it is
    // constructed.
    void writeTips(const QByteArray& content)
    {
        test::writeBytes(m_folder->filePath(u"TIPOFDAY.TXT"_s), content);
    }
    static QString tipText(const frmTip& window)
    {
        return window.findChild<QLabel*>(u"lblTipText"_s)->text();
    }
    static void clickNext(frmTip& window)
    {
        QTest::mouseClick(window.findChild<QPushButton*>(u"cmdNextTip"_s), Qt::LeftButton);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        // QFile::copy does not create folders, so Lang has to exist first.
        QVERIFY(QDir(m_folder->path()).mkpath(u"Lang"_s));
        for (const QString& file : {u"English.ini"_s, u"Chinese_S.ini"_s}) {
            QVERIFY(QFile::copy(test::programFolder() + u"/Lang/"_s + file,
                                m_folder->filePath(u"Lang/"_s + file)));
        }
        m_fakes = std::make_unique<test::FakePlatform>();
        m_ctx = std::make_unique<AppContext>();
        m_ctx->platform = m_fakes->platform();
        m_ctx->ProgramFolder = m_folder->path() + QDir::separator();
        m_ctx->CurrentLanguage = u"English"_s;
    }

    void cleanup()
    {
        // The context goes first because it refers to the other two; releasing the QTemporaryDir
        // then deletes the folder from disk.
        m_ctx.reset();
        m_fakes.reset();
        m_folder.reset();
    }

    void captions_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QString>("close");
        QTest::newRow("English") << u"English"_s << u"Tip of the day"_s << u"Do you konw..."_s
                                 << u"&Next Tip"_s << u"&Close"_s;
        QTest::newRow("Chinese_S") << u"Chinese_S"_s << u"每日提示"_s << u"您知道吗..."_s << u"下一条(&N)"_s
                                   << u"关闭(&C)"_s;
    }

    void captions()
    {
        QFETCH(QString, language);
        QFETCH(QString, title);
        QFETCH(QString, heading);
        QFETCH(QString, next);
        QFETCH(QString, close);
        m_ctx->CurrentLanguage = language;
        writeTips("Press F4 for the comment window.\r\n");
        // One tip times 0.5 rounds down to 0, which is the first tip.
        m_fakes->random.expect({0.5});
        frmTip window(*m_ctx);
        QCOMPARE(window.objectName(), u"frmTip"_s);
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(window.findChild<QLabel*>(u"Label1"_s)->text(), heading);
        QCOMPARE(window.findChild<QPushButton*>(u"cmdNextTip"_s)->text(), next);
        QCOMPARE(window.findChild<QPushButton*>(u"cmdOK"_s)->text(), close);
        QVERIFY(!window.findChild<QLabel*>(u"Picture1"_s)->pixmap().isNull());
        // The tips are the one tips file's, whatever the language.
        QCOMPARE(tipText(window), u"Press F4 for the comment window."_s);
    }

    void oneLineFileAlwaysShowsIt()
    {
        writeTips("The only tip");
        // One number for the tip shown at loading and one for each of the two clicks. Even 0.999
        // must not reach past the single line.
        m_fakes->random.expect({0.0, 0.5, 0.999});
        frmTip window(*m_ctx);
        QCOMPARE(tipText(window), u"The only tip"_s);
        clickNext(window);
        QCOMPARE(tipText(window), u"The only tip"_s);
        clickNext(window);
        QCOMPARE(tipText(window), u"The only tip"_s);
        // CurrentTip() counts from 1, not from 0.
        QCOMPARE(window.tips().CurrentTip(), 1);
    }

    void blankLineIsATip()
    {
        // Three tips: the empty middle line counts, while the line break at the end does not start
        // a fourth.
        writeTips("first\r\n\r\nthird\r\n");
        // With three tips, 0.5 gives 1.5 and so tip 2, 0.0 gives tip 1, and 0.4 gives 1.2 and so
        // tip 2 again.
        m_fakes->random.expect({0.5, 0.0, 0.4});
        frmTip window(*m_ctx);
        QCOMPARE(window.tips().tips().size(), 3);
        QCOMPARE(window.tips().CurrentTip(), 2);
        QCOMPARE(tipText(window), QString());
        clickNext(window);
        QCOMPARE(tipText(window), u"first"_s);
        clickNext(window);
        QCOMPARE(tipText(window), QString());
    }

    void nextTipFollowsTheGenerator()
    {
        writeTips("one\ntwo\nthree\nfour\n");
        // With four tips these give positions 1, 4, 2 and 3: the first at loading, the others by
        // the clicks in the loop.
        m_fakes->random.expect({0.0, 0.75, 0.25, 0.5});
        frmTip window(*m_ctx);
        QCOMPARE(tipText(window), u"one"_s);
        for (const QString& expected : {u"four"_s, u"two"_s, u"three"_s}) {
            clickNext(window);
            QCOMPARE(tipText(window), expected);
        }
        // The generator is seeded once, as the window loads, not on every click.
        QCOMPARE(m_fakes->random.timesSeeded(), 1);
    }

    void missingFileSaysSo()
    {
        // No tips file was written, and init() does not supply one.
        frmTip window(*m_ctx);
        QCOMPARE(tipText(window), u"File TIPOFDAY.TXT not found ? "_s);
        // Nothing to pick from: no random number is asked and the text stays.
        clickNext(window);
        QCOMPARE(tipText(window), u"File TIPOFDAY.TXT not found ? "_s);
        // Seeding happens at loading even when there are no tips.
        QCOMPARE(m_fakes->random.timesSeeded(), 1);
    }

    void emptyFileShowsNoTip()
    {
        // The file exists but has no lines, so the window shows an empty text and not the "not
        // found" message. No random number is scripted, as there is nothing to choose from.
        writeTips("");
        frmTip window(*m_ctx);
        QCOMPARE(tipText(window), QString());
        QVERIFY(window.tips().tips().isEmpty());
        clickNext(window);
        QCOMPARE(tipText(window), QString());
    }

    void tipsArePlainText()
    {
        writeTips("<b>Bold</b> &amp; <img src=x>\n");
        m_fakes->random.expect({0.0});
        frmTip window(*m_ctx);
        QLabel* label = window.findChild<QLabel*>(u"lblTipText"_s);
        // A QLabel left at its default format guesses whether a text is rich text and would render
        // these tags. Plain text shows a tip exactly as it stands in the file.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), u"<b>Bold</b> &amp; <img src=x>"_s);
    }

    void closeEndsTheWindow()
    {
        writeTips("a\n");
        m_fakes->random.expect({0.0});
        frmTip window(*m_ctx);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mouseClick(window.findChild<QPushButton*>(u"cmdOK"_s), Qt::LeftButton);
        QVERIFY(!window.isVisible());
    }

    void programsTipsFileIsRead()
    {
        // The installed tips: about twenty lines, none of them empty, read as the window reads them.
        m_ctx->ProgramFolder = test::programFolder() + QDir::separator();
        // Picks the first tip whatever the number of lines, which the last check relies on.
        m_fakes->random.expect({0.0});
        frmTip window(*m_ctx);
        const QStringList tips = window.tips().tips();
        // A range, so that tips can be added or dropped without changing the test, while a file
        // that is read wrongly as one long line still fails.
        QVERIFY2(tips.size() >= 15 && tips.size() <= 25, qPrintable(QString::number(tips.size())));
        for (const QString& tip : tips)
            QVERIFY(!tip.trimmed().isEmpty());
        QCOMPARE(tipText(window), tips.first());
    }
};

QTEST_MAIN(TestFrmTip)
#include "tst_frmTip.moc"
