#include "startup/ExistFile.h"

#include <filesystem>

namespace quillnest {

bool ExistFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    const std::filesystem::path file = path.toStdU16String();
    std::error_code ec;
    const auto state = std::filesystem::symlink_status(file, ec);
    if (!ec)
        return state.type() != std::filesystem::file_type::not_found;
    if (ec != std::errc::no_such_file_or_directory)
        return true;
    const std::filesystem::path folder =
        file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    std::error_code folderError;
    const bool folderExists = std::filesystem::is_directory(folder, folderError);
    return !folderExists;
}

} // namespace quillnest
