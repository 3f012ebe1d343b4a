/*
 * Checks the two uses of an item's alias: saving a typed text as the alias, and renaming the
 * item's file to it. The items are put both into the catalog and into the list, and their files,
 * where a test needs them, into a folder inside the fixture's directory. After each command the
 * tests compare the catalog row, the list row, the folder's entries and the DataSaved flag,
 * because a rename has to keep all of them in step. RenameFileToAlias is tested on a file alone,
 * renameFilesToAliases on selected rows, and DefineNameAsFilename with its message box.
 */
#include "CatalogFixture.h"
#include "SqliteProbe.h"
#include "TestFiles.h"
#include "commands/ItemAlias.h"
#include "fileinfo/PathText.h"
#include "items/ItemListModel.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QTest>

using namespace quillnest;
using namespace Qt::StringLiterals;

namespace {

const QString kCategory = QStringLiteral("K7_");

} // namespace

class TestItemAlias : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<test::CatalogFixture> m_fixture;
    // The folder for the test files; init sets it, so file() gives usable paths from then on.
    QString m_files;

    // An item whose every text differs from every other item's.
    ItemRecord itemFor(int number, const QString& alias, const QString& path) const
    {
        // The file name is taken from the path, so the two agree from the start. Number 2 gives
        // "2#K7_" and the time "2026-03-02 10:00:02", as arg fills both places of %1.
        return {kCategory,
                QStringLiteral("%1#K7_").arg(number),
                alias,
                PathText::GetFileNameFromPath(path),
                path,
                QStringLiteral("2026-03-0%1 10:00:0%1").arg(number),
                QStringLiteral("comment \"%1\"").arg(number)};
    }

    // The items in the catalog and in the list, the list showing them in this order.
    void catalogue(const QList<ItemRecord>& items)
    {
        // The catalog comes first because the list is filled from it. DataSaved is set last, as
        // the state from which the tests watch for a change.
        CatalogDatabase catalog = m_fixture->open();
        for (const ItemRecord& item : items)
            QVERIFY(catalog.insertItem(item));
        QVERIFY(m_fixture->session.items().showCategory(m_fixture->session.ConnString(), kCategory));
        m_fixture->session.setDataSaved(true);
    }

    // Looks an item up by its FileIndex. If none has it, the empty record returned makes the
    // caller's comparison fail.
    ItemRecord stored(const QString& fileIndex)
    {
        const QList<ItemRecord> items = m_fixture->open().itemsOfCategory(kCategory).value();
        for (const ItemRecord& item : items) {
            if (item.FileIndex == fileIndex)
                return item;
        }
        return {};
    }

    QString file(const QString& name) const { return m_files + QDir::separator() + name; }

private slots:
    void init()
    {
        m_fixture = std::make_unique<test::CatalogFixture>();
        m_files = m_fixture->dir.filePath(QStringLiteral("files"));
        // The folder starts empty for each data row, so a comparison of its entries sees nothing
        // left by an earlier one.
        QVERIFY(QDir().mkpath(m_files));
    }
    void cleanup() { m_fixture.reset(); }

    void savingAnAlias_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Two letters show where the cut falls: of 255 a's and 45 b's just the a's may remain.
        const QString longText = QString(255, u'a') + QString(45, u'b');
        QTest::newRow("300 characters cut to 255") << longText << QString(255, u'a');
        QTest::newRow("leading spaces kept")
            << QStringLiteral("   Report  ") << QStringLiteral("   Report  ");
        QTest::newRow("quotes kept") << QStringLiteral("it's \"x\"; --") << QStringLiteral("it's \"x\"; --");
        // U+1F600 takes two UTF-16 units; half of it would be no character at all.
        const QString pair = QString::fromUtf16(u"\U0001F600");
        // The pair takes the units 254 and 255, counted from 0, so a cut after 255 units would
        // keep its first half. It is dropped whole and 254 units remain.
        QTest::newRow("no half character at the cut")
            << QString(254, u'a') + pair + QStringLiteral("zz") << QString(254, u'a');
    }

    void savingAnAlias()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        // Two items, with the second one edited, so that a change to the wrong row would show in
        // the first.
        const ItemRecord first = itemFor(1, QStringLiteral("one"), file(QStringLiteral("one.txt")));
        const ItemRecord second = itemFor(2, QStringLiteral("two"), file(QStringLiteral("two.txt")));
        catalogue({first, second});

        // The hint is stale: the command still finds the item's own row.
        QVERIFY(ItemAlias::saveAlias(m_fixture->session, second.FileIndex, typed, 0));

        // The alias is the one field that may differ. The item is in row 1 although the hint said
        // 0.
        ItemRecord expected = second;
        expected.DefineName = kept;
        QCOMPARE(stored(second.FileIndex), expected);
        QCOMPARE(stored(first.FileIndex), first);
        QCOMPARE(m_fixture->session.items().item(1), expected);
        QCOMPARE(m_fixture->session.items().item(0), first);
        QVERIFY(!m_fixture->session.DataSaved());
    }

    void aliasesThatMayBeSaved_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("acceptable");
        // A text needs at least one character that is not white space; blanks around a word do no
        // harm, as the last row shows.
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blanks") << QStringLiteral("   ") << false;
        QTest::newRow("a tab and blanks") << QStringLiteral(" \t ") << false;
        QTest::newRow("a word in blanks") << QStringLiteral("  x ") << true;
    }

    void aliasesThatMayBeSaved()
    {
        QFETCH(QString, text);
        QFETCH(bool, acceptable);
        QCOMPARE(ItemAlias::isAcceptable(text), acceptable);
    }

    void aFailedAliasUpdateChangesNothing()
    {
        const ItemRecord item = itemFor(1, QStringLiteral("one"), file(QStringLiteral("one.txt")));
        catalogue({item});
        // Refused after the items are in place, and for updates alone, so the insertions are not
        // affected.
        QVERIFY(test::refuseInCatalog(m_fixture->session.ConnString(), "UPDATE", "updates refused"));

        const Status saved = ItemAlias::saveAlias(m_fixture->session, item.FileIndex, QStringLiteral("new"));

        QVERIFY(!saved);
        QVERIFY(saved.error().description().contains(QStringLiteral("updates refused")));
        // The list must keep the old alias too, or it would show a text the catalog never took.
        QCOMPARE(stored(item.FileIndex), item);
        QCOMPARE(m_fixture->session.items().item(0), item);
        // Still true: a refused change leaves nothing to save.
        QVERIFY(m_fixture->session.DataSaved());
    }

    void renamingAFileToItsAlias_data()
    {
        QTest::addColumn<QString>("name"); // the file, under the files folder
        QTest::addColumn<QString>("alias");
        QTest::addColumn<QString>("renamedTo"); // empty: refused
        QTest::addColumn<QStringList>("after"); // the entries of the file's folder afterwards
        QTest::newRow("extension kept")
            << u"a.txt"_s << u"Report"_s << u"Report.txt"_s << QStringList{u"Report.txt"_s};
        QTest::newRow("no extension, no dot")
            << u"notes"_s << u"Report"_s << u"Report"_s << QStringList{u"Report"_s};
        // The file's extension is added to the whole alias, whatever it contains: "x.txt" and
        // ".txt" give "x.txt.txt".
        QTest::newRow("an extension in the alias doubles")
            << u"a.txt"_s << u"x.txt"_s << u"x.txt.txt"_s << QStringList{u"x.txt.txt"_s};
        // The target differs from the file's own name by case alone and must not be refused as a
        // name already taken.
        QTest::newRow("a letter case only")
            << u"report.txt"_s << u"Report"_s << u"Report.txt"_s << QStringList{u"Report.txt"_s};
        // The dot belongs to the folder. Searching the whole path for the last dot would take
        // "config/notes" for an extension.
        QTest::newRow("in a dot-folder, no extension")
            << u".config/notes"_s << u"Report"_s << u".config/Report"_s << QStringList{u"Report"_s};
        // Here the path is itself a folder, and its one dot is the first character of the name, so
        // nothing is carried over to "Settings".
        QTest::newRow("a dot-folder's own name is no extension")
            << u".config"_s << u"Settings"_s << u"Settings"_s << QStringList{u"Settings"_s};
        QTest::newRow("the last dot counts")
            << u"a.tar.gz"_s << u"b"_s << u"b.gz"_s << QStringList{u"b.gz"_s};
        QTest::newRow("a slash refused") << u"a.txt"_s << u"../a"_s << u""_s << QStringList{u"a.txt"_s};
        QTest::newRow("a folder on the way refused")
            << u"a.txt"_s << u"sub/a"_s << u""_s << QStringList{u"a.txt"_s};
        // System calls end a path at a NUL, so the file would be named by the part before it.
        QTest::newRow("a NUL refused")
            << u"a.txt"_s << u"x"_s + QChar(u'\0') + u"y"_s << u""_s << QStringList{u"a.txt"_s};
        // "notes" has no extension, so the alias would be the whole new name, and ".." and "."
        // stand for folders.
        QTest::newRow("dot-dot refused") << u"notes"_s << u".."_s << u""_s << QStringList{u"notes"_s};
        QTest::newRow("dot refused") << u"notes"_s << u"."_s << u""_s << QStringList{u"notes"_s};
        QTest::newRow("an empty alias refused") << u"notes"_s << u""_s << u""_s << QStringList{u"notes"_s};
        // The alias "b" becomes "b.txt" with the file's extension, and that name is taken.
        QTest::newRow("an existing target refused")
            << u"a.txt"_s << u"b"_s << u""_s << QStringList{u"a.txt"_s, u"b.txt"_s};
        QTest::newRow("a missing file") << u"gone.txt"_s << u"b"_s << u""_s << QStringList{};
    }

    void renamingAFileToItsAlias()
    {
        QFETCH(QString, name);
        QFETCH(QString, alias);
        QFETCH(QString, renamedTo);
        QFETCH(QStringList, after);
        const QString path = file(name);
        const QString folder = PathText::GetFolderFromPath(path);
        // For ".config/notes" the folder in between has to exist before the file can be written.
        QVERIFY(QDir().mkpath(folder));
        // The name decides what is created: a folder for ".config", nothing for a name beginning
        // with "gone", and a file otherwise.
        if (name == u".config")
            QVERIFY(QDir().mkpath(path));
        else if (!name.startsWith(u"gone"))
            test::writeBytes(path, "the file's own bytes");
        // The expected entries also steer the setup: "b.txt" is among them just in the row where
        // it stands in the way.
        if (after.contains(u"b.txt"))
            test::writeBytes(file(QStringLiteral("b.txt")), "another file");

        const QString result = ItemAlias::RenameFileToAlias(alias, path);

        // A refusal is reported as an empty string, a success as the full new path.
        QCOMPARE(result, renamedTo.isEmpty() ? QString() : file(renamedTo));
        QCOMPARE(test::entriesOf(folder), after);
        // The bytes show that the file was moved and not created anew. The ".config" row has a
        // folder and no bytes to read.
        if (!renamedTo.isEmpty() && name != u".config")
            QCOMPARE(test::readBytes(result), QByteArrayLiteral("the file's own bytes"));
        if (after.contains(u"b.txt"))
            QCOMPARE(test::readBytes(file(QStringLiteral("b.txt"))), QByteArrayLiteral("another file"));
    }

    void aliasAsFileNameOverSelectedRows()
    {
        const QString aPath = file(QStringLiteral("a.txt"));
        const QString bPath = file(QStringLiteral("b.doc"));
        const QString cPath = file(QStringLiteral("c.txt"));
        const QString dPath = file(QStringLiteral("d.txt"));
        // Three files exist. The fourth item's is missing on purpose, and the fifth item is not
        // selected, so it needs none.
        test::writeBytes(aPath, "a");
        test::writeBytes(bPath, "b");
        test::writeBytes(cPath, "c");
        const ItemRecord a = itemFor(1, QStringLiteral("Report"), aPath);
        const ItemRecord b = itemFor(2, QString(), bPath); // no alias: passed over
        const ItemRecord c = itemFor(3, QStringLiteral("Letter"), cPath);
        const ItemRecord d = itemFor(4, QStringLiteral("Gone"), dPath); // its file is missing
        const ItemRecord e = itemFor(5, QStringLiteral("Unselected"), file(QStringLiteral("e.txt")));
        catalogue({a, b, c, d, e});

        // The rows are unsorted and include one that fails and one without an alias; neither may
        // keep the others from being renamed.
        const Result<ItemAlias::Outcome> outcome =
            ItemAlias::renameFilesToAliases(m_fixture->session, {3, 0, 1, 2});

        QVERIFY(outcome);
        // The items a and c are renamed and d fails. b has no alias and appears in neither number,
        // so the two add up to 3 for four selected rows.
        QCOMPARE(outcome.value().renamed, 2);
        QCOMPARE(outcome.value().failed, 1);
        // Name and path follow the file, while the alias and the other fields stay as they were.
        ItemRecord renamedA = a;
        renamedA.Filename = QStringLiteral("Report.txt");
        renamedA.LocalFile = file(QStringLiteral("Report.txt"));
        ItemRecord renamedC = c;
        renamedC.Filename = QStringLiteral("Letter.txt");
        renamedC.LocalFile = file(QStringLiteral("Letter.txt"));
        const QList<ItemRecord> expected{renamedA, b, renamedC, d, e};
        // Row by row in the list and by FileIndex in the catalog, so the rows must also have kept
        // their places.
        for (int row = 0; row < expected.size(); ++row) {
            QCOMPARE(m_fixture->session.items().item(row), expected.at(row));
            QCOMPARE(stored(expected.at(row).FileIndex), expected.at(row));
        }
        // The order is that of entriesOf, with capital letters before small ones.
        QCOMPARE(test::entriesOf(m_files), (QStringList{u"Letter.txt"_s, u"Report.txt"_s, u"b.doc"_s}));
        QVERIFY(!m_fixture->session.DataSaved());
    }

    void aliasAsFileNameWithNothingRenamedKeepsDataSaved()
    {
        const ItemRecord a = itemFor(1, QStringLiteral("Report"), file(QStringLiteral("missing.txt")));
        // Without an alias the row is passed over before its missing file could count as a
        // failure, so failed is 1 and not 2.
        const ItemRecord b = itemFor(2, QString(), file(QStringLiteral("b.txt")));
        catalogue({a, b});

        const Result<ItemAlias::Outcome> outcome =
            ItemAlias::renameFilesToAliases(m_fixture->session, {0, 1});

        QVERIFY(outcome);
        QCOMPARE(outcome.value().renamed, 0);
        QCOMPARE(outcome.value().failed, 1);
        QCOMPARE(stored(a.FileIndex), a);
        QCOMPARE(m_fixture->session.items().item(0), a);
        // A failed attempt alone changes neither catalog nor list, so there is nothing to save.
        QVERIFY(m_fixture->session.DataSaved());
    }

    void aFailedCatalogUpdateRenamesTheFileBack()
    {
        const QString aPath = file(QStringLiteral("a.txt"));
        const QString bPath = file(QStringLiteral("b.txt"));
        test::writeBytes(aPath, "a");
        test::writeBytes(bPath, "b");
        const ItemRecord a = itemFor(1, QStringLiteral("Report"), aPath);
        const ItemRecord b = itemFor(2, QStringLiteral("Letter"), bPath);
        catalogue({a, b});
        QVERIFY(test::refuseInCatalog(m_fixture->session.ConnString(), "UPDATE", "updates refused"));
        // The answer is prepared before the command runs, because the fake message box accepts no
        // box that was not expected.
        m_fixture->fakes.messageBox.expect(MessageBox::Ok);

        ItemAlias::DefineNameAsFilename(m_fixture->ctx, m_fixture->session, {0, 1});

        // A file left under its alias would no longer be found at the path the catalog still
        // holds, so the old names must be back.
        QCOMPARE(test::entriesOf(m_files), (QStringList{u"a.txt"_s, u"b.txt"_s}));
        QCOMPARE(stored(a.FileIndex), a);
        QCOMPARE(stored(b.FileIndex), b);
        QCOMPARE(m_fixture->session.items().item(0), a);
        QCOMPARE(m_fixture->session.items().item(1), b);
        QVERIFY(m_fixture->session.DataSaved());
        // Both selected rows would meet the refusal, yet it is reported once.
        QCOMPARE(m_fixture->fakes.messageBox.shown().size(), 1);
        QVERIFY(m_fixture->fakes.messageBox.last().text.contains(QStringLiteral("updates refused")));
        QCOMPARE(m_fixture->fakes.messageBox.last().style, int(MessageBox::OkOnly | MessageBox::Exclamation));
        QCOMPARE(m_fixture->fakes.messageBox.last().title, m_fixture->ctx.ProductName);
    }

    void aFailedRenameIsPassedOverSilently()
    {
        const QString aPath = file(QStringLiteral("a.txt"));
        test::writeBytes(aPath, "a");
        // Takes the name that "a.txt" would get from its alias, so the rename is refused.
        test::writeBytes(file(QStringLiteral("Report.txt")), "in the way");
        const ItemRecord a = itemFor(1, QStringLiteral("Report"), aPath);
        catalogue({a});

        // The strict message box fails the test on any box.
        ItemAlias::DefineNameAsFilename(m_fixture->ctx, m_fixture->session, {0});

        QCOMPARE(stored(a.FileIndex), a);
        // Neither file may be lost: the one in the way keeps its content and the item's file stays
        // under its old name.
        QCOMPARE(test::readBytes(file(QStringLiteral("Report.txt"))), QByteArrayLiteral("in the way"));
        QCOMPARE(test::readBytes(aPath), QByteArrayLiteral("a"));
    }
};

QTEST_GUILESS_MAIN(TestItemAlias)
#include "tst_ItemAlias.moc"
