#include "ui/app/Main.h"

#include "cli/CommandLine.h"
#include "platform/qt/QtPlatform.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFolders.h"
#include "startup/Startup.h"
#include "ui/language/QtTranslations.h"
#include "ui/mainwindow/MainForm.h"

#include <QApplication>
#include <QFile>
#include <cstdio>

namespace quillnest {

namespace {

// Wayland lets no program place its own windows, and the program centres and snaps its windows, so it
// asks for X (XWayland on a Wayland desktop) unless the user chose a platform.
void preferX11()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// The commands of the command line run without a display and none of the start's steps: no lock, no
// settings, no data folder made.
int runWithoutWindow(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Quillnest"));
    QFile out;
    QFile err;
    if (!out.open(stdout, QIODevice::WriteOnly) ||
        !err.open(stderr, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return CommandLine::Failed;
    const int code = CommandLine::run(QCoreApplication::arguments(), out, err);
    if (!out.flush() && code != CommandLine::Failed) {
        (void)err.write(QStringLiteral("quillnest: the standard output cannot be written (%1)\n")
                            .arg(out.errorString())
                            .toUtf8());
        return CommandLine::Failed;
    }
    return code;
}

} // namespace

int Main(int argc, char** argv)
{
    QStringList arguments;
    for (int n = 0; n < argc; ++n)
        arguments.append(QString::fromLocal8Bit(argv[n]));
    if (CommandLine::runsWithoutWindow(arguments))
        return runWithoutWindow(argc, argv);

    preferX11();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillnest"));

    QtPlatform desktop(nullptr);
    AppContext context;
    context.platform = desktop.platform();
    context.ProgramFolder = DataFolders::programFolderFor(QCoreApplication::applicationDirPath());

    Startup startup(context);
    if (startup.run() != Startup::Outcome::ShowMainWindow)
        return 1;

    CatalogSession session;
    startup.prepareSession(session);
    QtTranslations::apply(context.CurrentLanguage);
    MainForm window(context, session);
    desktop.setDialogParent(&window);
    window.show();
    return QApplication::exec();
}

} // namespace quillnest
