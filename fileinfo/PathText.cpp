#include "fileinfo/PathText.h"

namespace quillnest {

namespace {

QString doubledSeparator()
{
    return QString(2, PathText::separator());
}

// The index of the doubled separator that makes a network path, or -1 when the path is not one.
qsizetype networkPairIndex(const QString& path)
{
#ifdef Q_OS_WIN
    return path.indexOf(doubledSeparator());
#else
    return path.startsWith(doubledSeparator()) ? 0 : -1;
#endif
}

} // namespace

QString PathText::withTrailingSeparator(const QString& path)
{
    if (path.isEmpty() || path.endsWith(separator()))
        return path;
    return path + separator();
}

QString PathText::GetFileNameFromPath(const QString& path)
{
    return path.mid(path.lastIndexOf(separator()) + 1);
}

QString PathText::GetFolderFromPath(const QString& path)
{
    return path.left(path.lastIndexOf(separator()) + 1);
}

QString PathText::RemoveExtension(const QString& text)
{
    const qsizetype dot = text.lastIndexOf(u'.');
    return dot < 0 ? text : text.left(dot);
}

QString PathText::GetExtension(const QString& text)
{
    const qsizetype dot = text.lastIndexOf(u'.');
    return dot < 0 ? QString() : text.mid(dot + 1);
}

bool PathText::isNetworkPath(const QString& path)
{
    return networkPairIndex(path) >= 0;
}

Result<QString> PathText::GetUncMachineName(const QString& path)
{
    // The rule counts from 1: i is the pair's position (0 when there is none), k the first separator at
    // or after character 3, and the name is the (k - 3) characters from character i + 2.
    const qsizetype i = networkPairIndex(path) + 1;
    const qsizetype k = path.indexOf(separator(), 2) + 1;
    if (k == 0)
        return Error::invalidArgument();
    return path.mid(i + 1, k - 3);
}

} // namespace quillnest
