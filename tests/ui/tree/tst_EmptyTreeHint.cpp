// The line over the empty category tree at start: what it says in each language, that it goes while the tree
// has a category and that it is no part of the tree.
#include "MainWindowFixture.h"
#include "startup/CatalogSession.h"
#include "tree/CategoryTreeModel.h"
#include "ui/language/ReadLanguage.h"
#include "ui/mainwindow/MainForm.h"

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <QTreeView>

using namespace quillnest;

class TestEmptyTreeHint : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    QLabel* hint() const { return m_app.window->tree()->findChild<QLabel*>(QStringLiteral("lblEmptyTree")); }

private slots:
    void init() { QVERIFY(m_app.start()); }
    void cleanup() { m_app.finish(); }

    void saysHowToBegin_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("named");
        QTest::newRow("English") << QStringLiteral("English")
                                 << QStringList{QStringLiteral("Load Database (Ctrl+L)"),
                                                QStringLiteral("Add")};
        QTest::newRow("Simplified Chinese")
            << QStringLiteral("Chinese_S") << QStringList{QStringLiteral("载入数据库 (Ctrl+L)")};
        QTest::newRow("Traditional Chinese")
            << QStringLiteral("Chinese_T") << QStringList{QStringLiteral("載入資料庫 (Ctrl+L)")};
    }

    void saysHowToBegin()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, named);
        m_app.context->CurrentLanguage = language;
        QVERIFY(m_app.showWindow(test::MainWindowFixture::Show::Exposed));
        QTreeView* tree = m_app.window->tree();
        QCOMPARE(m_app.session->tree().rowCount(), 0);
        QLabel* line = hint();
        QVERIFY(line != nullptr);
        QVERIFY(line->isVisible());
        for (const QString& name : std::as_const(named))
            QVERIFY2(line->text().contains(name), qPrintable(line->text()));
        // Over the tree's own area, letting clicks through to the tree and its menu.
        QCOMPARE(line->parentWidget(), tree->viewport());
        QVERIFY(line->testAttribute(Qt::WA_TransparentForMouseEvents));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(line);
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), line->text());
    }

    // A screen reader hears the hint in the language chosen later too, also from the empty tree itself.
    void speaksTheLanguageChosenLater()
    {
        QVERIFY(m_app.showWindow(test::MainWindowFixture::Show::Exposed));
        QVERIFY(m_app.window->runCommand(QStringLiteral("meu_Chinese_Simplified")));
        QVERIFY2(hint()->text().contains(QStringLiteral("载入数据库")), qPrintable(hint()->text()));
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(hint());
        QVERIFY(accessible);
        QCOMPARE(accessible->text(QAccessible::Name), hint()->text());
        QAccessibleInterface* tree = QAccessible::queryAccessibleInterface(m_app.window->tree());
        QVERIFY(tree);
        QCOMPARE(tree->text(QAccessible::Description), hint()->text());
        m_app.session->tree().appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("K1_"),
                                         QStringLiteral("Photos"));
        QCOMPARE(tree->text(QAccessible::Description), QString());
    }

    // It is shown by the view only: the tree model stays empty and the hint follows its rows.
    void goesWhileTheTreeHasACategory()
    {
        QVERIFY(m_app.showWindow(test::MainWindowFixture::Show::Exposed));
        CategoryTreeModel& tree = m_app.session->tree();
        QVERIFY(hint()->isVisible());
        const QModelIndex added = tree.appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("K1_"),
                                                  QStringLiteral("Photos"));
        QVERIFY(added.isValid());
        QVERIFY(!hint()->isVisible());
        QVERIFY(tree.removeNode(added));
        QVERIFY(hint()->isVisible());
        tree.appendNode(CategoryTreeModel::topLevelParent(), QStringLiteral("K2_"), QStringLiteral("Music"));
        tree.clear();
        QVERIFY(hint()->isVisible());
        QCOMPARE(tree.rowCount(), 0);
    }
};

QTEST_MAIN(TestEmptyTreeHint)
#include "tst_EmptyTreeHint.moc"
