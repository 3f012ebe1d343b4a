/*
 * Writes small catalogs into a temporary folder, opens them with SlotSnapshot::open and checks
 * what the snapshot then reports. Before each test, init puts a catalog with one category and two
 * items at m_slot, and the tests replace, damage or rewrite that file before opening it. They
 * check that an open snapshot outlives the replacement of its file, that a damaged file is refused
 * with an error carrying its path, and that category paths and keys translate both ways.
 */
#include "SlotFiles.h"
#include "TestFiles.h"
#include "cli/SlotSnapshot.h"

#include <QTemporaryDir>
#include <QTest>

using namespace quillnest;
using namespace quillnest::test;

class tst_SlotSnapshot : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsTheFileAsItWasWhenOpened();
    void refusesWhatTheSlotCheckRefuses_data();
    void refusesWhatTheSlotCheckRefuses();
    void namesCategoriesByTheirPaths_data();
    void namesCategoriesByTheirPaths();

private:
    // A failed read gives a warning and the aliases gathered so far, so it is the caller's
    // comparison that fails the test.
    static QStringList aliasesOf(SlotSnapshot& snapshot)
    {
        QStringList aliases;
        const Status read = snapshot.forEachItem([&](const ItemRecord& item) {
            aliases.append(item.DefineName);
            return true;
        });
        if (!read)
            qWarning("%s", qPrintable(read.error().description()));
        return aliases;
    }

    QTemporaryDir m_dir;
    QString m_slot;
};

void tst_SlotSnapshot::init()
{
    // Qt Test skips the test function when a check in init fails, so no test runs without its
    // folder.
    QVERIFY(m_dir.isValid());
    m_slot = m_dir.filePath(QStringLiteral("Data0.dat"));
    writeSlot(m_slot, {{QStringLiteral("k1"), QStringLiteral("0_"), QStringLiteral("Old")}},
              {slotItem(QStringLiteral("k1"), QStringLiteral("old one"), QStringLiteral("/a/1")),
               slotItem(QStringLiteral("k1"), QStringLiteral("old two"), QStringLiteral("/a/2"))});
}

// A save writes the new catalog beside the slot and renames it over it; a command that opened the slot
// before reads the old file to its end, its tree and its items alike.
void tst_SlotSnapshot::readsTheFileAsItWasWhenOpened()
{
    // The snapshot has to be opened before the replacement and read after it; reading the tree or
    // the items earlier would prove nothing.
    Result<SlotSnapshot> snapshot = SlotSnapshot::open(m_slot);
    QVERIFY2(snapshot, qPrintable(snapshot.error().description()));

    const QString saved = m_dir.filePath(QStringLiteral("saved.dat"));
    writeSlot(saved, {{QStringLiteral("k9"), QStringLiteral("0_"), QStringLiteral("New")}},
              {slotItem(QStringLiteral("k9"), QStringLiteral("new one"), QStringLiteral("/b/1"))});
    QVERIFY(CatalogDatabase::compactFile(saved, m_slot));

    // Both catalogs hold one category, so the size alone cannot tell them apart; the path of k1
    // can, because the new catalog has just k9.
    QCOMPARE(snapshot.value().tree().size(), 1);
    QCOMPARE(snapshot.value().categories().pathOf(QStringLiteral("k1")), QStringLiteral("Old"));
    QCOMPARE(aliasesOf(snapshot.value()),
             QStringList({QStringLiteral("old one"), QStringLiteral("old two")}));

    // A second open of the same path finds the new item, which shows that the file really was
    // replaced while the first snapshot went on reading the old one.
    Result<SlotSnapshot> after = SlotSnapshot::open(m_slot);
    QVERIFY(after);
    QCOMPARE(aliasesOf(after.value()), QStringList{QStringLiteral("new one")});
}

void tst_SlotSnapshot::refusesWhatTheSlotCheckRefuses_data()
{
    // Either a keyword for the test to act on ("orphan", "cut") or the very bytes to write as the
    // file.
    QTest::addColumn<QByteArray>("damage");
    QTest::newRow("not a database") << QByteArray("not a catalog at all, only some text");
    QTest::newRow("a category under a parent no row has") << QByteArray("orphan");
    QTest::newRow("cut short") << QByteArray("cut");
}

void tst_SlotSnapshot::refusesWhatTheSlotCheckRefuses()
{
    QFETCH(QByteArray, damage);
    if (damage == "orphan") {
        writeSlot(m_slot, {{QStringLiteral("k2"), QStringLiteral("k1"), QStringLiteral("Lost")}}, {});
    } else if (damage == "cut") {
        // The first half stays, so the file still begins as a real catalog does and the damage
        // lies further on.
        const QByteArray whole = readBytes(m_slot);
        writeBytes(m_slot, whole.left(whole.size() / 2));
    } else {
        writeBytes(m_slot, damage);
    }
    // A check that fails inside a helper leaves just that helper; asking here ends the row before
    // a badly prepared file is opened.
    QVERIFY(!QTest::currentTestFailed());

    Result<SlotSnapshot> snapshot = SlotSnapshot::open(m_slot);
    QVERIFY(!snapshot);
    QCOMPARE(snapshot.error().path(), m_slot);
    QVERIFY2(snapshot.error().description().contains(m_slot), qPrintable(snapshot.error().description()));
}

void tst_SlotSnapshot::namesCategoriesByTheirPaths_data()
{
    QTest::addColumn<QString>("path");
    // An empty key means that the path must not be resolved.
    QTest::addColumn<QString>("key");
    QTest::newRow("top level") << QStringLiteral("Music") << QStringLiteral("m");
    QTest::newRow("nested, names trimmed") << QStringLiteral("Music\\Jazz\\Live") << QStringLiteral("l");
    QTest::newRow("two siblings of one name") << QStringLiteral("Music\\Rock") << QString();
    QTest::newRow("no such category") << QStringLiteral("Music\\Pop") << QString();
    QTest::newRow("a name alone is no path") << QStringLiteral("Jazz") << QString();
}

void tst_SlotSnapshot::namesCategoriesByTheirPaths()
{
    QFETCH(QString, path);
    QFETCH(QString, key);
    // The row l has blanks around both its parent key and its name, yet must be found as
    // Music\Jazz\Live. r1 and r2 share the path Music\Rock, so neither may be picked.
    writeSlot(m_slot,
              {{QStringLiteral("m"), QStringLiteral("0_"), QStringLiteral("Music")},
               {QStringLiteral("j"), QStringLiteral("m"), QStringLiteral("Jazz")},
               {QStringLiteral("l"), QStringLiteral(" j "), QStringLiteral(" Live ")},
               {QStringLiteral("r1"), QStringLiteral("m"), QStringLiteral("Rock")},
               {QStringLiteral("r2"), QStringLiteral("m"), QStringLiteral("Rock")}},
              {});
    Result<SlotSnapshot> snapshot = SlotSnapshot::open(m_slot);
    QVERIFY2(snapshot, qPrintable(snapshot.error().description()));

    Result<QString> found = snapshot.value().categories().keyOf(path);
    QCOMPARE(found ? found.value() : QString(), key);
    if (found)
        QCOMPARE(snapshot.value().categories().pathOf(key), path);
}

QTEST_APPLESS_MAIN(tst_SlotSnapshot)
#include "tst_SlotSnapshot.moc"
