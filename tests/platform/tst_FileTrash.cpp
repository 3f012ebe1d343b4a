/*
 * Moves files and folders to the trash and checks both ends: the entry has left its place, and the
 * trash holds its content with a record of where it came from. The environment points the home and
 * data folders into a temporary folder, so the user's own trash is not touched. The failing cases
 * check that the error number fits and that the files in the folder stay as they were.
 */
#include "EnvironmentOverride.h"
#include "TestFiles.h"
#include "TmpfsMount.h"
#include "platform/FileTrash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <memory>

using namespace quillnest;
using quillnest::test::entriesOf;
using quillnest::test::EnvironmentOverride;
using quillnest::test::readBytes;
using quillnest::test::TmpfsMount;
using quillnest::test::writeBytes;

namespace {

// The value of the "Path=" line of a .trashinfo file, as written.
QByteArray trashInfoPath(const QString& infoFile)
{
    const QList<QByteArray> lines = readBytes(infoFile).split('\n');
    for (const QByteArray& line : lines) {
        // The value stays percent-encoded: "Path=/w/a%20b" gives "/w/a%20b". With no such line the
        // result is empty.
        if (line.startsWith("Path="))
            return line.mid(5);
    }
    return {};
}

} // namespace

// GIO reads the home and the data folder once per process, so one pair serves every case here; each case
// starts from an empty trash.
class TestFileTrash : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void trashesWithEncodedOriginalPath_data();
    void trashesWithEncodedOriginalPath();
    void missingEntryFails_data();
    void missingEntryFails();
    void fileSystemWithoutTrashKeepsTheFile();

private:
    // Declared first and so destroyed last, after the overrides that point into it.
    QTemporaryDir m_home;
    std::unique_ptr<EnvironmentOverride> m_homeVariable;
    std::unique_ptr<EnvironmentOverride> m_dataVariable;
    QString m_dataHome;
    QString m_work;
};

void TestFileTrash::initTestCase()
{
    QVERIFY(m_home.isValid());
    // The files live beside the home, on its file system, so they go to the home's trash as on a desktop.
    m_dataHome = m_home.filePath(QStringLiteral("data"));
    m_work = m_home.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkpath(m_dataHome));
    // Both variables must be set before the first call that reaches GIO, as later changes would go
    // unnoticed in this process.
    m_homeVariable = std::make_unique<EnvironmentOverride>("HOME", m_home.path());
    m_dataVariable = std::make_unique<EnvironmentOverride>("XDG_DATA_HOME", m_dataHome);
}

void TestFileTrash::init()
{
    // Removing a folder that does not exist counts as success, so this also passes before the
    // first case, when there is no trash yet.
    QVERIFY(QDir(m_dataHome + QStringLiteral("/Trash")).removeRecursively());
    QVERIFY(QDir(m_work).removeRecursively());
    QVERIFY(QDir().mkpath(m_work));
}

void TestFileTrash::trashesWithEncodedOriginalPath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("folder");
    // "%41" is "A" once decoded: a trash that wrote the path unescaped would give it back as "100A x.txt".
    QTest::newRow("file with a percent sign and a space") << QStringLiteral("100%41 x.txt") << false;
    // The file sits two levels down, so finding it in the trash shows that the whole tree went
    // along.
    QTest::newRow("folder with its content") << QStringLiteral("doomed \"one\"") << true;
    QTest::newRow("file with non-ASCII letters") << QStringLiteral("r\u00e9sum\u00e9 \u4e2d.txt") << false;
}

void TestFileTrash::trashesWithEncodedOriginalPath()
{
    QFETCH(QString, name);
    QFETCH(bool, folder);
    const QString doomed = m_work + QLatin1Char('/') + name;
    if (folder) {
        QVERIFY(QDir().mkpath(doomed + QStringLiteral("/inner")));
        writeBytes(doomed + QStringLiteral("/inner/inside.txt"), "inside");
    } else {
        writeBytes(doomed, "doomed");
    }
    // Qt 6.4's own trash fell back to "./files/" under the current folder; nothing may land there.
    const QString previousCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_work));
    // A failing check returns early, and the guard restores the current folder then too; otherwise
    // later cases would run inside a folder that init deletes.
    const auto restoreCurrent = qScopeGuard([&] { QDir::setCurrent(previousCurrent); });

    const Status result = FileTrash::moveToTrash(doomed);

    QVERIFY2(result.ok(), qPrintable(result.error().description()));
    QVERIFY(!QFileInfo::exists(doomed));
    // The work folder is also the current one, so this catches both a leftover of the entry and a
    // stray "files" folder.
    QCOMPARE(entriesOf(m_work), QStringList());
    // The trash was emptied before this case, so no name is taken and the entry keeps its own. The
    // info file has the same name with ".trashinfo" added.
    const QString inTrash = m_dataHome + QStringLiteral("/Trash/files/") + name;
    if (folder)
        QCOMPARE(readBytes(inTrash + QStringLiteral("/inner/inside.txt")), QByteArray("inside"));
    else
        QCOMPARE(readBytes(inTrash), QByteArray("doomed"));
    const QByteArray path =
        trashInfoPath(m_dataHome + QStringLiteral("/Trash/info/") + name + QStringLiteral(".trashinfo"));
    // The percent sign has to be escaped itself: "100%41 x.txt" becomes "100%2541%20x.txt", which
    // contains neither a space nor "%41" and decodes back to the original name.
    QVERIFY2(!path.contains(' ') && !path.contains("%41"), path.constData());
    QCOMPARE(QUrl::fromPercentEncoding(path), QFileInfo(doomed).absoluteFilePath());
}

void TestFileTrash::missingEntryFails_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("number");
    // The two rows keep two errors apart: the folder is there but the file is not, or a folder on
    // the way is already missing.
    QTest::newRow("missing file") << QStringLiteral("missing.txt") << qint64(Error::FileNotFound);
    QTest::newRow("missing folder on the way")
        << QStringLiteral("missing/file.txt") << qint64(Error::PathNotFound);
}

void TestFileTrash::missingEntryFails()
{
    QFETCH(QString, path);
    QFETCH(qint64, number);
    // A bystander that must neither follow the missing entry into the trash nor disappear.
    writeBytes(m_work + QStringLiteral("/other.txt"), "x");

    const Status result = FileTrash::moveToTrash(m_work + QLatin1Char('/') + path);

    QVERIFY(!result.ok());
    QCOMPARE(result.error().number(), number);
    QCOMPARE(entriesOf(m_work), QStringList{QStringLiteral("other.txt")});
    QVERIFY(!QFileInfo::exists(m_dataHome + QStringLiteral("/Trash/files/other.txt")));
}

void TestFileTrash::fileSystemWithoutTrashKeepsTheFile()
{
    const QString mountPoint = m_home.filePath(QStringLiteral("small"));
    // The mount is a file system of its own, so the file cannot simply be renamed into the home's
    // trash.
    TmpfsMount mount(mountPoint, QStringLiteral("size=1m"));
    if (!mount.isMounted())
        QSKIP("mounting a tmpfs needs root");
    const QString file = mountPoint + QStringLiteral("/kept.txt");
    writeBytes(file, "kept");

    const Status result = FileTrash::moveToTrash(file);

    QVERIFY(!result.ok());
    QCOMPARE(result.error().number(), qint64(Error::FileAccess));
    // GIO's own words, which the delete command shows.
    QVERIFY(!result.error().description().isEmpty());
    QCOMPARE(readBytes(file), QByteArray("kept"));
    // The exact list also shows that the failed attempt left no trash folder on the mount.
    QCOMPARE(entriesOf(mountPoint), QStringList{QStringLiteral("kept.txt")});
}

QTEST_GUILESS_MAIN(TestFileTrash)
#include "tst_FileTrash.moc"
