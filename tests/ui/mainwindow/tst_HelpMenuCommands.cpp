// The Help menu through its entries: the tip window and the About box, modally, and the two mails handed to
// the desktop.
#include "FakePlatform.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "localisation/Tips.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "startup/Startup.h"
#include "ui/help/frmAbout.h"
#include "ui/help/frmTip.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace quillnest;
using namespace Qt::StringLiterals;

using Action = quillnest::test::FakeShellActions::Action;

class TestHelpMenuCommands : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    std::unique_ptr<test::FakePlatform> m_fakes;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<Startup> m_startup;
    std::unique_ptr<CatalogSession> m_session;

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
        const QString appData = m_root.filePath(QString::fromLatin1(QTest::currentTestFunction()));
        QDir().mkpath(appData);
        qputenv("APPDATA", appData.toUtf8());
        m_fakes = std::make_unique<test::FakePlatform>();
        m_context = std::make_unique<AppContext>();
        m_context->platform = m_fakes->platform();
        m_context->ProgramFolder = test::programFolder() + QDir::separator();
        m_startup = std::make_unique<Startup>(*m_context);
        QCOMPARE(m_startup->run(), Startup::Outcome::ShowMainWindow);
        m_session = std::make_unique<CatalogSession>();
        m_context->GeneralMailAddress = u"general.box@example.org"_s;
        m_context->SupportMailAddress = u"support.box@example.net"_s;
    }

    void cleanup()
    {
        m_session.reset();
        m_startup.reset();
        m_context.reset();
        m_fakes.reset();
    }

    void feedbackMail()
    {
        MainForm window(*m_context, *m_session);
        m_fakes->shell.expect(Action::OpenUrl);
        trigger(window, "meu_sendemailtoauthor");
        QCOMPARE(m_fakes->shell.urls().size(), 1);
        QCOMPARE(m_fakes->shell.urls().at(0).toString(QUrl::FullyEncoded),
                 u"mailto:general.box@example.org?subject=Feedback%20for%20Quillnest"_s);
    }

    void bugReportMail()
    {
        MainForm window(*m_context, *m_session);
        // Without a mail program the desktop refuses; nothing is said.
        m_fakes->shell.expect(Action::OpenUrl, false);
        trigger(window, "meu_reportingbugs");
        QCOMPARE(m_fakes->shell.urls().size(), 1);
        const QString sent = m_fakes->shell.urls().at(0).toString(QUrl::FullyEncoded);
        QVERIFY2(
            sent.startsWith(u"mailto:support.box@example.net?subject=Feedback%20for%20Quillnest&body="_s +
                            QString(71, u'*') + u"%0A%0A%0A1%20.Provide"_s),
            qPrintable(sent));
        QVERIFY(sent.endsWith(u"bug%20.%0A%0Asuggestions:"_s));
    }

    void moreTipsShowsATipModally()
    {
        MainForm window(*m_context, *m_session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QStringList tips = Tips::parse(test::readBytes(DataFiles::tipsFile(m_context->ProgramFolder)));
        QVERIFY(tips.size() > 2);
        m_fakes->random.expect({0.0, 0.999});
        QString shown;
        QString next;
        bool modal = false;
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
        MainForm window(*m_context, *m_session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString title;
        QString mail;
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
