// Every command that changes the categories leaves them in the working catalog's TreeviewTable, without a
// save, so the catalog on disk is whole whenever a command has ended.
#include "CategoryNaming.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "platform/MessageBox.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryTreeModel.h"
#include "ui/tree/CategoryTreeInteraction.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>

using namespace quillnest;

class TestTreeInWorkingCatalog : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;
    QTemporaryDir m_files;
    int m_keys = 0;

    CategoryTreeModel& tree() { return m_app.session->tree(); }

    void scriptKeys(int count)
    {
        for (int n = 0; n < count; ++n, ++m_keys)
            m_app.fakes->random.expect({0.001 * m_keys + 0.0001, 0.5 + 0.001 * m_keys});
    }

    static QStringList lines(const QList<TreeRow>& rows)
    {
        QStringList out;
        for (const TreeRow& row : rows)
            out << row.parent + QStringLiteral(" > ") + row.key + QStringLiteral(" ") + row.text;
        return out;
    }

    // The tree the next start would bring back from TreeviewTable, once the command's event has been handled:
    // the rows pass the check a slot passes, and load into the same tree.
    QStringList catalogRows()
    {
        QCoreApplication::processEvents();
        Result<QList<TreeRow>> rows = CatalogDatabase::checkSlot(m_app.session->ConnString());
        if (!rows)
            return {QStringLiteral("not a catalog: ") + rows.error().description()};
        CategoryTreeModel loaded;
        if (!loaded.loadRows(rows.value()))
            return {QStringLiteral("not every row loads")};
        return lines(loaded.rowsDepthFirst());
    }

    QStringList treeRows() const { return lines(m_app.session->tree().rowsDepthFirst()); }

    // Runs an add command and types a name into the editor it opens.
    QModelIndex addAndName(const char* command, const QString& name)
    {
        scriptKeys(1);
        return test::addAndName(*m_app.window, command, name);
    }

    void select(const QString& key)
    {
        const QModelIndex node = tree().indexOfKey(key);
        m_app.window->tree()->setCurrentIndex(node);
        m_app.window->categoryInteraction().nodeClicked(node);
    }

private slots:
    void init()
    {
        QVERIFY(m_app.start());
        QVERIFY(m_app.showWindow());
    }
    void cleanup() { m_app.finish(); }

    void everyCommandLeavesTheTreeInTheCatalog()
    {
        const QModelIndex music = addAndName("meu_AddLastSibling", QStringLiteral("Music"));
        QVERIFY(music.isValid());
        const QString musicKey = tree().keyOf(music);
        QCOMPARE(catalogRows(), treeRows());
        QCOMPARE(catalogRows().size(), 1);
        QVERIFY(catalogRows().first().endsWith(QStringLiteral(" Music")));

        const char* adds[] = {"meu_AddChild", "meu_AddFirstSibling", "meu_AddPreviousSibling",
                              "meu_AddNextSibling"};
        for (const char* command : adds) {
            select(musicKey);
            QVERIFY2(addAndName(command, QString::fromLatin1(command).mid(4)).isValid(), command);
            QCOMPARE(catalogRows(), treeRows());
        }
        QCOMPARE(tree().nodeCount(), 5);

        // A rename of a category that was already there.
        select(musicKey);
        QVERIFY(m_app.window->runCommand(QStringLiteral("startCategoryRename")));
        QLineEdit* editor = test::openNameEditor(*m_app.window);
        QVERIFY(editor);
        editor->setText(QStringLiteral("Songs"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(catalogRows(), treeRows());
        QVERIFY(catalogRows().join(u'\n').contains(QStringLiteral(" Songs")));

        // The first top-level category dragged below the last one.
        const QString first = tree().keyOf(tree().index(0, 0));
        QVERIFY(
            m_app.window->categoryInteraction().dropCategory(first, tree().index(tree().rowCount() - 1, 0)));
        QCOMPARE(catalogRows(), treeRows());

        // A folder tree imported below Songs.
        const QString root = m_files.filePath(QStringLiteral("Albums"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/Live/Encores")));
        test::writeBytes(root + QStringLiteral("/one.txt"), "1");
        test::writeBytes(root + QStringLiteral("/Live/two.txt"), "2");
        test::writeBytes(root + QStringLiteral("/Live/Encores/three.txt"), "3");
        select(musicKey);
        scriptKeys(3);
        m_app.fakes->folderChooser.expect(root);
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        QVERIFY(m_app.window->runCommand(QStringLiteral("meu_AddDirectory")));
        QCOMPARE(tree().nodeCount(), 8);
        QCOMPARE(catalogRows(), treeRows());

        // Songs, with everything below it, dragged below the last top-level category.
        QVERIFY(m_app.window->categoryInteraction().dropCategory(musicKey,
                                                                 tree().index(tree().rowCount() - 1, 0)));
        QVERIFY(tree().parent(tree().indexOfKey(musicKey)).isValid());
        QCOMPARE(catalogRows(), treeRows());

        // Songs deleted with everything below it, the imported folders included.
        select(musicKey);
        m_app.fakes->messageBox.expect(MessageBox::Yes);
        QVERIFY(m_app.window->runCommand(QStringLiteral("meu_Remove")));
        QCOMPARE(tree().nodeCount(), 3);
        QCOMPARE(catalogRows(), treeRows());

        QVERIFY(!m_app.session->DataSaved());
    }
};

QTEST_MAIN(TestTreeInWorkingCatalog)
#include "tst_TreeInWorkingCatalog.moc"
