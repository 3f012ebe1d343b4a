/*
 * Checks the texts and values given for a file's attributes, size and times, mostly through tables
 * whose expected strings are spelled out to the last blank. A _data slot fills the table and Qt
 * Test runs the slot of the same name once per row. The conversions are called with plain values
 * and a locale passed in, while the tests on real entries work in a temporary folder and cover
 * missing, unreadable and blocking ones.
 */
#include "FifoWatchdog.h"
#include "WithoutReadRight.h"
#include "fileinfo/FileInfoText.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using quillnest::FileInfoText;
using quillnest::FileProbe;

namespace {

// The three differ where it matters: English groups digits with commas, German swaps comma and
// point, and Chinese has another date order and a 24-hour clock.
const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale chinese(QLocale::Chinese, QLocale::China);
const QLocale german(QLocale::German, QLocale::Germany);

// Counts a short write as a failure. The QFile closes on return, so the content has left its
// buffer before the caller looks at the file.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

class TestFileInfoText : public QObject
{
    Q_OBJECT

private slots:
    // The leading blank of each text is part of the expected value. The numbers are unsigned
    // literals because Qt Test insists that a value has exactly the type of its column; C strings
    // are the exception and become QString.
    void attributeTexts_data()
    {
        QTest::addColumn<quint32>("bits");
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("readOnly");
        QTest::addColumn<QString>("hidden");
        QTest::addColumn<QString>("system");
        QTest::newRow("none") << 0u << " No"
                              << " No"
                              << " No"
                              << " No";
        QTest::newRow("read-only") << 1u << " No"
                                   << " Yes"
                                   << " No"
                                   << " No";
        QTest::newRow("hidden") << 2u << " No"
                                << " No"
                                << " Yes"
                                << " No";
        QTest::newRow("system") << 4u << " No"
                                << " No"
                                << " No"
                                << " Yes";
        QTest::newRow("archive") << 32u << " Yes"
                                 << " No"
                                 << " No"
                                 << " No";
        // Bit 16 marks a folder and has no text of its own, so it must not disturb the other four.
        QTest::newRow("folder bit counts for none") << 16u << " No"
                                                    << " No"
                                                    << " No"
                                                    << " No";
        // 39 = 32 + 4 + 2 + 1: archive, system, hidden and read-only together.
        QTest::newRow("all four") << 39u << " Yes"
                                  << " Yes"
                                  << " Yes"
                                  << " Yes";
        // With all 32 bits set, those without a text must be ignored.
        QTest::newRow("every bit") << 0xFFFFFFFFu << " Yes"
                                   << " Yes"
                                   << " Yes"
                                   << " Yes";
    }
    void attributeTexts()
    {
        QFETCH(quint32, bits);
        const FileInfoText::FileAttributeTexts texts = FileInfoText::GetAttributeTexts(bits);
        // QTEST compares with the named column of the current row, so the expected texts need no
        // QFETCH.
        QTEST(texts.Archive, "archive");
        QTEST(texts.ReadOnly, "readOnly");
        QTEST(texts.Hidden, "hidden");
        QTEST(texts.System, "system");
    }

    // The rules behind the rows: a file counts as archive, a leading dot adds hidden for files and
    // folders alike, and a missing write permission adds read-only. A plain folder has no bit at
    // all.
    void attributeBitsOfFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("folder");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<quint32>("bits");
        QTest::newRow("plain file") << "a.txt" << false << false << quint32(FileInfoText::ArchiveBit);
        QTest::newRow("read-only file")
            << "a.txt" << false << true << quint32(FileInfoText::ArchiveBit | FileInfoText::ReadOnlyBit);
        QTest::newRow("dot file") << ".profile" << false << false
                                  << quint32(FileInfoText::ArchiveBit | FileInfoText::HiddenBit);
        QTest::newRow("folder") << "sub" << true << false << 0u;
        QTest::newRow("dot folder") << ".cache" << true << false << quint32(FileInfoText::HiddenBit);
    }
    void attributeBitsOfFiles()
    {
        QFETCH(QString, name);
        QFETCH(bool, folder);
        QFETCH(bool, readOnly);
        QFETCH(quint32, bits);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        if (folder)
            QVERIFY(QDir(dir.path()).mkdir(name));
        else
            QVERIFY(writeFile(path, "x"));
        if (readOnly)
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        // The bits must be read while the write permission is still off.
        const quint32 actual = FileInfoText::attributeBitsOf(path, FileProbe::look(path));
        // Given back before the comparison, because a failing QCOMPARE leaves the function at once
        // and Windows does not delete a read-only file.
        if (readOnly)
            QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(actual, bits);
    }

    void attributeBitsOfOtherThings()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing"));
        QCOMPARE(FileInfoText::attributeBitsOf(missing, FileProbe::look(missing)), 0u);
        // Here the parent folder is missing as well; the result is 0 all the same.
        const QString unknown = dir.filePath(QStringLiteral("missing/x"));
        QCOMPARE(FileInfoText::attributeBitsOf(unknown, FileProbe::look(unknown)), 0u);
        const QString device = QStringLiteral("/dev/null");
        if (!FileProbe::exists(device))
            QSKIP("no /dev/null here");
        // The mask leaves read-only and hidden out, so only two things are claimed: a device is
        // marked system, and it is not marked archive.
        QCOMPARE(FileInfoText::attributeBitsOf(device, FileProbe::look(device)) &
                     (FileInfoText::SystemBit | FileInfoText::ArchiveBit),
                 quint32(FileInfoText::SystemBit));
    }

    // In plain bytes the first number is padded to three digits, so 5 gives 005, and the number in
    // brackets is blank for zero. The unit changes only above 1024, not at it: 1024 bytes stay
    // bytes, 1025 become 1.00 KB. The byte form has no blank before the bracket, the other units
    // have one.
    void sizeText_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << english << qint64(0) << "000 Bytes( Bytes)";
        QTest::newRow("5") << english << qint64(5) << "005 Bytes(5 Bytes)";
        QTest::newRow("999") << english << qint64(999) << "999 Bytes(999 Bytes)";
        QTest::newRow("1000") << english << qint64(1000) << "1,000 Bytes(1,000 Bytes)";
        QTest::newRow("1024 stays in bytes") << english << qint64(1024) << "1,024 Bytes(1,024 Bytes)";
        QTest::newRow("1025 is KB") << english << qint64(1025) << "1.00 KB (1,025 Bytes)";
        // 1535 / 1024 = 1.4990, shown as 1.50.
        QTest::newRow("KB rounds up") << english << qint64(1535) << "1.50 KB (1,535 Bytes)";
        // 1029 / 1024 = 1.0049, shown as 1.00.
        QTest::newRow("1.0049 KB rounds down") << english << qint64(1029) << "1.00 KB (1,029 Bytes)";
        QTest::newRow("1024 KB stays in KB") << english << qint64(1048576) << "1024.00 KB (1,048,576 Bytes)";
        // 1048577 / 1024 = 1024.00098, kept as 1024.0010, which is still above 1024 and moves on
        // to MB. Rounding to two decimals before the comparison would leave it at 1024.00 KB.
        QTest::newRow("just over 1024 KB") << english << qint64(1048577) << "1.00 MB (1,048,577 Bytes)";
        // 1268736 / 1024 is exactly 1239, and 1239 / 1024 = 1.20996, shown as 1.21.
        QTest::newRow("1268736") << english << qint64(1268736) << "1.21 MB (1,268,736 Bytes)";
        // 1029.0918 KB / 1024 = 1.0049725 MB, kept as 1.0050, shown as 1.01: two roundings, not one.
        QTest::newRow("rounded twice") << english << qint64(1053790) << "1.01 MB (1,053,790 Bytes)";
        // This is 1024 * 1024 * 1024 bytes, so exactly 1024 MB, and equality does not change the
        // unit.
        QTest::newRow("1 GiB stays in MB")
            << english << qint64(1073741824) << "1024.00 MB (1,073,741,824 Bytes)";
        // Two divisions by 1024 give 1049.04 MB, which is above 1024, so a third one gives 1.02
        // GB.
        QTest::newRow("GB") << english << qint64(1100000000) << "1.02 GB (1,100,000,000 Bytes)";
        // Five times 1024 GB: the number grows past 1024 because there is no larger unit to move
        // to. It is written without digit grouping, unlike the byte count beside it.
        QTest::newRow("no unit above GB")
            << english << qint64(5497558138880) << "5120.00 GB (5,497,558,138,880 Bytes)";
        QTest::newRow("chinese MB") << chinese << qint64(1268736) << "1.21 MB (1,268,736 Bytes)";
        QTest::newRow("chinese bytes") << chinese << qint64(1024) << "1,024 Bytes(1,024 Bytes)";
        // The locale changes the separators in both numbers, but the unit words stay as they are.
        QTest::newRow("german bytes") << german << qint64(1024) << "1.024 Bytes(1.024 Bytes)";
        QTest::newRow("german MB") << german << qint64(1268736) << "1,21 MB (1.268.736 Bytes)";
        QTest::newRow("german GB") << german << qint64(5497558138880)
                                   << "5120,00 GB (5.497.558.138.880 Bytes)";
    }
    void sizeText()
    {
        QFETCH(QLocale, locale);
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(FileInfoText::sizeText(bytes, locale), expected);
    }

    // The same texts as in sizeText, but with the count taken from a file written for the row. The
    // sizes lie on both sides of the 1024 limit.
    void fileSizeText_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty file") << 0 << "000 Bytes( Bytes)";
        QTest::newRow("5 bytes") << 5 << "005 Bytes(5 Bytes)";
        QTest::newRow("1024 bytes") << 1024 << "1,024 Bytes(1,024 Bytes)";
        QTest::newRow("1025 bytes") << 1025 << "1.00 KB (1,025 Bytes)";
    }
    void fileSizeText()
    {
        QFETCH(int, size);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("data.bin"));
        QVERIFY(writeFile(path, QByteArray(size, 'z')));
        QCOMPARE(FileInfoText::GetFileSizeText(path, english), expected);
    }

    // The text does not tell a missing file from an empty one: both give the zero form.
    void fileSizeTextOfMissingFileAndFolder()
    {
        QTemporaryDir dir;
        const QString zero = QStringLiteral("000 Bytes( Bytes)");
        QCOMPARE(FileInfoText::GetFileSizeText(dir.filePath(QStringLiteral("missing.txt")), english), zero);
        // A folder has a size on disk, but no content to open.
        QCOMPARE(FileInfoText::GetFileSizeText(dir.path(), english), zero);
    }

    // The size comes from the entry: a file this user may not open has its real size.
    void fileSizeTextOfUnreadableFile()
    {
        QTemporaryDir dir;
        const QString locked = dir.filePath(QStringLiteral("locked.bin"));
        QVERIFY(writeFile(locked, QByteArray(2048, 'z')));
        quillnest::test::WithoutReadRight noRead(locked);
        // The comparison is made inside the lambda and handed out as a bool, since the size must
        // be asked for while the file is unreadable. 2048 / 1024 gives the 2.00 KB.
        const bool sized = noRead.run(
            [&locked] { return FileInfoText::GetFileSizeText(locked, english) == u"2.00 KB (2,048 Bytes)"; });
        // Asked before the result is checked: where the file could still be read, the result
        // proves nothing.
        if (noRead.skippable())
            QSKIP("no place here where a file cannot be read");
        QVERIFY(sized);
    }

    // A named pipe has no size, and opening it would wait for a writer: the text comes at once.
    void fileSizeTextOfNamedPipe()
    {
#ifdef Q_OS_UNIX
        QTemporaryDir dir;
        const QString pipe = dir.filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
        // Set up before the size is asked for, since opening a pipe that has no writer would
        // otherwise hang the test.
        quillnest::test::FifoWatchdog watchdog(pipe);
        const QString text = FileInfoText::GetFileSizeText(pipe, english);
        // Checked before the text, so that an opened pipe is reported as such and not as a wrong
        // size.
        QVERIFY2(!watchdog.release(), "the size was read by opening the pipe");
        QCOMPARE(text, QStringLiteral("000 Bytes( Bytes)"));
#else
        QSKIP("no named pipes here");
#endif
    }

    // low and high are the two halves of one 64-bit count of 100 ns steps since 1601 in UTC, the
    // form of a Windows FILETIME. A count of zero stands for no time and gives an invalid
    // QDateTime.
    void fileTimeConversion_data()
    {
        QTest::addColumn<quint32>("low");
        QTest::addColumn<quint32>("high");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("never set") << 0u << 0u << QDateTime();
        // 116444736000000000 steps of 100 ns from 1601 to 1970.
        QTest::newRow("1970") << 0xD53E8000u << 0x019DB1DEu
                              << QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc());
        // 19999 steps are 1.9999 ms, and the rest is cut, not rounded, so 1 ms is expected. The
        // sum still fits the low half, so the high half needs no carry.
        QTest::newRow("below a millisecond is cut")
            << 0xD53E8000u + 19999u << 0x019DB1DEu << QDateTime::fromMSecsSinceEpoch(1, QTimeZone::utc());
        // A tenth of a microsecond is cut to the very start of 1601, yet the result is valid,
        // unlike that of a zero count.
        QTest::newRow("first step of 1601")
            << 1u << 0u << QDateTime(QDate(1601, 1, 1), QTime(0, 0), QTimeZone::utc());
        QTest::newRow("2024-03-05 14:07:09.5 UTC")
            << 0x69B7EFC0u << 0x01DA6F06u
            << QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 500), QTimeZone::utc());
    }
    void fileTimeConversion()
    {
        QFETCH(quint32, low);
        QFETCH(quint32, high);
        QFETCH(QDateTime, expected);
        const QDateTime actual = FileInfoText::fileTimeToDateTime(low, high);
        // Validity comes first: two invalid times count as equal here and have no milliseconds
        // worth comparing.
        QCOMPARE(actual.isValid(), expected.isValid());
        if (expected.isValid())
            QCOMPARE(actual.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }

    // An invalid time, a zero count and the exact start of 1601 all give the unknown text,
    // although the last is a valid QDateTime. One second later is an ordinary time again.
    void fileTimeTextUnknown()
    {
        const QString unknown = QStringLiteral("(UnKnow)");
        QCOMPARE(FileInfoText::FileTimeToText(english, QDateTime()), unknown);
        QCOMPARE(FileInfoText::FileTimeToText(english, FileInfoText::fileTimeToDateTime(0, 0)), unknown);
        QCOMPARE(FileInfoText::FileTimeToText(english,
                                              QDateTime(QDate(1601, 1, 1), QTime(0, 0), QTimeZone::utc())),
                 unknown);
        QVERIFY(FileInfoText::FileTimeToText(
                    english, QDateTime(QDate(1601, 1, 1), QTime(0, 0, 1), QTimeZone::utc())) != unknown);
    }

    // The inputs are local clock times handed over in UTC, so the texts are the same in every time zone.
    void timeTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDateTime>("local");
        QTest::addColumn<QString>("fileTime");
        QTest::addColumn<QString>("insertTime");
        // A time after noon shows the 12-hour and the 24-hour clock apart; an hour below ten shows
        // that English drops the leading zero and Chinese keeps it.
        const QDateTime afternoon(QDate(2024, 3, 5), QTime(14, 7, 9));
        const QDateTime morning(QDate(2026, 11, 23), QTime(8, 0, 5));
        // The file time carries the long date with its weekday, the insert time the short date.
        // The clock part is the same in both.
        QTest::newRow("english afternoon") << english << afternoon << "Tuesday, March 5, 2024 2:07:09 PM"
                                           << "3/5/24 2:07:09 PM";
        QTest::newRow("english morning") << english << morning << "Monday, November 23, 2026 8:00:05 AM"
                                         << "11/23/26 8:00:05 AM";
        QTest::newRow("chinese afternoon") << chinese << afternoon << "2024年3月5日星期二 14:07:09"
                                           << "2024/3/5 14:07:09";
        QTest::newRow("chinese morning") << chinese << morning << "2026年11月23日星期一 08:00:05"
                                         << "2026/11/23 08:00:05";
    }
    void timeTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QDateTime, local);
        QFETCH(QString, fileTime);
        QFETCH(QString, insertTime);
        QCOMPARE(FileInfoText::FileTimeToText(locale, local.toUTC()), fileTime);
        QCOMPARE(FileInfoText::InsertTimeText(locale, local), insertTime);
        // The same moment in UTC must give the same text, so the method has to convert to local
        // time itself.
        QCOMPARE(FileInfoText::InsertTimeText(locale, local.toUTC()), insertTime);
    }

    // Taking out the zone also takes what belonged to it: brackets around it, a comma before it
    // and the blanks left at the edge. Text in single quotes is literal and stays.
    void timeZoneRemoved_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("zone last") << "h:mm:ss AP t"
                                   << "h:mm:ss AP";
        QTest::newRow("zone first") << "t HH:mm:ss"
                                    << "HH:mm:ss";
        QTest::newRow("no zone") << "HH:mm:ss"
                                 << "HH:mm:ss";
        QTest::newRow("in brackets") << "Bh:mm:ss [t]"
                                     << "Bh:mm:ss";
        QTest::newRow("in parentheses") << "'Klock' H.mm:ss (t)"
                                        << "'Klock' H.mm:ss";
        QTest::newRow("after a comma") << "h:mm:ss AP, t"
                                       << "h:mm:ss AP";
        QTest::newRow("no blank") << "AP h:mm:ss t"
                                  << "AP h:mm:ss";
        QTest::newRow("quoted t stays") << "HH:mm:ss 't'"
                                        << "HH:mm:ss 't'";
        // Inside quotes a doubled quote is a literal one and does not end the quoting, so the t
        // after clock is text and only the last t is the zone.
        QTest::newRow("quote inside quotes") << "HH 'o''clock t' t"
                                             << "HH 'o''clock t'";
        // The escape takes exactly four hex digits, so the A of AP is not read as part of it. The
        // narrow no-break blank before the zone must go as well.
        QTest::newRow("narrow blank")
            << QStringLiteral("h:mm:ss\u202FAP\u202Ft") << QStringLiteral("h:mm:ss\u202FAP");
        QTest::newRow("repeated token") << "tt HH:mm"
                                        << "HH:mm";
        QTest::newRow("cjk") << "H時mm分ss秒 t"
                             << "H時mm分ss秒";
    }
    void timeZoneRemoved()
    {
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(FileInfoText::withoutTimeZone(format), expected);
    }

    // Every locale's time keeps its seconds and loses its zone, with no blank left at either end.
    void everyLocaleTimeHasSecondsAndNoZone()
    {
        const QTime time(14, 7, 9);
        // This machine's zone as the format letter t writes it; it may be empty.
        const QString zone = english.toString(time, QStringLiteral("t"));
        const auto locales =
            QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory);
        for (const QLocale& locale : locales) {
            const QString format = FileInfoText::withoutTimeZone(locale.timeFormat(QLocale::LongFormat));
            const QString text = locale.toString(time, format);
            const QByteArray where = locale.name().toUtf8() + ": " + text.toUtf8();
            // One second later the text must differ, which it does only if the format shows
            // seconds.
            QVERIFY2(text != locale.toString(time.addSecs(1), format), where.constData());
            // Every text contains the empty string, so without a zone name this check would fail
            // for each locale and is passed over.
            QVERIFY2(zone.isEmpty() || !text.contains(zone), where.constData());
            QVERIFY2(text == text.trimmed() && !text.endsWith(u','), where.constData());
        }
    }
};

QTEST_APPLESS_MAIN(TestFileInfoText)
#include "tst_FileInfoText.moc"
