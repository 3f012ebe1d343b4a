#pragma once

#include <QString>

namespace quillnest::test {

// Makes a file or folder immutable for the lifetime of the object (chattr +i), so that even root cannot
// change or delete it. Root ignores permission bits, so this is how tests make write faults.
class ImmutableFile
{
public:
    explicit ImmutableFile(QString path);
    ~ImmutableFile();
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    // False when the file system or the user's rights do not allow it; the test should then skip.
    bool isActive() const { return m_active; }

private:
    QString m_path;
    bool m_active = false;
};

} // namespace quillnest::test
