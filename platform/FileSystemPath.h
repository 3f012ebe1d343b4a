#pragma once

#include <QString>
#include <filesystem>

namespace quillnest {

// The one way a path the program holds as text becomes a path of the file system: in the bytes the file
// system stores (UTF-16 on Windows), without the trailing separators that would make a folder its own
// parent.
class FileSystemPath
{
public:
    FileSystemPath() = delete;

    static std::filesystem::path toPath(QString text);
};

} // namespace quillnest
