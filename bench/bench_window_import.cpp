// Add Directory through the real main window (offscreen), from the folder chooser's answer to "Operation
// Finished!", against FolderImport alone on the same tree, and beside plocate's updatedb and find on that
// tree. The window runs with the real progress dialog, wait cursor and event processing; only the chooser
// and the message box are the bench's, so that nobody has to click. Also the longest time the window's
// event loop went without running, and the resident rise of the first window import.
#include "BenchHarness.h"
#include "FolderTree.h"
#include "items/FolderImport.h"
#include "platform/FolderChooser.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtPlatform.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFiles.h"
#include "startup/Startup.h"
#include "ui/mainwindow/MainForm.h"
#include "ui/mainwindow/MainMenus.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <vector>

using namespace quillnest;

namespace {

// The user's part of a run: the chooser answers the tree at once and starts the clock; the box that says
// the import is over stops it and is answered OK without a window of its own.
class BenchUser : public FolderChooser, public MessageBox
{
public:
    QString folder;
    QElapsedTimer clock;
    double finishedAfter = 0;
    double longestGap = 0;
    bench::EventLoopGapProbe* probe = nullptr;
    QStringList unexpected;

    QString chooseFolder(const QString&) override
    {
        clock.start();
        if (probe != nullptr)
            probe->start();
        return folder;
    }
    int show(const QString& text, int, const QString&) override
    {
        if (text == QLatin1String("Operation Finished!")) {
            finishedAfter = double(clock.nsecsElapsed()) / 1e6;
            if (probe != nullptr)
                longestGap = probe->stop();
        } else {
            unexpected.append(text);
        }
        return Ok;
    }
};

// The median wall time of a program run five times after one warm-up; 0 when it does not run.
double medianOfProcess(const QString& program, const QStringList& arguments)
{
    const auto once = [&]() -> double {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start(program, arguments);
        if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return 0;
        return double(timer.nsecsElapsed()) / 1e6;
    };
    if (once() <= 0)
        return 0;
    std::vector<double> runs;
    for (int run = 0; run < 5; ++run)
        runs.push_back(once());
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/bench_window_import-XXXXXX"));
    const QString appData = dir.filePath(QStringLiteral("appdata"));
    QDir().mkpath(appData);
    qputenv("APPDATA", QFile::encodeName(appData));

    QtPlatform desktop(nullptr);
    BenchUser user;
    bench::EventLoopGapProbe probe;
    user.probe = &probe;
    AppContext context;
    context.platform = desktop.platform();
    context.platform.folderChooser = &user;
    context.platform.messageBox = &user;
    context.ProgramFolder = QStringLiteral(QUILLNEST_BUILD_DIR "/");
    Startup startup(context);
    if (startup.run() != Startup::Outcome::ShowMainWindow) {
        std::fprintf(stderr, "the program did not start: %s\n", qPrintable(user.unexpected.join(u'\n')));
        return 1;
    }
    CatalogSession session;
    startup.prepareSession(session);
    MainForm window(context, session);
    desktop.setDialogParent(&window);
    window.resize(1000, 700);
    window.show();
    QCoreApplication::processEvents();
    QAction* addDirectory = window.menus().action(QStringLiteral("meu_AddDirectory"));
    const QString templateFile = DataFiles::templateSource(context.ProgramFolder);

    // The core's import beside it: its own session and catalog, no window, no desktop but the answers.
    AppContext coreContext;
    coreContext.platform.clock = context.platform.clock;
    coreContext.platform.random = context.platform.random;
    coreContext.platform.messageBox = &user;
    CatalogSession coreSession;
    const QString coreCatalog = dir.filePath(QStringLiteral("core.dat"));
    coreSession.setConnString(coreCatalog);

    const QString updatedb = QStandardPaths::findExecutable(QStringLiteral("updatedb"));
    const QString find = QStandardPaths::findExecutable(QStringLiteral("find"));
    for (const int files : bench::sizes()) {
        const QByteArray size = bench::sizeName(files);
        const QString root = dir.filePath(QStringLiteral("tree-") + QString::fromLatin1(size));
        if (!bench::FolderTree::make(QFile::encodeName(root).toStdString(), files)) {
            std::fprintf(stderr, "the tree of %d files could not be made under %s\n", files,
                         qPrintable(dir.path()));
            return 1;
        }
        user.folder = root;

        const auto restore = [&] {
            session.tree().clear();
            coreSession.tree().clear();
            bench::freshCopy(templateFile, session.ConnString());
            bench::freshCopy(templateFile, coreCatalog);
            (void)coreSession.treeWriter().writePending();
            QCoreApplication::processEvents();
        };
        // Until the box; the tree rows are written after it, while it is shown, and timed on their own.
        const auto throughWindow = [&] {
            user.finishedAfter = 0;
            addDirectory->trigger();
        };
        std::vector<double> gaps;
        std::vector<double> treeWrites;
        const auto afterWindow = [&] {
            gaps.push_back(user.longestGap);
            QElapsedTimer written;
            written.start();
            QCoreApplication::processEvents();
            treeWrites.push_back(double(written.nsecsElapsed()) / 1e6);
        };
        const auto core = [&] {
            (void)FolderImport(coreContext, coreSession).importFolder(root, {});
            (void)coreSession.treeWriter().writePending();
        };

        const QByteArray name = "window-import-" + size;
        bench::printLoad(name.constData());
        restore();
        bench::memory(name.constData(), [&] {
            throughWindow();
            afterWindow();
        });
        // The harness times the whole trigger; the chooser answers at once and the box returns at once, so
        // it differs from the chooser-to-box time by the menu's own call and the scroll to the new category.
        std::vector<double> window_ms;
        const bench::Medians medians = bench::compare(
            name.constData(), restore,
            [&] {
                throughWindow();
                window_ms.push_back(user.finishedAfter);
                afterWindow();
            },
            core);
        // The first run was the harness's warm-up.
        window_ms.erase(window_ms.begin());
        gaps.erase(gaps.begin() + 1);
        treeWrites.erase(treeWrites.begin() + 1);
        std::sort(window_ms.begin(), window_ms.end());
        std::sort(gaps.begin(), gaps.end());
        std::sort(treeWrites.begin(), treeWrites.end());
        const double windowMedian = window_ms[window_ms.size() / 2];
        bench::report((name + "-to-finished").constData(), windowMedian, "ms");
        bench::report((name + "-longest-gap").constData(), gaps.back(), "ms");
        bench::report((name + "-tree-rows-after").constData(), treeWrites[treeWrites.size() / 2], "ms");
        if (!user.unexpected.isEmpty())
            std::printf("%s: unexpected messages: %s\n", name.constData(),
                        qPrintable(user.unexpected.join(u'|')));
        bench::report((name + "-to-finished-over-core").constData(), windowMedian / medians.baseline, "x");

        const QString database = dir.filePath(QStringLiteral("plocate.db"));
        const double updated =
            updatedb.isEmpty()
                ? 0
                : medianOfProcess(updatedb, {QStringLiteral("-U"), root, QStringLiteral("-o"), database,
                                             QStringLiteral("-l"), QStringLiteral("0")});
        const double walked = find.isEmpty() ? 0 : medianOfProcess(find, {root});
        if (updated > 0) {
            std::printf("%s: %.2fx of updatedb (%.1f ms vs %.1f ms)\n", (name + "-vs-updatedb").constData(),
                        windowMedian / updated, windowMedian, updated);
        } else {
            std::printf("%s: updatedb did not run (apt-get install plocate)\n",
                        (name + "-vs-updatedb").constData());
        }
        bench::report(("updatedb-" + size).constData(), updated, "ms");
        bench::report(("find-" + size).constData(), walked, "ms");
        std::fflush(stdout);

        session.tree().clear();
        coreSession.tree().clear();
        QCoreApplication::processEvents();
        bench::FolderTree::remove(QFile::encodeName(root).toStdString());
    }
    session.setDataSaved(true);
    return 0;
}
