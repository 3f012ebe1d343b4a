/*
 * Passes the path to FileProbe::exists and returns its answer unchanged.
 */
#include "startup/ExistFile.h"

#include "platform/FileProbe.h"

namespace quillnest {

bool ExistFile(const QString& path)
{
    return FileProbe::exists(path);
}

} // namespace quillnest
