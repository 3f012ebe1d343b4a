/*
 * Drives the item properties dialog against a working catalog on disk, with the file dialog,
 * message box and ping replaced by fakes. Before each test, init() puts the same four records into
 * the database and into the session's list model, so a row number means the same item in both. A
 * test builds the dialog on one record, edits or clicks, then compares the stored row, the model
 * row and, where it matters, the session's saved flag. The last two tests reach the dialog through
 * the main window's menu command instead. Answers the fakes must give are queued before the action
 * that asks for them.
 */
#include "FakePlatform.h"
#include "FifoWatchdog.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "commands/ItemProperties.h"
#include "fileinfo/FileInfoText.h"
#include "fileinfo/PathText.h"
#include "items/ItemListModel.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"
#include "ui/items/ItemPropertiesDialog.h"
#include "ui/language/LocaleFont.h"
#include "ui/mainwindow/MainForm.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace quillnest;
using namespace Qt::StringLiterals;

namespace {

// Each FileIndex in the records ends in this key, and stored() finds rows by listing this
// category, so the records must keep it.
const QString kCategory = u"K4_"_s;

} // namespace

class TestItemPropertiesDialog : public QObject
{
    Q_OBJECT

private:
    // Qt Test runs all the tests on one object, so these members live on from test to test. init()
    // and cleanup() must therefore renew whatever a test changes.
    test::MainWindowFixture m_app;
    // Held by pointer so that cleanup() can delete the folder between tests and init() can make a
    // new one.
    std::unique_ptr<QTemporaryDir> m_dir;
    // The order matters: the tests pick records by position, and position n here is row n of the
    // list model.
    QList<ItemRecord> m_items;
    // Ends with a separator, so file names can be appended to it directly.
    QString m_folder;

    // Opens the catalog anew by the session's current connection string. A QVERIFY cannot be used
    // here because it returns without a value, so a failure ends the whole test program through
    // qFatal. A test that redirects the connection string must not call this, or stored(),
    // afterwards.
    CatalogDatabase open()
    {
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
        if (!catalog)
            qFatal("the working catalog does not open");
        return std::move(catalog).value();
    }
    // Reads a row back over a connection of its own, so it shows what reached the database and not
    // what the list model holds. An unknown FileIndex gives a default record, which makes the
    // caller's comparison fail.
    ItemRecord stored(const QString& fileIndex)
    {
        const QList<ItemRecord> items = open().itemsOfCategory(kCategory).value();
        for (const ItemRecord& item : items) {
            if (item.FileIndex == fileIndex)
                return item;
        }
        return {};
    }
    // Keyboard focus is only real in an active window, hence the wait. A failing QVERIFY here
    // leaves just this helper: the test is marked as failed, but its remaining lines still run.
    static void activate(QWidget& dialog)
    {
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    }

private slots:
    void init()
    {
        // Comes before m_folder is worked out, since that path lies inside this directory.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_app.start());
        // Fixed here because several tests compare English texts; the caption test sets its own
        // language over it.
        m_app.context->CurrentLanguage = u"English"_s;
        m_folder = m_dir->filePath(u"files"_s) + QDir::separator();
        QVERIFY(QDir().mkpath(m_folder));
        // The 2000 bytes are what the size box is checked against in theShownFields.
        test::writeBytes(m_folder + u"report.txt"_s, QByteArray(2000, 'r'));
        // One record for each case of the size box: a file that exists, one that is never written,
        // one on a network machine and a named pipe. The quotes and the "<b>" in the comments must
        // come back as plain characters from the database and the comment box.
        m_items = {{kCategory, u"1#K4_"_s, u"report alias"_s, u"report.txt"_s, m_folder + u"report.txt"_s,
                    u"2026-02-03 04:05:06"_s, u"about \"it\""_s},
                   {kCategory, u"2#K4_"_s, u"gone alias"_s, u"gone.txt"_s, m_folder + u"gone.txt"_s,
                    u"2026-02-04 05:06:07"_s, u"deleted <b>"_s},
                   {kCategory, u"3#K4_"_s, u"shared alias"_s, u"shared.doc"_s, u"//nas/docs/shared.doc"_s,
                    u"2026-02-05 06:07:08"_s, u"on the server"_s},
                   {kCategory, u"4#K4_"_s, u"pipe alias"_s, u"pipe"_s, m_folder + u"pipe"_s,
                    u"2026-02-06 07:08:09"_s, u"a named pipe"_s}};
#ifdef Q_OS_UNIX
        // Mode 0600 lets the owner read and write the pipe. Nobody writes to it, so a blocking
        // open for reading would wait without end.
        QCOMPARE(::mkfifo(QFile::encodeName(m_folder + u"pipe"_s).constData(), 0600), 0);
#endif
        CatalogDatabase catalog = open();
        for (const ItemRecord& item : std::as_const(m_items))
            QVERIFY(catalog.insertItem(item));
        // The model gets the same records in the same order as the database, which lets one
        // expected record be compared with both.
        m_app.session->items().setItems(m_items, kCategory);
        // Starts as saved, so a test can tell whether its own action cleared the flag.
        m_app.session->setDataSaved(true);
    }

    // Runs after a failed test too. The application is finished before its files' folder is
    // deleted.
    void cleanup()
    {
        m_app.finish();
        m_dir.reset();
    }

    void theCaptionsComeFromTheLanguageFile_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("captions"); // title, OK, Cancel, the five labels, the browse button
        QTest::newRow("English") << u"English"_s
                                 << QStringList{u"Propterties"_s,  u"OK"_s,          u"Cancel"_s,
                                                u"File Name:"_s,   u"Local File:"_s, u"Size:"_s,
                                                u"Insert time:"_s, u"Comment:"_s,    u"...."_s};
        QTest::newRow("Chinese_T") << u"Chinese_T"_s << QStringList{u"內容"_s,       u"確定"_s,   u"取消"_s,
                                                                    u"檔名："_s,     u"位置："_s, u"大小："_s,
                                                                    u"加入時間："_s, u"備註："_s, u"...."_s};
    }

    void theCaptionsComeFromTheLanguageFile()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, captions);
        // Set before the dialog is built, as nothing later in the test tells the dialog to change
        // its texts.
        m_app.context->CurrentLanguage = language;
        ItemPropertiesDialog dialog(*m_app.context, *m_app.session, m_items.at(0));
        QCOMPARE(dialog.objectName(), u"FilePropterty"_s);
        QCOMPARE(dialog.windowTitle(), captions.at(0));
        QCOMPARE(dialog.okButton()->text(), captions.at(1));
        QCOMPARE(dialog.cancelButton()->text(), captions.at(2));
        for (int i = 0; i < ItemPropertiesDialog::kFieldCount; ++i) {
            const auto field = ItemPropertiesDialog::Field(i);
            QCOMPARE(dialog.field(field)->objectName(), u"Text2_%1"_s.arg(i));
            auto* label = dialog.findChild<QLabel*>(u"Label1_%1"_s.arg(i));
            QVERIFY(label);
            QCOMPARE(label->buddy(), dialog.field(field));
            // Captions 0 to 2 are the title and the two buttons, so the field labels start at 3.
            // For i = 2 this reads caption 5, "Size:" in the English row, and the comment label
            // follows at 7.
            QCOMPARE(label->text(), captions.at(3 + i));
        }
        auto* commentLabel = dialog.findChild<QLabel*>(u"Label2"_s);
        QVERIFY(commentLabel);
        QCOMPARE(commentLabel->text(), captions.at(7));
        QCOMPARE(dialog.browseButton()->text(), captions.at(8));
        QCOMPARE(dialog.commentBox()->objectName(), u"Text1"_s);
        QCOMPARE(dialog.browseButton()->objectName(), u"Command1"_s);
        QCOMPARE(dialog.okButton()->objectName(), u"Command2_0"_s);
        QCOMPARE(dialog.cancelButton()->objectName(), u"Command2_1"_s);
        // The font family depends on the machine, so the expected one is taken from a line edit
        // that went through the same call instead of being written out.
        QLineEdit reference;
        ApplyLocaleFont(&reference);
        QCOMPARE(dialog.field(ItemPropertiesDialog::FileNameField)->font().family(),
                 reference.font().family());
    }

    void theShownFields_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("machineAnswers"); // -1: no ping
        QTest::addColumn<QString>("size");
        // A deleted file and a machine that gives no answer are shown with the same text, so the
        // box does not tell them apart.
        const QString notFound = u"File Not Found!"_s;
        QTest::newRow("a file there") << 0 << -1 << FileInfoText::sizeText(2000, QLocale());
        QTest::newRow("a deleted file") << 1 << -1 << notFound;
        QTest::newRow("a machine that does not answer") << 2 << 0 << notFound;
        // Opening a pipe waits for a writer: the dialog once froze the whole program on it.
        QTest::newRow("a named pipe") << 3 << -1 << FileInfoText::sizeText(0, QLocale());
    }

    void theShownFields()
    {
        QFETCH(int, row);
        QFETCH(int, machineAnswers);
        QFETCH(QString, size);
        // With -1 no ping is queued. With 0 the comparison yields false, so the fake reports that
        // "nas" does not answer. It is queued before the dialog exists, so it is ready whenever
        // the dialog asks.
        if (machineAnswers >= 0)
            m_app.fakes->ping.expect(u"nas"_s, machineAnswers == 1);
        const ItemRecord& item = m_items.at(row);
        ItemPropertiesDialog dialog(*m_app.context, *m_app.session, item, row);
        // Set up before the dialog is shown, for every data row, though only row 3 is about the
        // pipe. A true from release() means that the dialog opened it.
        test::FifoWatchdog watchdog(m_folder + u"pipe"_s);
        activate(dialog);
        QVERIFY2(!watchdog.release(), "the dialog opened the pipe");
        QCOMPARE(dialog.field(ItemPropertiesDialog::FileNameField)->text(), item.Filename);
        QCOMPARE(dialog.field(ItemPropertiesDialog::FolderField)->text(),
                 PathText::GetFolderFromPath(item.LocalFile));
        QCOMPARE(dialog.field(ItemPropertiesDialog::SizeField)->text(), size);
        QCOMPARE(dialog.field(ItemPropertiesDialog::InsertTimeField)->text(), item.InsertTime);
        QCOMPARE(dialog.commentBox()->toPlainText(), item.Comment);
        QCOMPARE(dialog.ItemPath(), item.LocalFile);
        auto* identifier = dialog.findChild<QLabel*>(u"Label3"_s);
        QVERIFY(identifier);
        QCOMPARE(identifier->text(), item.FileIndex);
    }

    void focusOnABoxSelectsItsText()
    {
        ItemPropertiesDialog dialog(*m_app.context, *m_app.session, m_items.at(0), 0);
        activate(dialog);
        for (int i = 0; i < ItemPropertiesDialog::kFieldCount; ++i) {
            QLineEdit* box = dialog.field(ItemPropertiesDialog::Field(i));
            // Focus is taken away and the selection cleared first. Otherwise a box that already
            // had both would pass without having received any new focus event.
            dialog.commentBox()->setFocus(Qt::OtherFocusReason);
            box->deselect();
            // A QLineEdit selects its text by itself when focus comes by Tab or by a shortcut, but
            // not for this reason, so a selection here has to come from the dialog's own handling.
            box->setFocus(Qt::OtherFocusReason);
            QVERIFY(box->hasFocus());
            QCOMPARE(box->selectedText(), box->text());
        }
    }

    void editingTheCommentRewritesTheFourColumns()
    {
        ItemPropertiesDialog dialog(*m_app.context, *m_app.session, m_items.at(0), 0);
        activate(dialog);
        // The apostrophe, the double quotes and the line break must all reach the database
        // unchanged.
        dialog.commentBox()->setPlainText(u"it's \"quoted\"\nover two lines"_s);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        ItemRecord expected = m_items.at(0);
        expected.Comment = u"it's \"quoted\"\nover two lines"_s;
        QCOMPARE(stored(expected.FileIndex), expected);
        QCOMPARE(m_app.session->items().item(0), expected);
        // The neighbouring row is read back as well, to show that the update touched only the row
        // with this FileIndex.
        QCOMPARE(stored(m_items.at(1).FileIndex), m_items.at(1));
        QVERIFY(!m_app.session->DataSaved());
    }

    // Leading and trailing spaces survive, and the insert time is free text that need not be a
    // date. The expected record keeps its old LocalFile: typing another file name does not change
    // the path. The record's file does not exist, which must not stop the save.
    void editedTextsAreStoredAsTyped()
    {
        ItemPropertiesDialog dialog(*m_app.context, *m_app.session, m_items.at(1), 1);
        activate(dialog);
        dialog.field(ItemPropertiesDialog::FileNameField)->setText(u" \"quoted\" name's.txt "_s);
        dialog.field(ItemPropertiesDialog::InsertTimeField)->setText(u"  yesterday "_s);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        ItemRecord expected = m_items.at(1);
        expected.Filename = u" \"quoted\" name's.txt "_s;
        expected.InsertTime = u"  yesterday "_s;
        QCOMPARE(stored(expected.FileIndex), expected);
        QCOMPARE(m_app.session->items().item(1), expected);
    }

    void browsingPointsTheItemAtAnotherFile()
    {
        const QString other = m_folder + u"sub/other file.bin"_s;
        QVERIFY(QDir().mkpath(m_folder + u"sub"_s));
        test::writeBytes(other, QByteArray(5000, 'o'));
        ItemPropertiesDialog dialog(*m_app.context, *m_app.session, m_items.at(0), 0);
        activate(dialog);
        // A list with one path plays the user's choice; the cancelled browse below uses an empty
        // list.
        m_app.fakes->fileDialog.expect({other});
        QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
        QCOMPARE(m_app.fakes->fileDialog.asked().size(), 1);
        QCOMPARE(m_app.fakes->fileDialog.asked().first().title, u"Select 1 File"_s);
        QCOMPARE(m_app.fakes->fileDialog.asked().first().filters, ItemProperties::browseFilters());
        QCOMPARE(m_app.fakes->fileDialog.asked().first().selectedFilter, 0);
        // "Select 1 File": a dialog that let several be chosen would drop all but the first.
        QVERIFY(!m_app.fakes->fileDialog.asked().first().several);
        QCOMPARE(dialog.field(ItemPropertiesDialog::FileNameField)->text(), u"other file.bin"_s);
        QCOMPARE(dialog.field(ItemPropertiesDialog::FolderField)->text(), m_folder + u"sub/"_s);
        QCOMPARE(dialog.field(ItemPropertiesDialog::SizeField)->text(),
                 FileInfoText::sizeText(5000, QLocale()));
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        // Only the name and the path follow the chosen file. The alias, insert time and comment
        // stay those of the old record.
        ItemRecord expected = m_items.at(0);
        expected.Filename = u"other file.bin"_s;
        expected.LocalFile = other;
        QCOMPARE(stored(expected.FileIndex), expected);
        QCOMPARE(m_app.session->items().item(0), expected);
    }

    void aCancelledBrowseKeepsThePath()
    {
        ItemPropertiesDialog dialog(*m_app.context, *m_app.session, m_items.at(0), 0);
        activate(dialog);
        // Kept from before the browse, so the later comparison shows that cancelling left the box
        // alone, whatever it held.
        const QString sizeShown = dialog.field(ItemPropertiesDialog::SizeField)->text();
        m_app.fakes->fileDialog.expect({});
        QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
        QCOMPARE(dialog.ItemPath(), m_items.at(0).LocalFile);
        QCOMPARE(dialog.field(ItemPropertiesDialog::FileNameField)->text(), m_items.at(0).Filename);
        QCOMPARE(dialog.field(ItemPropertiesDialog::SizeField)->text(), sizeShown);
        // OK after a cancelled browse still goes through saving, and must write back exactly the
        // record that was there.
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(stored(m_items.at(0).FileIndex), m_items.at(0));
    }

    void aFailingSaveIsToldAndCloses()
    {
        ItemPropertiesDialog dialog(*m_app.context, *m_app.session, m_items.at(0), 0);
        activate(dialog);
        // Changed only once the dialog is up. The folder "missing" is never created, so the
        // catalog cannot be opened there and the save fails.
        m_app.session->setConnString(m_dir->filePath(u"missing/working.dat"_s));
        dialog.commentBox()->setPlainText(u"lost"_s);
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        QCOMPARE(m_app.fakes->messageBox.shown().size(), 1);
        QVERIFY(m_app.fakes->messageBox.last().text.startsWith(u"Unkonw Error:"_s));
        // The prefix has 13 characters, so the text needs at least 14: some detail of the error
        // has to follow it.
        QVERIFY(m_app.fakes->messageBox.last().text.size() > QStringLiteral("Unkonw Error:").size());
        QCOMPARE(m_app.fakes->messageBox.last().style, int(MessageBox::OkOnly | MessageBox::Exclamation));
        QCOMPARE(m_app.fakes->messageBox.last().title, u"Error"_s);
        QVERIFY(!dialog.isVisible());
        // After a failed save the list must still agree with the catalog, so neither the model row
        // nor the saved flag may change. The database is not read here, because the connection
        // string no longer leads to it.
        QCOMPARE(m_app.session->items().item(0), m_items.at(0));
        QVERIFY(m_app.session->DataSaved());
    }

    void cancelChangesNothing()
    {
        ItemPropertiesDialog dialog(*m_app.context, *m_app.session, m_items.at(0), 0);
        activate(dialog);
        // An edit is made first, because cancelling an untouched dialog would prove nothing.
        dialog.commentBox()->setPlainText(u"not kept"_s);
        QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(stored(m_items.at(0).FileIndex), m_items.at(0));
        QCOMPARE(m_app.session->items().item(0), m_items.at(0));
        QVERIFY(m_app.session->DataSaved());
    }

    void theMenuCommandOpensTheSelectedRow()
    {
        MainForm window(*m_app.context, *m_app.session);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Row 1 is the record whose file was never written, which is why the size text expected
        // below is the not-found one.
        window.list()->selectionModel()->setCurrentIndex(
            window.list()->model()->index(1, ItemListModel::AliasColumn),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QString shownIndex;
        QString shownSize;
        // The command does not return while the modal dialog is open, so the checks are queued
        // beforehand and run inside the dialog's own event loop. The dialog is gone once the
        // command returns, hence the copies into local strings.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<ItemPropertiesDialog*>(QApplication::activeModalWidget());
            // Without a dialog the strings stay empty and the comparison with the FileIndex fails
            // after the command.
            if (dialog == nullptr)
                return;
            shownIndex = dialog->fileIndex();
            // Fills the boxes at once, so the size can be read without relying on the dialog
            // having done so by the time this timer fires.
            dialog->refreshFileBoxes();
            shownSize = dialog->field(ItemPropertiesDialog::SizeField)->text();
            // Closing the dialog is what lets runCommand return.
            QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
        });
        QVERIFY(window.runCommand(u"meu_Properties"_s));
        QCOMPARE(shownIndex, m_items.at(1).FileIndex);
        QCOMPARE(shownSize, u"File Not Found!"_s);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void theMenuCommandWithoutASelectedRowDoesNothing()
    {
        MainForm window(*m_app.context, *m_app.session);
        // Clears only the selection; the current index is a separate thing in Qt and is not reset
        // by this call.
        window.list()->selectionModel()->clearSelection();
        bool dialogShown = false;
        QTimer::singleShot(0, this, [&dialogShown] {
            // Should a dialog open after all, it is closed here, so the test fails instead of
            // hanging in the modal loop.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                dialogShown = true;
                modal->close();
            }
        });
        // The command still counts as run, although there is no row for it to act on.
        QVERIFY(window.runCommand(u"meu_Properties"_s));
        // No modal loop has run the queued check if no dialog opened, so it gets its turn here,
        // while the local flag it writes to still exists.
        QCoreApplication::processEvents();
        QVERIFY(!dialogShown);
    }
};

QTEST_MAIN(TestItemPropertiesDialog)
#include "tst_ItemPropertiesDialog.moc"
