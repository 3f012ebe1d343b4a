/*
 * Drives an InputDialog from a fake clipboard and checks both its widgets and what ends up in the
 * catalog. Typically a test puts paths on the clipboard, builds the dialog, ticks rows, presses
 * the insert button, and then opens the catalog by the session's connection string to read the
 * stored items. The dialog follows the clipboard while it exists, so the content may also change
 * after construction. Category key, language and clock are set before each test, and the temporary
 * folder is new each time. The two menu command tests go through MainForm and use a zero timer to
 * look for a modal dialog.
 */
#include "FakePlatform.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "items/ItemListModel.h"
#include "items/ItemRecords.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"
#include "ui/items/InputDialog.h"
#include "ui/mainwindow/MainForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <memory>

using namespace quillnest;

namespace {

// The category that init writes into the status panels. Inserted items are stored under it, and
// their FileIndex is a number, '#' and this key.
const QString kKey = QStringLiteral("S12340101010101234_");

// Reads column 0 of the top-level rows from top to bottom, so one comparison covers texts, order
// and row count. An empty list gives an empty QStringList.
QStringList rowTexts(const QTreeWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.append(list->topLevelItem(i)->text(0));
    return texts;
}

// Gives one value per top-level row, in the same order as rowTexts. Anything but Qt::Checked
// counts as false, a partial check included.
QList<bool> rowChecks(const QTreeWidget* list)
{
    QList<bool> checks;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        checks.append(list->topLevelItem(i)->checkState(0) == Qt::Checked);
    return checks;
}

} // namespace

// Qt Test runs all the functions on one object of this class, so state that a test changes has to
// be set again in init or dropped in cleanup.
class TestInputDialog : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;
    // Held by pointer so that init can make a new folder for each test and cleanup can choose the
    // moment it is deleted.
    std::unique_ptr<QTemporaryDir> m_dir;

    // Opens the catalog named by the session's connection string at the time of the call, so a
    // test reads what is stored and not what the dialog displays. A failure stops the run through
    // qFatal, since QVERIFY returns without a value and cannot be used in a function that must
    // return a catalog.
    CatalogDatabase open()
    {
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
        if (!catalog)
            qFatal("the working catalog does not open");
        // The cast to an rvalue allows value() to hand the catalog over by move.
        return std::move(catalog).value();
    }
    // A real file in the test's folder, as the clipboard names it.
    QString file(const QString& name) const
    {
        // The same name gives the same string on each call, so a test can call this again inside
        // an expected list.
        const QString path = m_dir->filePath(name);
        test::writeBytes(path, name.toUtf8());
        // On Windows this turns slashes into backslashes. The tests compare row texts and stored
        // paths with this exact string, so the separators matter.
        return QDir::toNativeSeparators(path);
    }
    // The directory has to be created for real: a path that does not exist is listed as if it were
    // a file, and the test for leaving folders out would then fail.
    QString folder(const QString& name) const
    {
        QDir(m_dir->path()).mkpath(name);
        return QDir::toNativeSeparators(m_dir->filePath(name));
    }
    // Sets the state on the item itself, without a mouse event. The row must exist, because
    // topLevelItem gives null for an index out of range.
    static void check(InputDialog& dialog, int row)
    {
        dialog.list()->topLevelItem(row)->setCheckState(0, Qt::Checked);
    }
    // Emits the list's signal directly, so the dialog need not be visible and the row's check
    // state is not touched, as a real click on the box would do.
    static void click(InputDialog& dialog, int row)
    {
        emit dialog.list()->itemClicked(dialog.list()->topLevelItem(row), 0);
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_app.start());
        // The expected texts, such as "Name" and "1 Objects", are the English ones. The caption
        // test sets its own language afterwards.
        m_app.context->CurrentLanguage = QStringLiteral("English");
        m_app.session->panels().setText(StatusPanels::CategoryKey, kKey);
        // With a set time, the InsertTime computed after an insert can equal the one stored during
        // it.
        m_app.fakes->clock.set(QDateTime(QDate(2026, 5, 6), QTime(7, 8, 9)));
    }

    void cleanup()
    {
        // The application finishes while the folder still exists; the other order would remove the
        // files while the application is still up.
        m_app.finish();
        m_dir.reset();
    }

    void theListShowsTheFilesButNoFolders()
    {
        const QString first = file(QStringLiteral("a <b>.txt"));
        const QString second = file(QStringLiteral("测试.mp3"));
        // A name that cannot be looked at is taken for a file.
        const QString missing = QDir::toNativeSeparators(m_dir->filePath(QStringLiteral("gone.txt")));
        // The folder stands second among four paths, so the three expected rows also show that
        // leaving it out does not disturb the order of the others.
        m_app.fakes->clipboard.setContent({first, folder(QStringLiteral("photos")), second, missing});
        InputDialog dialog(*m_app.context, *m_app.session);
        QCOMPARE(dialog.objectName(), QStringLiteral("inputDialog"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.list()->columnCount(), 1);
        QCOMPARE(dialog.list()->headerItem()->text(0), QStringLiteral("Name"));
        QCOMPARE(rowTexts(dialog.list()), (QStringList{first, second, missing}));
        QCOMPARE(rowChecks(dialog.list()), (QList<bool>{false, false, false}));
        QVERIFY(dialog.list()->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable);
        // The label stays empty until a row is clicked.
        QCOMPARE(dialog.label()->text(), QString());

        // The rows hold full native paths, while the label gives only the file name of the clicked
        // row.
        click(dialog, 0);
        QCOMPARE(dialog.label()->text(), QStringLiteral("a <b>.txt"));
        // In QLabel's automatic format a "<b>" in a file name could be taken for markup; plain
        // text shows it as it is.
        QCOMPARE(dialog.label()->textFormat(), Qt::PlainText);
        click(dialog, 1);
        QCOMPARE(dialog.label()->text(), QStringLiteral("测试.mp3"));
    }

    void aChangedClipboardReplacesTheRows()
    {
        m_app.fakes->clipboard.setContent({file(QStringLiteral("one.txt")), file(QStringLiteral("two.txt"))});
        InputDialog dialog(*m_app.context, *m_app.session);
        // Checks, a clicked row and a ticked "Select All" are set up first, so that the new
        // content has something to clear.
        check(dialog, 0);
        check(dialog, 1);
        click(dialog, 1);
        dialog.selectAll()->setChecked(true);

        const QString third = file(QStringLiteral("three.txt"));
        const QString fourth = file(QStringLiteral("four.txt"));
        // "one.txt" was checked and is part of the new content too, yet it comes back unchecked:
        // different content rebuilds all rows and carries no check over by name.
        m_app.fakes->clipboard.setContent({third, file(QStringLiteral("one.txt")), fourth});
        QCOMPARE(rowTexts(dialog.list()), (QStringList{third, file(QStringLiteral("one.txt")), fourth}));
        QCOMPARE(rowChecks(dialog.list()), (QList<bool>{false, false, false}));
        QCOMPARE(dialog.label()->text(), QString());
        // The box itself is not reset by a clipboard change, so it can be ticked above rows that
        // are not.
        QVERIFY(dialog.selectAll()->isChecked());

        // A clipboard without files empties the list.
        m_app.fakes->clipboard.setContent({});
        QCOMPARE(dialog.list()->topLevelItemCount(), 0);
    }

    void theSameFilesAgainKeepTheChecks()
    {
        // The folder between the files gets no row, so "two.txt" is third on the clipboard but row
        // 1 in the list.
        const QStringList files{file(QStringLiteral("one.txt")), folder(QStringLiteral("sub")),
                                file(QStringLiteral("two.txt"))};
        m_app.fakes->clipboard.setContent(files);
        InputDialog dialog(*m_app.context, *m_app.session);
        check(dialog, 1);
        click(dialog, 1);
        // Setting equal content again must leave the rows alone. A rebuild would lose the check on
        // row 1 and empty the label.
        m_app.fakes->clipboard.setContent(files);
        QCOMPARE(rowChecks(dialog.list()), (QList<bool>{false, true}));
        QCOMPARE(dialog.label()->text(), QStringLiteral("two.txt"));
    }

    void theCheckedRowsAreInserted_data()
    {
        // True when the item list is on the category that receives the file. What is stored is the
        // same in both runs; only the item list and the object count differ.
        QTest::addColumn<bool>("listed");
        QTest::newRow("the list shows the category") << true;
        QTest::newRow("the list shows another") << false;
    }

    void theCheckedRowsAreInserted()
    {
        QFETCH(bool, listed);
        {
            // An item 4 already there: the new one is number 5.
            CatalogDatabase catalog = open();
            // The surrounding block ends this catalog's life before the dialog works on the same
            // database.
            QVERIFY(ItemRecords::InsertItem(
                        catalog, ItemRecords::MakeItemRecord(kKey, 4, file(QStringLiteral("old.txt")),
                                                             QStringLiteral("then")))
                        .ok());
        }
        // The item list starts empty although the catalog already holds item 4. After the insert
        // it therefore has 1 row if it is on the category and 0 if it is on another, never the 2
        // that are stored.
        m_app.session->items().setItems({}, listed ? kKey : QStringLiteral("S0000other_"));
        const QString first = file(QStringLiteral("first.txt"));
        // The two dots show where the name is cut for DefineName: only the last suffix goes, so
        // "report.final.txt" becomes "report.final".
        const QString chosen = file(QStringLiteral("report.final.txt"));
        const QString last = file(QStringLiteral("last.txt"));
        m_app.fakes->clipboard.setContent({first, chosen, last});
        InputDialog dialog(*m_app.context, *m_app.session);
        check(dialog, 1);
        click(dialog, 1);
        // Set to saved first, so that the later check can show that the insert clears the flag.
        m_app.session->setDataSaved(true);
        QTest::mouseClick(dialog.insertButton(), Qt::LeftButton);

        Result<QList<ItemRecord>> stored = open().itemsOfCategory(kKey);
        QVERIFY(stored.ok());
        QCOMPARE(stored.value().size(), 2);
        // Index 0 is the item stored at the start; the new one comes after it.
        const ItemRecord& item = stored.value().at(1);
        QCOMPARE(item.TreeviewNode, kKey);
        // One item was stored before, so counting the items would give 2. The expected 5 shows
        // that numbering goes on from the existing number 4.
        QCOMPARE(item.FileIndex, QStringLiteral("5#") + kKey);
        QCOMPARE(item.DefineName, QStringLiteral("report.final"));
        QCOMPARE(item.Filename, QStringLiteral("report.final.txt"));
        QCOMPARE(item.LocalFile, chosen);
        QCOMPARE(item.InsertTime, ItemRecords::InsertTime(*m_app.context));
        QCOMPARE(m_app.session->items().rowCount(), listed ? 1 : 0);
        QCOMPARE(m_app.session->panels().text(StatusPanels::ObjectCount),
                 listed ? QStringLiteral("1 Objects") : QStringLiteral("0 Objects"));
        QVERIFY(!m_app.session->DataSaved());

        // Only the inserted row leaves the list. The others stay unchecked, and the label is
        // emptied because the row it named is gone.
        QCOMPARE(rowTexts(dialog.list()), (QStringList{first, last}));
        QCOMPARE(rowChecks(dialog.list()), (QList<bool>{false, false}));
        QCOMPARE(dialog.label()->text(), QString());
        // The insert left the session marked as changed; the flag is set back before cleanup
        // finishes the application.
        m_app.session->setDataSaved(true);
    }

    void selectAllInsertsEveryRow()
    {
        const QStringList files{file(QStringLiteral("a.txt")), file(QStringLiteral("b.txt")),
                                file(QStringLiteral("c.txt"))};
        m_app.fakes->clipboard.setContent(files);
        InputDialog dialog(*m_app.context, *m_app.session);
        // Three clicks in this test take the box on, off and on again, and the rows follow each
        // time. The last click leaves all three checked for the insert.
        QTest::mouseClick(dialog.selectAll(), Qt::LeftButton);
        QVERIFY(dialog.selectAll()->isChecked());
        QCOMPARE(rowChecks(dialog.list()), (QList<bool>{true, true, true}));
        QTest::mouseClick(dialog.selectAll(), Qt::LeftButton);
        QCOMPARE(rowChecks(dialog.list()), (QList<bool>{false, false, false}));
        QTest::mouseClick(dialog.selectAll(), Qt::LeftButton);

        QTest::mouseClick(dialog.insertButton(), Qt::LeftButton);
        Result<QList<ItemRecord>> stored = open().itemsOfCategory(kKey);
        QVERIFY(stored.ok());
        QCOMPARE(stored.value().size(), 3);
        // The category starts empty, so numbering begins at 1 in row order: i = 0 expects "1#" and
        // i = 2 expects "3#", each followed by the key.
        for (int i = 0; i < files.size(); ++i) {
            QCOMPARE(stored.value().at(i).LocalFile, files.at(i));
            QCOMPARE(stored.value().at(i).FileIndex, QString::number(i + 1) + u'#' + kKey);
        }
        QCOMPARE(dialog.list()->topLevelItemCount(), 0);
        // The box goes off with the insert, so it does not stay ticked over an empty list.
        QVERIFY(!dialog.selectAll()->isChecked());

        // A new copy of the files lists them again, unchecked, under an unchecked "Select All".
        m_app.fakes->clipboard.setContent(files);
        // The content equals what was there before the insert, but it is not passed over as in
        // theSameFilesAgainKeepTheChecks, because the rows have left the list in the meantime.
        QCOMPARE(rowChecks(dialog.list()), (QList<bool>{false, false, false}));
        m_app.session->setDataSaved(true);
    }

    void anInsertWithNothingCheckedStillCountsAsAChange()
    {
        m_app.fakes->clipboard.setContent({file(QStringLiteral("a.txt"))});
        InputDialog dialog(*m_app.context, *m_app.session);
        m_app.session->setDataSaved(true);
        // No row is checked, so nothing is stored and the row stays, yet the session still counts
        // as changed. The category key set in init is what lets the insert get that far.
        QTest::mouseClick(dialog.insertButton(), Qt::LeftButton);
        QVERIFY(!m_app.session->DataSaved());
        QVERIFY(open().itemIds().value().isEmpty());
        QCOMPARE(dialog.list()->topLevelItemCount(), 1);
        m_app.session->setDataSaved(true);
    }

    void withoutACategoryTheInsertDoesNothing()
    {
        m_app.fakes->clipboard.setContent({file(QStringLiteral("a.txt")), file(QStringLiteral("b.txt"))});
        InputDialog dialog(*m_app.context, *m_app.session);
        QTest::mouseClick(dialog.selectAll(), Qt::LeftButton);
        click(dialog, 0);
        // The key is emptied after the dialog was built with one in place, which shows that the
        // dialog looks at it when the button is pressed and not at construction.
        m_app.session->panels().setText(StatusPanels::CategoryKey, QString());
        m_app.session->setDataSaved(true);
        QTest::mouseClick(dialog.insertButton(), Qt::LeftButton);
        // Unlike an insert with nothing checked, this one leaves the saved flag alone, so the test
        // for a category comes before the flag is cleared.
        QVERIFY(m_app.session->DataSaved());
        QVERIFY(open().itemIds().value().isEmpty());
        QCOMPARE(dialog.list()->topLevelItemCount(), 2);
        QCOMPARE(dialog.label()->text(), QStringLiteral("a.txt"));
        // "Select All" still goes off, and its rows with it.
        QVERIFY(!dialog.selectAll()->isChecked());
        QCOMPARE(rowChecks(dialog.list()), (QList<bool>{false, false}));
    }

    void aNameThatCannotBeStoredIsCountedAndLeaves()
    {
        const QString stored = file(QStringLiteral("a.txt"));
        // The relative path is the one that cannot be stored. It comes first, so the test also
        // shows that the files after it are still handled.
        m_app.fakes->clipboard.setContent({QStringLiteral("relative.txt"), stored});
        InputDialog dialog(*m_app.context, *m_app.session);
        QTest::mouseClick(dialog.selectAll(), Qt::LeftButton);
        // The answer has to be ready before the click, because the message box appears while the
        // click is being handled.
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        QTest::mouseClick(dialog.insertButton(), Qt::LeftButton);
        QCOMPARE(m_app.fakes->messageBox.shown().size(), 1);
        QCOMPARE(m_app.fakes->messageBox.last().text,
                 QStringLiteral("1 file(s) were skipped: their names cannot be stored."));
        QCOMPARE(m_app.fakes->messageBox.last().style, int(MessageBox::Exclamation));
        Result<QList<ItemRecord>> items = open().itemsOfCategory(kKey);
        QVERIFY(items.ok());
        QCOMPARE(items.value().size(), 1);
        QCOMPARE(items.value().first().LocalFile, stored);
        // Both rows leave the list: the stored one and the skipped one.
        QCOMPARE(dialog.list()->topLevelItemCount(), 0);
        m_app.session->setDataSaved(true);
    }

    void aDatabaseFailureIsShownAndTheRowsStay()
    {
        const QStringList files{file(QStringLiteral("a.txt")), file(QStringLiteral("b.txt"))};
        m_app.fakes->clipboard.setContent(files);
        // SQLite-style working files are not made together with their folder, so a path inside a
        // folder that does not exist makes the insert fail when it reaches the database.
        m_app.session->setConnString(m_dir->filePath(QStringLiteral("no such folder/working.dat")));
        InputDialog dialog(*m_app.context, *m_app.session);
        // Only one of the two rows is checked, which is why the message counts "0 file(s) went in,
        // 1 did not" and leaves the unchecked file out.
        check(dialog, 0);
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        QTest::mouseClick(dialog.insertButton(), Qt::LeftButton);
        QCOMPARE(m_app.fakes->messageBox.shown().size(), 1);
        // Only the start and the end of the message are compared, as the part between them is not
        // fixed by this test.
        QVERIFY(m_app.fakes->messageBox.last().text.startsWith(
            QStringLiteral("The items could not be written into %1: ").arg(m_app.session->ConnString())));
        QVERIFY(
            m_app.fakes->messageBox.last().text.endsWith(QStringLiteral("0 file(s) went in, 1 did not.")));
        QCOMPARE(m_app.fakes->messageBox.last().style, int(MessageBox::Exclamation));
        QCOMPARE(m_app.fakes->messageBox.last().title, m_app.context->ProductName);
        // The failed row keeps its check, so the user can press insert again without choosing the
        // files anew.
        QCOMPARE(rowChecks(dialog.list()), (QList<bool>{true, false}));
        m_app.session->setDataSaved(true);
    }

    void cancelCloses()
    {
        InputDialog dialog(*m_app.context, *m_app.session);
        dialog.show();
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        // A QDialog's result is Rejected from the start, so it is the visibility that shows that
        // the click closed the dialog.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void theCaptionsComeFromTheLanguageFile_data()
    {
        QTest::addColumn<QString>("language");
        // The order is window title, insert button, cancel button and "Select All"; the test reads
        // the list by these positions.
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("English") << QStringLiteral("English")
                                 << QStringList{QStringLiteral("Import files from the clipboard"),
                                                QStringLiteral("&Insert"), QStringLiteral("&Cancel"),
                                                QStringLiteral("Select &All")};
        QTest::newRow("Chinese_S") << QStringLiteral("Chinese_S")
                                   << QStringList{QStringLiteral("从剪贴板导入文件"),
                                                  QStringLiteral("导入(&I)"), QStringLiteral("取消(&C)"),
                                                  QStringLiteral("全选(&A)")};
    }

    void theCaptionsComeFromTheLanguageFile()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, captions);
        // The language is set before the dialog is built, since the captions are read straight
        // after construction.
        m_app.context->CurrentLanguage = language;
        InputDialog dialog(*m_app.context, *m_app.session);
        QCOMPARE(dialog.windowTitle(), captions.at(0));
        QCOMPARE(dialog.insertButton()->text(), captions.at(1));
        QCOMPARE(dialog.cancelButton()->text(), captions.at(2));
        QCOMPARE(dialog.selectAll()->text(), captions.at(3));
        QCOMPARE(dialog.label()->text(), QString());
        // The object names are the same for both languages, so code can find the widgets by name
        // whatever their captions are.
        QCOMPARE(dialog.insertButton()->objectName(), QStringLiteral("Command1_0"));
        QCOMPARE(dialog.cancelButton()->objectName(), QStringLiteral("Command1_1"));
        QCOMPARE(dialog.selectAll()->objectName(), QStringLiteral("Check1"));
        QCOMPARE(dialog.list()->objectName(), QStringLiteral("ListView1"));
        QCOMPARE(dialog.label()->objectName(), QStringLiteral("Label1"));
    }

    void theMenuCommandChecksTheCategoryFirst()
    {
        m_app.session->panels().setText(StatusPanels::CategoryKey, QString());
        MainForm window(*m_app.context, *m_app.session);
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        bool dialogShown = false;
        // If the command did open the dialog, its modal loop would run this timer, which notes the
        // fact and closes the window so that runCommand can return.
        QTimer::singleShot(0, this, [&dialogShown] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogShown = true;
                modal->close();
            }
        });
        // The command counts as run even though it ends at the message and no import starts.
        QVERIFY(window.runCommand(QStringLiteral("meu_Imput_Clipboard")));
        QCOMPARE(m_app.fakes->messageBox.shown().size(), 1);
        QCOMPARE(m_app.fakes->messageBox.last().text, QStringLiteral("Please select a category to import!"));
        QCOMPARE(m_app.fakes->messageBox.last().style, int(MessageBox::Information));
        QCOMPARE(m_app.fakes->messageBox.last().title, m_app.context->ProductName);
        // Without a modal loop the timer has not fired yet. Running the events here gives it its
        // look before the flag is checked, and while the local it refers to still exists.
        QCoreApplication::processEvents();
        QVERIFY(!dialogShown);
        m_app.session->setDataSaved(true);
    }

    void theMenuCommandShowsTheDialogModally()
    {
        const QString path = file(QStringLiteral("a.txt"));
        m_app.fakes->clipboard.setContent({path});
        MainForm window(*m_app.context, *m_app.session);
        m_app.session->setDataSaved(true);
        QString shownName;
        QStringList shownRows;
        // Set before runCommand, because that call does not return until the dialog closes; the
        // timer then fires inside the dialog's own event loop.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<InputDialog*>(QApplication::activeModalWidget());
            // With no InputDialog active, the name and the rows stay empty and the comparisons
            // below fail.
            if (dialog == nullptr)
                return;
            shownName = dialog->objectName();
            shownRows = rowTexts(dialog->list());
            // Ends the modal loop, which lets runCommand return.
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        });
        QVERIFY(window.runCommand(QStringLiteral("meu_Imput_Clipboard")));
        QCOMPARE(shownName, QStringLiteral("inputDialog"));
        QCOMPARE(shownRows, QStringList{path});
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        // Opening and cancelling the dialog does not mark the session as changed.
        QVERIFY(m_app.session->DataSaved());
    }
};

QTEST_MAIN(TestInputDialog)
#include "tst_InputDialog.moc"
