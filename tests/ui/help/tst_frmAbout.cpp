// The About box: its texts, its opacity and which of its labels open an address.
#include "FakePlatform.h"
#include "TestPaths.h"
#include "commands/FeedbackMail.h"
#include "startup/AppContext.h"
#include "ui/help/frmAbout.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace quillnest;
using namespace Qt::StringLiterals;

using Action = quillnest::test::FakeShellActions::Action;

// Each test builds its own box from the context that init() fills. Requests to open an address end
// in the fake shell, which is told beforehand what to expect and records the addresses, so the
// tests check what was asked for without starting a browser or mail program.
class TestFrmAbout : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::FakePlatform> m_fakes;
    // Holds what m_fakes->platform() handed out, so it is declared after the fakes and released
    // before them.
    std::unique_ptr<AppContext> m_ctx;

    // Finds a label by its object name. A missing name ends the whole run through qFatal, so
    // callers can use the pointer without a check.
    static QLabel* label(const frmAbout& box, const char* name)
    {
        auto* found = box.findChild<QLabel*>(QLatin1String(name));
        if (!found)
            qFatal("no label %s", name);
        return found;
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<test::FakePlatform>();
        m_ctx = std::make_unique<AppContext>();
        m_ctx->platform = m_fakes->platform();
        // The folder carries its trailing separator, as the context's ProgramFolder does in the
        // tip window's tests too.
        m_ctx->ProgramFolder = test::programFolder() + QDir::separator();
        m_ctx->CurrentLanguage = u"English"_s;
        // Differs from the "Quillnest" of the caption, so texts() can tell which text comes from
        // the context and which does not.
        m_ctx->ProductName = u"Nestling"_s;
        m_ctx->ProductEdition = u"Home"_s;
        m_ctx->ProductVersion = u"V3.4"_s;
        m_ctx->HomePageAddress = u"https://example.com/quill?x=1"_s;
        m_ctx->GeneralMailAddress = u"letters@example.org"_s;
        m_ctx->SupportMailAddress = u"bugs@example.net"_s;
    }

    void cleanup()
    {
        m_ctx.reset();
        m_fakes.reset();
    }

    void texts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("ok");
        QTest::newRow("English") << u"English"_s << u"About Quillnest"_s << u"Contact Information:"_s
                                 << u"&OK"_s;
        QTest::newRow("Chinese_S") << u"Chinese_S"_s << u"关于 Quillnest"_s << u"联系方式："_s
                                   << u"确定(&O)"_s;
    }

    void texts()
    {
        QFETCH(QString, language);
        QFETCH(QString, caption);
        QFETCH(QString, description);
        QFETCH(QString, ok);
        m_ctx->CurrentLanguage = language;
        frmAbout box(*m_ctx);
        QCOMPARE(box.objectName(), u"frmAbout"_s);
        QCOMPARE(box.windowTitle(), caption);
        // Name and edition joined by one space: "Nestling" and "Home" give "Nestling Home".
        QCOMPARE(label(box, "lblTitle")->text(), u"Nestling Home"_s);
        QCOMPARE(label(box, "lblVersion")->text(), u"V3.4"_s);
        // Shows just that the label uses platformLine(); the wording itself is checked in
        // platformLineNamesTheBuild().
        QCOMPARE(label(box, "lblPlatform")->text(), frmAbout::platformLine());
        QCOMPARE(label(box, "lblDescription")->text(), description);
        QCOMPARE(label(box, "Label1_3")->text(), u"WWW:"_s);
        QCOMPARE(label(box, "Label1_2")->text(), u"https://example.com/quill?x=1"_s);
        QCOMPARE(label(box, "Label1_1")->text(), u"Email:"_s);
        QCOMPARE(label(box, "Label1_0")->text(), u"letters@example.org"_s);
        QCOMPARE(box.findChild<QPushButton*>(u"cmdOK"_s)->text(), ok);
        QVERIFY(!label(box, "Image1")->pixmap().isNull());
    }

    void platformLineNamesTheBuild()
    {
#if defined(Q_OS_LINUX)
        QCOMPARE(frmAbout::platformLine(), u"For Linux"_s);
#elif defined(Q_OS_WIN)
        QCOMPARE(frmAbout::platformLine(), u"For Windows"_s);
#else
        QVERIFY(frmAbout::platformLine().startsWith(u"For "_s));
#endif
    }

    void translucent()
    {
        frmAbout box(*m_ctx);
        // 220/255 is about 0.863. qFuzzyCompare forgives floating-point rounding, but a difference
        // of one step in 255 would fail.
        QVERIFY(qFuzzyCompare(box.windowOpacity(), 220.0 / 255.0));
    }

    void addressClicksOpenThem()
    {
        frmAbout box(*m_ctx);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The expectation has to be in place before the click, because the request is made while
        // the click is being handled.
        m_fakes->shell.expect(Action::OpenUrl);
        QTest::mouseClick(label(box, "Label1_2"), Qt::LeftButton);
        // The false makes the shell refuse this second request, which is still recorded: urls()
        // holds two entries below.
        m_fakes->shell.expect(Action::OpenUrl, false);
        QTest::mouseClick(label(box, "Label1_0"), Qt::LeftButton);
        QCOMPARE(m_fakes->shell.urls().size(), 2);
        // Compared in encoded form, so the query "?x=1" must come through unchanged.
        QCOMPARE(m_fakes->shell.urls().at(0).toString(QUrl::FullyEncoded),
                 u"https://example.com/quill?x=1"_s);
        // First checked against the function that builds the mail address, then against the
        // literal text, which pins the recipient and the spaces of the subject as %20.
        QCOMPARE(m_fakes->shell.urls().at(1), FeedbackMail::feedbackUrl(*m_ctx));
        QCOMPARE(m_fakes->shell.urls().at(1).toString(QUrl::FullyEncoded),
                 u"mailto:letters@example.org?subject=Feedback%20for%20Quillnest"_s);
        // A refused address is not reported: the box stays as it was.
        QVERIFY(box.isVisible());
    }

    // Runs over the labels that are no addresses, the picture included, since Image1 is a QLabel
    // as well. Label1_3 and Label1_1 are the captions "WWW:" and "Email:" beside the addresses, so
    // they are the easiest to wire up by mistake.
    void otherLabelsDoNothing_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"Label1_3", "Label1_1", "lblTitle", "lblVersion", "lblPlatform", "lblDescription", "Image1"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void otherLabelsDoNothing()
    {
        QFETCH(QString, name);
        frmAbout box(*m_ctx);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The fake shell fails the test on any request.
        QTest::mouseClick(box.findChild<QLabel*>(name), Qt::LeftButton);
        QCOMPARE(m_fakes->shell.calls().size(), 0);
        QVERIFY(box.isVisible());
    }

    // An address opens on a full click, not on the press alone. Sliding off before letting go is
    // the usual way to take a click back.
    void pressSlidingOffOpensNothing()
    {
        frmAbout box(*m_ctx);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QLabel* web = label(box, "Label1_2");
        QTest::mousePress(web, Qt::LeftButton, {}, QPoint(2, 2));
        // Left of the label and 20 pixels below its lower edge. The release is still sent to the
        // label, as Qt does while a button is held, so the label has to look at the position
        // itself.
        QTest::mouseRelease(web, Qt::LeftButton, {}, QPoint(-20, web->height() + 20));
        QCOMPARE(m_fakes->shell.calls().size(), 0);
    }

    void addressesByKeyboard_data()
    {
        QTest::addColumn<int>("key");
        // Qt gives the main Enter key and the keypad one different codes, so each needs its own
        // row.
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }

    void addressesByKeyboard()
    {
        QFETCH(int, key);
        frmAbout box(*m_ctx);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Keyboard focus belongs to the active window; without this, focusWidget() could be null
        // further down.
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        auto* ok = box.findChild<QPushButton*>(u"cmdOK"_s);
        // Gives the Tab presses a known starting point. The order checked is OK, web address, mail
        // address.
        ok->setFocus();
        // Tab goes from the button round to the web address, then to the mail address.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), label(box, "Label1_2"));
        m_fakes->shell.expect(Action::OpenUrl);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), label(box, "Label1_0"));
        m_fakes->shell.expect(Action::OpenUrl);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(m_fakes->shell.urls().size(), 2);
        QCOMPARE(m_fakes->shell.urls().at(0).toString(), m_ctx->HomePageAddress);
        QCOMPARE(m_fakes->shell.urls().at(1), FeedbackMail::feedbackUrl(*m_ctx));
        // The key went to the address, not to the box's default button.
        QVERIFY(box.isVisible());
    }

    void screenReaderHearsTheAddresses()
    {
        // The box is never shown here: the accessible interface is created on request and needs no
        // window on screen.
        frmAbout box(*m_ctx);
        for (const char* name : {"Label1_2", "Label1_0"}) {
            QLabel* address = label(box, name);
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(address);
            QVERIFY(accessible);
            // A screen reader speaks the name, so it must be the address itself.
            QCOMPARE(accessible->text(QAccessible::Name), address->text());
            QVERIFY(accessible->state().focusable);
            // Some description must exist, but its wording is left open.
            QVERIFY(!accessible->text(QAccessible::Description).isEmpty());
        }
    }

    // The box opens with the keyboard on OK: Enter closes it and opens no address.
    void enterAtOpenPressesOk_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }

    void enterAtOpenPressesOk()
    {
        QFETCH(int, key);
        frmAbout box(*m_ctx);
        // Shows the box as a modal dialog and returns at once, where exec() would block until the
        // box was closed.
        box.open();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &box);
        // Nothing in the test has set the focus, so this checks the box's own choice.
        QCOMPARE(QApplication::focusWidget(), box.findChild<QPushButton*>(u"cmdOK"_s));
        // Through the window system, to whatever has the keyboard.
        QTest::keyClick(box.windowHandle(), Qt::Key(key));
        QVERIFY(!box.isVisible());
        // The box lives on the stack, so its result can still be read after it has closed.
        QCOMPARE(box.result(), int(QDialog::Accepted));
        QVERIFY(m_fakes->shell.urls().isEmpty());
    }

    void okClosesTheBox()
    {
        frmAbout box(*m_ctx);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mouseClick(box.findChild<QPushButton*>(u"cmdOK"_s), Qt::LeftButton);
        QVERIFY(!box.isVisible());
        // A dialog's result starts as Rejected, so Accepted shows that OK went through accept()
        // and did not merely hide the box.
        QCOMPARE(box.result(), int(QDialog::Accepted));
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestFrmAbout)
#include "tst_frmAbout.moc"
