#include "EnvironmentOverride.h"
#include "TestFiles.h"
#include "platform/MessageBox.h"
#include "platform/QtClock.h"
#include "platform/QtPing.h"
#include "platform/QtRandomSource.h"
#include "platform/qt/QtClipboard.h"
#include "platform/qt/QtMessageBox.h"
#include "platform/qt/QtPlatform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <algorithm>

using namespace quillnest;
using quillnest::test::EnvironmentOverride;

using quillnest::test::readBytes;
using quillnest::test::writeBytes;

namespace {

// Stands in for the system's ping: writes the arguments it got, one per line, and exits as told.
const char kFakePingScript[] =
    "#!/bin/sh\n"
    "for argument in \"$@\"; do printf '%s\\n' \"$argument\"; done > \"$FAKE_PING_LOG\"\n"
    "exit \"$FAKE_PING_EXIT\"\n";

} // namespace

class TestQtSeams : public QObject
{
    Q_OBJECT

private slots:
    void pingPassesTheNameAsOneArgument_data();
    void pingPassesTheNameAsOneArgument();
    void pingReachesLoopback();
    void clockFollowsTheSystemClock();
    void randomSourceRepeatsPerSeedAndStaysInRange();
    void messageBoxStyles_data();
    void messageBoxStyles();
    void messageBoxShowsTextAsItIs();
    void messageBoxTakesTheKeyboard_data();
    void messageBoxTakesTheKeyboard();
    void clipboardRoundTrip();
    void clipboardIgnoresWhatIsNoLocalFile();
    void platformHandsOutEverySeam();
};

void TestQtSeams::pingPassesTheNameAsOneArgument_data()
{
    // exitCode is what the script is told to return, and pinged says whether it may run at all.
    // The last three rows pair exit code 0 with a false answer: such names have to be turned down
    // before a process starts, because the script itself would have reported success.
    QTest::addColumn<QString>("machine");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("answers");
    QTest::addColumn<bool>("pinged");
    QTest::newRow("answering machine") << QStringLiteral("server") << 0 << true << true;
    QTest::newRow("silent machine") << QStringLiteral("server") << 1 << false << true;
    QTest::newRow("shell characters") << QStringLiteral("a; touch pwned $(id) `id`") << 0 << true << true;
    QTest::newRow("leading dash") << QStringLiteral("-x") << 0 << false << false;
    QTest::newRow("option with a value") << QStringLiteral("-c 9 server") << 0 << false << false;
    QTest::newRow("empty name") << QString() << 0 << false << false;
}

void TestQtSeams::pingPassesTheNameAsOneArgument()
{
#ifdef Q_OS_WIN
    QSKIP("the stand-in ping is a shell script");
#endif
    QFETCH(QString, machine);
    QFETCH(int, exitCode);
    QFETCH(bool, answers);
    QFETCH(bool, pinged);
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("ping"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(kFakePingScript);
    // Closing flushes the script to disk, and Linux refuses to execute a file that is still open
    // for writing.
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    const QString log = dir.filePath(QStringLiteral("arguments.log"));
    // The directory goes in front of the old PATH, so a lookup of "ping" meets the script before
    // the system's program.
    EnvironmentOverride path("PATH", dir.path() + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    EnvironmentOverride logVariable("FAKE_PING_LOG", log);
    EnvironmentOverride exitVariable("FAKE_PING_EXIT", QString::number(exitCode));
    const QString previousCurrent = QDir::currentPath();
    // Were the name handed to a shell, its "touch pwned" would create the file in the current
    // directory. Making that the temporary directory puts the file where the last check looks for
    // it.
    QDir::setCurrent(dir.path());

    const bool answered = QtPing().answers(machine);

    // Restored ahead of the comparisons, since a failing QCOMPARE returns from the function at
    // once and would leave later tests in a directory about to be deleted.
    QDir::setCurrent(previousCurrent);
    QCOMPARE(answered, answers);
    QCOMPARE(QFileInfo::exists(log), pinged);
    // For "server" the log holds five lines: -c, 1, -w, 2, server. A name with blanks must still
    // fill a single line; split into words, it would fill several.
    if (pinged)
        QCOMPARE(readBytes(log), "-c\n1\n-w\n2\n" + machine.toUtf8() + "\n");
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("pwned"))));
}

void TestQtSeams::pingReachesLoopback()
{
    if (QStandardPaths::findExecutable(QStringLiteral("ping")).isEmpty())
        QSKIP("no ping program here");
    QProcess probe;
    // Tries the system's ping directly, with the same arguments the script test expects from
    // QtPing. If that fails, the machine does not allow pings and a failure below would say
    // nothing about QtPing.
    probe.start(QStringLiteral("ping"), {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("-w"),
                                         QStringLiteral("2"), QStringLiteral("127.0.0.1")});
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        QSKIP("ping cannot send echo requests here");

    QVERIFY(QtPing().answers(QStringLiteral("127.0.0.1")));
}

void TestQtSeams::clockFollowsTheSystemClock()
{
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = QtClock().now();
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(before <= now && now <= after);
    // Comparing two QDateTime values compares moments, so a UTC time would pass the check above;
    // the time spec has to be checked separately.
    QCOMPARE(now.timeSpec(), Qt::LocalTime);
}

void TestQtSeams::randomSourceRepeatsPerSeedAndStaysInRange()
{
    // Each draw builds a new source, so equal lists can come only from the seed and not from state
    // left by an earlier draw.
    const auto draw = [](quint64 seed) {
        QtRandomSource random;
        random.seed(seed);
        QList<double> values;
        for (int i = 0; i < 20000; ++i)
            values.append(random.next());
        return values;
    };
    const QList<double> first = draw(42);
    QCOMPARE(draw(42), first);
    QVERIFY(draw(43) != first);
    // Sources that were given no seed must not start from a common default, or both would yield
    // the same first number.
    QVERIFY(QtRandomSource().next() != QtRandomSource().next());

    const auto [low, high] = std::minmax_element(first.cbegin(), first.cend());
    // With 20000 even draws, the chance that none falls below 0.001 is 0.999^20000, about 2 in a
    // billion, and the same holds for the top end. The seed is fixed, so the outcome does not vary
    // between runs.
    QVERIFY(*low >= 0.0 && *low < 0.001);
    QVERIFY(*high < 1.0 && *high > 0.999);
    double sum = 0;
    for (double value : first)
        sum += value;
    // The mean of 20000 even draws has a standard error of about 0.289 / 141 = 0.002, so the limit
    // of 0.01 leaves room for nearly five of them.
    QVERIFY(qAbs(sum / double(first.size()) - 0.5) < 0.01);
}

void TestQtSeams::messageBoxStyles_data()
{
    using B = QMessageBox;
    // A style is the sum of a button part and an icon part: 36 is 32 + 4, question with Yes/No,
    // and 52 is 48 + 4, exclamation with the same buttons. escapeAnswer is Cancel where the box
    // has that button, otherwise No, and Ok when it is the only one.
    QTest::addColumn<int>("style");
    QTest::addColumn<QMessageBox::StandardButtons>("buttons");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<int>("escapeAnswer");
    QTest::newRow("0: OK, no icon") << 0 << B::StandardButtons(B::Ok) << B::NoIcon << int(MessageBox::Ok);
    QTest::newRow("16: OK, critical")
        << 16 << B::StandardButtons(B::Ok) << B::Critical << int(MessageBox::Ok);
    QTest::newRow("48: OK, exclamation")
        << 48 << B::StandardButtons(B::Ok) << B::Warning << int(MessageBox::Ok);
    QTest::newRow("64: OK, information")
        << 64 << B::StandardButtons(B::Ok) << B::Information << int(MessageBox::Ok);
    QTest::newRow("33: OK/Cancel, question")
        << 33 << (B::Ok | B::Cancel) << B::Question << int(MessageBox::Cancel);
    QTest::newRow("35: Yes/No/Cancel, question")
        << 35 << (B::Yes | B::No | B::Cancel) << B::Question << int(MessageBox::Cancel);
    QTest::newRow("36: Yes/No, question") << 36 << (B::Yes | B::No) << B::Question << int(MessageBox::No);
    QTest::newRow("52: Yes/No, exclamation") << 52 << (B::Yes | B::No) << B::Warning << int(MessageBox::No);
}

void TestQtSeams::messageBoxStyles()
{
    QFETCH(int, style);
    QFETCH(QMessageBox::StandardButtons, buttons);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(int, escapeAnswer);

    QCOMPARE(QtMessageBox::buttonsFor(style), buttons);
    QCOMPARE(QtMessageBox::iconFor(style), icon);
    // The Escape button has to be among those the box shows.
    QVERIFY(buttons.testFlag(QtMessageBox::escapeButtonFor(style)));
    QCOMPARE(QtMessageBox::answerFor(QtMessageBox::escapeButtonFor(style), style), escapeAnswer);
    // A box closed without a button (its window closed) answers as Escape does.
    QCOMPARE(QtMessageBox::answerFor(QMessageBox::NoButton, style), escapeAnswer);

    const QList<QPair<QMessageBox::StandardButton, int>> answers{
        {QMessageBox::Ok, MessageBox::Ok},
        {QMessageBox::Cancel, MessageBox::Cancel},
        {QMessageBox::Yes, MessageBox::Yes},
        {QMessageBox::No, MessageBox::No},
    };
    for (const auto& [button, answer] : answers) {
        // Only buttons the style offers are checked: for 36 that is Yes and No, while Ok and
        // Cancel are passed over.
        if (buttons.testFlag(button))
            QCOMPARE(QtMessageBox::answerFor(button, style), answer);
    }
}

void TestQtSeams::messageBoxShowsTextAsItIs()
{
    // A file named like markup is shown by its name.
    const QString text = QStringLiteral("Cannot open <img src=x>&amp; <b>report</b>.txt");
    QtMessageBox boxes(nullptr);
    QString shown;
    // Begins as AutoText, under which Qt would take the tags in this text for markup and not
    // display them. The check for PlainText below therefore also fails if the box was not read.
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        format = box->textFormat();
        shown = box->text();
        // The click ends the box's event loop, so show() returns with the answer for OK.
        box->button(QMessageBox::Ok)->click();
    });
    QCOMPARE(boxes.show(text, MessageBox::OkOnly | MessageBox::Information, QStringLiteral("Quillnest")),
             int(MessageBox::Ok));
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(shown, text);
}

void TestQtSeams::messageBoxTakesTheKeyboard_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("enterAnswer");
    QTest::newRow("OK") << int(MessageBox::OkOnly | MessageBox::Information) << int(MessageBox::Ok);
    QTest::newRow("OK/Cancel") << int(MessageBox::OkCancel | MessageBox::Question) << int(MessageBox::Ok);
    QTest::newRow("Yes/No/Cancel") << int(MessageBox::YesNoCancel | MessageBox::Question)
                                   << int(MessageBox::Yes);
    QTest::newRow("Yes/No") << int(MessageBox::YesNo | MessageBox::Exclamation) << int(MessageBox::Yes);
}

// The box that ends a long command comes up over the main window, active, with the keyboard on its first
// button, so Enter answers it as it would the box of any other program.
void TestQtSeams::messageBoxTakesTheKeyboard()
{
    QFETCH(int, style);
    QFETCH(int, enterAnswer);
    QWidget window;
    window.resize(200, 100);
    window.show();
    QApplication::setActiveWindow(&window);
    // The main window must be active first, so that the box has to take activation away from it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QtMessageBox boxes(&window);
    bool checked = false;
    QTimer::singleShot(0, &window, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        // A failed check inside the lambda returns from the lambda alone, and the box would stay
        // open with show() blocked. The guard rejects the box on such an exit.
        auto close = qScopeGuard([box] { box->reject(); });
        // Waits for the window system's answer only; a dialog's isActiveWindow() would count the main
        // window's activation as its own.
        QTRY_COMPARE(QApplication::activeWindow(), box);
        QVERIFY(box->defaultButton() != nullptr);
        QTRY_COMPARE(QApplication::focusWidget(), box->defaultButton());
        // From here the Return key is to close the box, so the guard must no longer reject it.
        close.dismiss();
        checked = true;
        // Through the window system, as a key press reaches the active window.
        QTest::keyClick(box->windowHandle(), Qt::Key_Return);
    });
    QCOMPARE(boxes.show(QStringLiteral("Operation Finished!"), style, QStringLiteral("Quillnest")),
             enterAnswer);
    // Shows that the lambda got through its checks; an answer alone could also come from a box
    // closed early.
    QVERIFY(checked);
}

void TestQtSeams::clipboardRoundTrip()
{
    QtClipboard clipboard;
    // The spy has to exist before the files are set, or a signal sent during setFiles() would be
    // missed.
    QSignalSpy changed(&clipboard, &Clipboard::changed);
    // Blank, percent sign, hash and non-ASCII letters all need encoding in a URL. An unencoded
    // "#1.dat", for one, would be read as a fragment and drop off the path.
    const QStringList paths{QDir::toNativeSeparators(QStringLiteral("/tmp/two words.txt")),
                            QDir::toNativeSeparators(QStringLiteral("/tmp/中文/100% #1.dat"))};

    clipboard.setFiles(paths);

    // The signal may come during the call or later from the event loop. The count covers the first
    // case; wait() alone would look only for a further signal and time out.
    QVERIFY(changed.count() > 0 || changed.wait(2000));
    QCOMPARE(clipboard.files(), paths);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QVERIFY(data->hasFormat(QStringLiteral("text/uri-list")));
    QCOMPARE(data->text(), paths.join(QLatin1Char('\n')));
}

// What another program put there: only its local files count, and plain text is no file list.
void TestQtSeams::clipboardIgnoresWhatIsNoLocalFile()
{
    QtClipboard clipboard;
    QSignalSpy changed(&clipboard, &Clipboard::changed);
    // Not deleted here, because setMimeData() hands ownership to the clipboard.
    auto* mixed = new QMimeData;
    mixed->setUrls({QUrl(QStringLiteral("https://example.invalid/a.txt")),
                    QUrl::fromLocalFile(QStringLiteral("/srv/b.txt"))});
    QGuiApplication::clipboard()->setMimeData(mixed);
    QVERIFY(changed.count() > 0 || changed.wait(2000));
    QCOMPARE(clipboard.files(), QStringList{QDir::toNativeSeparators(QStringLiteral("/srv/b.txt"))});

    // The text is the very path that counted as a file a moment ago, so only its form as plain
    // text can make the list empty.
    QGuiApplication::clipboard()->setText(QStringLiteral("/srv/b.txt"));
    QCOMPARE(clipboard.files(), QStringList());
}

void TestQtSeams::platformHandsOutEverySeam()
{
    QtPlatform desktop(nullptr);
    const Platform platform = desktop.platform();
    // The seams have unrelated types; as const void* they fit one list, and a single search finds
    // a pointer left null.
    const QList<const void*> seams{
        platform.messageBox, platform.fileDialog, platform.folderChooser, platform.shell,  platform.ping,
        platform.clipboard,  platform.tray,       platform.clock,         platform.random, platform.busy};
    QVERIFY(!seams.contains(nullptr));
}

QTEST_MAIN(TestQtSeams)
#include "tst_QtSeams.moc"
