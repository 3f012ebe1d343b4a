// The language table, the message texts and the one message-box helper, against the shipped language files in
// the build tree and against small hand-written ones.
#include "FakeMessageBox.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "localisation/LanguageFiles.h"
#include "localisation/Languages.h"
#include "localisation/Messages.h"
#include "platform/MessageBox.h"
#include "startup/AppContext.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace quillnest;

using quillnest::test::FakeMessageBox;
using quillnest::test::writeBytes;

namespace {

// Adds the trailing slash so that the shipped folder has the same form as m_programFolder, and the
// same calls can work on either.
QString shippedFolder()
{
    return test::programFolder() + QStringLiteral("/");
}

} // namespace

// Two program folders are in play. The shipped one is only read, for the real texts, while
// m_programFolder is a temporary one whose files a test may add to or delete.
class TestLanguageLookup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void languageTable();
    void findMatchesExactly_data();
    void findMatchesExactly();
    void fileFor_data();
    void fileFor();
    void lookupInShippedFiles_data();
    void lookupInShippedFiles();
    void otherLanguageNamesReadNoFile();
    void messageText_data();
    void messageText();
    void show_data();
    void show();
    void showWithoutMessageBoxDecidesNothing();

private:
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_programFolder;
};

// Qt Test calls this before each test function and again before each data row, so a row that
// deletes the Lang folder or a test that adds files to it leaves nothing behind for the next. A
// failed check here keeps the test function from running.
void TestLanguageLookup::init()
{
    // The new folder is made first; the assignment then destroys the previous QTemporaryDir, which
    // removes its folder from disk.
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_programFolder = m_folder->path() + QStringLiteral("/");
    QVERIFY(QDir(m_programFolder).mkpath(QStringLiteral("Lang")));
    // Each line serves a case of show(): 10 has a text, 11 exists but is empty, and 12 stands in
    // another section. Number 13 is left out on purpose, and no Chinese file is written, so that
    // Chinese_S is a known language without a file. Changing these lines changes what those rows
    // prove.
    writeBytes(m_programFolder + QStringLiteral("Lang/English.ini"), "[messagebox]\n"
                                                                     "10=Own exit question?\n"
                                                                     "11=\n"
                                                                     "[Other]\n"
                                                                     "12=Not a message\n");
}

// The rows as the settings file, the shipped files, Qt's translations and the language menu know them, in
// the menu's order.
void TestLanguageLookup::languageTable()
{
    const std::span<const Language> all = Languages::all();
    // This has to come before the loop: the loop runs to all.size() but indexes expected, which
    // has three rows. A failed QCOMPARE leaves the function, so a fourth language is reported here
    // instead of being read past the end of the array.
    QCOMPARE(all.size(), 3u);
    const QStringList expected[] = {
        {QStringLiteral("English"), QStringLiteral("English.ini"), QStringLiteral("en"),
         QStringLiteral("meu_English")},
        {QStringLiteral("Chinese_T"), QStringLiteral("Chinese_T.ini"), QStringLiteral("zh_TW"),
         QStringLiteral("meu_Chinese_Traditional")},
        {QStringLiteral("Chinese_S"), QStringLiteral("Chinese_S.ini"), QStringLiteral("zh_CN"),
         QStringLiteral("meu_Chinese_Simplified")},
    };
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Language& language = all[i];
        // The four fields are compared as one list, so a failure names the first that differs. The
        // outer parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE((QStringList{language.name, language.fileName, language.qtLocale, language.menuEntry}),
                 expected[i]);
        // Goes through fileFor() instead of joining the path by hand, so the row must be findable
        // by its name and its file must exist on disk. An empty path from fileFor() would fail
        // here too.
        QVERIFY2(QFileInfo::exists(LanguageFiles::fileFor(shippedFolder(), language.name)),
                 qPrintable(language.fileName));
    }
    // Compares addresses, not contents: the default has to be the first row of the table itself,
    // and a copy with equal fields would fail.
    QCOMPARE(&Languages::defaultLanguage(), &all[0]);
}

// The row column is the index into Languages::all(), in the order that languageTable() fixes; -1
// means that nothing may be found. Reordering the table means changing these numbers too.
void TestLanguageLookup::findMatchesExactly_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::newRow("English") << "English" << 0;
    QTest::newRow("Traditional Chinese") << "Chinese_T" << 1;
    QTest::newRow("Simplified Chinese") << "Chinese_S" << 2;
    QTest::newRow("other letter case") << "chinese_s" << -1;
    // The other fields of a row are no substitute for its name: neither the file name nor the menu
    // entry finds the language.
    QTest::newRow("file name") << "English.ini" << -1;
    QTest::newRow("menu entry") << "meu_English" << -1;
    // The name is not trimmed before it is compared, so one blank too many is enough to miss.
    QTest::newRow("trailing blank") << "English " << -1;
    QTest::newRow("no name") << "" << -1;
}

void TestLanguageLookup::findMatchesExactly()
{
    QFETCH(QString, name);
    QFETCH(int, row);
    const Language* found = Languages::find(name);
    // The index is converted only when row is not negative; -1 turned into a size_t would be a
    // huge index. The pointer must be that of the table's own row.
    QCOMPARE(found, row < 0 ? nullptr : &Languages::all()[std::size_t(row)]);
}

// An empty expected path means that the language has no file. The test never creates /opt/q, so
// these rows check the path as text and not the disk.
void TestLanguageLookup::fileFor_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English") << "/opt/q/"
                             << "English"
                             << "/opt/q/Lang/English.ini";
    QTest::newRow("Simplified Chinese") << "/opt/q/"
                                        << "Chinese_S"
                                        << "/opt/q/Lang/Chinese_S.ini";
    QTest::newRow("Traditional Chinese") << "/opt/q/"
                                         << "Chinese_T"
                                         << "/opt/q/Lang/Chinese_T.ini";
    // The separator is added only when it is missing: "/opt/q" and "/opt/q/" both lead to
    // "/opt/q/Lang/English.ini", without a doubled slash.
    QTest::newRow("folder without separator") << "/opt/q"
                                              << "English"
                                              << "/opt/q/Lang/English.ini";
    // Names match exactly: the settings file holds what the menu wrote.
    QTest::newRow("other letter case") << "/opt/q/"
                                       << "english"
                                       << "";
    QTest::newRow("unknown name") << "/opt/q/"
                                  << "French"
                                  << "";
    QTest::newRow("no name") << "/opt/q/"
                             << ""
                             << "";
}

void TestLanguageLookup::fileFor()
{
    QFETCH(QString, folder);
    QFETCH(QString, language);
    QFETCH(QString, expected);
    QCOMPARE(LanguageFiles::fileFor(folder, language), expected);
}

void TestLanguageLookup::lookupInShippedFiles_data()
{
    // Qt Test stores a plain literal streamed into a row as a QString decoded from UTF-8, which is
    // why the Chinese texts can stand here as they are. This source file must therefore stay in
    // UTF-8.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English, padded caption") << "English"
                                             << "MainForm"
                                             << "16"
                                             << "&File ";
    QTest::newRow("Simplified Chinese") << "Chinese_S"
                                        << "MainForm"
                                        << "16"
                                        << "文件(&F)";
    QTest::newRow("Traditional Chinese") << "Chinese_T"
                                         << "MainForm"
                                         << "16"
                                         << "檔案(&F)";
    // Section names are matched without regard to case, unlike language names, which must match
    // exactly.
    QTest::newRow("section in other case") << "Chinese_T"
                                           << "LISTVIEW_HEADER"
                                           << "4"
                                           << "本機路徑";
    // A missing key, a missing section and an unknown language all come back as an empty string,
    // so a caller can't tell them apart from the result.
    QTest::newRow("missing key") << "English"
                                 << "MainForm"
                                 << "99"
                                 << "";
    QTest::newRow("missing section") << "English"
                                     << "NoSuchWindow"
                                     << "0"
                                     << "";
    QTest::newRow("unknown language") << "Klingon"
                                      << "MainForm"
                                      << "16"
                                      << "";
}

void TestLanguageLookup::lookupInShippedFiles()
{
    QFETCH(QString, language);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(LanguageFiles::lookup(shippedFolder(), language, section, key), expected);
}

// Only the three languages have files: a file that happens to be named after another language is not read.
void TestLanguageLookup::otherLanguageNamesReadNoFile()
{
    // Both files hold a text under the very key that is asked for, so a lookup that did open them
    // would return that text and fail the test.
    writeBytes(m_programFolder + QStringLiteral("Lang/French.ini"), "[messagebox]\n10=Quitter ?\n");
    // This is the path that an empty language name would give if it were simply joined with the
    // extension.
    writeBytes(m_programFolder + QStringLiteral("Lang/.ini"), "[messagebox]\n10=Nameless\n");
    const QString section = QStringLiteral("messagebox");
    const QString key = QStringLiteral("10");
    QCOMPARE(LanguageFiles::lookup(m_programFolder, QStringLiteral("French"), section, key), QString());
    QCOMPARE(LanguageFiles::lookup(m_programFolder, QString(), section, key), QString());
    // The counter-check: the same folder, section and key do give a text for a known language, so
    // the empty results above come from the names alone.
    QCOMPARE(LanguageFiles::lookup(m_programFolder, QStringLiteral("English"), section, key),
             QStringLiteral("Own exit question?"));
}

void TestLanguageLookup::messageText_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("English keeps its trailing blank")
        << "English" << 10 << "Program will be exit, Save Changes ? ";
    QTest::newRow("Simplified Chinese") << "Chinese_S" << 10 << "程序即将退出，是否保存更改？";
    QTest::newRow("Traditional Chinese") << "Chinese_T" << 10 << "程式即將結束，是否儲存變更？";
    QTest::newRow("alias message") << "Chinese_S" << 40 << "请只选择一个条目！";
    // GetMessageText() has no text of its own to fall back on: a number without an entry gives an
    // empty string. The fallback comes in with Messages::show().
    QTest::newRow("number without a message") << "English" << 2 << "";
    QTest::newRow("unknown language") << "Dutch" << 10 << "";
}

// The folder and the language reach GetMessageText() through the context, and the number serves as
// the key in the messagebox section.
void TestLanguageLookup::messageText()
{
    QFETCH(QString, language);
    QFETCH(int, number);
    QFETCH(QString, expected);
    AppContext ctx;
    ctx.ProgramFolder = shippedFolder();
    ctx.CurrentLanguage = language;
    QCOMPARE(LanguageFiles::GetMessageText(ctx, number), expected);
}

// Only the first row finds a text in the file; each of the others fails at a different point and
// must show the built-in text. The answers vary between rows, so a helper that returned a fixed
// button would not pass.
void TestLanguageLookup::show_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("withFiles");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("expectedText");
    const QString english = QStringLiteral("Built-in text");
    QTest::newRow("text of the file")
        << "English" << true << 10 << int(MessageBox::YesNoCancel + MessageBox::Question)
        << int(MessageBox::No) << "Own exit question?";
    // An entry that is present but empty counts as missing, so the user never gets a blank box.
    QTest::newRow("empty entry") << "English" << true << 11 << int(MessageBox::Exclamation)
                                 << int(MessageBox::Ok) << english;
    QTest::newRow("missing key") << "English" << true << 13 << int(MessageBox::OkOnly) << int(MessageBox::Ok)
                                 << english;
    QTest::newRow("key of another section")
        << "English" << true << 12 << int(MessageBox::OkCancel) << int(MessageBox::Cancel) << english;
    QTest::newRow("unknown language")
        << "Esperanto" << true << 10 << int(MessageBox::YesNo) << int(MessageBox::Yes) << english;
    // Chinese_S is in the language table, but init() writes no file for it. The English file next
    // to it must not be used instead: its entry 10 would show up as "Own exit question?".
    QTest::newRow("missing language file")
        << "Chinese_S" << true << 10 << int(MessageBox::Information) << int(MessageBox::Ok) << english;
    QTest::newRow("missing Lang folder")
        << "English" << false << 10 << int(MessageBox::Critical) << int(MessageBox::Ok) << english;
}

void TestLanguageLookup::show()
{
    QFETCH(QString, language);
    QFETCH(bool, withFiles);
    QFETCH(int, number);
    QFETCH(int, style);
    QFETCH(int, answer);
    QFETCH(QString, expectedText);
    if (!withFiles)
        QVERIFY(QDir(m_programFolder + QStringLiteral("Lang")).removeRecursively());

    FakeMessageBox box;
    // The answer is set before the call, because show() returns what the box gives back.
    box.expect(answer);
    AppContext ctx;
    ctx.ProgramFolder = m_programFolder;
    ctx.CurrentLanguage = language;
    ctx.ProductName = QStringLiteral("Quillnest Test Edition");
    // The context holds a plain pointer to the box. The box is declared first and so is destroyed
    // last.
    ctx.platform.messageBox = &box;

    QCOMPARE(Messages::show(ctx, number, QStringLiteral("Built-in text"), style), answer);
    // Exactly one box per call; this check also comes before last(), which needs a box that was
    // shown.
    QCOMPARE(box.shown().size(), 1);
    QCOMPARE(box.last().text, expectedText);
    QCOMPARE(box.last().style, style);
    QCOMPARE(box.last().title, QStringLiteral("Quillnest Test Edition"));
}

// With no message box set in the context, the result is Cancel even though the YesNo style has no
// such button. A caller can thus tell it from both real answers and must not take it as a yes.
void TestLanguageLookup::showWithoutMessageBoxDecidesNothing()
{
    AppContext ctx;
    ctx.ProgramFolder = m_programFolder;
    ctx.CurrentLanguage = QStringLiteral("English");
    QCOMPARE(Messages::show(ctx, 10, QStringLiteral("Quit?"), MessageBox::YesNo), int(MessageBox::Cancel));
}

// The APPLESS main creates no application object, so a test added here can't rely on one, for
// instance for an event loop.
QTEST_APPLESS_MAIN(TestLanguageLookup)

#include "tst_LanguageLookup.moc"
