// Translating windows: a tip window and a main window built here, read against hand-written language files in
// a temporary program folder.
#include "TestFiles.h"
#include "localisation/LanguageCache.h"
#include "localisation/LanguageFiles.h"
#include "localisation/LocaleFonts.h"
#include "startup/AppContext.h"
#include "ui/language/ReadLanguage.h"

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeView>
#include <memory>

using namespace quillnest;
using namespace Qt::StringLiterals;

using quillnest::test::writeBytes;

namespace {

const QString kTag = QStringLiteral("tag");

// The tip window as it is designed: tags 1 to 3 take captions, 5 only the font; the two buttons sit in a
// panel of their own, and the About box is parented to it without being part of it.
struct TipWindow
{
    // Everything is a direct or indirect child of the window, which deletes it. The plain pointers
    // are valid only as long as the window is.
    TipWindow()
        : window(std::make_unique<QDialog>())
    {
        // The object name selects the section of the language file, here [frmTip].
        window->setObjectName(QStringLiteral("frmTip"));
        window->setWindowTitle(QStringLiteral("Design title"));
        label = new QLabel(QStringLiteral("Do you konw..."), window.get());
        label->setProperty("tag", QStringLiteral("3"));
        edit = new QLineEdit(window.get());
        edit->setProperty("tag", QStringLiteral("5"));
        untagged = new QLabel(QStringLiteral("No key"), window.get());
        emptyTag = new QLabel(QStringLiteral("Empty key"), window.get());
        // The property exists but is empty, which must be treated like the label above that has no
        // property at all.
        emptyTag->setProperty("tag", QString());

        // The panel has no tag of its own, so the buttons are reached only if the search goes on
        // below untagged widgets.
        auto* panel = new QWidget(window.get());
        auto* layout = new QHBoxLayout(panel);
        next = new QPushButton(QStringLiteral("&Next Tip"), panel);
        next->setProperty("tag", QStringLiteral("1"));
        close = new QPushButton(QStringLiteral("&Close"), panel);
        close->setProperty("tag", QStringLiteral("2"));
        layout->addWidget(next);
        layout->addWidget(close);

        about = new QDialog(window.get());
        about->setObjectName(QStringLiteral("frmAbout"));
        about->setWindowTitle(QStringLiteral("About design"));
        aboutOk = new QPushButton(QStringLiteral("&OK"), about);
        // The same key as the Next button on purpose: a search that strayed into this dialog would
        // give it the tip window's text.
        aboutOk->setProperty("tag", QStringLiteral("1"));
    }

    std::unique_ptr<QDialog> window;
    QLabel* label = nullptr;
    QLineEdit* edit = nullptr;
    QLabel* untagged = nullptr;
    QLabel* emptyTag = nullptr;
    QPushButton* next = nullptr;
    QPushButton* close = nullptr;
    QDialog* about = nullptr;
    QPushButton* aboutOk = nullptr;
};

// The main window's shape as the menu builder makes it: menus by their menu actions, a sub-menu, a tool bar
// showing an action that another object owns, and the item list with its six columns.
struct MainWindow
{
    MainWindow()
        : model(0, 6)
        , window(std::make_unique<QMainWindow>())
    {
        window->setObjectName(QStringLiteral("MainForm"));
        window->setWindowTitle(QStringLiteral("Quillnest"));

        fileMenu = window->menuBar()->addMenu(QStringLiteral("&File "));
        // A QMenu shows the text of its menu action, so the tag sits on that action and not on the
        // menu.
        fileMenu->menuAction()->setProperty("tag", QStringLiteral("16"));
        exit = fileMenu->addAction(QStringLiteral("E&xit                    "));
        exit->setProperty("tag", QStringLiteral("15"));

        QMenu* listMenu = window->menuBar()->addMenu(QStringLiteral("&List "));
        listMenu->menuAction()->setProperty("tag", QStringLiteral("21"));
        importMenu = listMenu->addMenu(QStringLiteral("Import Files From"));
        importMenu->menuAction()->setProperty("tag", QStringLiteral("18"));
        dialogEntry = importMenu->addAction(QStringLiteral("Dialog box"));
        dialogEntry->setProperty("tag", QStringLiteral("37"));
        // A separator is an action as well, without text or tag, and the translation has to pass
        // over it.
        listMenu->addSeparator();
        deleteEntry = listMenu->addAction(QStringLiteral("Delete"));
        // The file in mainWindow() has this key with an empty text, which must leave the caption
        // alone.
        deleteEntry->setProperty("tag", QStringLiteral("13"));
        english = listMenu->addAction(QStringLiteral("English"));

        QToolBar* toolBar = window->addToolBar(QStringLiteral("Tools"));
        // Owned by another object, so it is not among the window's children. It can be found only
        // through the actions of the tool bar that shows it.
        toolButtonAction = new QAction(QStringLiteral("Clipboard"), &actionOwner);
        toolButtonAction->setProperty("tag", QStringLiteral("38"));
        toolBar->addAction(toolButtonAction);
        untaggedToolAction = toolBar->addAction(QStringLiteral("Add "));

        list = new QTreeView(window.get());
        list->setObjectName(QStringLiteral("ListView1"));
        // The test files give no text for this key. The tag is what earns the list its font.
        list->setProperty("tag", QStringLiteral("41"));
        // H1 to H6 stand out from both the file's texts and an empty heading, so an untouched
        // column can be recognised.
        for (int section = 0; section < 6; ++section)
            model.setHeaderData(section, Qt::Horizontal, QStringLiteral("H%1").arg(section + 1));
        list->setModel(&model);
        window->setCentralWidget(list);
    }

    QStringList headers() const
    {
        QStringList texts;
        for (int section = 0; section < model.columnCount(); ++section)
            texts << model.headerData(section, Qt::Horizontal, Qt::DisplayRole).toString();
        return texts;
    }

    // Members are destroyed from the last to the first, so the window goes before the model and
    // the action it still shows.
    QObject actionOwner;
    QStandardItemModel model;
    std::unique_ptr<QMainWindow> window;
    QMenu* fileMenu = nullptr;
    QAction* exit = nullptr;
    QMenu* importMenu = nullptr;
    QAction* dialogEntry = nullptr;
    QAction* deleteEntry = nullptr;
    QAction* english = nullptr;
    QAction* toolButtonAction = nullptr;
    QAction* untaggedToolAction = nullptr;
    QTreeView* list = nullptr;
};

} // namespace

class TestReadLanguage : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tipWindow_data();
    void tipWindow();
    void tipWindowWithFileOutsideTheUtf8Rules();
    void accessibleNamesFollowCaptions();
    void fontsGoToTaggedControlsOnly();
    void otherWindowsAreLeftAlone();
    void mainWindow_data();
    void mainWindow();
    void aTranslationParsesTheFileOnce();

private:
    void writeEnglish(const QByteArray& content);
    const AppContext& context(const QString& language);

    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<AppContext> m_context;
};

void TestReadLanguage::init()
{
    // A new folder for each row gives the language file a path of its own, so what the shared
    // LanguageCache holds from an earlier row is not met again.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // writeEnglish() writes into this folder and does not create it.
    QVERIFY(QDir(m_folder->path()).mkpath(QStringLiteral("Lang")));
    m_context = std::make_unique<AppContext>();
    m_context->ProgramFolder = m_folder->path() + QStringLiteral("/");
}

// Needed after the Korean test, since the default locale would otherwise colour the fonts of the
// tests that follow.
void TestReadLanguage::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

// Writes English.ini and nothing else, so a name such as Klingon has no file in this folder.
void TestReadLanguage::writeEnglish(const QByteArray& content)
{
    writeBytes(m_folder->path() + QStringLiteral("/Lang/English.ini"), content);
}

// Changes the one context of the test and returns it. A reference kept from an earlier call sees
// the new language too.
const AppContext& TestReadLanguage::context(const QString& language)
{
    m_context->CurrentLanguage = language;
    return *m_context;
}

void TestReadLanguage::tipWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("close");

    const QByteArray full =
        "[frmTip]\n0=Tip of the day\n1=&Onward\n2=&Shut\n3=Did you know...\n5=Not for a text box\n";
    QTest::newRow("every caption from the file") << "English" << full << "Tip of the day"
                                                 << "Did you know..."
                                                 << "&Onward"
                                                 << "&Shut";
    // [FRMTIP] is found for frmTip. Keys 2 and 3 are absent here, so those two captions stay as
    // designed.
    QTest::newRow("section and keys in other letter case")
        << "English" << QByteArray("[FRMTIP]\n0=Tip\n1=&Onward\n") << "Tip"
        << "Do you konw..."
        << "&Onward"
        << "&Close";
    // The title is treated differently from the controls: without key 0 it becomes empty, whereas
    // a control without its key keeps its caption.
    QTest::newRow("no key 0: empty title bar") << "English" << QByteArray("[frmTip]\n1=&Onward\n") << ""
                                               << "Do you konw..."
                                               << "&Onward"
                                               << "&Close";
    // For a control, a key with nothing after the equals sign counts the same as no key.
    QTest::newRow("empty entries keep the design captions")
        << "English" << QByteArray("[frmTip]\n0=Tip\n1=\n3=\n") << "Tip"
        << "Do you konw..."
        << "&Next Tip"
        << "&Close";
    // Keys 1 and 3 exist, but under the other window's section, so the Next button must not turn
    // into "&OK".
    QTest::newRow("only the window's own section counts")
        << "English" << QByteArray("[frmAbout]\n0=About\n1=&OK\n3=Contact\n") << ""
        << "Do you konw..."
        << "&Next Tip"
        << "&Close";
    // The English file is complete here and must not serve as a substitute: the title is emptied
    // and the controls keep their captions.
    QTest::newRow("unknown language") << "Klingon" << full << ""
                                      << "Do you konw..."
                                      << "&Next Tip"
                                      << "&Close";
    // The quotes are removed and the two blanks before the closing one stay.
    QTest::newRow("quoted blanks are kept") << "English" << QByteArray("[frmTip]\n1=\"&Onward  \"\n") << ""
                                            << "Do you konw..."
                                            << "&Onward  "
                                            << "&Close";
    // Texts end at 254 characters. The title's 300 are cut to 254, and the label's 255 lose just
    // one, which pins the limit exactly.
    QTest::newRow("long texts are cut")
        << "English"
        << QByteArray("[frmTip]\n0=" + QByteArray(300, 't') + "\n3=" + QByteArray(255, 'l') + "\n")
        << QString(254, u't') << QString(254, u'l') << "&Next Tip"
        << "&Close";
}

void TestReadLanguage::tipWindow()
{
    QFETCH(QString, language);
    QFETCH(QByteArray, file);
    writeEnglish(file);
    TipWindow tip;

    ReadLanguage(tip.window.get(), context(language));

    QTEST(tip.window->windowTitle(), "title");
    QTEST(tip.label->text(), "label");
    QTEST(tip.next->text(), "next");
    QTEST(tip.close->text(), "close");
    // These three hold for every row, whatever the file says: the text box takes no caption, and
    // controls without a usable tag are not touched.
    QCOMPARE(tip.edit->text(), QString());
    QCOMPARE(tip.untagged->text(), QStringLiteral("No key"));
    QCOMPARE(tip.emptyTag->text(), QStringLiteral("Empty key"));
}

// Bytes that are no UTF-8 become replacement characters; the window is still translated.
void TestReadLanguage::tipWindowWithFileOutsideTheUtf8Rules()
{
    writeEnglish("[frmTip]\n0=Tip \xFF\xFE day\n1=&N\xC3\n2=\xE4\xB8\n3=Plain\n");
    TipWindow tip;

    ReadLanguage(tip.window.get(), context(QStringLiteral("English")));

    // Only the readable ends are compared, so the test does not depend on how many replacement
    // characters the decoder puts in.
    QVERIFY2(tip.window->windowTitle().startsWith(QStringLiteral("Tip ")),
             qPrintable(tip.window->windowTitle()));
    QVERIFY2(tip.window->windowTitle().endsWith(QStringLiteral(" day")),
             qPrintable(tip.window->windowTitle()));
    QVERIFY(tip.next->text().startsWith(QStringLiteral("&N")));
    QVERIFY(!tip.close->text().isEmpty());
    QCOMPARE(tip.label->text(), QStringLiteral("Plain"));
}

void TestReadLanguage::accessibleNamesFollowCaptions()
{
    // A single & marks the shortcut letter and is dropped from the name, while && stands for a
    // real one: "Save && &Close" is read out as "Save & Close".
    writeEnglish("[frmTip]\n0=&Tips\n1=&Onward\n2=Save && &Close\n3=Did you know...\n");
    TipWindow tip;

    ReadLanguage(tip.window.get(), context(QStringLiteral("English")));

    QCOMPARE(tip.next->accessibleName(), QStringLiteral("Onward"));
    QCOMPARE(tip.close->text(), QStringLiteral("Save && &Close"));
    QCOMPARE(tip.close->accessibleName(), QStringLiteral("Save & Close"));
    QCOMPARE(tip.label->accessibleName(), QStringLiteral("Did you know..."));
    QCOMPARE(tip.window->accessibleName(), QStringLiteral("Tips"));

    // A second language replaces the names with the captions.
    writeEnglish("[frmTip]\n1=&Further\n");
    ReadLanguage(tip.window.get(), context(QStringLiteral("English")));
    QCOMPARE(tip.next->accessibleName(), QStringLiteral("Further"));
    // The second file has no key 2, so the button keeps what the first pass gave it. A pass works
    // on the present captions and does not go back to the designed ones.
    QCOMPARE(tip.close->accessibleName(), QStringLiteral("Save & Close"));
}

// The font follows the locale, not the language: an unknown language still changes the fonts.
void TestReadLanguage::fontsGoToTaggedControlsOnly()
{
    // Set before the call, because the font is taken from the default locale at that time.
    QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea));
    writeEnglish("[frmTip]\n0=Tip\n");
    TipWindow tip;
    // Compared with their own earlier state, since the default font differs from one system to
    // another.
    const QFont untaggedFont = tip.untagged->font();
    const QFont emptyTagFont = tip.emptyTag->font();

    ReadLanguage(tip.window.get(), context(QStringLiteral("Klingon")));

    const QString korean = QStringLiteral("굴림");
    // The casts give the list one common type; the compiler cannot deduce it from different widget
    // pointers.
    for (QWidget* tagged : {static_cast<QWidget*>(tip.label), static_cast<QWidget*>(tip.edit),
                            static_cast<QWidget*>(tip.next), static_cast<QWidget*>(tip.close)}) {
        QCOMPARE(tagged->font().family(), korean);
        QCOMPARE(tagged->font().pointSize(), 10);
    }
    QCOMPARE(tip.untagged->font(), untaggedFont);
    QCOMPARE(tip.emptyTag->font(), emptyTagFont);
    // The window must not get the font itself: its children would inherit it, the untagged ones
    // among them.
    QVERIFY(tip.window->font().family() != korean);
}

void TestReadLanguage::otherWindowsAreLeftAlone()
{
    writeEnglish("[frmTip]\n0=Tip\n1=&Onward\n[frmAbout]\n0=About\n1=&Fine\n");
    TipWindow tip;

    ReadLanguage(tip.window.get(), context(QStringLiteral("English")));

    QCOMPARE(tip.next->text(), QStringLiteral("&Onward"));
    QCOMPARE(tip.about->windowTitle(), QStringLiteral("About design"));
    QCOMPARE(tip.aboutOk->text(), QStringLiteral("&OK"));

    // The same dialog, now translated on its own account, takes its section. This shows that it
    // was left out above as a separate window and not for lack of texts.
    ReadLanguage(tip.about, context(QStringLiteral("English")));
    QCOMPARE(tip.about->windowTitle(), QStringLiteral("About"));
    QCOMPARE(tip.aboutOk->text(), QStringLiteral("&Fine"));
}

void TestReadLanguage::mainWindow_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("captions");

    // Column 1 keeps H1 although the file has a text for it. Column 5 is empty in the file and
    // column 6 is not there at all, and both headings end up empty.
    QTest::newRow("file with texts") << "English" << QStringList{u"H1"_s,       u"别名"_s, u"文件名"_s,
                                                                 u"本地路径"_s, u""_s,     u""_s}
                                     << QStringList{u"文件(&F)"_s, u"退出(&X)"_s, u"导入文件"_s,
                                                    u"从对话框"_s, u"Delete"_s,   u"English"_s,
                                                    u"从剪贴板"_s, u"Add "_s};
    // Without a file the headings from column 2 on are cleared, while menus and tool bar keep
    // their captions.
    QTest::newRow("unknown language") << "Klingon" << QStringList{u"H1"_s, u""_s, u""_s, u""_s, u""_s, u""_s}
                                      << QStringList{u"&File "_s,
                                                     u"E&xit                    "_s,
                                                     u"Import Files From"_s,
                                                     u"Dialog box"_s,
                                                     u"Delete"_s,
                                                     u"English"_s,
                                                     u"Clipboard"_s,
                                                     u"Add "_s};
}

// The caption stays the product's, the list headers from column 2 on come from the file also when it gives
// none, and a menu entry without a text in the file keeps its caption.
void TestReadLanguage::mainWindow()
{
    QFETCH(QString, language);
    // Key 0 would be the window title anywhere else, and here it must have no effect. Key 21 of
    // the List menu is left out.
    writeEnglish("[MainForm]\n"
                 "0=Not the caption\n"
                 "16=文件(&F)\n"
                 "15=退出(&X)\n"
                 "18=导入文件\n"
                 "37=从对话框\n"
                 "13=\n"
                 "38=从剪贴板\n"
                 "[listview_header]\n"
                 "1=Not for the icon column\n"
                 "2=别名\n"
                 "3=文件名\n"
                 "4=本地路径\n"
                 "5=\n");
    MainWindow main;

    ReadLanguage(main.window.get(), context(language));

    QCOMPARE(main.window->windowTitle(), QStringLiteral("Quillnest"));
    QTEST(main.headers(), "headers");
    // The order has to match the "captions" column of the data rows, as the lists are compared
    // position by position.
    const QStringList captions = {main.fileMenu->title(),        main.exit->text(),
                                  main.importMenu->title(),      main.dialogEntry->text(),
                                  main.deleteEntry->text(),      main.english->text(),
                                  main.toolButtonAction->text(), main.untaggedToolAction->text()};
    QTEST(captions, "captions");
    QCOMPARE(main.list->font().pointSize(), 10);
    // The test sets no locale, so the expected family is worked out from the one in force and the
    // check holds on any system.
    QCOMPARE(main.list->font().family(), LocaleFonts::forLocale(QLocale()).family);
}

// Some forty lookups of one window and the message boxes after it share one parse of the file, until the file
// is edited.
void TestReadLanguage::aTranslationParsesTheFileOnce()
{
    // The cache counts by path, so this has to name the same file that the program folder in the
    // context leads to.
    const QString file = m_folder->path() + QStringLiteral("/Lang/English.ini");
    writeEnglish("[MainForm]\n"
                 "16=文件(&F)\n"
                 "15=退出(&X)\n"
                 "[listview_header]\n"
                 "2=别名\n"
                 "[messagebox]\n"
                 "10=Leave?\n");
    LanguageCache& cache = LanguageCache::shared();
    // Zero although the cache is shared by the whole process, because init() has just made the
    // folder.
    QCOMPARE(cache.parseCount(file), 0);
    MainWindow main;

    ReadLanguage(main.window.get(), context(QStringLiteral("English")));
    QCOMPARE(main.fileMenu->title(), QStringLiteral("文件(&F)"));
    QCOMPARE(cache.parseCount(file), 1);

    // A fresh window with untranslated captions sends its lookups to the file's texts again, and
    // the count must still not move.
    MainWindow again;
    ReadLanguage(again.window.get(), context(QStringLiteral("English")));
    // The message box text comes from another section of the same file, so it needs no parse of
    // its own.
    QCOMPARE(LanguageFiles::GetMessageText(context(QStringLiteral("English")), 10), QStringLiteral("Leave?"));
    QCOMPARE(cache.parseCount(file), 1);

    writeEnglish("[MainForm]\n"
                 "16=File, edited\n");
    MainWindow edited;
    ReadLanguage(edited.window.get(), context(QStringLiteral("English")));
    QCOMPARE(edited.fileMenu->title(), QStringLiteral("File, edited"));
    // Key 15 is gone from the edited file, so the new window keeps its designed caption. The old
    // "退出(&X)" here would mean that entries of the first parse had survived.
    QCOMPARE(edited.exit->text(), QStringLiteral("E&xit                    "));
    // One more parse for the edit, not one for each lookup.
    QCOMPARE(cache.parseCount(file), 2);
}

// Widgets need a full QApplication, which this macro creates before the tests run.
QTEST_MAIN(TestReadLanguage)

#include "tst_ReadLanguage.moc"
