// Checks the three shipped language files as data: a missing key silently falls back to English or leaves a
// window caption empty, so the files must agree key for key, and the English file must give back the
// captions the program was designed with, padding blanks included, through the program's own reader.
#include "settings/IniFile.h"

#include <QFile>
#include <QMap>
#include <QStringDecoder>
#include <QStringList>
#include <QTest>

using namespace quillnest;

namespace {

const QStringList kLanguages = {QStringLiteral("English"), QStringLiteral("Chinese_S"),
                                QStringLiteral("Chinese_T")};

// Every message number a message box asks for; 40 is the alias command's own message.
const QList<int> kMessageNumbers = {1, 6, 8, 10, 11, 12, 13, 17, 18, 19, 20, 40};

QString languagePath(const QString& language)
{
    return QStringLiteral(QUILLNEST_SOURCE_DIR "/resources/Lang/") + language + QStringLiteral(".ini");
}

// The program's reader answers single look-ups and lists nothing, so the names in a file, the lines that
// mean nothing to the reader and the values as written come from this small lister.
struct Entry
{
    QString section;
    QString key;
    // The text after "=" exactly as written, with one pair of enclosing double quotes taken off: the text
    // the author means the program to read.
    QString meant;
};

struct ListedFile
{
    // Keyed "section/key" in lower case, as the program compares those names without regard to case.
    QMap<QString, Entry> entries;
    QStringList problems;
};

QString meantValue(const QString& written)
{
    if (written.size() >= 2 && written.startsWith(u'"') && written.endsWith(u'"'))
        return written.mid(1, written.size() - 2);
    return written;
}

ListedFile listEntries(const QString& text)
{
    ListedFile listed;
    QString section;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        const QString where = QStringLiteral("line %1").arg(i + 1);
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0 || section.isEmpty()) {
            listed.problems << where + QStringLiteral(": not a key=value line inside a section");
            continue;
        }
        const QString key = line.left(equals).trimmed();
        const QString name = section.toLower() + u'/' + key.toLower();
        if (listed.entries.contains(name))
            listed.problems << where + QStringLiteral(": duplicate ") + name;
        else
            listed.entries.insert(name, {section, key, meantValue(line.mid(equals + 1))});
    }
    return listed;
}

ListedFile listLanguage(const QString& language)
{
    QFile file(languagePath(language));
    if (!file.open(QIODevice::ReadOnly))
        return {{}, {QStringLiteral("cannot open ") + file.fileName()}};
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    return listEntries(text);
}

// What the program reads for an entry.
QString programValue(const QString& language, const Entry& entry)
{
    return IniFile::GetIniValue(entry.section, entry.key, languagePath(language));
}

// The letter after a single "&", lower-cased; empty when the caption has no access key.
QString accessKey(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != u'&')
            continue;
        if (caption.at(i + 1) != u'&')
            return caption.mid(i + 1, 1).toLower();
        ++i;
    }
    return {};
}

} // namespace

class TestLanguageFiles : public QObject
{
    Q_OBJECT

private slots:
    void fileIsWellFormed_data();
    void fileIsWellFormed();
    void filesHoldTheSameKeys_data();
    void filesHoldTheSameKeys();
    void englishTextsAreTheDesignedOnes_data();
    void englishTextsAreTheDesignedOnes();
    void messageboxHoldsEveryNumber_data();
    void messageboxHoldsEveryNumber();
    void accessKeysFollowEnglish_data();
    void accessKeysFollowEnglish();

private:
    static void addLanguageRows(const QStringList& languages);
};

void TestLanguageFiles::addLanguageRows(const QStringList& languages)
{
    QTest::addColumn<QString>("language");
    for (const QString& language : languages)
        QTest::newRow(qPrintable(language)) << language;
}

void TestLanguageFiles::fileIsWellFormed_data()
{
    addLanguageRows(kLanguages);
}

// Every entry reads back through the program's reader as its author wrote it: blanks around a value that is
// not quoted would be dropped, and a value past the reader's limit would be cut.
void TestLanguageFiles::fileIsWellFormed()
{
    QFETCH(QString, language);
    QFile file(languagePath(language));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll();

    QVERIFY2(!bytes.startsWith("\xEF\xBB\xBF"), "the file starts with a byte-order mark");
    QVERIFY2(!bytes.contains('\r'), "the file has carriage returns; lines end with a line feed only");
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(bytes);
    QVERIFY2(!decoder.hasError(), "the file is not valid UTF-8");

    const ListedFile listed = listEntries(text);
    QVERIFY2(listed.problems.isEmpty(), qPrintable(listed.problems.join(u'\n')));
    QVERIFY(!listed.entries.isEmpty());
    QStringList bad;
    for (auto it = listed.entries.cbegin(); it != listed.entries.cend(); ++it) {
        const Entry& entry = it.value();
        if (entry.meant.trimmed().isEmpty())
            bad << it.key() + QStringLiteral(" is empty");
        if (entry.meant.size() > IniFile::kMaxValueLength)
            bad << it.key() + QStringLiteral(" is longer than %1 characters").arg(IniFile::kMaxValueLength);
        else if (const QString read = programValue(language, entry); read != entry.meant)
            bad << QStringLiteral("%1 reads as \"%2\" instead of \"%3\"").arg(it.key(), read, entry.meant);
    }
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(u'\n')));
}

void TestLanguageFiles::filesHoldTheSameKeys_data()
{
    addLanguageRows({QStringLiteral("Chinese_S"), QStringLiteral("Chinese_T")});
}

void TestLanguageFiles::filesHoldTheSameKeys()
{
    QFETCH(QString, language);
    const ListedFile english = listLanguage(QStringLiteral("English"));
    const ListedFile other = listLanguage(language);
    QVERIFY2(english.problems.isEmpty(), qPrintable(english.problems.join(u'\n')));
    QVERIFY2(other.problems.isEmpty(), qPrintable(other.problems.join(u'\n')));

    QStringList differences;
    for (const QString& name : english.entries.keys()) {
        if (!other.entries.contains(name))
            differences << QStringLiteral("missing ") + name;
    }
    for (const QString& name : other.entries.keys()) {
        if (!english.entries.contains(name))
            differences << QStringLiteral("not in English: ") + name;
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
}

void TestLanguageFiles::englishTextsAreTheDesignedOnes_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");
    const QString mainForm = QStringLiteral("MainForm");
    const QString messages = QStringLiteral("messagebox");
    QTest::newRow("exit, padded with 20 blanks")
        << mainForm << QStringLiteral("15") << QStringLiteral("E&xit                    ");
    QTest::newRow("file menu") << mainForm << QStringLiteral("16") << QStringLiteral("&File ");
    QTest::newRow("previous sibling")
        << mainForm << QStringLiteral("7") << QStringLiteral("Add &Previous Sibling       ");
    QTest::newRow("category menu") << mainForm << QStringLiteral("8") << QStringLiteral("&Category ");
    QTest::newRow("list menu") << mainForm << QStringLiteral("21") << QStringLiteral("&List ");
    QTest::newRow("misc menu") << mainForm << QStringLiteral("23") << QStringLiteral("&Misc ");
    QTest::newRow("properties") << mainForm << QStringLiteral("28") << QStringLiteral("Properties...  ");
    QTest::newRow("delete entry") << mainForm << QStringLiteral("13") << QStringLiteral("Delete");
    QTest::newRow("list column 4") << QStringLiteral("listview_header") << QStringLiteral("4")
                                   << QStringLiteral("Local File");
    QTest::newRow("tip window caption")
        << QStringLiteral("frmTip") << QStringLiteral("0") << QStringLiteral("Tip of the day");
    QTest::newRow("import message") << messages << QStringLiteral("8")
                                    << QStringLiteral("Please select a category to import!");
    QTest::newRow("exit question") << messages << QStringLiteral("10")
                                   << QStringLiteral("Program will be exit, Save Changes ? ");
    QTest::newRow("first delete question")
        << messages << QStringLiteral("17") << QStringLiteral("Delete selected item(s) in list? ");
    QTest::newRow("second delete question")
        << messages << QStringLiteral("18")
        << QStringLiteral("delete the original of the file at the same time? ");
    QTest::newRow("alias message") << messages << QStringLiteral("40")
                                   << QStringLiteral("Please select ONE item only!");
}

void TestLanguageFiles::englishTextsAreTheDesignedOnes()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QCOMPARE(IniFile::GetIniValue(section, key, languagePath(QStringLiteral("English"))), expected);
}

void TestLanguageFiles::messageboxHoldsEveryNumber_data()
{
    addLanguageRows(kLanguages);
}

void TestLanguageFiles::messageboxHoldsEveryNumber()
{
    QFETCH(QString, language);
    QStringList missing;
    for (const int number : kMessageNumbers) {
        if (IniFile::GetIniValue(QStringLiteral("messagebox"), QString::number(number),
                                 languagePath(language))
                .isEmpty())
            missing << QString::number(number);
    }
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("missing messages: ") + missing.join(u' ')));
}

void TestLanguageFiles::accessKeysFollowEnglish_data()
{
    addLanguageRows({QStringLiteral("Chinese_S"), QStringLiteral("Chinese_T")});
}

// Users switch languages and keep their keyboard habits: a translated caption keeps the English access key
// ("文件(&F)" for "&File ") and gains none where the English caption has none.
void TestLanguageFiles::accessKeysFollowEnglish()
{
    QFETCH(QString, language);
    const ListedFile english = listLanguage(QStringLiteral("English"));
    QVERIFY2(english.problems.isEmpty(), qPrintable(english.problems.join(u'\n')));
    QStringList wrong;
    for (auto it = english.entries.cbegin(); it != english.entries.cend(); ++it) {
        const QString expected = accessKey(programValue(QStringLiteral("English"), it.value()));
        const QString actual = accessKey(programValue(language, it.value()));
        if (actual != expected)
            wrong << QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(it.key(), actual, expected);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

QTEST_APPLESS_MAIN(TestLanguageFiles)

#include "tst_LanguageFiles.moc"
