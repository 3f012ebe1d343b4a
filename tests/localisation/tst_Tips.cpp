// The tips of the tip window: one tip per line of the tips file, and a uniform pick among them.
#include "FakeRandom.h"
#include "TestFiles.h"
#include "localisation/Tips.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quillnest;
using namespace Qt::StringLiterals;

using quillnest::test::FakeRandom;
using quillnest::test::writeBytes;

// Tips::parse() and Tips::pick() are tested on their own first; the later tests run them together
// through LoadTips() and next(), with FakeRandom handing out numbers fixed in advance.
class TestTips : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void pick_data();
    void pick();
    void everyTipCanCome();
    void loadTipsReadsAndPicks();
    void loadTipsRefuses_data();
    void loadTipsRefuses();
    void emptyFileHasNoTip();
    void nextPicksAgain();
};

// A line end closes a line and does not open a new one, so "a" with or without a final line end is
// one tip.
void TestTips::parse_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("tips");
    QTest::newRow("nothing") << QByteArray() << QStringList();
    QTest::newRow("one line, no end") << QByteArray("Press F2") << QStringList{u"Press F2"_s};
    QTest::newRow("one line with its end") << QByteArray("Press F2\n") << QStringList{u"Press F2"_s};
    QTest::newRow("LF") << QByteArray("a\nb\nc") << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("CR") << QByteArray("a\rb\rc\r") << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("CRLF") << QByteArray("a\r\nb\r\n") << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s};
    QTest::newRow("blank line kept") << QByteArray("a\r\n\r\nb\r\n") << QStringList{u"a"_s, u""_s, u"b"_s};
    // Only CR followed by LF counts as a single end. Here LF closes "a" and CR closes an empty
    // line, which leaves three tips.
    QTest::newRow("LF CR is two ends") << QByteArray("a\n\rb") << QStringList{u"a"_s, u""_s, u"b"_s};
    // One empty tip, in contrast to the empty input of the first row, which has none.
    QTest::newRow("only a line end") << QByteArray("\n") << QStringList{u""_s};
    QTest::newRow("blanks stay") << QByteArray("  two blanks  \n\t")
                                 << QStringList{u"  two blanks  "_s, u"\t"_s};
    // A hex escape takes in every hex digit that follows it. The blank and the "t" end the escapes
    // here; a letter from a to f in their place would be swallowed.
    QTest::newRow("UTF-8") << QByteArray("\xe6\xaf\x8f\xe6\x97\xa5 Tip\n\xc3\xa9t\xc3\xa9")
                           << QStringList{QString::fromUtf8("\xe6\xaf\x8f\xe6\x97\xa5 Tip"),
                                          QString::fromUtf8("\xc3\xa9t\xc3\xa9")};
}

void TestTips::parse()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, tips);
    QCOMPARE(Tips::parse(bytes), tips);
}

// Tips are numbered from 1, and 0 means that there is none. The rows fit the whole part of random
// * count, plus 1: 0.2499 * 4 is 0.9996 and gives 1, while 0.25 * 4 is 1 and gives 2.
void TestTips::pick_data()
{
    QTest::addColumn<double>("random");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("tip");
    QTest::newRow("no tips") << 0.5 << 0 << 0;
    QTest::newRow("zero gives the first") << 0.0 << 4 << 1;
    QTest::newRow("just below a quarter") << 0.2499 << 4 << 1;
    QTest::newRow("a quarter") << 0.25 << 4 << 2;
    QTest::newRow("just below one") << 0.9999 << 4 << 4;
    // 1.0 * 4 would lead to tip 5, so the result is held at the count.
    QTest::newRow("one stays the last") << 1.0 << 4 << 4;
    QTest::newRow("one tip") << 0.7 << 1 << 1;
}

void TestTips::pick()
{
    QFETCH(double, random);
    QFETCH(int, count);
    QFETCH(int, tip);
    QCOMPARE(Tips::pick(random, count), tip);
}

void TestTips::everyTipCanCome()
{
    // Equal slices of [0, 1): the middle of slice k gives tip k + 1, for every k.
    constexpr int kCount = 7;
    // The middle of a slice stays clear of rounding at its borders: k = 0 gives 0.5 / 7, about
    // 0.07, and tip 1; k = 6 gives 6.5 / 7, about 0.93, and tip 7.
    for (int k = 0; k < kCount; ++k)
        QCOMPARE(Tips::pick((k + 0.5) / kCount, kCount), k + 1);
}

void TestTips::loadTipsReadsAndPicks()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"TIPOFDAY.TXT"_s);
    writeBytes(file, "first\r\nsecond\r\n\r\nfourth\r\n");
    FakeRandom random;
    // The file has four tips, as the blank line counts and the last line end adds none. 0.6 * 4 is
    // 2.4, so tip 3 comes up, the blank one. Were blank lines dropped, 0.6 * 3 would give tip 2.
    random.expect({0.6});
    Tips tips;
    QVERIFY(tips.LoadTips(file, random));
    QCOMPARE(tips.tips(), (QStringList{u"first"_s, u"second"_s, u""_s, u"fourth"_s}));
    QCOMPARE(tips.CurrentTip(), 3);
    QCOMPARE(tips.currentText(), QString());
    // Seeding is left to the caller; loading only draws a number.
    QCOMPARE(random.timesSeeded(), 0);
}

void TestTips::loadTipsRefuses_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty name") << QString();
    QTest::newRow("missing file") << u"missing.txt"_s;
    QTest::newRow("a folder") << u"folder"_s;
}

// Loads a good file first, so that there is something to lose. The empty name is passed on as it
// is, because filePath() would turn it into the path of the folder.
void TestTips::loadTipsRefuses()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    const QString loaded = dir.filePath(u"loaded.txt"_s);
    writeBytes(loaded, "kept");
    FakeRandom random;
    // One number for the one load that succeeds.
    random.expect({0.0});
    Tips tips;
    QVERIFY(tips.LoadTips(loaded, random));
    // A refused file asks no random number and leaves the tips as they were.
    QVERIFY(!tips.LoadTips(name.isEmpty() ? name : dir.filePath(name), random));
    QCOMPARE(tips.tips(), QStringList{u"kept"_s});
    QCOMPARE(tips.CurrentTip(), 1);
}

void TestTips::emptyFileHasNoTip()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"empty.txt"_s);
    writeBytes(file, "");
    FakeRandom random;
    Tips tips;
    // An empty file is not a refused one: loading succeeds, and the tip number 0 tells that there
    // is nothing to show.
    QVERIFY(tips.LoadTips(file, random));
    QVERIFY(tips.tips().isEmpty());
    QCOMPARE(tips.CurrentTip(), 0);
    tips.next(random);
    QCOMPARE(tips.CurrentTip(), 0);
}

void TestTips::nextPicksAgain()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"tips.txt"_s);
    writeBytes(file, "a\nb\nc\n");
    FakeRandom random;
    // LoadTips() takes the first number and each next() one more. With three tips, 0.1 gives tip 1
    // twice, 0.9 * 3 = 2.7 gives tip 3 and 0.5 * 3 = 1.5 gives tip 2.
    random.expect({0.1, 0.1, 0.9, 0.5});
    Tips tips;
    QVERIFY(tips.LoadTips(file, random));
    QCOMPARE(tips.currentText(), u"a"_s);
    // The same tip may come twice in a row.
    tips.next(random);
    QCOMPARE(tips.currentText(), u"a"_s);
    tips.next(random);
    QCOMPARE(tips.currentText(), u"c"_s);
    tips.next(random);
    QCOMPARE(tips.currentText(), u"b"_s);
    QCOMPARE(tips.CurrentTip(), 2);
}

QTEST_GUILESS_MAIN(TestTips)
#include "tst_Tips.moc"
