#include "ui/mainwindow/HelpMenuCommands.h"

#include "commands/FeedbackMail.h"
#include "platform/ShellActions.h"
#include "startup/AppContext.h"
#include "ui/help/frmAbout.h"
#include "ui/help/frmTip.h"
#include "ui/mainwindow/MainForm.h"

namespace quillnest {

void HelpMenuCommands::wire(MainForm& window)
{
    (void)window.setCommand(QStringLiteral("meu_moretips"),
                            [&window] { frmTip::showModal(window.context(), &window); });
    (void)window.setCommand(QStringLiteral("meu_about"),
                            [&window] { frmAbout::showModal(window.context(), &window); });

    // The mails go to the desktop's mail program; its answer is not looked at, so without one nothing
    // happens and nothing is said.
    (void)window.setCommand(QStringLiteral("meu_sendemailtoauthor"), [&window] {
        if (ShellActions* shell = window.context().platform.shell)
            (void)shell->openUrl(FeedbackMail::feedbackUrl(window.context()));
    });
    (void)window.setCommand(QStringLiteral("meu_reportingbugs"), [&window] {
        if (ShellActions* shell = window.context().platform.shell)
            (void)shell->openUrl(FeedbackMail::bugReportUrl(window.context()));
    });
}

} // namespace quillnest
