/*
 * Tests renaming an item's alias, first with the FileRename dialog built directly and then through
 * the main window's commands, and also the command that names a file after its alias. init()
 * stores the same two items in the catalog, in the session's list and in m_items, which serves as
 * the expected state. After each action the catalog is read through storedAlias() and the list
 * through item(), since a rename has to reach both or neither. DataSaved() starts as true and
 * tells whether anything was changed. Dialogs opened by a command are handled by a timer that is
 * set before the command runs.
 */
#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "items/ItemListModel.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"
#include "ui/items/FileRename.h"
#include "ui/mainwindow/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace quillnest;
using namespace Qt::StringLiterals;

namespace {

const QString kCategory = u"K2_"_s;

} // namespace

class TestFileRename : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;
    // A fresh folder for each test, apart from the fixture's own data; it holds the files that get
    // renamed and the path that cannot be opened.
    std::unique_ptr<QTemporaryDir> m_dir;
    QList<ItemRecord> m_items;

    // Each call opens a new connection and hands it to the caller, who closes it by letting it go
    // out of scope.
    CatalogDatabase open()
    {
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
        // There is no catalog to return in this case, and the callers use the result unchecked, so
        // the run is aborted.
        if (!catalog)
            qFatal("the working catalog does not open");
        return std::move(catalog).value();
    }
    QString storedAlias(const QString& fileIndex)
    {
        const QList<ItemRecord> items = open().itemsOfCategory(kCategory).value();
        for (const ItemRecord& item : items) {
            if (item.FileIndex == fileIndex)
                return item.DefineName;
        }
        // Differs from an empty alias, so a lost record is not mistaken for one whose alias was
        // blanked.
        return u"<none>"_s;
    }
    static void selectRow(MainForm& window, int row)
    {
        // Takes the window as an argument because these tests build their own MainForm and do not
        // use the fixture's.
        window.list()->selectionModel()->setCurrentIndex(
            window.list()->model()->index(row, ItemListModel::AliasColumn),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_app.start());
        m_app.context->CurrentLanguage = u"English"_s;
        // The second alias starts with two blanks and contains a tag, so trimming it or reading it
        // as markup would show in the comparisons.
        m_items = {
            {kCategory, u"1#K2_"_s, u"first"_s, u"a.txt"_s, u"/data/a.txt"_s, u"t1"_s, u"c1"_s},
            {kCategory, u"2#K2_"_s, u"  second <b>"_s, u"b.txt"_s, u"/data/b.txt"_s, u"t2"_s, u"c2"_s}};
        CatalogDatabase catalog = open();
        for (const ItemRecord& item : std::as_const(m_items))
            QVERIFY(catalog.insertItem(item));
        m_app.session->items().setItems(m_items, kCategory);
        m_app.session->setDataSaved(true);
    }

    void cleanup()
    {
        // The fixture is finished first, while the folder that a test may have pointed the session
        // at still exists.
        m_app.finish();
        m_dir.reset();
    }

    void theCaptionsComeFromTheLanguageFile_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("English") << u"English"_s << QStringList{u"Rename"_s, u"OK"_s, u"Cancel"_s};
        QTest::newRow("Chinese_S") << u"Chinese_S"_s << QStringList{u"修改别名"_s, u"确定"_s, u"取消"_s};
    }

    void theCaptionsComeFromTheLanguageFile()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, captions);
        // Set before the dialog is built, because its captions are checked right after
        // construction.
        m_app.context->CurrentLanguage = language;
        FileRename dialog(*m_app.context, *m_app.session, m_items.at(0).FileIndex, m_items.at(0).DefineName);
        QCOMPARE(dialog.objectName(), u"FileRename"_s);
        QCOMPARE(dialog.windowTitle(), captions.at(0));
        QCOMPARE(dialog.okButton()->text(), captions.at(1));
        QCOMPARE(dialog.cancelButton()->text(), captions.at(2));
        QCOMPARE(dialog.aliasBox()->objectName(), u"Text1"_s);
        // A screen reader names the unlabelled box after the window.
        QCOMPARE(dialog.aliasBox()->accessibleName(), captions.at(0));
        QCOMPARE(dialog.okButton()->objectName(), u"Command1_0"_s);
        QCOMPARE(dialog.cancelButton()->objectName(), u"Command1_1"_s);
    }

    void theWholeAliasIsSelectedOnActivation()
    {
        FileRename dialog(*m_app.context, *m_app.session, m_items.at(1).FileIndex, m_items.at(1).DefineName);
        dialog.show();
        // The text is selected when the window becomes active, so the test has to wait for the
        // activation before it looks at the selection.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(dialog.aliasBox()->text(), u"  second <b>"_s);
        QCOMPARE(dialog.aliasBox()->selectedText(), u"  second <b>"_s);
        QVERIFY(dialog.aliasBox()->hasFocus());
    }

    void okIsOfferedForANonBlankAliasOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("nothing") << QString() << false;
        QTest::newRow("blanks") << u"   "_s << false;
        QTest::newRow("a word after blanks") << u"   x"_s << true;
    }

    void okIsOfferedForANonBlankAliasOnly()
    {
        QFETCH(QString, typed);
        QFETCH(bool, enabled);
        FileRename dialog(*m_app.context, *m_app.session, m_items.at(0).FileIndex, m_items.at(0).DefineName);
        dialog.show();
        // The dialog opens with the present alias "first" in its box, so OK is on from the start.
        QVERIFY(dialog.okButton()->isEnabled());
        dialog.aliasBox()->clear();
        // For the empty text no key is sent, and clearing the box alone must switch OK off.
        QTest::keyClicks(dialog.aliasBox(), typed);
        QCOMPARE(dialog.okButton()->isEnabled(), enabled);
        // Enter with OK off saves nothing either.
        QTest::keyClick(dialog.aliasBox(), Qt::Key_Return);
        // Return acts like OK where OK is on. The alias is then stored as "   x", leading blanks
        // included: blanks count for the check, but they are not cut off.
        QCOMPARE(storedAlias(m_items.at(0).FileIndex), enabled ? typed : m_items.at(0).DefineName);
    }

    void okStoresTheAlias_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // An alias is kept to 255 characters: of 200 a's and 100 b's all the a's and the first 55
        // b's remain. The change of letter shows that the end is cut and not the start.
        QTest::newRow("300 characters")
            << QString(200, u'a') + QString(100, u'b') << QString(200, u'a') + QString(55, u'b');
        QTest::newRow("leading spaces") << u"  Report \"final\""_s << u"  Report \"final\""_s;
    }

    void okStoresTheAlias()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // The last argument is the item's row in the list, and row 1 is where the new alias is
        // looked for below.
        FileRename dialog(*m_app.context, *m_app.session, m_items.at(1).FileIndex, m_items.at(1).DefineName,
                          1);
        dialog.show();
        dialog.aliasBox()->setText(typed);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(storedAlias(m_items.at(1).FileIndex), kept);
        QCOMPARE(storedAlias(m_items.at(0).FileIndex), m_items.at(0).DefineName);
        // A copy with only the alias changed, so comparing whole records also catches a change to
        // any other field.
        ItemRecord expected = m_items.at(1);
        expected.DefineName = kept;
        QCOMPARE(m_app.session->items().item(1), expected);
        QCOMPARE(m_app.session->items().item(0), m_items.at(0));
        QVERIFY(!m_app.session->DataSaved());
    }

    void cancelChangesNothing()
    {
        FileRename dialog(*m_app.context, *m_app.session, m_items.at(1).FileIndex, m_items.at(1).DefineName,
                          1);
        dialog.show();
        dialog.aliasBox()->setText(u"other"_s);
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(storedAlias(m_items.at(1).FileIndex), m_items.at(1).DefineName);
        // The typed text must not have reached the list before OK, so the whole record is compared
        // here too.
        QCOMPARE(m_app.session->items().item(1), m_items.at(1));
        QVERIFY(m_app.session->DataSaved());
    }

    void aFailedSaveIsToldAndTheDialogStaysOpen()
    {
        // The folder "missing" is never created, and SQLite creates a file but not its folder, so
        // opening the catalog fails. Done after init(), whose own writes need the working path.
        m_app.session->setConnString(m_dir->filePath(u"missing/working.dat"_s));
        FileRename dialog(*m_app.context, *m_app.session, m_items.at(1).FileIndex, m_items.at(1).DefineName,
                          1);
        dialog.show();
        dialog.aliasBox()->setText(u"other"_s);
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(m_app.fakes->messageBox.shown().size(), 1);
        QVERIFY(m_app.fakes->messageBox.last().text.startsWith(u"Error "_s));
        QCOMPARE(m_app.fakes->messageBox.last().style, int(MessageBox::OkOnly | MessageBox::Exclamation));
        QVERIFY(dialog.isVisible());
        // The typed alias is still in the box, so the user can try again without retyping it.
        QCOMPARE(dialog.aliasBox()->text(), u"other"_s);
        QCOMPARE(m_app.session->items().item(1), m_items.at(1));
        QVERIFY(m_app.session->DataSaved());
    }

    void theMenuCommandWithoutASelectedRow()
    {
        MainForm window(*m_app.context, *m_app.session);
        window.list()->selectionModel()->clearSelection();
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        // The result is true although nothing was renamed: a command that ends in a message still
        // counts as run.
        QVERIFY(window.runCommand(u"meu_rename"_s));
        QCOMPARE(m_app.fakes->messageBox.shown().size(), 1);
        QCOMPARE(m_app.fakes->messageBox.last().text, u"Please select ONE item only!"_s);
        QCOMPARE(m_app.fakes->messageBox.last().style, int(MessageBox::OkOnly | MessageBox::Exclamation));
        QCOMPARE(m_app.fakes->messageBox.last().title, m_app.context->ProductName);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void theMenuCommandOnAnEmptyListDoesNothing()
    {
        // With rows but none selected the command asks for one; with no rows at all it stays
        // silent.
        m_app.session->items().setItems({}, kCategory);
        MainForm window(*m_app.context, *m_app.session);
        // The strict message box fails the test on any box; no dialog may open either.
        bool dialogShown = false;
        QTimer::singleShot(0, this, [&dialogShown] {
            // An unexpected dialog has to be closed here, as runCommand() would otherwise wait for
            // it and the test would hang.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogShown = true;
                modal->close();
            }
        });
        QVERIFY(window.runCommand(u"meu_rename"_s));
        // Without a dialog no event loop has run yet, so the timer is still pending. It is let off
        // now, before dialogShown is checked and goes out of scope.
        QCoreApplication::processEvents();
        QVERIFY(!dialogShown);
    }

    void theMenuCommandEditsTheSelectedRow()
    {
        MainForm window(*m_app.context, *m_app.session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        selectRow(window, 1);
        QString shownAlias;
        QString shownIndex;
        // Runs inside the dialog's event loop. What it sees is copied to the locals outside,
        // because the dialog has closed by the time runCommand() returns and the checks are made.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<FileRename*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            shownAlias = dialog->aliasBox()->text();
            shownIndex = dialog->fileIndex();
            dialog->aliasBox()->setText(u"renamed"_s);
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
        QVERIFY(window.runCommand(u"meu_rename"_s));
        // Alias and FileIndex together prove that the dialog was opened for the selected row 1 and
        // not for the first row.
        QCOMPARE(shownAlias, m_items.at(1).DefineName);
        QCOMPARE(shownIndex, m_items.at(1).FileIndex);
        QCOMPARE(storedAlias(m_items.at(1).FileIndex), u"renamed"_s);
        QCOMPARE(m_app.session->items().item(1).DefineName, u"renamed"_s);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // The rename has set DataSaved() to false; it is put back before the window is destroyed
        // and the fixture finished.
        m_app.session->setDataSaved(true);
    }

    void theFileNameCommandRenamesTheSelectedRowsFiles()
    {
        // Ends with a separator, so file names can simply be appended to it.
        const QString folder = m_dir->filePath(u"files"_s) + QDir::separator();
        QVERIFY(QDir().mkpath(folder));
        // The paths from init() name no files made by the test. This command renames on disk, so
        // both items get real ones here.
        test::writeBytes(folder + u"a.txt"_s, "a");
        test::writeBytes(folder + u"b.txt"_s, "b");
        m_items[0].LocalFile = folder + u"a.txt"_s;
        m_items[1].LocalFile = folder + u"b.txt"_s;
        // Only the list receives this alias. The catalog is given the new paths below but keeps
        // the alias from init().
        m_items[1].DefineName = u"Second"_s;
        {
            CatalogDatabase catalog = open();
            QVERIFY(catalog.setLocalFile(m_items.at(0).FileIndex, m_items.at(0).LocalFile));
            QVERIFY(catalog.setLocalFile(m_items.at(1).FileIndex, m_items.at(1).LocalFile));
        }
        m_app.session->items().setItems(m_items, kCategory);
        MainForm window(*m_app.context, *m_app.session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        selectRow(window, 1);

        QVERIFY(window.runCommand(u"meu_Definenameasfilename"_s));

        // b.txt is gone, so the file was renamed and not copied, and its extension was added to
        // the alias. The capital S sorts before the small a. a.txt belongs to the row that was not
        // selected and keeps its name.
        QCOMPARE(test::entriesOf(folder), (QStringList{u"Second.txt"_s, u"a.txt"_s}));
        QCOMPARE(m_app.session->items().item(1).LocalFile, folder + u"Second.txt"_s);
        // The item's path and its separate file name must both follow the file on disk.
        QCOMPARE(m_app.session->items().item(1).Filename, u"Second.txt"_s);
        QCOMPARE(m_app.session->items().item(0), m_items.at(0));
        m_app.session->setDataSaved(true);
    }
};

QTEST_MAIN(TestFileRename)
#include "tst_FileRename.moc"
