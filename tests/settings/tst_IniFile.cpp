/*
 * Checks how settings files in INI form are read and changed: by path through IniFile, in memory
 * through IniDocument, and as a whole set of defaults through SettingsDefaults. Most tests put
 * exact bytes into a file, make a call and compare the value read or the bytes left behind,
 * because a write has to keep the lines it is not asked to change. The files lie in one temporary
 * folder that lasts for the whole run, so a test writes its starting content itself or uses a name
 * of its own. Refused and failed writes are checked for what they leave in place.
 */
#include "FileSyncLog.h"
#include "TestFiles.h"
#include "platform/Error.h"
#include "settings/IniDocument.h"
#include "settings/IniFile.h"
#include "settings/SettingsDefaults.h"
#include "support/ImmutableFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace quillnest;

using quillnest::test::readBytes;
using quillnest::test::writeBytes;

namespace {

// A file the program creates uses the platform's line ending.
QByteArray native(QByteArray text)
{
#ifdef Q_OS_WIN
    // This is for files that were missing or empty before the write. A file with lines keeps its
    // own line ending, as the CRLF rows of write_data() show.
    text.replace("\n", "\r\n");
#endif
    return text;
}

// Nearly every line is a case of read_data(), and write_data() uses the whole to show that a write
// keeps the rest byte for byte. "[user info]" at the end repeats the first section in another
// case, so its key must stay hidden. The literal is broken after \xFF because the b that follows
// would otherwise be read as a further hex digit.
const QByteArray settingsFixture = "; written by hand\n"
                                   "[USER INFO]\n"
                                   "Language=English\n"
                                   "DefineName_Length=1874.835\n"
                                   "  Spaced Key  =   padded value   \n"
                                   "Quoted=\"  kept blanks  \"\n"
                                   "Single='x'\n"
                                   "HalfQuoted=\"abc\n"
                                   "Equals=a=b\n"
                                   "Empty=\n"
                                   "garbage line without equals\n"
                                   ";Commented=yes\n"
                                   "Chinese=\xE4\xB8\xAD\xE6\x96\x87\n"
                                   "Broken=a\xFF"
                                   "b\n"
                                   "Dup=first\n"
                                   "Dup=second\n"
                                   "\n"
                                   "[Other]\n"
                                   "OnlyHere=1\n"
                                   "[user info]\n"
                                   "Late=no\n";

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void read_data();
    void read();
    void readWhatIsMissing();
    void documentTellsMissingFromEmpty_data();
    void documentTellsMissingFromEmpty();
    void documentLoadRefusesWhatIsNoSettingsFile_data();
    void documentLoadRefusesWhatIsNoSettingsFile();
    void documentLoadTakesAFileOfTheLimit();
    void documentChangesKeepTheOtherLines();
    void writeSeveralKeysInOneReplacement();
    void writesFlushBeforeTheyReplace_data();
    void writesFlushBeforeTheyReplace();
    void readCutsLongValues_data();
    void readCutsLongValues();
    void write_data();
    void write();
    void writeCreatesFileAndSections();
    void writeRefusesNamesItCannotReadBack_data();
    void writeRefusesNamesItCannotReadBack();
    void writeIntoMissingFolderFails();
    void writeOverFolderFails();
    void writeToImmutableFileLeavesIt();
    void firstRunWritesDefaultsInOrder();
    void laterWritesJoinTheFirstRunSection();
    void firstRunIntoMissingFolderFails();

private:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Shared by all test functions and their rows, and removed with the test object.
    QTemporaryDir m_dir;
};

// The expected text is empty both for a key that is missing and for one without a value, since
// GetIniValue() does not tell them apart. documentTellsMissingFromEmpty() covers that difference.
void TestIniFile::read_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    const QByteArray& s = settingsFixture;
    QTest::newRow("exact names") << s << "USER INFO"
                                 << "Language"
                                 << "English";
    // The file spells it DefineName_Length; the program's readers ask with a small l.
    QTest::newRow("key case-blind") << s << "USER INFO"
                                    << "DefineName_length"
                                    << "1874.835";
    QTest::newRow("section case-blind") << s << "User Info"
                                        << "Language"
                                        << "English";
    QTest::newRow("blanks around names and value") << s << "User Info"
                                                   << "spaced key"
                                                   << "padded value";
    // The names asked for are trimmed like the names in the file.
    QTest::newRow("blanks around the asked names") << s << " User Info "
                                                   << "\tLanguage "
                                                   << "English";
    // The blanks outside the quotes go first, then the quotes, so the blanks inside them survive.
    QTest::newRow("double quotes dropped") << s << "USER INFO"
                                           << "Quoted"
                                           << "  kept blanks  ";
    QTest::newRow("single quotes dropped") << s << "USER INFO"
                                           << "Single"
                                           << "x";
    // Quotes are dropped in pairs only; a lone one belongs to the value.
    QTest::newRow("unmatched quote kept") << s << "USER INFO"
                                          << "HalfQuoted"
                                          << "\"abc";
    // The first equals sign ends the key, and later ones are part of the value.
    QTest::newRow("equals sign in value") << s << "USER INFO"
                                          << "Equals"
                                          << "a=b";
    QTest::newRow("empty value") << s << "USER INFO"
                                 << "Empty"
                                 << "";
    QTest::newRow("garbage line is no key") << s << "USER INFO"
                                            << "garbage line without equals"
                                            << "";
    // Asks with the semicolon, the name the line would have if comments were taken for keys.
    QTest::newRow("comment is no key") << s << "USER INFO"
                                       << ";Commented"
                                       << "";
    QTest::newRow("UTF-8 value") << s << "USER INFO"
                                 << "Chinese" << QString::fromUtf8("\xE4\xB8\xAD\xE6\x96\x87");
    // A byte that is no UTF-8 turns into U+FFFD, and the characters around it are kept.
    QTest::newRow("invalid UTF-8 byte") << s << "USER INFO"
                                        << "Broken" << QStringLiteral(u"a\uFFFDb");
    // The first one wins here, and a write changes the first as well, so what is written can be
    // read back.
    QTest::newRow("first of two equal keys") << s << "USER INFO"
                                             << "Dup"
                                             << "first";
    QTest::newRow("key of another section") << s << "USER INFO"
                                            << "OnlyHere"
                                            << "";
    QTest::newRow("other section") << s << "other"
                                   << "onlyhere"
                                   << "1";
    // Late is in the second section of that name, which is not searched, not even when the first
    // lacks the key.
    QTest::newRow("only the first section of a name") << s << "USER INFO"
                                                      << "Late"
                                                      << "";
    QTest::newRow("missing section") << s << "Nowhere"
                                     << "Language"
                                     << "";
    QTest::newRow("missing key") << s << "USER INFO"
                                 << "Nothing"
                                 << "";
    QTest::newRow("CRLF lines") << QByteArray("[USER INFO]\r\nLanguage=English\r\n") << "USER INFO"
                                << "Language"
                                << "English";
    // If the mark were not skipped, the first line would not begin with a bracket and the section
    // would be lost.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF[USER INFO]\nLanguage=English\n")
                                     << "USER INFO"
                                     << "Language"
                                     << "English";
    QTest::newRow("no final line end") << QByteArray("[USER INFO]\nLanguage=English") << "USER INFO"
                                       << "Language"
                                       << "English";
    // Lines above the first section belong to none, so no section name reaches them.
    QTest::newRow("key before any section") << QByteArray("Language=English\n[USER INFO]\n") << "USER INFO"
                                            << "Language"
                                            << "";
    // The file has "ÄÖ" and "Über", the question "äö" and "üBER": case is folded beyond ASCII. The
    // literals are split because b and e would continue the hex escape.
    QTest::newRow("non-ASCII names case-blind") << QByteArray("[\xC3\x84\xC3\x96]\n\xC3\x9C"
                                                              "ber=1\n")
                                                << QString::fromUtf8("\xC3\xA4\xC3\xB6")
                                                << QString::fromUtf8("\xC3\xBC"
                                                                     "BER")
                                                << "1";
    // QString::trimmed() would strip U+00A0 too. Here it stays part of the name, so asking for
    // plain "Key" finds nothing.
    QTest::newRow("no-break space is part of a name") << QByteArray("[S]\n\xC2\xA0Key=1\n") << "S"
                                                      << "Key"
                                                      << "";
}

void TestIniFile::read()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    const QString file = path(QStringLiteral("read.ini"));
    writeBytes(file, content);
    // QCOMPARE takes a null and an empty QString as equal, so this does not show which of the two
    // came back.
    QCOMPARE(IniFile::GetIniValue(section, key, file), expected);
}

// A missing file, a folder and an empty file all read as an empty value, and the caller gets no
// error.
void TestIniFile::readWhatIsMissing()
{
    QCOMPARE(IniFile::GetIniValue(QStringLiteral("USER INFO"), QStringLiteral("Language"),
                                  path(QStringLiteral("missing.ini"))),
             QString());
    QCOMPARE(IniFile::GetIniValue(QStringLiteral("USER INFO"), QStringLiteral("Language"), m_dir.path()),
             QString());
    const QString empty = path(QStringLiteral("empty.ini"));
    writeBytes(empty, {});
    QCOMPARE(IniFile::GetIniValue(QStringLiteral("USER INFO"), QStringLiteral("Language"), empty), QString());
}

// The rows ask with changed case here and there ("single", "value"), so the difference is tested
// together with case-blind names.
void TestIniFile::documentTellsMissingFromEmpty_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("expected");
    const QByteArray content = "[S]\nQuoted=\"\"\nSingle=''\nBare=\nBlanks=   \nValue=v\n";
    QTest::newRow("empty double quotes") << content << "Quoted" << true << "";
    QTest::newRow("empty single quotes") << content << "single" << true << "";
    QTest::newRow("nothing after the equals sign") << content << "Bare" << true << "";
    QTest::newRow("only blanks") << content << "Blanks" << true << "";
    QTest::newRow("value") << content << "value" << true << "v";
    QTest::newRow("missing key") << content << "Other" << false << "";
}

// IniDocument::value() returns an optional: no value for a missing key, an empty string for a key
// with nothing behind it.
void TestIniFile::documentTellsMissingFromEmpty()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, key);
    QFETCH(bool, present);
    QFETCH(QString, expected);
    const IniDocument document = IniDocument::parse(content);
    const std::optional<QString> value = document.value(QStringLiteral("s"), key);
    QCOMPARE(value.has_value(), present);
    if (present) {
        QCOMPARE(*value, expected);
        // The comparison above would also pass for a null string, so this is checked apart: a key
        // that is there gives an empty string, not a null one.
        QVERIFY(!value->isNull());
    }
    QVERIFY(!document.value(QStringLiteral("Missing"), key).has_value());

    const QString file = path(QStringLiteral("document.ini"));
    writeBytes(file, content);
    const Result<IniDocument> loaded = IniDocument::load(file);
    QVERIFY(loaded.ok());
    // Compares the optionals as a whole, so a missing key must be missing in the loaded document
    // too.
    QCOMPARE(loaded->value(QStringLiteral("S"), key), value);
    // Loading keeps the bytes as they are, which lets a later write give back the untouched lines.
    QCOMPARE(loaded->bytes(), content);
}

void TestIniFile::documentLoadRefusesWhatIsNoSettingsFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder") << "folder";
    QTest::newRow("fifo") << "fifo";
    QTest::newRow("link to an endless device") << "device";
    QTest::newRow("one byte over the limit") << "large";
}

void TestIniFile::documentLoadRefusesWhatIsNoSettingsFile()
{
    QFETCH(QString, kind);
    // The kind is part of the name, since the rows share one folder and a folder, FIFO or link
    // would stand in the way of the next.
    const QString file = path(QStringLiteral("refused-") + kind);
    if (kind == QStringLiteral("folder")) {
        QVERIFY(QDir().mkpath(file));
    } else if (kind == QStringLiteral("fifo")) {
        QCOMPARE(QProcess::execute(QStringLiteral("mkfifo"), {file}), 0);
    } else if (kind == QStringLiteral("device")) {
        // The device has no end, so a load that read up to the end would not return.
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), file));
    } else {
        // Ten bytes of head come on top of kMaxFileSize blanks, so the size is over the limit
        // although the key itself could be read.
        writeBytes(file, "[S]\nKey=v\n" + QByteArray(IniDocument::kMaxFileSize, ' '));
    }
    // A FIFO opened for reading would wait here for a writer that never comes.
    const Result<IniDocument> loaded = IniDocument::load(file);
    QVERIFY(!loaded.ok());
    QVERIFY(!loaded.error().description().isEmpty());
    // GetIniValue() has no way to report the refusal and answers as if the key were missing.
    QCOMPARE(IniFile::GetIniValue(QStringLiteral("S"), QStringLiteral("Key"), file), QString());
    // Nor is such a file replaced by a write.
    QVERIFY(
        !IniFile::writeIniValue(QStringLiteral("S"), QStringLiteral("Key"), QStringLiteral("w"), file).ok());
}

void TestIniFile::documentLoadTakesAFileOfTheLimit()
{
    const QString file = path(QStringLiteral("limit.ini"));
    const QByteArray head = "[S]\nKey=v\n";
    // The head is 10 bytes long and the blanks make up the rest, so the file has exactly
    // kMaxFileSize bytes. The limit itself is still allowed.
    writeBytes(file, head + QByteArray(IniDocument::kMaxFileSize - head.size(), ' '));
    const Result<IniDocument> loaded = IniDocument::load(file);
    QVERIFY(loaded.ok());
    QCOMPARE(loaded->value(QStringLiteral("S"), QStringLiteral("Key")), std::optional(QStringLiteral("v")));
    // A file that is not there is no error. It loads as a document without bytes, unlike a folder
    // or a FIFO, which is refused.
    QVERIFY(IniDocument::load(path(QStringLiteral("absent.ini"))).ok());
    QVERIFY(IniDocument::load(path(QStringLiteral("absent.ini")))->bytes().isEmpty());
}

void TestIniFile::documentChangesKeepTheOtherLines()
{
    IniDocument document = IniDocument::parse("; mine\n[A]\nx=1\n\n[B]\ny=2\n");
    // The names differ in case from the file. The line x=1 is found and changed, and keeps its own
    // spelling.
    QVERIFY(document.setValue(QStringLiteral("a"), QStringLiteral("X"), QStringLiteral("9")).ok());
    // z is new and goes below x, above the blank line that ends the section.
    QVERIFY(document.setValue(QStringLiteral("A"), QStringLiteral("z"), QStringLiteral("3")).ok());
    // There is no section C yet, so it is added at the end with a blank line before it.
    QVERIFY(document.setValue(QStringLiteral("C"), QStringLiteral("w"), QStringLiteral("4")).ok());
    QCOMPARE(document.bytes(), QByteArray("; mine\n[A]\nx=9\nz=3\n\n[B]\ny=2\n\n[C]\nw=4\n"));
    // What was set reads back at once.
    QCOMPARE(document.value(QStringLiteral("A"), QStringLiteral("x")), std::optional(QStringLiteral("9")));
    QCOMPARE(document.value(QStringLiteral("A"), QStringLiteral("z")), std::optional(QStringLiteral("3")));
    QCOMPARE(document.value(QStringLiteral("c"), QStringLiteral("W")), std::optional(QStringLiteral("4")));
    // A line "a=b=1" would read back as the key a with the value "b=1", so the name is refused.
    QCOMPARE(
        document.setValue(QStringLiteral("A"), QStringLiteral("a=b"), QStringLiteral("1")).error().number(),
        qint64(Error::InvalidArgument));
}

void TestIniFile::writeSeveralKeysInOneReplacement()
{
    const QString file = path(QStringLiteral("several.ini"));
    writeBytes(file, "[A]\nx=1\nkeep=me\n");
    // x is there and changed in its place, y is new and goes below keep.
    QVERIFY(IniFile::writeIniValues(
                QStringLiteral("a"),
                {{QStringLiteral("x"), QStringLiteral("2")}, {QStringLiteral("y"), QStringLiteral("3")}},
                file)
                .ok());
    QCOMPARE(readBytes(file), QByteArray("[A]\nx=2\nkeep=me\ny=3\n"));
    // One refused name writes none of them.
    QVERIFY(!IniFile::writeIniValues(
                 QStringLiteral("A"),
                 {{QStringLiteral("x"), QStringLiteral("5")}, {QStringLiteral(";bad"), QStringLiteral("6")}},
                 file)
                 .ok());
    // x is still 2 although its pair was valid and came first, so a refused name must be noticed
    // before the file is replaced.
    QCOMPARE(readBytes(file), QByteArray("[A]\nx=2\nkeep=me\ny=3\n"));
}

void TestIniFile::writesFlushBeforeTheyReplace_data()
{
    QTest::addColumn<bool>("firstRun");
    QTest::newRow("a value") << false;
    QTest::newRow("the first run's defaults") << true;
}

// A power cut after the rename must find the settings on disk, not an empty file in their place.
void TestIniFile::writesFlushBeforeTheyReplace()
{
    QFETCH(bool, firstRun);
    const QString file = path(QStringLiteral("Quillnest.dat"));
    // Both rows start from an existing file, so there is something to be replaced and lost.
    writeBytes(file, "[USER INFO]\nLanguage=English\n");
    // Set up before the write, so that it can record what the write does.
    test::FileSyncLog log;

    const Status written =
        firstRun ? SettingsDefaults::writeFirstRun(file)
                 : IniFile::writeIniValue(QStringLiteral("USER INFO"), QStringLiteral("Language"),
                                          QStringLiteral("Chinese_S"), file);

    QVERIFY2(written.ok(), qPrintable(written.error().description()));
    // Gives the problem in words, or an empty text if the file was replaced as it should be.
    const QString problem = log.durablyReplaced(file);
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

// A value is read up to 254 characters and the rest is dropped without an error.
void TestIniFile::readCutsLongValues_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("10,000 characters") << QString(10000, u'x') << QString(254, u'x');
    // The z is the 255th character and the first to go; cutting one later would leave it at the
    // end.
    QTest::newRow("255 characters") << QString(254, u'y') + u'z' << QString(254, u'y');
    QTest::newRow("254 characters kept") << QString(254, u'y') << QString(254, u'y');
    // Each of these takes three bytes in UTF-8, so a limit counted in bytes would end after 84 of
    // them.
    QTest::newRow("Chinese counted as characters")
        << QString(300, QChar(0x4E2D)) << QString(254, QChar(0x4E2D));
    // U+1F600 takes two QChars. The 254 kept are 508 QChars long, so the limit counts whole
    // characters and not the units of a QString.
    const QString face = QStringLiteral(u"\U0001F600");
    QTest::newRow("characters beyond 16 bits not split") << face.repeated(300) << face.repeated(254);
    // With the quotes the value has 302 characters. Cutting first would lose the closing quote,
    // and the opening one would then stay as part of the value.
    QTest::newRow("cut after the quotes go") << u'"' + QString(300, u'q') + u'"' << QString(254, u'q');
}

void TestIniFile::readCutsLongValues()
{
    QFETCH(QString, value);
    QFETCH(QString, expected);
    const QString file = path(QStringLiteral("long.ini"));
    writeBytes(file, "[S]\nKey=" + value.toUtf8() + "\nNext=1\n");
    QCOMPARE(IniFile::GetIniValue(QStringLiteral("S"), QStringLiteral("Key"), file), expected);
    // The key on the next line shows that the dropped rest does not upset the reading of what
    // follows.
    QCOMPARE(IniFile::GetIniValue(QStringLiteral("S"), QStringLiteral("Next"), file), QStringLiteral("1"));
}

void TestIniFile::write_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    // The expected file is the fixture with one text swapped, so a change to any other line makes
    // the row fail, even to the invalid byte or the repeated key.
    QByteArray replaced = settingsFixture;
    replaced.replace("Language=English", "Language=Chinese_S");
    QTest::newRow("in place, all else kept") << settingsFixture << "USER INFO"
                                             << "Language"
                                             << "Chinese_S" << replaced;
    // The write asks for DefineName_length, but the key stays as the file spells it. The leading
    // blank belongs to the new value and is written with it.
    replaced = settingsFixture;
    replaced.replace("DefineName_Length=1874.835", "DefineName_Length= 1875");
    QTest::newRow("stored spelling kept") << settingsFixture << "User Info"
                                          << "DefineName_length"
                                          << " 1875" << replaced;
    // The blank in the file is replaced together with the old value. If it were kept, each save of
    // " 1875" would add another.
    QTest::newRow("leading space does not pile up") << QByteArray("[S]\nWidth= 1875\n") << "S"
                                                    << "Width"
                                                    << " 1875" << QByteArray("[S]\nWidth= 1875\n");
    // What stands before the equals sign stays as it is, and what stands behind it goes, blanks on
    // both sides included.
    QTest::newRow("blanks before the value go") << QByteArray("[S]\n  Key = old  \n") << "S"
                                                << "Key"
                                                << "new" << QByteArray("[S]\n  Key =new\n");
    QTest::newRow("quoted old value") << QByteArray("[S]\nKey=\"old\"\n") << "S"
                                      << "Key"
                                      << "new" << QByteArray("[S]\nKey=new\n");
    // The new line goes below the last line with text, so the blank line still parts the two
    // sections.
    QTest::newRow("new key after the section's last line")
        << QByteArray("[A]\nx=1\n\n[B]\ny=2\n") << "A"
        << "z"
        << "3" << QByteArray("[A]\nx=1\nz=3\n\n[B]\ny=2\n");
    QTest::newRow("new key in empty section") << QByteArray("[A]\n[B]\ny=2\n") << "a"
                                              << "z"
                                              << "3" << QByteArray("[A]\nz=3\n[B]\ny=2\n");
    // A line that is no key still counts as text of the section, and the new key goes below it.
    QTest::newRow("new key after garbage line") << QByteArray("[A]\nx=1\njunk\n\n") << "A"
                                                << "z"
                                                << "3" << QByteArray("[A]\nx=1\njunk\nz=3\n\n");
    // The last line has no line end, so one is added first; otherwise the result would be
    // "x=1z=3".
    QTest::newRow("new key, no final line end") << QByteArray("[A]\nx=1") << "A"
                                                << "z"
                                                << "3" << QByteArray("[A]\nx=1\nz=3\n");
    QTest::newRow("new section at the end") << QByteArray("[A]\nx=1\n") << "B"
                                            << "y"
                                            << "2" << QByteArray("[A]\nx=1\n\n[B]\ny=2\n");
    // The blank line already there serves as the gap, and no second one is added.
    QTest::newRow("new section after a blank line") << QByteArray("[A]\nx=1\n\n") << "B"
                                                    << "y"
                                                    << "2" << QByteArray("[A]\nx=1\n\n[B]\ny=2\n");
    // Two line ends are needed here, one to finish x=1 and one for the gap.
    QTest::newRow("new section, no final line end") << QByteArray("[A]\nx=1") << "B"
                                                    << "y"
                                                    << "2" << QByteArray("[A]\nx=1\n\n[B]\ny=2\n");
    QTest::newRow("CRLF in place") << QByteArray("[A]\r\nx=1\r\ny=2\r\n") << "A"
                                   << "x"
                                   << "9" << QByteArray("[A]\r\nx=9\r\ny=2\r\n");
    // The new line takes over the ending the file uses, whatever the platform's own is.
    QTest::newRow("CRLF new key") << QByteArray("[A]\r\nx=1\r\n") << "A"
                                  << "z"
                                  << "3" << QByteArray("[A]\r\nx=1\r\nz=3\r\n");
    QTest::newRow("CRLF new section") << QByteArray("[A]\r\nx=1\r\n") << "B"
                                      << "y"
                                      << "2" << QByteArray("[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
    // Lines that are not changed are passed on as bytes. Decoding and encoding them again would
    // turn the invalid ones into U+FFFD.
    QTest::newRow("non-UTF-8 lines kept") << QByteArray("[A]\n\xFF\xFE junk\nbad=\xC3(\nx=1\n") << "A"
                                          << "x"
                                          << "2" << QByteArray("[A]\n\xFF\xFE junk\nbad=\xC3(\nx=2\n");
    QTest::newRow("non-UTF-8 old value replaced") << QByteArray("[A]\nx=\xFF\xFE\n") << "A"
                                                  << "x"
                                                  << "ok" << QByteArray("[A]\nx=ok\n");
    QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBF[A]\nx=1\n") << "A"
                                          << "x"
                                          << "2" << QByteArray("\xEF\xBB\xBF[A]\nx=2\n");
    // The write goes to the section the reader looks in; a value put into the second [a] would not
    // be found.
    QTest::newRow("first of two equal sections") << QByteArray("[A]\nx=1\n[B]\n[a]\nx=9\n") << "A"
                                                 << "x"
                                                 << "2" << QByteArray("[A]\nx=2\n[B]\n[a]\nx=9\n");
    QTest::newRow("new key into the first of two equal sections")
        << QByteArray("[A]\nx=1\n[B]\n[a]\nx=9\n") << "A"
        << "n"
        << "v" << QByteArray("[A]\nx=1\nn=v\n[B]\n[a]\nx=9\n");
    // The comment stays and a new line is added, so a setting switched off by hand is not switched
    // on in its place.
    QTest::newRow("commented key not replaced") << QByteArray("[A]\n;x=1\n") << "A"
                                                << "x"
                                                << "2" << QByteArray("[A]\n;x=1\nx=2\n");
    QTest::newRow("same key of another section untouched") << QByteArray("[A]\n[B]\nx=1\n") << "A"
                                                           << "x"
                                                           << "2" << QByteArray("[A]\nx=2\n[B]\nx=1\n");
    // Reading does not see the x above the section, so a write does not take it for the key
    // either.
    QTest::newRow("key before any section untouched") << QByteArray("x=0\n[A]\n") << "A"
                                                      << "x"
                                                      << "1" << QByteArray("x=0\n[A]\nx=1\n");
    // A break would end the value and make "two" a line of its own. CR and LF together count as
    // one break and give one blank.
    QTest::newRow("line breaks in the value become blanks")
        << QByteArray("[A]\nx=1\ny=2\n") << "A"
        << "x"
        << "one\r\ntwo\nthree\rfour" << QByteArray("[A]\nx=one two three four\ny=2\n");
    QTest::newRow("names trimmed") << QByteArray("[A]\n") << " A "
                                   << " k "
                                   << "v" << QByteArray("[A]\nk=v\n");
    QTest::newRow("UTF-8 value") << QByteArray("[A]\n") << "A"
                                 << "k" << QString::fromUtf8("\xE4\xB8\xAD")
                                 << QByteArray("[A]\nk=\xE4\xB8\xAD\n");
}

void TestIniFile::write()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);
    const QString file = path(QStringLiteral("write.ini"));
    writeBytes(file, before);
    const Status written = IniFile::writeIniValue(section, key, value, file);
    QVERIFY2(written.ok(), qPrintable(written.error().description()));
    QCOMPARE(readBytes(file), after);
}

// Goes through the growth of one file: made from nothing, then a key more, then a section more.
void TestIniFile::writeCreatesFileAndSections()
{
    const QString file = path(QStringLiteral("created.ini"));
    QVERIFY(IniFile::writeIniValue(QStringLiteral("USER INFO"), QStringLiteral("Language"),
                                   QStringLiteral("English"), file)
                .ok());
    QCOMPARE(readBytes(file), native("[USER INFO]\nLanguage=English\n"));

    // The section is spelled differently from the first write and must be found again, not added a
    // second time.
    QVERIFY(IniFile::writeIniValue(QStringLiteral("User Info"), QStringLiteral("Data0"),
                                   QStringLiteral(" 1. 2024-01-02 03:04:05"), file)
                .ok());
    QVERIFY(
        IniFile::writeIniValue(QStringLiteral("Other"), QStringLiteral("k"), QStringLiteral("v"), file).ok());
    QCOMPARE(readBytes(file), native("[USER INFO]\nLanguage=English\nData0= 1. 2024-01-02 03:04:05\n\n"
                                     "[Other]\nk=v\n"));
    // The leading blank is in the file but not in the value read, since blanks around a value are
    // trimmed.
    QCOMPARE(IniFile::GetIniValue(QStringLiteral("user info"), QStringLiteral("data0"), file),
             QStringLiteral("1. 2024-01-02 03:04:05"));

    // An empty file has no line ending to follow, so it is treated like a new one and gets the
    // platform's.
    const QString empty = path(QStringLiteral("empty.ini"));
    writeBytes(empty, {});
    QVERIFY(
        IniFile::writeIniValue(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"), empty).ok());
    QCOMPARE(readBytes(empty), native("[A]\nx=1\n"));
}

// These names would come back as something else, or not at all, once they were lines of a file.
void TestIniFile::writeRefusesNamesItCannotReadBack_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");

    QTest::newRow("empty section") << ""
                                   << "k";
    // Names are trimmed before they are written, which leaves nothing of this one.
    QTest::newRow("blank section") << "  "
                                   << "k";
    QTest::newRow("line break in section") << "A\nB"
                                           << "k";
    QTest::newRow("empty key") << "A"
                               << "";
    // "a=b=v" would be read as the key a with the value "b=v".
    QTest::newRow("equals sign in key") << "A"
                                        << "a=b";
    QTest::newRow("line break in key") << "A"
                                       << "a\r\nb";
    // The line ";k=v" would be a comment, so the value could not be found again.
    QTest::newRow("key like a comment") << "A"
                                        << ";k";
    QTest::newRow("key like a section") << "A"
                                        << "[k]";
}

void TestIniFile::writeRefusesNamesItCannotReadBack()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    const QString file = path(QStringLiteral("refused.ini"));
    const QByteArray before("[A]\nx=1\n");
    writeBytes(file, before);
    const Status written = IniFile::writeIniValue(section, key, QStringLiteral("v"), file);
    QVERIFY(!written.ok());
    QCOMPARE(written.error().number(), qint64(Error::InvalidArgument));
    QCOMPARE(readBytes(file), before);
}

void TestIniFile::writeIntoMissingFolderFails()
{
    const QString file = path(QStringLiteral("no/such/folder/settings.ini"));
    const Status written =
        IniFile::writeIniValue(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"), file);
    QVERIFY(!written.ok());
    QVERIFY(!written.error().description().isEmpty());
    // Not even the first part of the path was made: a write does not create folders.
    QVERIFY(!QFileInfo::exists(path(QStringLiteral("no"))));
}

void TestIniFile::writeOverFolderFails()
{
    const QString folder = path(QStringLiteral("folder.ini"));
    QVERIFY(QDir().mkdir(folder));
    // The file inside shows that the folder was neither emptied nor moved aside to make room.
    writeBytes(folder + QStringLiteral("/inside"), "kept");
    const Status written =
        IniFile::writeIniValue(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"), folder);
    QVERIFY(!written.ok());
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(readBytes(folder + QStringLiteral("/inside")), QByteArray("kept"));
}

void TestIniFile::writeToImmutableFileLeavesIt()
{
    const QString file = path(QStringLiteral("locked.ini"));
    const QByteArray before("[A]\nx=1\n");
    writeBytes(file, before);
    test::ImmutableFile lock(file);
    // Setting the immutable flag takes rights and a file system that not every machine offers;
    // without them the test is skipped and does not fail.
    if (!lock.isActive())
        QSKIP("chattr +i is not available here");
    const Status written =
        IniFile::writeIniValue(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("2"), file);
    QVERIFY(!written.ok());
    QCOMPARE(readBytes(file), before);
    QCOMPARE(IniFile::GetIniValue(QStringLiteral("A"), QStringLiteral("x"), file), QStringLiteral("1"));
    // Lists hidden files too, so that a temporary file left beside the target by the failed write
    // would show up.
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("locked")),
             QStringList{QStringLiteral("locked.ini")});
}

// Holds plain line feeds; native() turns them into the platform's ending where it is compared. The
// order of the keys is part of what is checked.
const QByteArray firstRunText = "[USER INFO]\n"
                                "Language=English\n"
                                "DefineName_Length=1874.835\n"
                                "FileName_Length=2234.835\n"
                                "LocalFile_Length=7409.764\n"
                                "InsertTime_Length=1440\n"
                                "Comment_Length=1440\n"
                                "ShowItemInfo=False\n"
                                "Drag&Drop=False\n"
                                "Data0=1. Null\n"
                                "Data1=2. Null\n"
                                "Data2=3. Null\n"
                                "Data3=4. Null\n";

void TestIniFile::firstRunWritesDefaultsInOrder()
{
    const QString file = path(QStringLiteral("Quillnest.dat"));
    // The file may be there already from writesFlushBeforeTheyReplace(), so the defaults must
    // replace the content and not join it.
    QVERIFY(SettingsDefaults::writeFirstRun(file).ok());
    QCOMPARE(readBytes(file), native(firstRunText));
    // The readers' own spellings find the keys.
    QCOMPARE(IniFile::GetIniValue(SettingsDefaults::userInfoSection(), QStringLiteral("language"), file),
             QStringLiteral("English"));
    QCOMPARE(
        IniFile::GetIniValue(SettingsDefaults::userInfoSection(), QStringLiteral("DefineName_length"), file),
        QStringLiteral("1874.835"));
}

void TestIniFile::laterWritesJoinTheFirstRunSection()
{
    const QString file = path(QStringLiteral("Later.dat"));
    QVERIFY(SettingsDefaults::writeFirstRun(file).ok());
    // The name is spelled with a small l here, while the defaults have DefineName_Length. The
    // write must change that line and not add a second key.
    QVERIFY(IniFile::writeIniValue(SettingsDefaults::userInfoSection(), QStringLiteral("DefineName_length"),
                                   QStringLiteral(" 1875"), file)
                .ok());
    QVERIFY(IniFile::writeIniValue(SettingsDefaults::userInfoSection(), QStringLiteral("ShowItemInfo"),
                                   QStringLiteral("True"), file)
                .ok());
    // Two values differ from the defaults and nothing else does: no line is added, moved or
    // spelled anew.
    QByteArray expected = firstRunText;
    expected.replace("DefineName_Length=1874.835", "DefineName_Length= 1875");
    expected.replace("ShowItemInfo=False", "ShowItemInfo=True");
    QCOMPARE(readBytes(file), native(expected));
}

void TestIniFile::firstRunIntoMissingFolderFails()
{
    const QString file = path(QStringLiteral("gone/Quillnest.dat"));
    QVERIFY(!SettingsDefaults::writeFirstRun(file).ok());
    // Like a single value, the defaults are not written into a folder that does not exist.
    QVERIFY(!QFileInfo::exists(file));
}

// Files and a child process are all that is used here, so the tests run without a display.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_IniFile.moc"
