#include "platform/Error.h"

#include <cerrno>

namespace quillnest {

Error Error::fromFileSystem(const std::error_code& code, bool parentExists)
{
    if (code == std::errc::no_such_file_or_directory || code == std::errc::not_a_directory)
        return parentExists ? fileNotFound() : pathNotFound();
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
        code == std::errc::read_only_file_system)
        return permissionDenied();
    if (code == std::errc::no_space_on_device || code == std::errc::file_too_large)
        return diskFull();
#ifdef EDQUOT
    if (code.value() == EDQUOT && code.category() == std::generic_category())
        return diskFull();
#endif
    return fileAccess();
}

} // namespace quillnest
