/*
 * Checks the modal dialogs QtFileDialog opens by catching each one inside its own event loop. A
 * zero-delay timer is queued before the blocking call; once the dialog runs, the timer's lambda
 * finds it as the active modal widget, copies its settings into locals and rejects it, which lets
 * the call return. The comparisons then work on those copies.
 */
#include "platform/qt/QtFileDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>
#include <QTimer>

using namespace quillnest;
using namespace Qt::StringLiterals;

// The open dialogs as the user meets them: how many files they let be chosen, and which filter is on.
class TestQtFileDialog : public QObject
{
    Q_OBJECT

private slots:
    void theDialogAsAsked_data()
    {
        // selectedFilter counts from zero into the test's filter list, so 4 is the JPG entry.
        QTest::addColumn<bool>("several");
        QTest::addColumn<int>("selectedFilter");
        QTest::newRow("one file, the first filter") << false << 0;
        QTest::newRow("one file, a later filter") << false << 2;
        QTest::newRow("several files, a later filter") << true << 4;
    }
    void theDialogAsAsked()
    {
        QFETCH(bool, several);
        QFETCH(int, selectedFilter);
        const QStringList filters{u"Txt File   (*.txt)"_s, u"Exe File   (*.exe)"_s, u"MP3 File   (*.mp3)"_s,
                                  u"BMP   (*.bmp)"_s,      u"JPG   (*.jpg)"_s,      u"All Files   (*)"_s};
        // AnyFile is a mode neither outcome expects, so a value that was not copied from the
        // dialog cannot pass.
        QFileDialog::FileMode mode = QFileDialog::AnyFile;
        QString title;
        QString filter;
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            seen = true;
            mode = dialog->fileMode();
            title = dialog->windowTitle();
            filter = dialog->selectedNameFilter();
            dialog->reject();
        });
        QtFileDialog dialogs;
        const QStringList chosen =
            several ? dialogs.openFiles(u"Select 1 File"_s, QString(), filters, selectedFilter)
                    : QStringList{dialogs.openFile(u"Select 1 File"_s, QString(), filters, selectedFilter)};
        QVERIFY(seen);
        QCOMPARE(mode, several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        QCOMPARE(title, u"Select 1 File"_s);
        // simplified() folds runs of blanks, so the dialog has to report "JPG   (*.jpg)" as "JPG
        // (*.jpg)".
        QCOMPARE(filter, filters.at(selectedFilter).simplified());
        // A cancel chooses nothing.
        QVERIFY(several ? chosen.isEmpty() : chosen == QStringList{QString()});
    }

    void theSaveDialogAsAsked()
    {
        // Starts as the opposite of what is expected, for the same reason as the mode above.
        QFileDialog::AcceptMode accept = QFileDialog::AcceptOpen;
        QString suffix;
        QString title;
        bool seen = false;
        // Has to be queued before saveFile(), which does not return until the dialog is closed.
        QTimer::singleShot(0, this, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            seen = true;
            accept = dialog->acceptMode();
            suffix = dialog->defaultSuffix();
            title = dialog->windowTitle();
            dialog->reject();
        });
        QtFileDialog dialogs;
        const QString chosen = dialogs.saveFile(u"Export..."_s, u"list.csv"_s, {u"CSV (*.csv)"_s}, u"csv"_s);
        QVERIFY(seen);
        QCOMPARE(accept, QFileDialog::AcceptSave);
        QCOMPARE(suffix, u"csv"_s);
        QCOMPARE(title, u"Export..."_s);
        QCOMPARE(chosen, QString());
    }
};

QTEST_MAIN(TestQtFileDialog)
#include "tst_QtFileDialog.moc"
