/*
 * Drives the built quillnest program as a child process and judges it by its exit code, its two
 * output streams and the files it leaves. init() builds a temporary home with two known slots,
 * run() starts the program inside it, and the tests compare what comes back. The expected codes
 * are 0 for success, 1 for a search that finds nothing and 2 for a command that failed, even if
 * only in part. The expected lines and rows follow from the contents init() gives the slots, so a
 * change there must be carried into the data functions.
 */
#include "FolderSnapshot.h"
#include "SlotFiles.h"
#include "TestFiles.h"
#include "TestPaths.h"
#include "startup/DataFiles.h"
#include "startup/DataFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

using namespace quillnest;
using namespace quillnest::test;

namespace {

struct Run
{
    // Stays -1 when the program did not start or crashed, a code no test accepts.
    int code = -1;
    QByteArray out;
    QByteArray err;
};

} // namespace

// The built program, run as a person runs it from a terminal without a display: its own data home, no
// display, no platform chosen.
class tst_CommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so a slot
    // damaged in one row is whole in the next.
    void init();
    void tellsItsVersion();
    void tellsHowItIsUsed_data();
    void tellsHowItIsUsed();
    void findsInTheSavedSlots_data();
    void findsInTheSavedSlots();
    void exportsASlot_data();
    void exportsASlot();
    void refusesWhatItCannotDo_data();
    void refusesWhatItCannotDo();
    void makesNoDataFolder();
    void saysWhenTheStandardOutputCannotBeWritten();
    void writesNothingIntoTheDataFolder();

private:
    // With `output`, the standard output goes to that file instead of being read.
    Run run(const QStringList& arguments, const QString& output = {}) const
    {
        QProcess program;
        if (!output.isEmpty())
            program.setStandardOutputFile(output);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The rest of the caller's environment stays; only what could lead the program to a
        // display, a platform or another data folder is taken out.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "APPDATA"})
            environment.remove(QString::fromLatin1(name));
        // Must be the same folder that init() passes to dataPathUnder, or the program would look
        // for its slots elsewhere.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dataHome);
        environment.insert(QStringLiteral("HOME"), m_home->path());
        program.setProcessEnvironment(environment);
        // A relative --output is resolved from here, which is how out.csv lands in the temporary
        // home.
        program.setWorkingDirectory(m_home->path());
        program.start(programFolder() + QStringLiteral("/quillnest"), arguments);
        if (!program.waitForFinished(-1) || program.exitStatus() != QProcess::NormalExit)
            return {};
        return {program.exitCode(), program.readAllStandardOutput(), program.readAllStandardError()};
    }
    // Slots count from 1 on the command line and from 0 in their files: slot 3 is Data2.dat.
    QString slotFile(int slot) const { return DataFiles::slotFile(m_dataPath, slot - 1); }

    // Anew for each test: what one command wrote is never what the next finds.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_dataHome;
    QString m_dataPath;
};

void tst_CommandLine::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_dataHome = m_home->filePath(QStringLiteral("share"));
    m_dataPath = DataFolders::dataPathUnder(m_dataHome);
    QDir(m_dataPath).removeRecursively();
    QVERIFY(QDir().mkpath(m_dataPath));
    // Slots 1 and 3 are saved, 2 and 4 never were.
    writeSlot(
        slotFile(1),
        {{QStringLiteral("m"), QStringLiteral("0_"), QStringLiteral("Music")},
         {QStringLiteral("j"), QStringLiteral("m"), QStringLiteral("Jazz")},
         {QStringLiteral("r1"), QStringLiteral("m"), QStringLiteral("Rock")},
         {QStringLiteral("r2"), QStringLiteral("m"), QStringLiteral("Rock")}},
        {slotItem(QStringLiteral("j"), QStringLiteral("Blue Train"), QStringLiteral("/music/blue.flac")),
         slotItem(QStringLiteral("m"), QStringLiteral("Tuning"), QStringLiteral("/music/tuning.wav"),
                  QStringLiteral("the BLUE guitar")),
         slotItem(QStringLiteral("gone"), QStringLiteral("Blue orphan"), QStringLiteral("/x/orphan"))});
    writeSlot(
        slotFile(3), {{QStringLiteral("d"), QStringLiteral("0_"), QStringLiteral("Documents")}},
        {slotItem(QStringLiteral("d"), QStringLiteral("Tax 2025"), QStringLiteral("/docs/blue/tax.pdf")),
         slotItem(QStringLiteral("d"), QStringLiteral("Letter"), QStringLiteral("/docs/letter.odt"))});
}

void tst_CommandLine::saysWhenTheStandardOutputCannotBeWritten()
{
    // On Linux a write to /dev/full fails as on a full disk, so the export breaks at its output
    // and not at the slot.
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("this system has no /dev/full");
    const Run done = run(
        {QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--slot"), QStringLiteral("1")},
        QStringLiteral("/dev/full"));
    QCOMPARE(done.code, 2);
    QVERIFY2(done.err.contains("standard output"), done.err.constData());
    // The slot was read well: it is not the one blamed.
    QVERIFY2(!done.err.contains("Data0.dat"), done.err.constData());
}

void tst_CommandLine::tellsItsVersion()
{
    const Run done = run({QStringLiteral("--version")});
    QCOMPARE(done.code, 0);
    QCOMPARE(done.out, QByteArray("Quillnest " QUILLNEST_VERSION "\n"));
    QCOMPARE(done.err, QByteArray());
}

void tst_CommandLine::tellsHowItIsUsed_data()
{
    QTest::addColumn<QString>("option");
    QTest::newRow("long") << QStringLiteral("--help");
    QTest::newRow("short") << QStringLiteral("-h");
}

void tst_CommandLine::tellsHowItIsUsed()
{
    QFETCH(QString, option);
    const Run done = run({option});
    QCOMPARE(done.code, 0);
    for (const char* named : {"--find", "--export", "--slot", "--category", "--output", "--version"})
        QVERIFY2(done.out.contains(named), named);
}

void tst_CommandLine::findsInTheSavedSlots_data()
{
    QTest::addColumn<QStringList>("arguments");
    // 0 leaves the slots whole; another number, counted from 1, picks the slot whose file is cut
    // short before the run.
    QTest::addColumn<int>("damagedSlot");
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QByteArray>("message");

    // A found line is slot, category path, alias and file path, parted by tabs. The item called
    // Blue orphan also holds the word blue, but it sits under a key that no category of slot 1
    // has, and no row expects it.
    const QByteArray blueTrain = "1\tMusic\\Jazz\tBlue Train\t/music/blue.flac\n";
    const QByteArray tuning = "1\tMusic\tTuning\t/music/tuning.wav\n";
    const QByteArray tax = "3\tDocuments\tTax 2025\t/docs/blue/tax.pdf\n";
    // Tuning has the word only in its comment and Tax 2025 only in its path, so each needs its own
    // field searched. The empty message also means that slots 2 and 4, never saved, are passed
    // over in silence.
    QTest::newRow("one word, blind to case, in alias, comment and path")
        << QStringList{QStringLiteral("--find"), QStringLiteral("bLuE")} << 0 << 0 << blueTrain + tuning + tax
        << QByteArray();
    QTest::newRow("a word of the category path")
        << QStringList{QStringLiteral("--find"), QStringLiteral("jazz")} << 0 << 0 << blueTrain
        << QByteArray();
    QTest::newRow("nothing matches") << QStringList{QStringLiteral("--find"), QStringLiteral("violin")} << 0
                                     << 1 << QByteArray() << QByteArray();
    // Tuning takes blue from its comment and music from its category and path; Tax 2025 has blue
    // but no music and drops out.
    QTest::newRow("every word, each anywhere")
        << QStringList{QStringLiteral("--find"), QStringLiteral("blue"), QStringLiteral("music")} << 0 << 0
        << blueTrain + tuning << QByteArray();
    QTest::newRow("words in one argument")
        << QStringList{QStringLiteral("--find"), QStringLiteral("blue guitar")} << 0 << 0 << tuning
        << QByteArray();
    QTest::newRow("one slot") << QStringList{QStringLiteral("--find"), QStringLiteral("blue"),
                                             QStringLiteral("--slot"), QStringLiteral("3")}
                              << 0 << 0 << tax << QByteArray();
    QTest::newRow("a slot never saved") << QStringList{QStringLiteral("--find"), QStringLiteral("blue"),
                                                       QStringLiteral("--slot"), QStringLiteral("2")}
                                        << 0 << 2 << QByteArray() << QByteArray("Data1.dat");
    // The damage to slot 3 costs only its own line: slot 1 is still printed, but the code is 2
    // instead of 0.
    QTest::newRow("a damaged slot among the four")
        << QStringList{QStringLiteral("--find"), QStringLiteral("blue")} << 3 << 2 << blueTrain + tuning
        << QByteArray("Data2.dat");
    QTest::newRow("a damaged slot asked for")
        << QStringList{QStringLiteral("--slot=1"), QStringLiteral("--find=train")} << 1 << 2 << QByteArray()
        << QByteArray("Data0.dat");
}

void tst_CommandLine::findsInTheSavedSlots()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, damagedSlot);
    QFETCH(int, code);
    QFETCH(QByteArray, lines);
    QFETCH(QByteArray, message);
    if (damagedSlot > 0) {
        // The first third keeps the start of the SQLite file, so it can still be taken for a
        // database, while pages further on are gone.
        const QByteArray whole = readBytes(slotFile(damagedSlot));
        writeBytes(slotFile(damagedSlot), whole.left(whole.size() / 3));
    }

    const Run done = run(arguments);
    QCOMPARE(done.code, code);
    QCOMPARE(done.out, lines);
    // With no message expected the error stream must be empty; otherwise it must name the file
    // with its full path, in the bytes the system uses for file names.
    if (message.isEmpty())
        QCOMPARE(done.err, QByteArray());
    else
        QVERIFY2(done.err.contains(QFile::encodeName(m_dataPath) + message), done.err.constData());
}

void tst_CommandLine::exportsASlot_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("content");

    const QByteArray header = "Category,Alias,File name,Full path,Insert time,Comment\r\n";
    // Begins after the category column, because that column differs: Music\Jazz in the export of
    // the whole slot, empty when Jazz itself is the category exported.
    const QByteArray blueTrain = "Blue Train,blue.flac,/music/blue.flac,2026-01-02 03:04:05,\r\n";
    // Music's own item comes before those of its subcategories, and both categories called Rock
    // get a row, though their paths are the same.
    const QByteArray whole =
        header + "Music,Tuning,tuning.wav,/music/tuning.wav,2026-01-02 03:04:05,the BLUE guitar\r\n" +
        "Music\\Jazz," + blueTrain +
        // Categories without items of their own are rows of their path alone.
        "Music\\Rock,,,,,\r\nMusic\\Rock,,,,,\r\n";
    const QStringList slot1{QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--slot"),
                            QStringLiteral("1")};
    QTest::newRow("the whole slot to the standard output") << slot1 << QString() << whole;
    QTest::newRow("the whole slot to a file named from the current folder")
        << slot1 + QStringList{QStringLiteral("--output"), QStringLiteral("out.csv")}
        << QStringLiteral("out.csv") << whole;
    // The data function runs before init() has made the folder for its rows, so the path holds a
    // mark that exportsASlot() replaces.
    QTest::newRow("a category in place of an older file")
        << slot1 + QStringList{QStringLiteral("--category"), QStringLiteral("Music\\Jazz"),
                               QStringLiteral("--output=<home>/old.csv")}
        << QStringLiteral("old.csv") << header + "," + blueTrain;
}

void tst_CommandLine::exportsASlot()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, output);
    QFETCH(QByteArray, content);
    arguments.replaceInStrings(QStringLiteral("<home>"), m_home->path());
    // Written for every row and before the listing, so it counts among the entries that must still
    // be there afterwards.
    writeBytes(m_home->filePath(QStringLiteral("old.csv")), "an older export");
    const QStringList before = entriesOf(m_home->path());

    const Run done = run(arguments);
    QCOMPARE(done.code, 0);
    QCOMPARE(done.err, QByteArray());
    if (output.isEmpty()) {
        QCOMPARE(done.out, content);
        QCOMPARE(entriesOf(m_home->path()), before);
        return;
    }
    QCOMPARE(done.out, QByteArray());
    QCOMPARE(readBytes(m_home->filePath(output)), content);
    QStringList expected = before;
    // Replacing old.csv adds no name, while out.csv adds one. A temporary file left behind by the
    // export would show up as a further entry.
    if (!expected.contains(output))
        expected.append(output);
    expected.sort();
    QCOMPARE(entriesOf(m_home->path()), expected);
}

void tst_CommandLine::refusesWhatItCannotDo_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("message");
    const QString csv = QStringLiteral("--export=csv");
    QTest::newRow("export without a slot") << QStringList{csv} << QByteArray("--slot");
    QTest::newRow("a slot out of range") << QStringList{csv, QStringLiteral("--slot=5")} << QByteArray("5");
    QTest::newRow("an unknown format")
        << QStringList{QStringLiteral("--export=pdf"), QStringLiteral("--slot=1")} << QByteArray("pdf");
    // r1 and r2 are both Music\Rock, so the path does not say which one is meant.
    QTest::newRow("a category two share")
        << QStringList{csv, QStringLiteral("--slot=1"), QStringLiteral("--category=Music\\Rock")}
        << QByteArray("Music\\Rock");
    QTest::newRow("a category no one has")
        << QStringList{csv, QStringLiteral("--slot=1"), QStringLiteral("--category=Music\\Pop")}
        << QByteArray("Music\\Pop");
    QTest::newRow("export from a slot never saved")
        << QStringList{csv, QStringLiteral("--slot=4")} << QByteArray("Data3.dat");
    QTest::newRow("find and export at once")
        << QStringList{csv, QStringLiteral("--slot=1"), QStringLiteral("--find=blue")}
        << QByteArray("--find");
    QTest::newRow("find without a word")
        << QStringList{QStringLiteral("--find="), QStringLiteral("  ")} << QByteArray("word");
    QTest::newRow("an unknown option")
        << QStringList{QStringLiteral("--find=blue"), QStringLiteral("--fast")} << QByteArray("fast");
}

void tst_CommandLine::refusesWhatItCannotDo()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, message);
    // An export refused writes no file either.
    const QString output = m_home->filePath(QStringLiteral("out.csv"));
    // Decided by the first argument, so a row that exports must start with its --export option for
    // the file check below to mean anything.
    const bool exporting = arguments.first().startsWith(QLatin1String("--export"));
    const Run done = run(exporting ? arguments + QStringList{QStringLiteral("--output"), output} : arguments);
    QCOMPARE(done.code, 2);
    QCOMPARE(done.out, QByteArray());
    QVERIFY2(done.err.contains(message), done.err.constData());
    QVERIFY(!QFileInfo::exists(output));
}

// A command that only reads leaves no data folder, nor a folder above it, where there was none.
void tst_CommandLine::makesNoDataFolder()
{
    QVERIFY(QDir(m_dataHome).removeRecursively());
    for (const QStringList& arguments : {QStringList{QStringLiteral("--find"), QStringLiteral("blue")},
                                         QStringList{QStringLiteral("--export"), QStringLiteral("csv"),
                                                     QStringLiteral("--slot"), QStringLiteral("1")},
                                         QStringList{QStringLiteral("--version")}}) {
        const Run done = run(arguments);
        // Which of its own codes a command ends with does not matter here; -1 from a failed start
        // or a crash does.
        QVERIFY2(done.code == 1 || done.code == 2 || done.code == 0, done.err.constData());
        QVERIFY2(!QFileInfo::exists(m_dataHome), qPrintable(arguments.join(QLatin1Char(' '))));
    }
}

// No lock, no settings, no template copy, no clean-up: the data folder a running window has open is read.
void tst_CommandLine::writesNothingIntoTheDataFolder()
{
    // The window of this test's process holds the data folder.
    QLockFile window(DataFiles::lockFile(m_dataPath));
    // 0 means no waiting. The lock is held by another process than the program's and until the
    // function ends, so both commands run against it.
    QVERIFY(window.tryLock(0));
    const QString settings = DataFiles::settingsFile(m_dataPath);
    writeBytes(settings, "[General]\n");
    const QString leftOver = m_dataPath + QStringLiteral(".default.dat.x1y2.partial");
    writeBytes(leftOver, "left by a write that died");
    const FolderSnapshot before = folderSnapshot(m_home->path());

    // Success is asked for as well, since a command that gave up at the lock could also leave the
    // folder unchanged.
    QCOMPARE(run({QStringLiteral("--find"), QStringLiteral("blue")}).code, 0);
    QCOMPARE(run({QStringLiteral("--export"), QStringLiteral("csv"), QStringLiteral("--slot"),
                  QStringLiteral("3")})
                 .code,
             0);
    QCOMPARE(folderSnapshot(m_home->path()), before);
}

// No QCoreApplication is made; QProcess is only waited on with waitForFinished, which needs no
// event loop.
QTEST_APPLESS_MAIN(tst_CommandLine)
#include "tst_CommandLine.moc"
