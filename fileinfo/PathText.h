#pragma once

#include "platform/Result.h"

#include <QChar>
#include <QString>

namespace quillnest {

// Taking paths apart. Every search is a plain character comparison, and every function hands back what it
// has instead of failing, except the machine name of a network path, which may have none.
class PathText
{
public:
    // The one separator the whole program builds and splits paths with.
    static constexpr QChar separator()
    {
#ifdef Q_OS_WIN
        return QChar(u'\\');
#else
        return QChar(u'/');
#endif
    }

    // The path with exactly one separator added when it does not already end in one. Empty text stays
    // empty: it names no folder, and a lone separator would name the root.
    static QString withTrailingSeparator(const QString& path);

    // The text after the last separator: a bare name comes back whole, a folder path ending in the
    // separator gives empty text.
    static QString GetFileNameFromPath(const QString& path);
    // The text up to and including the last separator; empty for a bare name.
    static QString GetFolderFromPath(const QString& path);
    // The text before the last dot, wherever it is: the folder part counts too, so "a.b/c" gives "a".
    static QString RemoveExtension(const QString& text);
    // The text after the last dot, wherever it is; empty when there is no dot.
    static QString GetExtension(const QString& text);

    // Whether the path names a file on another machine: "\\server\share\..." on Windows, where a doubled
    // separator anywhere counts; "//server/share/..." on POSIX, where only a leading pair counts, since
    // "a//b" is an ordinary local path there.
    static bool isNetworkPath(const QString& path);
    // The machine name of a network path: the text between the doubled separator and the next separator
    // at or after the third character, so "//server/share/x" gives "server". A path with no separator from
    // the third character on ("//server") has no machine name: InvalidArgument (5).
    // For a path that is not a network path the same rule reads from the second character: "/home/x" gives
    // "hom", "a//b" gives empty text. Callers ask only for network paths.
    static Result<QString> GetUncMachineName(const QString& path);
};

} // namespace quillnest
