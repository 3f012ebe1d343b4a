#pragma once

#include <QString>

namespace quillnest::test {

// The build tree holds the installed files (Data/Temp.dat, Lang/...) as the program folder.
inline QString programFolder()
{
    return QStringLiteral(QUILLNEST_BUILD_DIR);
}

inline QString sourceFolder()
{
    return QStringLiteral(QUILLNEST_SOURCE_DIR);
}

} // namespace quillnest::test
