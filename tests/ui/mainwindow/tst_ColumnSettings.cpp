/*
 * Drives ColumnSettings::read and ColumnSettings::write with a settings file in a temporary
 * folder, a list view that is not shown and two checkable actions. The reading tests put text into
 * the file and look at the widths and check marks that come out; the writing tests look at the
 * bytes left in the file. View, actions and context are shared by the tests, so a test sets the
 * state it depends on before it calls read or write.
 */
#include "TestFiles.h"
#include "items/ItemListModel.h"
#include "settings/Settings.h"
#include "startup/AppContext.h"
#include "ui/mainwindow/ColumnSettings.h"

#include <QAction>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <array>
#include <cmath>

using namespace quillnest;
using test::readBytes;
using test::writeBytes;

class TestColumnSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_root;
    AppContext m_context;
    ItemListModel m_model;
    QTreeView m_list;
    QAction m_showItemInfo;
    QAction m_dragAndDrop;

    // A twip is 1/1440 inch, so 1440 twips at 96 dpi are 96 pixels and 1000 twips are 66.67,
    // rounded to 67.
    int pixels(double twips) const { return int(std::lround(twips * m_list.logicalDpiX() / 1440.0)); }

    // The file is named after the running test function, so tests do not meet each other's
    // content, and a new Settings replaces the one the previous test left in the context.
    void useFile(const QByteArray& content)
    {
        m_context.SettingsFile =
            m_root.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QStringLiteral(".dat"));
        writeBytes(m_context.SettingsFile, content);
        m_context.settings = Settings(m_context.SettingsFile);
    }

private slots:
    void initTestCase()
    {
        // A view without a model has no columns, and a width set on a missing column is dropped.
        m_list.setModel(&m_model);
        m_showItemInfo.setCheckable(true);
        m_dragAndDrop.setCheckable(true);
    }

    void everyColumnTakesItsOwnWidth()
    {
        useFile("[USER INFO]\nDefineName_Length=1000\nFileName_Length= 1500.5\nLocalFile_Length=2000\n"
                "InsertTime_Length=2500.4\nComment_Length=3000\nShowItemInfo=True\nDrag&Drop=True\n");
        // Cleared first, so that the marks checked below can come from nowhere but the file.
        m_showItemInfo.setChecked(false);
        m_dragAndDrop.setChecked(false);
        ColumnSettings::read(m_context, &m_list, &m_showItemInfo, &m_dragAndDrop);
        // Halves to even: 1500.5 is 1500.
        const std::array<double, 5> expected = {1000, 1500, 2000, 2500, 3000};
        for (int column = 1; column <= 5; ++column)
            QCOMPARE(m_list.columnWidth(column), pixels(expected.at(std::size_t(column - 1))));
        QVERIFY(m_showItemInfo.isChecked());
        QVERIFY(m_dragAndDrop.isChecked());
    }

    void checkMarksAreReadOneByOne()
    {
        // The two marks differ from each other and from the state set next, so a read that mixed
        // them up or skipped one is noticed.
        useFile("[USER INFO]\nShowItemInfo=False\nDrag&Drop=True\n");
        m_showItemInfo.setChecked(true);
        m_dragAndDrop.setChecked(false);
        ColumnSettings::read(m_context, &m_list, &m_showItemInfo, &m_dragAndDrop);
        QVERIFY(!m_showItemInfo.isChecked());
        QVERIFY(m_dragAndDrop.isChecked());
    }

    void everyColumnIsWrittenInOneFile()
    {
        useFile("; mine\n[USER INFO]\nLanguage=Chinese_T\nData0= 1. 2026-01-01 10:00:00\n");
        // The read has to succeed first: after a failed one the write leaves the file alone, as
        // the last test shows.
        QVERIFY(m_context.settings.read().ok());
        const std::array<double, 5> twips = {1440, 2880, 720, 1080, 360};
        for (int column = 1; column <= 5; ++column)
            m_list.setColumnWidth(column, pixels(twips.at(std::size_t(column - 1))));
        m_showItemInfo.setChecked(true);
        m_dragAndDrop.setChecked(false);
        ColumnSettings::write(m_context, &m_list, &m_showItemInfo, &m_dragAndDrop);

        // Widths that went through pixels may come back with digits; read back they are the same columns.
        const QByteArray written = readBytes(m_context.SettingsFile);
        QVERIFY2(written.startsWith("; mine\n[USER INFO]\nLanguage=Chinese_T\nData0= 1. 2026-01-01 10:00:00\n"
                                    "DefineName_Length= "),
                 written.constData());
        QVERIFY(written.endsWith("\nShowItemInfo=True\nDrag&Drop=False\n"));
        Settings reread(m_context.SettingsFile);
        QVERIFY(reread.read().ok());
        for (int index = 0; index < 5; ++index) {
            // Computed from the pixels the view holds, not from the twips above, because whole
            // pixels lose digits: at 110 dpi 360 twips become 28 pixels, which are 366.5 twips and
            // are stored as 367.
            const double expected = m_list.columnWidth(index + 1) * 1440.0 / m_list.logicalDpiX();
            const std::optional<qint16> stored = reread.columnWidth(index).twips;
            QVERIFY(stored);
            QCOMPARE(*stored, qint16(std::lrint(float(expected))));
        }
        QVERIFY(reread.showItemInfo());
        QVERIFY(!reread.dragAndDrop());
        QCOMPARE(reread.language(), QStringLiteral("Chinese_T"));
        // No file with "partial" in its name may stay behind once the write is done, hidden ones
        // included.
        QCOMPARE(QDir(m_root.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("partial")),
                 QStringList());
    }

    void settingsThatCouldNotBeReadAreNotWritten()
    {
        // A folder in the file's place at start; by the close a readable file is back.
        m_context.SettingsFile = m_root.filePath(QStringLiteral("folder.dat"));
        QVERIFY(QDir().mkdir(m_context.SettingsFile));
        m_context.settings = Settings(m_context.SettingsFile);
        QVERIFY(!m_context.settings.read().ok());
        ColumnSettings::read(m_context, &m_list, &m_showItemInfo, &m_dragAndDrop);
        // The first-run widths, not zero.
        QCOMPARE(m_list.columnWidth(1), pixels(1875));
        QCOMPARE(m_list.columnWidth(5), pixels(1440));
        QVERIFY(!m_showItemInfo.isChecked());

        // The file is readable again and view and mark now differ from it. A write would replace
        // the saved 4321 with a width the user did not choose, so the bytes must stay as they are.
        QVERIFY(QDir().rmdir(m_context.SettingsFile));
        const QByteArray saved = "[USER INFO]\nDefineName_Length=4321\nShowItemInfo=True\n";
        writeBytes(m_context.SettingsFile, saved);
        m_list.setColumnWidth(1, pixels(100));
        m_showItemInfo.setChecked(false);
        ColumnSettings::write(m_context, &m_list, &m_showItemInfo, &m_dragAndDrop);
        QCOMPARE(readBytes(m_context.SettingsFile), saved);
    }
};

QTEST_MAIN(TestColumnSettings)
#include "tst_ColumnSettings.moc"
