// The language files kept parsed: read once, read again when the file on disk is no longer the one parsed.
#include "TestFiles.h"
#include "localisation/LanguageCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quillnest;

using quillnest::test::writeBytes;

namespace {

const QString kSection = QStringLiteral("messagebox");
const QString kKey = QStringLiteral("10");

// A fixed time, so that no case depends on how fast the clock moves between two writes.
const QDateTime kWritten = QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC);

// Gives the file a chosen modification time. Call it after the content is written, since writing
// sets the time anew.
void setModified(const QString& path, const QDateTime& time)
{
    QFile file(path);
    // Opening for reading and writing keeps the content, whereas opening for writing alone would
    // empty the file. The time can be set only while the file is open.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
}

} // namespace

// Each test makes its own cache and changes the files under it. parseCount() tells whether a
// lookup read the file or was answered from memory, which the returned text alone would not show.
class TestLanguageCache : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void parsedOnceWhileUnchanged();
    void changedFileIsReadAgain_data();
    void changedFileIsReadAgain();
    void missingFileAppearsAndGoes();
    void unreadableFileGivesEmptyText_data();
    void unreadableFileGivesEmptyText();
    void filesAreKeptApart();

private:
    // Replacing the folder in init() deletes the one before it with its files, so there is no need
    // for a cleanup function.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_file;
};

// The file is named here but not created. A test that wants it to exist writes it, and the one
// about a missing file relies on its absence.
void TestLanguageCache::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_file = m_folder->filePath(QStringLiteral("English.ini"));
}

void TestLanguageCache::parsedOnceWhileUnchanged()
{
    writeBytes(m_file, "[messagebox]\n10=Leave?\n11=Cannot open\n[MainForm]\n16=&File \n");
    LanguageCache cache;
    // Nothing is read before the first lookup.
    QCOMPARE(cache.parseCount(m_file), 0);
    QCOMPARE(cache.value(m_file, kSection, kKey), QStringLiteral("Leave?"));
    QCOMPARE(cache.value(m_file, kSection, QStringLiteral("11")), QStringLiteral("Cannot open"));
    // Section names match without regard to case, and the space after the text in the file is
    // dropped.
    QCOMPARE(cache.value(m_file, QStringLiteral("MAINFORM"), QStringLiteral("16")), QStringLiteral("&File"));
    // An unknown key or section gives an empty text and does not cause another reading, so the
    // count stays at 1.
    QCOMPARE(cache.value(m_file, kSection, QStringLiteral("99")), QString());
    QCOMPARE(cache.value(m_file, QStringLiteral("NoSuchWindow"), QStringLiteral("0")), QString());
    QCOMPARE(cache.parseCount(m_file), 1);
}

void TestLanguageCache::changedFileIsReadAgain_data()
{
    QTest::addColumn<QByteArray>("edited");
    QTest::addColumn<int>("secondsLater");
    QTest::addColumn<QString>("expected");
    // Either sign alone must be enough: an editor may keep the time (a copy that preserves it) or the size.
    QTest::newRow("other size, same time")
        << QByteArray("[messagebox]\n10=Really leave now?\n") << 0 << "Really leave now?";
    // "Go away?" is as long as "Go home?", so the file size is the same and the time is the only
    // difference.
    QTest::newRow("same size, later time") << QByteArray("[messagebox]\n10=Go away?\n") << 60 << "Go away?";
    // An older time counts as well. The check must be for a different time, not for a later one.
    QTest::newRow("same size, earlier time")
        << QByteArray("[messagebox]\n10=Go away?\n") << -60 << "Go away?";
    // The old text must not survive from the first parse once its key is gone.
    QTest::newRow("key removed") << QByteArray("[messagebox]\n11=Cannot open\n") << 0 << "";
}

void TestLanguageCache::changedFileIsReadAgain()
{
    QFETCH(QByteArray, edited);
    QFETCH(int, secondsLater);
    QFETCH(QString, expected);
    writeBytes(m_file, "[messagebox]\n10=Go home?\n");
    setModified(m_file, kWritten);
    LanguageCache cache;
    // Puts the first version into the cache, so that the edit below meets a parsed file.
    QCOMPARE(cache.value(m_file, kSection, kKey), QStringLiteral("Go home?"));

    writeBytes(m_file, edited);
    setModified(m_file, kWritten.addSecs(secondsLater));

    QCOMPARE(cache.value(m_file, kSection, kKey), expected);
    // One reading for the first version and one for the edit. The repeated lookup after it must
    // not add a third.
    QCOMPARE(cache.parseCount(m_file), 2);
    QCOMPARE(cache.value(m_file, kSection, kKey), expected);
    QCOMPARE(cache.parseCount(m_file), 2);
}

void TestLanguageCache::missingFileAppearsAndGoes()
{
    LanguageCache cache;
    QCOMPARE(cache.value(m_file, kSection, kKey), QString());
    QCOMPARE(cache.value(m_file, kSection, kKey), QString());
    // That the file is missing is remembered too: two lookups count as one parse.
    QCOMPARE(cache.parseCount(m_file), 1);

    writeBytes(m_file, "[messagebox]\n10=Here now\n");
    QCOMPARE(cache.value(m_file, kSection, kKey), QStringLiteral("Here now"));

    QVERIFY(QFile::remove(m_file));
    QCOMPARE(cache.value(m_file, kSection, kKey), QString());
    // The three are the missing file, the file once it appeared, and its removal.
    QCOMPARE(cache.parseCount(m_file), 3);
}

void TestLanguageCache::unreadableFileGivesEmptyText_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("a folder in its place") << true;
    QTest::newRow("over a megabyte") << false;
}

// Nothing is kept of a file that could not be read: once it is readable, the next lookup reads it.
void TestLanguageCache::unreadableFileGivesEmptyText()
{
    QFETCH(bool, folder);
    if (folder) {
        // Creates a folder under the file's own name, so the path exists but cannot be read as a
        // file.
        QVERIFY(QDir().mkpath(m_file));
    } else {
        // The wanted entry stands at the very start, so reading just the first part of the file
        // would return "Too big". The filler of 2 << 20, or 2097152, semicolons brings it over the
        // limit.
        QByteArray huge = "[messagebox]\n10=Too big\n";
        huge.append(QByteArray(2 << 20, ';'));
        writeBytes(m_file, huge);
    }
    LanguageCache cache;
    QCOMPARE(cache.value(m_file, kSection, kKey), QString());

    // The folder has to go before a file can take its name.
    if (folder)
        QVERIFY(QDir(m_file).removeRecursively());
    writeBytes(m_file, "[messagebox]\n10=Readable\n");
    // The same cache is asked again, so the earlier failure must not be kept as the answer.
    QCOMPARE(cache.value(m_file, kSection, kKey), QStringLiteral("Readable"));
}

void TestLanguageCache::filesAreKeptApart()
{
    const QString other = m_folder->filePath(QStringLiteral("Chinese_S.ini"));
    writeBytes(m_file, "[messagebox]\n10=English text\n");
    writeBytes(other, "[messagebox]\n10=中文\n");
    LanguageCache cache;
    QCOMPARE(cache.value(m_file, kSection, kKey), QStringLiteral("English text"));
    QCOMPARE(cache.value(other, kSection, kKey), QStringLiteral("中文"));
    // Goes back to the first file after the second was read. The counts of 1 show that neither
    // pushed the other out.
    QCOMPARE(cache.value(m_file, kSection, kKey), QStringLiteral("English text"));
    QCOMPARE(cache.parseCount(m_file), 1);
    QCOMPARE(cache.parseCount(other), 1);
}

// Runs without an application object, since nothing here needs an event loop.
QTEST_APPLESS_MAIN(TestLanguageCache)
#include "tst_LanguageCache.moc"
