// Checks the three shipped language files as data: a missing key silently falls back to English or leaves a
// window caption empty, so the files must agree key for key, and the English file must keep the captions the
// program was designed with, padding blanks included.
#include <QFile>
#include <QMap>
#include <QStringDecoder>
#include <QStringList>
#include <QTest>

namespace {

const QStringList kLanguages = {QStringLiteral("English"), QStringLiteral("Chinese_S"),
                                QStringLiteral("Chinese_T")};

// Every message number a message box asks for; 40 is the alias command's own message.
const QList<int> kMessageNumbers = {1, 6, 8, 10, 11, 12, 13, 17, 18, 19, 20, 40};

constexpr qsizetype kMaxValueLength = 254;

QString languagePath(const QString& language)
{
    return QStringLiteral(QUILLNEST_SOURCE_DIR "/resources/Lang/") + language + QStringLiteral(".ini");
}

// A deliberately small reader, independent of the program's own, so a fault there cannot hide a fault here.
// Values are kept exactly as written: the trailing blanks of some captions are part of the design.
// Entries are keyed "section/key" in lower case, as the program compares those names without regard to case.
struct ParsedFile
{
    QMap<QString, QString> values;
    QStringList problems;
};

ParsedFile parseIni(const QString& text)
{
    ParsedFile parsed;
    QString section;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';'))
            continue;
        const QString where = QStringLiteral("line %1").arg(i + 1);
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0 || section.isEmpty()) {
            parsed.problems << where + QStringLiteral(": not a key=value line inside a section");
            continue;
        }
        const QString name = section + u'/' + line.left(equals).trimmed().toLower();
        if (parsed.values.contains(name))
            parsed.problems << where + QStringLiteral(": duplicate ") + name;
        else
            parsed.values.insert(name, line.mid(equals + 1));
    }
    return parsed;
}

ParsedFile readLanguage(const QString& language)
{
    QFile file(languagePath(language));
    if (!file.open(QIODevice::ReadOnly))
        return {{}, {QStringLiteral("cannot open ") + file.fileName()}};
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(file.readAll());
    return parseIni(text);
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

    const ParsedFile parsed = parseIni(text);
    QVERIFY2(parsed.problems.isEmpty(), qPrintable(parsed.problems.join(u'\n')));
    QVERIFY(!parsed.values.isEmpty());
    QStringList bad;
    for (auto it = parsed.values.cbegin(); it != parsed.values.cend(); ++it) {
        if (it.value().trimmed().isEmpty())
            bad << it.key() + QStringLiteral(" is empty");
        if (it.value().size() > kMaxValueLength)
            bad << it.key() + QStringLiteral(" is longer than %1 characters").arg(kMaxValueLength);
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
    const ParsedFile english = readLanguage(QStringLiteral("English"));
    const ParsedFile other = readLanguage(language);
    QVERIFY2(english.problems.isEmpty(), qPrintable(english.problems.join(u'\n')));
    QVERIFY2(other.problems.isEmpty(), qPrintable(other.problems.join(u'\n')));

    QStringList differences;
    for (const QString& name : english.values.keys()) {
        if (!other.values.contains(name))
            differences << QStringLiteral("missing ") + name;
    }
    for (const QString& name : other.values.keys()) {
        if (!english.values.contains(name))
            differences << QStringLiteral("not in English: ") + name;
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(u'\n')));
}

void TestLanguageFiles::englishTextsAreTheDesignedOnes_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("exit, padded with 20 blanks")
        << QStringLiteral("mainform/15") << QStringLiteral("E&xit                    ");
    QTest::newRow("file menu") << QStringLiteral("mainform/16") << QStringLiteral("&File ");
    QTest::newRow("previous sibling")
        << QStringLiteral("mainform/7") << QStringLiteral("Add &Previous Sibling       ");
    QTest::newRow("properties") << QStringLiteral("mainform/28") << QStringLiteral("Properties...  ");
    QTest::newRow("list column 4") << QStringLiteral("listview_header/4") << QStringLiteral("Local File");
    QTest::newRow("import message") << QStringLiteral("messagebox/8")
                                    << QStringLiteral("Please select a category to import!");
    QTest::newRow("exit question") << QStringLiteral("messagebox/10")
                                   << QStringLiteral("Program will be exit, Save Changes ? ");
    QTest::newRow("second delete question")
        << QStringLiteral("messagebox/18")
        << QStringLiteral("delete the original of the file at the same time? ");
    QTest::newRow("alias message") << QStringLiteral("messagebox/40")
                                   << QStringLiteral("Please select ONE item only!");
}

void TestLanguageFiles::englishTextsAreTheDesignedOnes()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const ParsedFile english = readLanguage(QStringLiteral("English"));
    QVERIFY2(english.values.contains(name), qPrintable(name));
    QCOMPARE(english.values.value(name), expected);
}

void TestLanguageFiles::messageboxHoldsEveryNumber_data()
{
    addLanguageRows(kLanguages);
}

void TestLanguageFiles::messageboxHoldsEveryNumber()
{
    QFETCH(QString, language);
    const ParsedFile parsed = readLanguage(language);
    QStringList missing;
    for (const int number : kMessageNumbers) {
        if (!parsed.values.contains(QStringLiteral("messagebox/%1").arg(number)))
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
    const ParsedFile english = readLanguage(QStringLiteral("English"));
    const ParsedFile other = readLanguage(language);
    QStringList wrong;
    for (auto it = english.values.cbegin(); it != english.values.cend(); ++it) {
        if (!other.values.contains(it.key()))
            continue;
        const QString expected = accessKey(it.value());
        const QString actual = accessKey(other.values.value(it.key()));
        if (actual != expected)
            wrong << QStringLiteral("%1: \"%2\" instead of \"%3\"").arg(it.key(), actual, expected);
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

QTEST_APPLESS_MAIN(TestLanguageFiles)

#include "tst_LanguageFiles.moc"
