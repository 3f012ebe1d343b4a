#pragma once

#include <QString>

namespace quillnest {

// The program's existence test: false only when the file itself is missing from a folder that exists.
// A missing folder on the way, a denied look-up or a name that is too long all count as present, so
// callers that then open the file meet the real failure instead of silently taking it as absent.
bool ExistFile(const QString& path);

} // namespace quillnest
