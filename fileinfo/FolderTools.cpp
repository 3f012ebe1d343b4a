/*
 * Passes folder and file requests to the platform objects the caller supplies and turns their
 * answers into a path, a message or a yes or no.
 */
#include "fileinfo/FolderTools.h"

#include "fileinfo/PathText.h"
#include "platform/FileOperations.h"
#include "platform/FolderChooser.h"
#include "platform/MessageBox.h"
#include "platform/ShellActions.h"

#include <QDir>

namespace quillnest {

QString FolderTools::BrowseForFolder(FolderChooser& chooser)
{
    const QString chosen = chooser.chooseFolder(QString());
    if (chosen.isEmpty())
        return {};
    // Separators are made native first, because withTrailingSeparator recognises only the native
    // one: on Windows "C:/Data/" would otherwise gain a second separator.
    return PathText::withTrailingSeparator(QDir::toNativeSeparators(chosen));
}

bool FolderTools::IsFolderWritable(const QString& folder, MessageBox& messageBox)
{
    const Status probe = FileOperations::probeWritable(folder);
    if (probe)
        return true;
    const QString text = probe.error().number() == Error::PermissionDenied ? QStringLiteral("protected  mode")
                                                                           : probe.error().description();
    messageBox.show(text, MessageBox::OkOnly, QString());
    return false;
}

bool FolderTools::ShowFileProperties(const QString& path, ShellActions& shell)
{
    return shell.showProperties(path);
}

} // namespace quillnest
