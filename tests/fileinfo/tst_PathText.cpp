/*
 * Checks the path helpers of PathText as pure text work: adding a final separator, cutting a path
 * into folder and file name, cutting a text at its last dot, and telling network paths and their
 * machine names. Qt Test runs a slot once for each row that the slot of the same name ending in
 * _data has added. Input and expected text both pass through native(), so the comparison is made
 * in the form the platform uses. The paths are plain strings; no file or folder of these names is
 * created.
 */
#include "fileinfo/PathText.h"

#include <QDir>
#include <QTest>

using quillnest::Error;
using quillnest::PathText;

// Rows are written with "/" and turned into native paths, so the same table holds on every platform.
static QString native(const QString& path)
{
    // On Windows "/home/ann" becomes "\home\ann"; on Unix the text comes back unchanged.
    return QDir::toNativeSeparators(path);
}

class TestPathText : public QObject
{
    Q_OBJECT

private slots:
    void separatorIsTheNativeOne() { QCOMPARE(PathText::separator(), QDir::separator()); }

    void trailingSeparator_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << "/home/ann"
                                 << "/home/ann/";
        // A separator that is already there must not be doubled.
        QTest::newRow("present") << "/home/ann/"
                                 << "/home/ann/";
        QTest::newRow("root") << "/"
                              << "/";
        // An empty path stays empty: adding a separator would turn "no folder" into "/", the root.
        QTest::newRow("empty names no folder") << ""
                                               << "";
    }
    void trailingSeparator()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(PathText::withTrailingSeparator(native(path)), native(expected));
    }

    // The cut is made after the last separator, and the folder half keeps that separator. This is
    // why joining the halves gives the path back without adding anything.
    void nameAndFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("folder");
        QTest::newRow("file in folder") << "/home/ann/notes.txt"
                                        << "notes.txt"
                                        << "/home/ann/";
        // With nothing after the last separator the whole path is the folder and the name is
        // empty; "ann" is not taken for a file.
        QTest::newRow("ends in separator") << "/home/ann/"
                                           << ""
                                           << "/home/ann/";
        // Without a separator the folder is empty, not "." or the current folder.
        QTest::newRow("bare name") << "notes.txt"
                                   << "notes.txt"
                                   << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("root") << "/"
                              << ""
                              << "/";
        // Both leading separators must survive in the folder, or the result would no longer name a
        // network share.
        QTest::newRow("network file") << "//server/share/a.txt"
                                      << "a.txt"
                                      << "//server/share/";
        QTest::newRow("quotes") << "/tmp/say \"hi\".txt"
                                << "say \"hi\".txt"
                                << "/tmp/";
        // A line break is an ordinary character in both halves, so the cut must not depend on
        // matching line by line.
        QTest::newRow("newline") << "/tmp/two\nlines/x\ny.txt"
                                 << "x\ny.txt"
                                 << "/tmp/two\nlines/";
        QTest::newRow("spaces") << "/tmp/with spaces/my file .doc"
                                << "my file .doc"
                                << "/tmp/with spaces/";
        QTest::newRow("chinese") << "/文档/年度 报告.txt"
                                 << "年度 报告.txt"
                                 << "/文档/";
        // Doubled separators are kept as they are: "/a//b" gives "/a//" and "b". Tidying them
        // would break the rule that the halves add up to the path.
        QTest::newRow("doubled separator") << "/a//b"
                                           << "b"
                                           << "/a//";
    }
    void nameAndFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        QFETCH(QString, folder);
        QCOMPARE(PathText::GetFileNameFromPath(native(path)), native(fileName));
        QCOMPARE(PathText::GetFolderFromPath(native(path)), native(folder));
        // The two halves always give the path back.
        QCOMPARE(PathText::GetFolderFromPath(native(path)) + PathText::GetFileNameFromPath(native(path)),
                 native(path));
    }

    // RemoveExtension and GetExtension cut at the same place, the last dot of the text, and
    // neither returns the dot itself.
    void extension_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("withoutExtension");
        QTest::addColumn<QString>("extension");
        QTest::newRow("one dot") << "report.txt"
                                 << "report"
                                 << "txt";
        QTest::newRow("two dots") << "archive.tar.gz"
                                  << "archive.tar"
                                  << "gz";
        QTest::newRow("no dot") << "README"
                                << "README"
                                << "";
        QTest::newRow("full path") << "/home/ann/notes.txt"
                                   << "/home/ann/notes"
                                   << "txt";
        // The dot is looked for in the whole text, not just in the file name. Here the last one
        // lies in "v1.2", so the halves are "/opt/v1" and "2/README". A caller that wants a file's
        // own extension has to pass the name alone.
        QTest::newRow("dotted folder, undotted name") << "/opt/v1.2/README"
                                                      << "/opt/v1"
                                                      << "2/README";
        QTest::newRow("starts with its only dot") << ".profile"
                                                  << ""
                                                  << "profile";
        // The result is the same as for "name" without a dot, so the two halves do not tell
        // whether a dot was there.
        QTest::newRow("ends in a dot") << "name."
                                       << "name"
                                       << "";
        QTest::newRow("only a dot") << "."
                                    << ""
                                    << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("spaces around dot") << "my file . doc"
                                           << "my file "
                                           << " doc";
        QTest::newRow("chinese") << "报告.文档"
                                 << "报告"
                                 << "文档";
    }
    void extension()
    {
        QFETCH(QString, text);
        QFETCH(QString, withoutExtension);
        QFETCH(QString, extension);
        QCOMPARE(PathText::RemoveExtension(native(text)), native(withoutExtension));
        // The extension also goes through native(), because the dotted folder row expects a
        // separator inside it.
        QCOMPARE(PathText::GetExtension(native(text)), native(extension));
    }

    // The network column belongs to isNetworkPath, the other two to GetUncMachineName. They are
    // separate answers: a path can be a network path without yielding a name, and a name result
    // alone does not prove a network path.
    void machineName_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("network");
        QTest::addColumn<bool>("hasName");
        QTest::addColumn<QString>("machine");
        QTest::newRow("share file") << "//server/share/x" << true << true << "server";
        QTest::newRow("share root") << "//server/" << true << true << "server";
        QTest::newRow("address") << "//192.168.1.5/pub/a.txt" << true << true << "192.168.1.5";
        QTest::newRow("chinese name") << "//服务器/共享/a" << true << true << "服务器";
        // The name has to be closed by a separator; without one the call fails with
        // InvalidArgument, although the path counts as a network path.
        QTest::newRow("no separator after name") << "//server" << true << false << "";
        // The third separator closes the name at once, so the name is empty, yet the call
        // succeeds.
        QTest::newRow("three separators") << "///x/y" << true << true << "";
        QTest::newRow("local path") << "/home/ann/x" << false << true << "hom";
#ifdef Q_OS_WIN
        // On Windows a doubled separator anywhere makes a network path; on the other platforms it
        // must stand at the front, so the same text expects false below.
        QTest::newRow("doubled in the middle") << "a//b/c" << true << true << "";
        QTest::newRow("doubled after a drive") << "C:/a//b/c" << true << true << "";
#else
        QTest::newRow("doubled in the middle") << "a//b/c" << false << true << "";
        QTest::newRow("doubled after a folder") << "/home//ann/x" << false << true << "hom";
#endif
    }
    void machineName()
    {
        QFETCH(QString, path);
        QFETCH(bool, network);
        QFETCH(bool, hasName);
        QFETCH(QString, machine);
        QCOMPARE(PathText::isNetworkPath(native(path)), network);
        const auto name = PathText::GetUncMachineName(native(path));
        QCOMPARE(name.ok(), hasName);
        // A Result holds either a value or an error, so hasName decides which of the two may be
        // read.
        if (hasName)
            QCOMPARE(name.value(), machine);
        else
            QCOMPARE(name.error().number(), qint64(Error::InvalidArgument));
    }
};

// The tests need no application object, so none is made. The moc output is included because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestPathText)
#include "tst_PathText.moc"
