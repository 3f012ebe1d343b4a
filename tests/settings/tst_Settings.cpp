/*
 * Runs Settings against small files written byte by byte into a temporary directory, then checks
 * its getters or the bytes left on disk. The cases cover a full file, missing keys and a missing
 * file, writes that must leave other lines alone, and a file that cannot be read. In each case
 * read() comes before the getters and writes, and its outcome decides whether a later list-state
 * write reaches the file.
 */
#include "TestFiles.h"
#include "settings/Settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace quillnest;
using test::readBytes;
using test::writeBytes;

class TestSettings : public QObject
{
    Q_OBJECT

private:
    // Shared by all slots and deleted with the test object. Each slot uses its own file names, so
    // no slot depends on what another left behind.
    QTemporaryDir m_root;

    QString file(const char* name) const { return m_root.filePath(QString::fromLatin1(name)); }

private slots:
    void everyValueIsReadUnderItsOwnKey()
    {
        const QString path = file("all.dat");
        // Each key has its own value, so a getter that reads a neighbour's key fails. Section and
        // key names differ in case from those Settings writes, which shows that lookup ignores
        // case.
        writeBytes(path, "[user info]\nlanguage=Chinese_S\nDefineName_length=101\nFileName_length=202\n"
                         "LocalFile_length=303.5\nInsertTime_length=404\nComment_length=wide\n"
                         "ShowItemInfo=True\nDrag&Drop=true\nData0=a\nData1=b\nData2=c\nData3=d\n");
        Settings settings(path);
        QVERIFY(settings.read().ok());
        QVERIFY(settings.isReadable());
        QCOMPARE(settings.language(), QStringLiteral("Chinese_S"));
        QCOMPARE(settings.columnWidth(0).twips, std::optional<qint16>(101));
        QCOMPARE(settings.columnWidth(1).twips, std::optional<qint16>(202));
        // 303.5 lies halfway and goes to the even 304, while the text keeps the fraction as
        // written.
        QCOMPARE(settings.columnWidth(2).twips, std::optional<qint16>(304));
        QCOMPARE(settings.columnWidth(2).text, QStringLiteral("303.5"));
        QCOMPARE(settings.columnWidth(3).twips, std::optional<qint16>(404));
        // "wide" counts as the number 0, which is a width that fits, not an empty optional.
        QCOMPARE(settings.columnWidth(4).twips, std::optional<qint16>(0));
        QVERIFY(settings.showItemInfo());
        // The file says "true", and only the exact spelling "True" counts as set.
        QVERIFY(!settings.dragAndDrop());
        const QStringList labels = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                    QStringLiteral("d")};
        // labels needs an entry for each slot, so raising kSlotCount means extending the list and
        // the file above.
        for (int slot = 0; slot < Settings::kSlotCount; ++slot)
            QCOMPARE(settings.slotLabel(slot), labels.at(slot));
    }

    void missingKeysAreEmptyNotUnreadable()
    {
        const QString path = file("sparse.dat");
        writeBytes(path, "[USER INFO]\nMine=1\n");
        Settings settings(path);
        QVERIFY(settings.read().ok());
        QCOMPARE(settings.language(), QString());
        QCOMPARE(settings.columnWidth(0).text, QString());
        QCOMPARE(settings.columnWidth(0).twips, std::optional<qint16>(0));
        QCOMPARE(settings.slotLabel(2), QString());
        Settings missing(file("missing.dat"));
        QVERIFY(missing.read().ok());
        QVERIFY(missing.isReadable());
    }

    void writesKeepTheOtherLinesAndReadBackAtOnce()
    {
        const QString path = file("write.dat");
        writeBytes(path, "; mine\n[USER INFO]\nLanguage=English\nMine=1\n");
        Settings settings(path);
        QVERIFY(settings.read().ok());
        QVERIFY(settings.writeLanguage(QStringLiteral("Chinese_T")).ok());
        QVERIFY(settings.writeSlotLabel(2, QStringLiteral(" 3. 2026-02-03 04:05:06")).ok());
        // The 1e7 shows that widths go through the number format with its exponent form, and -2
        // that a minus sign replaces the leading blank.
        QVERIFY(settings.writeListState({1874.835, 1.5, 0, -2, 1e7}, false, true).ok());
        QCOMPARE(
            readBytes(path),
            QByteArray("; mine\n[USER INFO]\nLanguage=Chinese_T\nMine=1\nData2=\" 3. 2026-02-03 04:05:06\"\n"
                       "DefineName_Length= 1874.835\nFileName_Length= 1.5\nLocalFile_Length= 0\n"
                       "InsertTime_Length=-2\nComment_Length= 1E+07\nShowItemInfo=False\n"
                       "Drag&Drop=True\n"));
        // There is no second read() here: the getters must reflect the writes at once.
        QCOMPARE(settings.language(), QStringLiteral("Chinese_T"));
        // Quoted in the file, so the label keeps its leading blank when read back.
        QCOMPARE(settings.slotLabel(2), QStringLiteral(" 3. 2026-02-03 04:05:06"));
        QVERIFY(settings.dragAndDrop());
    }

    void aSlotLabelIsWrittenAlsoAfterAFailedRead()
    {
        const QString path = file("binary.dat");
        // The length is given because a QByteArray built from a plain C string would stop at the
        // first zero byte.
        const QByteArray binary("[USER INFO]\nData0=x\n\0\0", 22);
        writeBytes(path, binary);
        Settings settings(path);
        QVERIFY(!settings.read().ok());
        QVERIFY(!settings.isReadable());
        QCOMPARE(settings.slotLabel(0), QStringLiteral("1. Null"));
        // After a failed read this reports success but leaves the file untouched, so unreadable
        // content is not overwritten with list state.
        QVERIFY(settings.writeListState({1, 2, 3, 4, 5}, true, true).ok());
        QCOMPARE(readBytes(path), binary);
        // Slot labels are the exception and are written even now. Only the new line is checked,
        // not what becomes of the other bytes.
        QVERIFY(settings.writeSlotLabel(0, QStringLiteral(" 1. saved")).ok());
        QVERIFY(readBytes(path).contains("Data0=\" 1. saved\""));
        QCOMPARE(settings.slotLabel(0), QStringLiteral(" 1. saved"));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_Settings.moc"
