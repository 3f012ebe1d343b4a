#include "ui/app/Main.h"

#include "platform/qt/QtPlatform.h"
#include "startup/AppContext.h"
#include "startup/CatalogSession.h"
#include "startup/DataFolders.h"
#include "startup/Startup.h"
#include "ui/language/QtTranslations.h"
#include "ui/mainwindow/MainForm.h"

#include <QApplication>

namespace quillnest {

namespace {

// Wayland lets no program place its own windows, and the program centres and snaps its windows, so it
// asks for X (XWayland on a Wayland desktop) unless the user chose a platform.
void preferX11()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

int Main(int argc, char** argv)
{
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
