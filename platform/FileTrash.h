#pragma once

#include "platform/Result.h"

#include <QString>

namespace quillnest {

// Sends the user's files to the desktop's trash, where the file managers show them and can put them back.
class FileTrash
{
public:
    // Moves a file or a whole folder into the trash. A missing entry, or a file system without a trash,
    // fails and leaves everything where it was.
    static Status moveToTrash(const QString& path);
};

} // namespace quillnest
