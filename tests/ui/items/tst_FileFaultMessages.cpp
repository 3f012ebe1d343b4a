/*
 * Provokes faults in the file system and checks the text of the message box that a command then
 * shows. init() puts one item into both the catalog and the list; a test then spoils the catalog
 * or prepares an overlong folder, queues the answers for the fake dialogs and runs the command.
 * The order matters, because the answers must be waiting before a command asks for them. The
 * catalog has to be spoiled after init() has written to it, so that the write under test is the
 * first to fail.
 */
#include "FakePlatform.h"
#include "ImmutableFile.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "items/ItemListModel.h"
#include "platform/MessageBox.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"
#include "ui/items/FileRename.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <memory>

using namespace quillnest;
using namespace Qt::StringLiterals;

namespace {

const QString kCategory = u"K2_"_s;

} // namespace

// What the commands say when a file or folder fails them: which one, and why.
class TestFileFaultMessages : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

private slots:
    void init()
    {
        QVERIFY(m_app.start());
        m_app.context->CurrentLanguage = u"English"_s;
        const ItemRecord item{kCategory, u"1#K2_"_s, u"first"_s, u"a.txt"_s, u"/data/a.txt"_s, u"t1"_s, {}};
        {
            // The block closes the connection before a test damages the file or locks its folder.
            Result<CatalogDatabase> catalog =
                CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
            QVERIFY(catalog.ok());
            QVERIFY(catalog.value().insertItem(item).ok());
        }
        // Filled directly and not read from the catalog, so the row is still there to rename once
        // the catalog can no longer be used.
        m_app.session->items().setItems({item}, kCategory);
        m_app.session->setDataSaved(true);
    }

    void cleanup() { m_app.finish(); }

    void aFailedWriteNamesTheCatalogAndItsCause_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("expected");
        // SQLite's own words here are "unable to open database file", for a file it had open all along.
        QTest::newRow("data folder made immutable")
            << u"immutable folder"_s << u"Error 70: %1: Operation not permitted"_s;
        QTest::newRow("catalog overwritten by another program")
            << u"not a database"_s << u"Error -2147467259: %1: file is not a database"_s;
    }

    void aFailedWriteNamesTheCatalogAndItsCause()
    {
        QFETCH(QString, fault);
        QFETCH(QString, expected);
        const QString working = m_app.session->ConnString();
        // Declared outside the if, so the folder stays immutable through the whole rename. It is
        // released when the test returns, before cleanup() runs.
        std::unique_ptr<test::ImmutableFile> immutable;
        if (fault == u"immutable folder") {
            immutable = std::make_unique<test::ImmutableFile>(QFileInfo(working).absolutePath());
            // Setting the attribute takes rights and a file system that not every machine offers;
            // the case is then skipped, not failed.
            if (!immutable->isActive())
                QSKIP("chattr +i is not possible here");
        } else {
            // Bytes of 'x' lack the header that SQLite looks for at the start of a database, so it
            // rejects the file's content although the file opens.
            test::writeBytes(working, QByteArray(8192, 'x'));
        }
        QVERIFY(m_app.showWindow(test::MainWindowFixture::Show::Exposed));
        MainForm& window = *m_app.window;
        window.list()->selectionModel()->setCurrentIndex(
            window.list()->model()->index(0, ItemListModel::AliasColumn),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        bool stayedOpen = false;
        // runCommand() does not return while the modal dialog is open. The timer is set beforehand
        // and fires in the dialog's own event loop, where it can type and click.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<FileRename*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            dialog->aliasBox()->setText(u"renamed"_s);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
            // Noted before reject(), which hides the dialog in any case. It stays false if no
            // rename dialog came up at all.
            stayedOpen = dialog->isVisible();
            dialog->reject();
        });
        QVERIFY(window.runCommand(u"meu_rename"_s));

        QVERIFY(stayedOpen);
        QCOMPARE(m_app.fakes->messageBox.shown().size(), 1);
        QCOMPARE(m_app.fakes->messageBox.last().text, expected.arg(QDir::toNativeSeparators(working)));
        // The list must not show an alias that the catalog failed to take.
        QCOMPARE(m_app.session->items().item(0).DefineName, u"first"_s);
    }

    // A folder chosen for a command whose path is longer than the system takes: the box says so and shows
    // the path by its start and its end.
    void aPathTooLongForTheSystemIsNamed_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("ending");
        // The two commands end the same message differently: only this one adds the number.
        QTest::newRow("Add Directory") << u"meu_AddDirectory"_s << u": Bad file name or number----52"_s;
        QTest::newRow("Send to ...") << u"meu_Copyto"_s << u": Bad file name or number"_s;
    }

    void aPathTooLongForTheSystemIsNamed()
    {
        QFETCH(QString, command);
        QFETCH(QString, ending);
        QString folder = m_app.appData();
        // Counted in encoded bytes, as the system does. Each pass adds 201 of them until the path
        // is over 4200, past Linux's limit of 4096. A single name of 200 stays below the usual
        // limit of 255, so only the path as a whole is too long.
        while (QFile::encodeName(folder).size() <= 4200)
            folder += u'/' + QString(200, u'f');
        folder += u"/last folder/"_s;
        QVERIFY(m_app.showWindow(test::MainWindowFixture::Show::Exposed));
        MainForm& window = *m_app.window;
        window.list()->selectionModel()->setCurrentIndex(
            window.list()->model()->index(0, ItemListModel::AliasColumn),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_app.session->setCurrentItem(m_app.session->items().item(0).FileIndex);
        // An action that is disabled ignores trigger(), so the item commands are switched on by
        // hand before one is used.
        window.menus().setItemCommandsEnabled(true);
        m_app.fakes->folderChooser.expect(folder);
        m_app.fakes->messageBox.expect(MessageBox::Ok);

        QAction* action = window.menus().action(command);
        QVERIFY(action != nullptr);
        action->trigger();

        QCOMPARE(m_app.fakes->messageBox.shown().size(), 1);
        const QString text = m_app.fakes->messageBox.last().text;
        // The message shows the folder without its final slash, so that is dropped before
        // comparing.
        const QString shown = QDir::toNativeSeparators(folder.chopped(1));
        // The path alone has over 4200 characters, so a text below 300 proves that its middle was
        // left out.
        QVERIFY2(text.size() < 300, qPrintable(text));
        QVERIFY2(text.startsWith(shown.left(40)), qPrintable(text));
        // The last 60 characters are "/last folder", 12 of them, and 48 of the f's before it, so
        // the name the user would recognise is still readable.
        QVERIFY2(text.endsWith(shown.right(60) + ending), qPrintable(text));
    }
};

QTEST_MAIN(TestFileFaultMessages)
#include "tst_FileFaultMessages.moc"
