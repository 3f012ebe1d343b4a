/*
 * Checks the folder helpers with fakes in place of the folder dialog, the message box and the
 * desktop shell, and with real temporary folders where writing is tried. A test scripts answers
 * with expect, calls the helper and then reads the fake to see what was asked or shown. The write
 * check reports in two ways, by its return value and by a message on failure, and has to leave the
 * folder's contents as they were.
 */
#include "FakeFolderChooser.h"
#include "FakeMessageBox.h"
#include "FakeShellActions.h"
#include "ImmutableFile.h"
#include "fileinfo/FolderTools.h"
#include "fileinfo/PathText.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using quillnest::FolderTools;
using quillnest::MessageBox;
using quillnest::PathText;
using quillnest::test::FakeFolderChooser;
using quillnest::test::FakeMessageBox;
using quillnest::test::FakeShellActions;

namespace {

// The temporary folder in the form the write check is given in these tests: native separators, and
// one at the end.
QString folderOf(const QTemporaryDir& dir)
{
    return PathText::withTrailingSeparator(QDir::toNativeSeparators(dir.path()));
}

} // namespace

class TestFolderTools : public QObject
{
    Q_OBJECT

private slots:
    void browseCancelled()
    {
        FakeFolderChooser chooser;
        chooser.expect(QString());
        // A cancel stays an empty string; with a separator added it would name the root folder.
        QCOMPARE(FolderTools::BrowseForFolder(chooser), QString());
        QCOMPARE(chooser.timesAsked(), 1);
    }

    void browseEndsInOneSeparator_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("folder") << "/home/ann/docs"
                                << "/home/ann/docs/";
        QTest::newRow("already ends in one") << "/home/ann/docs/"
                                             << "/home/ann/docs/";
        // The root is its own separator already, so nothing may be added.
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("spaces and chinese") << "/home/ann/我的 文件"
                                            << "/home/ann/我的 文件/";
    }
    void browseEndsInOneSeparator()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        FakeFolderChooser chooser;
        chooser.expect(chosen);
        QCOMPARE(FolderTools::BrowseForFolder(chooser), QDir::toNativeSeparators(expected));
    }

    void writableFolderLeavesNothingBehind()
    {
        QTemporaryDir dir;
        FakeMessageBox box;
        QVERIFY(FolderTools::IsFolderWritable(folderOf(dir), box));
        QVERIFY(box.shown().isEmpty());
        // The filter needs Hidden, or a leftover dot file would go unseen.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // A user's file that happens to be called WriteTest must come through the write check with its
    // bytes intact.
    void existingWriteTestIsKept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("WriteTest"));
        // The length is given because a plain C string would end at the NUL: 20 bytes up to the
        // line break, the NUL and 10 more make 31.
        const QByteArray content("the user's own file\n\0with a NUL", 31);
        {
            // The block closes this file, so its content is written out before the check runs.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(content), qint64(content.size()));
        }
        FakeMessageBox box;
        QVERIFY(FolderTools::IsFolderWritable(folderOf(dir), box));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), content);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("WriteTest")});
    }

    void missingFolderShowsItsError()
    {
        QTemporaryDir dir;
        FakeMessageBox box;
        box.expect(MessageBox::Ok);
        // Two levels are missing, so the last check can also show that no parent folder was
        // created.
        const QString missing = PathText::withTrailingSeparator(
            QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone/deeper"))));
        QVERIFY(!FolderTools::IsFolderWritable(missing, box));
        QCOMPARE(box.shown().size(), 1);
        // The message names the folder without the trailing separator it was passed with.
        QCOMPARE(box.last().text, QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone/deeper"))) +
                                      QStringLiteral(": Path not found"));
        QCOMPARE(box.last().style, 0);
        QCOMPARE(box.last().title, QString());
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("gone"))));
    }

    void protectedFolderSaysProtectedMode()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("locked"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("locked")));
        // The immutable flag keeps even root from creating files inside, which plain permission
        // bits do not. Declared after dir, the object is destroyed before the temporary folder is
        // removed.
        quillnest::test::ImmutableFile immutable(folder);
        if (!immutable.isActive())
            QSKIP("chattr +i is not possible here");
        FakeMessageBox box;
        box.expect(MessageBox::Ok);
        QVERIFY(!FolderTools::IsFolderWritable(
            PathText::withTrailingSeparator(QDir::toNativeSeparators(folder)), box));
        QCOMPARE(box.shown().size(), 1);
        // The two blanks are part of the expected text.
        QCOMPARE(box.last().text, QStringLiteral("protected  mode"));
        QCOMPARE(box.last().style, 0);
        QCOMPARE(box.last().title, QString());
    }

    void properties_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("desktop shows them") << true;
        QTest::newRow("desktop declines") << false;
    }
    // The desktop's answer is passed on as it is, and so is the path with its blank.
    void properties()
    {
        QFETCH(bool, accepted);
        FakeShellActions shell;
        shell.expect(FakeShellActions::Action::Properties, accepted);
        const QString path = QStringLiteral("/home/ann/my file.txt");
        QCOMPARE(FolderTools::ShowFileProperties(path, shell), accepted);
        QCOMPARE(shell.calls().size(), 1);
        QCOMPARE(shell.calls().constFirst().target, path);
    }
};

QTEST_GUILESS_MAIN(TestFolderTools)
#include "tst_FolderTools.moc"
