#include "platform/FileSystemPath.h"

#include <QFile>
#include <QtGlobal>

namespace quillnest {

std::filesystem::path FileSystemPath::toPath(QString text)
{
    // A trailing separator would make the folder itself its own "parent"; a drive's root keeps its own.
    while (text.size() > 1 && (text.endsWith(QLatin1Char('/')) || text.endsWith(QLatin1Char('\\'))) &&
           !text.endsWith(QLatin1String(":\\")) && !text.endsWith(QLatin1String(":/")))
        text.chop(1);
#ifdef Q_OS_WIN
    return std::filesystem::path(text.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(text).toStdString());
#endif
}

} // namespace quillnest
