// "Export..." and "Import..." of the File menu as a person uses them: the dialog, the file chooser, the file
// written, and its items listed again in another category.
#include "ExchangeCatalog.h"
#include "ListedItems.h"
#include "MainWindowFixture.h"
#include "TestFiles.h"
#include "exchange/CatalogExport.h"
#include "platform/MessageBox.h"
#include "storage/CatalogDatabase.h"
#include "tree/CategoryTreeModel.h"
#include "ui/exchange/ExportDialog.h"
#include "ui/tree/CategoryTreeInteraction.h"

#include <QApplication>
#include <QBuffer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace quillnest;
using namespace Qt::StringLiterals;
using quillnest::test::ExchangeCatalog;

// Each test queues its answers first and then runs the menu command, which blocks in its dialogs
// until those answers have been used. Results are read afterwards from the written file, the fakes
// and the session's models.
class TestExchangeMenu : public QObject
{
    Q_OBJECT

private:
    test::MainWindowFixture m_app;

    CatalogDatabase openCatalog()
    {
        Result<CatalogDatabase> catalog =
            CatalogDatabase::open(m_app.session->ConnString(), CatalogDatabase::Durability::Scratch);
        // QVERIFY returns without a value and so can't be used in a function that returns a
        // catalog; qFatal ends the run instead.
        if (!catalog)
            qFatal("the working catalog does not open");
        return std::move(catalog).value();
    }

    // Setting the current index from code makes no click, so the click handler is called as well,
    // with the same node.
    void select(const QString& key)
    {
        const QModelIndex node = m_app.session->tree().indexOfKey(key);
        m_app.window->tree()->setCurrentIndex(node);
        m_app.window->categoryInteraction().nodeClicked(node);
    }

    // Chooses in the export's dialog once it shows, and presses OK; what it offered is kept.
    void answerExportDialog(ExportCommand::Scope scope, ExportFormat format, bool* currentOffered)
    {
        // Must be called before the command: the timer fires in the event loop the modal dialog
        // runs, when the test itself is stuck inside runCommand(). The lambda holds a copy of the
        // pointer, so the caller's flag has to live until then. Without a dialog the flag keeps
        // its starting value.
        QTimer::singleShot(0, this, [=] {
            auto* dialog = qobject_cast<ExportDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            *currentOffered = dialog->scopeButton(ExportCommand::Scope::CurrentCategory)->isEnabled();
            // By the keyboard, as a click lands on a caption only where the style draws it.
            for (QRadioButton* choice : {dialog->scopeButton(scope), dialog->formatButton(format)}) {
                choice->setFocus();
                QTest::keyClick(choice, Qt::Key_Space);
            }
            // Pressed last, since it ends the dialog with whatever is chosen by then.
            QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        });
    }

private slots:
    void init()
    {
        QVERIFY(m_app.start());
        CatalogDatabase catalog = openCatalog();
        ExchangeCatalog::fill(catalog);
        // An empty top-level category beside the filled ones, for the import to go into.
        QVERIFY(catalog.appendTreeRow(u"0_"_s, u"T"_s, u"Target"_s));
        // The rows went straight into the database, behind the model's back, so the tree is read
        // again. This comes before the window is shown and before any key is looked up.
        QVERIFY(m_app.session->tree().loadRows(catalog.readTree().value()));
        m_app.session->treeWriter().markInStep();
        QVERIFY(m_app.showWindow());
    }
    void cleanup() { m_app.finish(); }

    void exportedCategoryImportsIntoAnother()
    {
        const QString target = m_app.root.filePath(u"Top.csv"_s);
        select(u"A"_s);
        // Starts as the opposite of what is expected, so the check below also fails if the dialog
        // was never answered.
        bool currentOffered = false;
        answerExportDialog(ExportCommand::Scope::CurrentCategory, ExportFormat::Csv, &currentOffered);
        m_app.fakes->fileDialog.expect({target});
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        QVERIFY(m_app.window->runCommand(u"meu_Export"_s));
        QVERIFY(currentOffered);
        QCOMPARE(m_app.fakes->fileDialog.asked().last().defaultSuffix, u"csv"_s);
        QCOMPARE(m_app.fakes->messageBox.last().text, u"Operation Finished!"_s);
        {
            // The expected bytes come from the same export code, run directly on category A. The
            // comparison therefore shows that the menu passed on the right category and format,
            // not that the CSV itself is well formed. The block closes this connection before the
            // import begins.
            CatalogDatabase catalog = openCatalog();
            QBuffer expected;
            expected.open(QIODevice::WriteOnly);
            QVERIFY(CatalogExport::write(ExportFormat::Csv, catalog, catalog.readTree().value(), u"A"_s,
                                         expected));
            QCOMPARE(test::readBytes(target), expected.data());
        }

        // The category shown when the command runs is the one that receives the import.
        select(u"T"_s);
        // Queued ahead of the command like the file and the message box answer, so that the import
        // draws known numbers.
        m_app.fakes->random.expect({0.11, 0.61, 0.12, 0.62});
        m_app.fakes->fileDialog.expect({target});
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        QVERIFY(m_app.window->runCommand(u"meu_Import"_s));
        QCOMPARE(m_app.fakes->messageBox.last().text, u"Operation Finished!"_s);
        QStringList aliases;
        // The list is read without another select(): the import has to leave the target's items on
        // show.
        for (const ItemRecord& item : test::listedItems(m_app.session->items()))
            aliases << item.DefineName;
        QCOMPARE(aliases, (QStringList{ExchangeCatalog::items()[0].DefineName, u"second"_s}));
        const CategoryTreeModel& tree = m_app.session->tree();
        // The first child of the target, and below it that child's own first child, show that the
        // nesting came through as well as the items.
        const QModelIndex sub = tree.index(0, 0, tree.indexOfKey(u"T"_s));
        QCOMPARE(tree.textOf(sub), ExchangeCatalog::subName());
        QCOMPARE(tree.textOf(tree.index(0, 0, sub)), ExchangeCatalog::deepName());
    }

    // Without a category shown only the whole catalog is offered.
    void theWholeCatalogWithoutACategory()
    {
        const QString target = m_app.root.filePath(u"all.html"_s);
        // True here for the same reason: only the answered dialog can turn it to false.
        bool currentOffered = true;
        answerExportDialog(ExportCommand::Scope::WholeCatalog, ExportFormat::Html, &currentOffered);
        m_app.fakes->fileDialog.expect({target});
        m_app.fakes->messageBox.expect(MessageBox::Ok);
        QVERIFY(m_app.window->runCommand(u"meu_Export"_s));
        QVERIFY(!currentOffered);
        const QString page = QString::fromUtf8(test::readBytes(target));
        // Two separate headings, as an export of a single category could also contain one of them.
        QVERIFY(page.contains(u"<h2>Top</h2>"_s));
        QVERIFY(page.contains(u"<h2>Other</h2>"_s));
    }
};

QTEST_MAIN(TestExchangeMenu)
#include "tst_ExchangeMenu.moc"
