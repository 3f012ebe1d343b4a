// The Help menu through its entries: the tip window and the About box, modally, and the two mails handed to
// the desktop.
#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "localisation/Tips.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "ui/help/frmAbout.h"
#include "ui/help/frmTip.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace quillnest;
using namespace Qt::StringLiterals;

using Action = quillnest::test::FakeShellActions::Action;

// Each test builds a real MainForm on the fixture's context and session, fires one menu entry by
// name and checks what came of it. The mail entries end in the fake shell, which records the URLs
// and answers as told beforehand. The dialog entries block inside trigger() until the dialog
// closes, so a zero timer queued first reads and clicks the dialog from the nested event loop.
// init() sets both mail addresses before a window exists.
class TestHelpMenuCommands : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    // A failed check returns from this helper only; the calling test still runs on to its own
    // checks.
    void trigger(MainForm& window, const char* name)
    {
        QAction* entry = window.menus().action(QLatin1String(name));
        QVERIFY(entry);
        QVERIFY(entry->isEnabled());
        entry->trigger();
    }

private slots:
    void init()
    {
        QVERIFY(m_app.start());
        m_app.context->GeneralMailAddress = u"general.box@example.org"_s;
        m_app.context->SupportMailAddress = u"support.box@example.net"_s;
    }

    void cleanup() { m_app.finish(); }

    void feedbackMail()
    {
        MainForm window(*m_app.context, *m_app.session);
        m_app.fakes->shell.expect(Action::OpenUrl);
        trigger(window, "meu_sendemailtoauthor");
        QCOMPARE(m_app.fakes->shell.urls().size(), 1);
        QCOMPARE(m_app.fakes->shell.urls().at(0).toString(QUrl::FullyEncoded),
                 u"mailto:general.box@example.org?subject=Feedback%20for%20Quillnest"_s);
    }

    void bugReportMail()
    {
        MainForm window(*m_app.context, *m_app.session);
        // Without a mail program the desktop refuses; nothing is said.
        m_app.fakes->shell.expect(Action::OpenUrl, false);
        trigger(window, "meu_reportingbugs");
        QCOMPARE(m_app.fakes->shell.urls().size(), 1);
        const QString sent = m_app.fakes->shell.urls().at(0).toString(QUrl::FullyEncoded);
        // The support address is used here, not the general one. The body opens with 71 asterisks
        // and three line feeds (%0A each) before its first numbered point.
        QVERIFY2(
            sent.startsWith(u"mailto:support.box@example.net?subject=Feedback%20for%20Quillnest&body="_s +
                            QString(71, u'*') + u"%0A%0A%0A1%20.Provide"_s),
            qPrintable(sent));
        QVERIFY(sent.endsWith(u"bug%20.%0A%0Asuggestions:"_s));
    }

    void moreTipsShowsATipModally()
    {
        MainForm window(*m_app.context, *m_app.session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList tips =
            Tips::parse(test::readBytes(DataFiles::tipsFile(m_app.context->ProgramFolder)));
        // With more than two tips the last one is neither the first nor its neighbour, so a plain
        // step to the following tip would fail the check on `next`.
        QVERIFY(tips.size() > 2);
        // One number is drawn per tip shown: 0.0 has to give the first tip, 0.999 the last.
        m_app.fakes->random.expect({0.0, 0.999});
        QString shown;
        QString next;
        bool modal = false;
        // Queued only after the wait for exposure, which runs events itself and would fire the
        // timer before the dialog exists. The captured locals outlive the call, because trigger()
        // returns only once cmdOK has closed the dialog.
        QTimer::singleShot(0, this, [&] {
            auto* tip = qobject_cast<frmTip*>(QApplication::activeModalWidget());
            if (!tip)
                return;
            modal = tip->isModal();
            shown = tip->findChild<QLabel*>(u"lblTipText"_s)->text();
            QTest::mouseClick(tip->findChild<QPushButton*>(u"cmdNextTip"_s), Qt::LeftButton);
            next = tip->findChild<QLabel*>(u"lblTipText"_s)->text();
            QTest::mouseClick(tip->findChild<QPushButton*>(u"cmdOK"_s), Qt::LeftButton);
        });
        trigger(window, "meu_moretips");
        QVERIFY(modal);
        QCOMPARE(shown, tips.first());
        QCOMPARE(next, tips.last());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void aboutShowsTheBoxModally()
    {
        MainForm window(*m_app.context, *m_app.session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString title;
        QString mail;
        // If no About box is the active modal window, the lambda leaves both strings empty and the
        // comparisons below fail.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<frmAbout*>(QApplication::activeModalWidget());
            if (!box)
                return;
            title = box->findChild<QLabel*>(u"lblTitle"_s)->text();
            mail = box->findChild<QLabel*>(u"Label1_0"_s)->text();
            QTest::mouseClick(box->findChild<QPushButton*>(u"cmdOK"_s), Qt::LeftButton);
        });
        trigger(window, "meu_about");
        QCOMPARE(title, u"Quillnest Pro"_s);
        QCOMPARE(mail, u"general.box@example.org"_s);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

QTEST_MAIN(TestHelpMenuCommands)
#include "tst_HelpMenuCommands.moc"
