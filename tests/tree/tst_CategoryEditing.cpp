/*
 * Checks that adding, renaming, moving and deleting categories keeps the tree, the status panels,
 * the item list, the catalog file and the DataSaved flag in step. A typical case builds a small
 * tree, puts known values in the list and panels, scripts the random numbers and message box
 * answers the command will ask for, runs it and compares what is left. Scripting has to come
 * before the command, because the fakes answer from what was queued. Item rows are written to and
 * counted in the catalog file directly, so a delete is checked against the file and not only
 * against the list.
 */
#include "CatalogFixture.h"
#include "HeldChanges.h"
#include "SqliteProbe.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryEditing.h"
#include "tree/CategoryKeys.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace quillnest;

namespace {

// The add commands as data: a test table carries the value as an int column and add() turns it
// back into a call, so one test body serves several commands.
enum class Add
{
    First,
    Previous,
    Next,
    Last,
    Child
};

// Lists direct children only, in row order; an invalid parent means the top level. On the small
// tree an invalid parent gives A, B, C and leaves out B1 and B2.
QStringList keysUnder(const CategoryTreeModel& tree, const QModelIndex& parent)
{
    QStringList keys;
    for (int r = 0; r < tree.rowCount(parent); ++r)
        keys.append(tree.keyOf(tree.index(r, 0, parent)));
    return keys;
}

} // namespace

// Each case gets a working catalog copied from the template the build lays out, a session on it and the fake
// desktop, built fresh in init() so that no case sees another's boxes or random numbers.
class TestCategoryEditing : public QObject
{
    Q_OBJECT

private:
    // Owns the fakes, the context and the session that the three pointers below refer to, so it
    // has to outlive everything built on them.
    std::unique_ptr<test::CatalogFixture> m_fixture;
    // Borrowed from m_fixture, like the next two pointers: set in init() and valid only until
    // cleanup() drops the fixture.
    test::FakePlatform* m_fakes = nullptr;
    AppContext* m_ctx = nullptr;
    CatalogSession* m_session = nullptr;
    // Listens to the tree model during a case and reports inconsistent rows, parents or change
    // signals as a failure of the running test, without the case asking for it.
    std::unique_ptr<QAbstractItemModelTester> m_tester;
    std::unique_ptr<CategoryEditing> m_editing;
    // The number the next scripted key is made from. It grows by 0.01 per key, so two keys in one
    // case come from 0.1 and 0.11.
    double m_nextRandom = 0.1;

    CategoryTreeModel& tree() { return m_session->tree(); }
    StatusPanels& panels() { return m_session->panels(); }

    // Scripts the two random numbers of one key and returns the key they make.
    QString scriptKey()
    {
        const double r = m_nextRandom;
        m_nextRandom += 0.01;
        m_fakes->random.expect({r, r});
        // Works the expected key out from the same numbers just queued. It matches the command's
        // key only while the fake clock gives the command the same time as it gives here.
        return CategoryKeys::keyOf(m_fakes->clock.now(), r, r);
    }

    // Hands back the command's own index, which is invalid when nothing was added, so callers can
    // check both outcomes.
    QModelIndex add(Add command, const QModelIndex& selected)
    {
        switch (command) {
        case Add::First:
            return m_editing->addFirstSibling(selected);
        case Add::Previous:
            return m_editing->addPreviousSibling(selected);
        case Add::Next:
            return m_editing->addNextSibling(selected);
        case Add::Last:
            return m_editing->addLastSibling(selected);
        case Add::Child:
            return m_editing->addChildCategory(selected);
        }
        // No enumerator gets here; a value cast from a wrong int would, and the invalid index then
        // fails verifyNewCategoryShown().
        return {};
    }

    // Looks the key up afresh at each use, because a QModelIndex must not be kept across inserts,
    // moves or removals.
    QModelIndex node(const char* key) { return tree().indexOfKey(QString::fromUtf8(key)); }

    // Top level A, B, C; B has B1 and B2.
    void buildSmallTree()
    {
        for (const char* key : {"A", "B", "C"})
            QVERIFY(tree()
                        .appendNode(CategoryTreeModel::topLevelParent(), QString::fromUtf8(key),
                                    QStringLiteral("name ") + QString::fromUtf8(key))
                        .isValid());
        // Names B as the parent by its key, so it has to follow the loop that adds B. The tree
        // then holds five nodes, the number later counts start from.
        for (const char* key : {"B1", "B2"})
            QVERIFY(tree()
                        .appendNode(QStringLiteral("B"), QString::fromUtf8(key),
                                    QStringLiteral("name ") + QString::fromUtf8(key))
                        .isValid());
    }

    // State that every add must overwrite or keep: a listed item, a count, DataSaved true.
    void setBusyState(const QString& currentKey)
    {
        // One listed row is enough to tell an emptied list (0 rows) from one left alone (1 row).
        m_session->items().setItems(
            {ItemRecord{currentKey, QStringLiteral("1#"), QStringLiteral("alias"), QStringLiteral("f.txt"),
                        QStringLiteral("/f.txt"), QStringLiteral("t"), QStringLiteral("c")}});
        panels().setText(StatusPanels::CategoryPath, QStringLiteral("Category : before"));
        panels().setText(StatusPanels::CategoryKey, currentKey);
        // Disagrees with the single listed row on purpose of the check: a command that recounts
        // would show another number, so "7 Objects" afterwards means the panel was not touched.
        panels().setText(StatusPanels::ObjectCount, QStringLiteral("7 Objects"));
        // Starts from true so that a false after the command shows that something since this line
        // marked the catalog changed.
        m_session->setDataSaved(true);
    }

    // The counterpart of setBusyState(): path, key, list and flag must have been overwritten by
    // the add, while the object count must still be the one set there. It therefore needs
    // setBusyState() to have run first.
    void verifyNewCategoryShown(const QModelIndex& added, const QString& key)
    {
        // A failing check in a helper returns from the helper only, by QtTest's default; the case
        // is marked failed but its body goes on.
        QVERIFY(added.isValid());
        QCOMPARE(tree().keyOf(added), key);
        // The trailing space belongs to the name and is compared exactly, here and in the path
        // panel below.
        QCOMPARE(tree().textOf(added), QStringLiteral("New Category "));
        QCOMPARE(panels().text(StatusPanels::CategoryPath), QStringLiteral("Category : New Category "));
        QCOMPARE(panels().text(StatusPanels::CategoryKey), key);
        // The add empties the list but is expected to leave this text alone.
        QCOMPARE(panels().text(StatusPanels::ObjectCount), QStringLiteral("7 Objects"));
        QCOMPARE(m_session->items().rowCount(), 0);
        // The emptied list is the new category's, so an import into it shows there at once.
        QCOMPARE(m_session->items().listedCategory(), key);
        QVERIFY(!m_session->DataSaved());
    }

    // Writes rows straight into the working catalog, past the session's list, so the list does not
    // show them. A count of 2 for T2 makes the ids 0#T2 and 1#T2, which other cases can name one
    // by one.
    void insertItems(const QString& key, int count)
    {
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(m_session->ConnString(), CatalogDatabase::Durability::Scratch);
        QVERIFY(catalog.ok());
        for (int n = 0; n < count; ++n) {
            const QString id = QStringLiteral("%1#%2").arg(n).arg(key);
            QVERIFY(catalog.value()
                        .insertItem(ItemRecord{key, id, id, id, QStringLiteral("/") + id, QStringLiteral("t"),
                                               QString()})
                        .ok());
        }
    }

    // Counts what the file holds for this one key, without its sub-categories.
    int itemCount(const QString& key)
    {
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(m_session->ConnString(), CatalogDatabase::Durability::Scratch);
        // -1 equals no real count, so a catalog that does not open cannot pass for an empty
        // category.
        if (!catalog.ok())
            return -1;
        return int(catalog.value().itemIdsOfCategory(key).value().size());
    }

private slots:
    // Runs before each data row as well as each plain case. The fixture comes first because the
    // pointers, the tester and the editing object are all taken from it.
    void init()
    {
        m_fixture = std::make_unique<test::CatalogFixture>();
        QVERIFY(m_fixture->dir.isValid());
        m_fakes = &m_fixture->fakes;
        m_ctx = &m_fixture->ctx;
        m_session = &m_fixture->session;
        // Attached while the tree is still empty, so the inserts of the set-up are watched too.
        m_tester = std::make_unique<QAbstractItemModelTester>(
            &m_session->tree(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        m_editing = std::make_unique<CategoryEditing>(*m_ctx, *m_session);
        // QtTest runs the cases on one object, so members keep their values from case to case
        // unless they are set again here.
        m_nextRandom = 0.1;
    }

    // Undoes init() in reverse: the editing object and the tester work on the session's tree, so
    // they go before the fixture that owns it.
    void cleanup()
    {
        m_editing.reset();
        m_tester.reset();
        m_fixture.reset();
    }

    // N marks the place of the new category, whose key is not known until the case scripts it. An
    // empty parent means the top level. Adding before B1, for example, must give N, B1, B2 under
    // B.
    void addPositions_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QStringList>("expected");
        const QString n = QStringLiteral("N");
        const QString a = QStringLiteral("A"), b = QStringLiteral("B"), c = QStringLiteral("C");
        const QString b1 = QStringLiteral("B1"), b2 = QStringLiteral("B2");
        QTest::newRow("first, top") << int(Add::First) << b << QString() << QStringList{n, a, b, c};
        QTest::newRow("previous, top") << int(Add::Previous) << b << QString() << QStringList{a, n, b, c};
        QTest::newRow("next, top") << int(Add::Next) << b << QString() << QStringList{a, b, n, c};
        QTest::newRow("last, top") << int(Add::Last) << b << QString() << QStringList{a, b, c, n};
        QTest::newRow("child") << int(Add::Child) << b << b << QStringList{b1, b2, n};
        QTest::newRow("first, inner") << int(Add::First) << b2 << b << QStringList{n, b1, b2};
        QTest::newRow("previous, inner first") << int(Add::Previous) << b1 << b << QStringList{n, b1, b2};
        QTest::newRow("next, inner last") << int(Add::Next) << b2 << b << QStringList{b1, b2, n};
        QTest::newRow("last, inner") << int(Add::Last) << b1 << b << QStringList{b1, b2, n};
        QTest::newRow("child of a leaf") << int(Add::Child) << b1 << b1 << QStringList{n};
    }

    void addPositions()
    {
        QFETCH(int, command);
        QFETCH(QString, selected);
        QFETCH(QString, parent);
        QFETCH(QStringList, expected);
        buildSmallTree();
        setBusyState(selected);
        // Queued before the command, which draws its two random numbers while it runs.
        const QString key = scriptKey();
        const QModelIndex added = add(Add(command), tree().indexOfKey(selected));
        verifyNewCategoryShown(added, key);
        // Replaces the letter wherever it occurs in a string, which works because the other keys
        // (A, B, C, B1, B2) do not contain it.
        expected.replaceInStrings(QStringLiteral("N"), key);
        QCOMPARE(keysUnder(tree(), tree().indexOfKey(parent)), expected);
        // Five nodes from the small tree plus one. The list above covers one parent only; this
        // rules out a second node elsewhere.
        QCOMPARE(tree().nodeCount(), 6);
    }

    // Child is left out: in a filled tree it adds nothing without a selection, which
    // childWithoutSelectionAddsNothing() checks.
    void withoutSelectionTheLastTopLevel_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("first") << int(Add::First);
        QTest::newRow("previous") << int(Add::Previous);
        QTest::newRow("next") << int(Add::Next);
        QTest::newRow("last") << int(Add::Last);
    }

    void withoutSelectionTheLastTopLevel()
    {
        QFETCH(int, command);
        buildSmallTree();
        setBusyState(QStringLiteral("B"));
        // One key only: the fallback makes it, not the command that fell back.
        const QString key = scriptKey();
        const QModelIndex added = add(Add(command), {});
        verifyNewCategoryShown(added, key);
        QCOMPARE(keysUnder(tree(), {}),
                 (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), key}));
    }

    // The current key is empty here too, yet no message box is scripted: with no category to
    // choose, the command must add one at the top instead of asking for a choice.
    void childOnAnEmptyTreeIsTheFirstTopLevel()
    {
        setBusyState(QString());
        const QString key = scriptKey();
        const QModelIndex added = m_editing->addChildCategory({});
        verifyNewCategoryShown(added, key);
        QCOMPARE(keysUnder(tree(), {}), QStringList{key});
    }

    // An index of another model is valid in itself but says nothing about this tree, so the
    // command must treat it as no usable neighbour. The current key B1 checks that the new node
    // does not go under B instead.
    void lastSiblingBesideAForeignIndexIsTopLevel()
    {
        buildSmallTree();
        setBusyState(QStringLiteral("B1"));
        // Has to live as long as the index taken from it is in use.
        CategoryTreeModel other;
        const QModelIndex foreign = other.insertNode({}, -1, QStringLiteral("X"), QStringLiteral("x"));
        const QString key = scriptKey();
        verifyNewCategoryShown(m_editing->addLastSibling(foreign), key);
        QCOMPARE(keysUnder(tree(), {}).constLast(), key);
    }

    // An empty language stands for the texts built into the program, which here equal the English
    // ones.
    void childWithoutCurrentCategoryAsksForOne_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::newRow("built-in") << QString() << QStringLiteral("Please select a category at first!");
        QTest::newRow("English") << QStringLiteral("English")
                                 << QStringLiteral("Please select a category at first!");
        QTest::newRow("Chinese_S") << QStringLiteral("Chinese_S") << QStringLiteral("请先选择一个类别！");
        QTest::newRow("Chinese_T") << QStringLiteral("Chinese_T") << QStringLiteral("請先選取一個類別！");
    }

    void childWithoutCurrentCategoryAsksForOne()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        m_ctx->CurrentLanguage = language;
        buildSmallTree();
        // Empties the CategoryKey panel. That panel decides whether there is a current category,
        // so the valid index of B passed below is not enough.
        setBusyState(QString());
        m_fakes->messageBox.expect(MessageBox::Ok);
        QVERIFY(!m_editing->addChildCategory(node("B")).isValid());
        QCOMPARE(m_fakes->messageBox.shown().size(), 1);
        QCOMPARE(m_fakes->messageBox.last().text, text);
        QCOMPARE(m_fakes->messageBox.last().style, 64);
        QCOMPARE(m_fakes->messageBox.last().title, QStringLiteral("Quillnest (AddChild)"));
        QCOMPARE(tree().nodeCount(), 5);
        QCOMPARE(m_session->items().rowCount(), 1);
        QCOMPARE(panels().text(StatusPanels::CategoryPath), QStringLiteral("Category : before"));
        // The flag goes from true to false although nothing was added; the refused command is
        // expected to clear it as well.
        QVERIFY(!m_session->DataSaved());
    }

    // A current key but no selection: unlike the case above, no box is scripted, so the command
    // has to give up silently. The flag still turns false.
    void childWithoutSelectionAddsNothing()
    {
        buildSmallTree();
        setBusyState(QStringLiteral("B"));
        QVERIFY(!m_editing->addChildCategory({}).isValid());
        QCOMPARE(tree().nodeCount(), 5);
        QCOMPARE(m_session->items().rowCount(), 1);
        QVERIFY(!m_session->DataSaved());
    }

    void noKeyAddsNothing_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("first") << int(Add::First);
        QTest::newRow("last") << int(Add::Last);
        QTest::newRow("child") << int(Add::Child);
    }

    // Runs the key generator dry and checks that the command then leaves the tree, the current key
    // and the list as they were.
    void noKeyAddsNothing()
    {
        QFETCH(int, command);
        buildSmallTree();
        setBusyState(QStringLiteral("B"));
        // Every key the generator can make is taken.
        const QString taken = CategoryKeys::keyOf(m_fakes->clock.now(), 0.5, 0.5);
        // Put under C, away from where the new node would go, so the case also shows that a key
        // must be unique in the whole tree and not just among its siblings.
        QVERIFY(tree().appendNode(QStringLiteral("C"), taken, QStringLiteral("taken")).isValid());
        // One pair of numbers per attempt, each giving the taken key. The number of pairs has to
        // match the generator's limit: fewer would leave a draw unanswered, more would be left
        // over.
        for (int attempt = 0; attempt < CategoryKeys::kAttempts; ++attempt)
            m_fakes->random.expect({0.5, 0.5});
        m_fakes->messageBox.expect(MessageBox::Ok);
        QVERIFY(!add(Add(command), node("B")).isValid());
        QCOMPARE(m_fakes->messageBox.last().title, QStringLiteral("GetNextKey_Error"));
        // The five nodes of the small tree and the taken one.
        QCOMPARE(tree().nodeCount(), 6);
        QCOMPARE(panels().text(StatusPanels::CategoryKey), QStringLiteral("B"));
        QCOMPARE(m_session->items().rowCount(), 1);
        QVERIFY(!m_session->DataSaved());
    }

    // Two editing objects on one session must seed the random numbers once between them, so the
    // record of the seeding has to outlast a single CategoryEditing.
    void keysAreSeededOncePerSession()
    {
        buildSmallTree();
        setBusyState(QStringLiteral("B"));
        scriptKey();
        scriptKey();
        QVERIFY(m_editing->addNextSibling(node("B")).isValid());
        CategoryEditing again(*m_ctx, *m_session);
        // Goes through without a box because the first add left its own key in the CategoryKey
        // panel, so there is a current category.
        QVERIFY(again.addChildCategory(node("B")).isValid());
        QCOMPARE(m_fakes->random.timesSeeded(), 1);
    }

    // The length limit of 254 counts the text without its surrounding spaces, but the spaces are
    // kept when the name is stored. Two spaces on each side of 254 letters make 258 characters and
    // pass; 255 letters fail with or without spaces.
    void renameRule_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("plain") << QStringLiteral("Books") << true;
        QTest::newRow("one character") << QStringLiteral("x") << true;
        QTest::newRow("surrounding spaces kept") << QStringLiteral("  Books  ") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("spaces only") << QStringLiteral("    ") << false;
        QTest::newRow("254") << QString(254, QLatin1Char('n')) << true;
        QTest::newRow("255") << QString(255, QLatin1Char('n')) << false;
        QTest::newRow("254 inside spaces")
            << QStringLiteral("  ") + QString(254, QLatin1Char('n')) + QStringLiteral("  ") << true;
        QTest::newRow("255 inside spaces")
            << QStringLiteral(" ") + QString(255, QLatin1Char('n')) + QStringLiteral(" ") << false;
        QTest::newRow("Chinese") << QStringLiteral("中文类别 「书」") << true;
        QTest::newRow("quotes and backslashes") << QStringLiteral("a \"b\" 'c' \\d\\") << true;
    }

    // Checks the bare rule and the edit that applies it with the same text, so the two cannot
    // drift apart. The renamed node is B1 while A is current: an accepted name makes B1 the
    // current category in the panels, a refused one leaves A there.
    void renameRule()
    {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        buildSmallTree();
        setBusyState(QStringLiteral("A"));
        QCOMPARE(CategoryEditing::acceptsName(text), accepted);
        QCOMPARE(m_editing->OnAfterLabelEdit(node("B1"), text), accepted);
        if (accepted) {
            QCOMPARE(tree().textOf(node("B1")), text);
            QCOMPARE(panels().text(StatusPanels::CategoryPath), QStringLiteral("Category : ") + text);
            QCOMPARE(panels().text(StatusPanels::CategoryKey), QStringLiteral("B1"));
        } else {
            QCOMPARE(tree().textOf(node("B1")), QStringLiteral("name B1"));
            QCOMPARE(panels().text(StatusPanels::CategoryPath), QStringLiteral("Category : before"));
            QCOMPARE(panels().text(StatusPanels::CategoryKey), QStringLiteral("A"));
        }
        QCOMPARE(panels().text(StatusPanels::ObjectCount), QStringLiteral("7 Objects"));
        QCOMPARE(m_session->items().rowCount(), 1);
        // Unlike an add or a move, a rename is expected to leave the flag true, accepted or not.
        QVERIFY(m_session->DataSaved());
    }

    void moveMarksTheCatalogChanged()
    {
        buildSmallTree();
        m_session->setDataSaved(true);
        // B2 lies below B, so this move would make B its own ancestor. It must be refused, and the
        // flag must stay true.
        QVERIFY(!m_editing->moveCategory(node("B"), node("B2")));
        QVERIFY(m_session->DataSaved());
        // The second index is the new parent, not a neighbour: A ends up as a child of B1.
        QVERIFY(m_editing->moveCategory(node("A"), node("B1")));
        QCOMPARE(keysUnder(tree(), node("B1")), QStringList{QStringLiteral("A")});
        QVERIFY(!m_session->DataSaved());
    }

    void deleteTakesTheSubtreeAndItsItemsOnly()
    {
        // S1, then T with T1 (T11 below it) and T2, then S2.
        for (const char* key : {"S1", "T", "S2"})
            tree().appendNode(CategoryTreeModel::topLevelParent(), QString::fromUtf8(key),
                              QStringLiteral("n") + QString::fromUtf8(key));
        tree().appendNode(QStringLiteral("T"), QStringLiteral("T1"), QStringLiteral("nT1"));
        tree().appendNode(QStringLiteral("T1"), QStringLiteral("T11"), QStringLiteral("nT11"));
        tree().appendNode(QStringLiteral("T"), QStringLiteral("T2"), QStringLiteral("nT2"));
        // Gives each category its own number of items: S1 1, T 2, S2 3, T1 4, T11 5, T2 6. The
        // neighbours' 1 and 3 checked below thus show that no row of theirs was lost or mixed up.
        int count = 1;
        for (const char* key : {"S1", "T", "S2", "T1", "T11", "T2"})
            insertItems(QString::fromUtf8(key), count++);
        setBusyState(QStringLiteral("T"));

        // Both spies start after the set-up, so they record only what the delete itself changes.
        QSignalSpy panelTexts(&panels(), &StatusPanels::textChanged);
        QSignalSpy holds(m_session, &CatalogSession::commandsHeldChanged);
        m_fakes->messageBox.expect(MessageBox::Yes);
        QVERIFY(m_editing->DeleteCategory(node("T")));

        QCOMPARE(
            m_fakes->messageBox.last().text,
            QStringLiteral(
                "Delete Category and all it's sub-categories ? (don't delete the original of the file)"));
        QCOMPARE(m_fakes->messageBox.last().style, 36);
        QCOMPARE(m_fakes->messageBox.last().title, QStringLiteral("Quillnest"));
        // The commands are held once and released once, not once per category.
        QCOMPARE(test::heldChanges(holds), (QList<bool>{true, false}));
        for (const char* gone : {"T", "T1", "T11", "T2"}) {
            QVERIFY2(!tree().containsKey(QString::fromUtf8(gone)), gone);
            QVERIFY2(itemCount(QString::fromUtf8(gone)) == 0, gone);
        }
        QCOMPARE(itemCount(QStringLiteral("S1")), 1);
        QCOMPARE(itemCount(QStringLiteral("S2")), 3);
        QCOMPARE(keysUnder(tree(), {}), (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));

        QStringList progress;
        // Each recorded change carries the panel first and its text second. The filter drops the
        // final "Category : " text, which goes to the same panel as the progress.
        for (const QList<QVariant>& change : panelTexts) {
            const QString text = change[1].toString();
            if (change[0].toInt() == StatusPanels::CategoryPath && text.startsWith(QStringLiteral("Delete")))
                progress.append(text);
        }
        // Parent before children, and each branch finished before the next: T11 is reported before
        // T2.
        QCOMPARE(progress,
                 (QStringList{QStringLiteral("Delete Node -> nT"), QStringLiteral("Delete Node -> nT1"),
                              QStringLiteral("Delete Node -> nT11"), QStringLiteral("Delete Node -> nT2")}));
        // With the current category gone, the panels must name none, rather than move on to S1 or
        // S2.
        QCOMPARE(panels().text(StatusPanels::CategoryPath), QStringLiteral("Category : "));
        QCOMPARE(panels().text(StatusPanels::CategoryKey), QString());
        QCOMPARE(panels().text(StatusPanels::ObjectCount), QStringLiteral("0 Objects"));
        QCOMPARE(m_session->items().rowCount(), 0);
        QVERIFY(!m_session->DataSaved());
    }

    void deleteInChineseAsksInChinese()
    {
        m_ctx->CurrentLanguage = QStringLiteral("Chinese_S");
        tree().appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("T"), QStringLiteral("类别"));
        setBusyState(QStringLiteral("T"));
        // Answering no is enough here: the question has been shown by then and nothing needs
        // deleting.
        m_fakes->messageBox.expect(MessageBox::No);
        QVERIFY(!m_editing->DeleteCategory(node("T")));
        QCOMPARE(m_fakes->messageBox.last().text,
                 QStringLiteral("要删除此类别及其所有子类别吗？（不会删除原始文件）"));
    }

    // The first row has no current category and gets a notice to acknowledge; the second gets the
    // real question and declines it.
    void deleteRefusedOrCancelled_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("style");
        QTest::newRow("no current category")
            << QString() << int(MessageBox::Ok)
            << QStringLiteral("No nodes selected. You need to select files for this operation.") << 64;
        QTest::newRow("answered no")
            << QStringLiteral("B") << int(MessageBox::No)
            << QStringLiteral(
                   "Delete Category and all it's sub-categories ? (don't delete the original of the file)")
            << 36;
    }

    void deleteRefusedOrCancelled()
    {
        QFETCH(QString, current);
        QFETCH(int, answer);
        QFETCH(QString, text);
        QFETCH(int, style);
        buildSmallTree();
        insertItems(QStringLiteral("B"), 2);
        insertItems(QStringLiteral("B1"), 1);
        setBusyState(current);
        QSignalSpy holds(m_session, &CatalogSession::commandsHeldChanged);
        m_fakes->messageBox.expect(answer);
        // The selected node does not count without a current category.
        QVERIFY(!m_editing->DeleteCategory(node("B")));
        QCOMPARE(m_fakes->messageBox.last().text, text);
        QCOMPARE(m_fakes->messageBox.last().style, style);
        QCOMPARE(m_fakes->messageBox.last().title, QStringLiteral("Quillnest"));
        // Neither way out may reach the point where the commands are held, so there is no change
        // to record.
        QVERIFY(holds.isEmpty());
        QCOMPARE(tree().nodeCount(), 5);
        QCOMPARE(itemCount(QStringLiteral("B")), 2);
        QCOMPARE(itemCount(QStringLiteral("B1")), 1);
        QCOMPARE(m_session->items().rowCount(), 1);
        QCOMPARE(panels().text(StatusPanels::CategoryKey), current);
        // As with a refused add, the flag is expected to turn false although nothing was deleted.
        QVERIFY(!m_session->DataSaved());
    }

    // A row the catalog refuses half-way: the categories emptied before it stay empty, the category stays,
    // and the list shows what the catalog still holds rather than rows that are gone.
    void deleteFailingHalfWayShowsWhatTheCatalogHolds()
    {
        for (const char* key : {"S1", "T"})
            tree().appendNode(CategoryTreeModel::topLevelParent(), QString::fromUtf8(key),
                              QStringLiteral("n") + QString::fromUtf8(key));
        tree().appendNode(QStringLiteral("T"), QStringLiteral("T1"), QStringLiteral("nT1"));
        tree().appendNode(QStringLiteral("T"), QStringLiteral("T2"), QStringLiteral("nT2"));
        for (const char* key : {"S1", "T", "T1", "T2"})
            insertItems(QString::fromUtf8(key), 2);
        // Refuses the delete of just one row, the second of T2. T and T1 come earlier in the order
        // of deletion, so they are already empty when the refusal strikes.
        QVERIFY(test::refuseInCatalog(m_session->ConnString(), "DELETE", "refused", QStringLiteral("1#T2")));
        // Lists the two rows T has in the file at this point; once they are deleted there, a list
        // that was not refreshed would still show them.
        m_session->items().setItems(
            {ItemRecord{QStringLiteral("T"), QStringLiteral("0#T"), {}, {}, {}, {}, {}},
             ItemRecord{QStringLiteral("T"), QStringLiteral("1#T"), {}, {}, {}, {}, {}}},
            QStringLiteral("T"));
        panels().setText(StatusPanels::CategoryKey, QStringLiteral("T"));

        // Two answers in the order the boxes come: yes to the question, then OK to the report of
        // the failure.
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(MessageBox::Ok);
        QVERIFY(!m_editing->DeleteCategory(node("T")));

        const QString told = m_fakes->messageBox.last().text;
        // Checks the start, the refusal's own message and the end separately, leaving the wording
        // between them open. T and T1 are the 2 emptied categories out of T, T1 and T2.
        QVERIFY2(told.startsWith(QStringLiteral("The category nT could not be deleted from %1: ")
                                     .arg(QDir::toNativeSeparators(m_session->ConnString()))) &&
                     told.contains(QStringLiteral("refused")) &&
                     told.endsWith(QStringLiteral("The items of 2 of its 3 categories were deleted; the "
                                                  "category stays.")),
                 qPrintable(told));
        for (const char* kept : {"T", "T1", "T2"})
            QVERIFY2(tree().containsKey(QString::fromUtf8(kept)), kept);
        QCOMPARE(itemCount(QStringLiteral("T")), 0);
        QCOMPARE(itemCount(QStringLiteral("T1")), 0);
        // Both rows remain, including 0#T2, which the refusal does not name: one category's items
        // go together or not at all.
        QCOMPARE(itemCount(QStringLiteral("T2")), 2);
        QCOMPARE(itemCount(QStringLiteral("S1")), 2);
        QCOMPARE(m_session->items().rowCount(), 0);
        QCOMPARE(panels().text(StatusPanels::ObjectCount), QStringLiteral("0 Objects"));
        QVERIFY(!m_session->DataSaved());
    }

    void deleteOnAFailingCatalogSwitchesTheControlsOnAgain()
    {
        buildSmallTree();
        setBusyState(QStringLiteral("B"));
        // Written over the working catalog only after the tree and panels are set up. The tree
        // keeps its nodes in memory, so the command still finds B and fails at the file.
        test::writeBytes(m_session->ConnString(), QByteArrayLiteral("not a catalog at all\n"));
        QSignalSpy holds(m_session, &CatalogSession::commandsHeldChanged);
        m_fakes->messageBox.expect(MessageBox::Yes);
        m_fakes->messageBox.expect(MessageBox::Ok);
        QVERIFY(!m_editing->DeleteCategory(node("B")));
        const QString told = m_fakes->messageBox.last().text;
        // B, B1 and B2 are the 3 categories; the failure comes before the first of them is
        // emptied, hence 0.
        QVERIFY2(told.contains(QDir::toNativeSeparators(m_session->ConnString())) &&
                     told.endsWith(QStringLiteral("The items of 0 of its 3 categories were deleted; the "
                                                  "category stays.")),
                 qPrintable(told));
        QCOMPARE(m_fakes->messageBox.last().style, int(MessageBox::Exclamation));
        // The release has to come on the failing path too, or the commands would stay held after
        // the error.
        QCOMPARE(test::heldChanges(holds), (QList<bool>{true, false}));
        QCOMPARE(tree().nodeCount(), 5);
        QVERIFY(tree().containsKey(QStringLiteral("B2")));
        // Nothing was deleted, so the old row, key and count stay, in contrast to the half-way
        // failure, where the list is emptied.
        QCOMPARE(m_session->items().rowCount(), 1);
        QCOMPARE(panels().text(StatusPanels::CategoryKey), QStringLiteral("B"));
        QCOMPARE(panels().text(StatusPanels::ObjectCount), QStringLiteral("7 Objects"));
        QVERIFY(!m_session->DataSaved());
    }
};

// Supplies main() with a QCoreApplication and no GUI. The include after it is needed because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCategoryEditing)
#include "tst_CategoryEditing.moc"
