#pragma once

#include <QtGlobal>
#include <filesystem>

namespace quillnest {

// The few file calls std::filesystem lacks, for the file operations: creating a file exclusively, checked
// writes, the flush to disk and a close whose result counts. A failure leaves its cause in errno.
class NativeFile
{
public:
    // Large enough to keep the system calls few, small enough that a short write is found near where it
    // happened.
    static constexpr qint64 kWriteChunk = 1 << 20;

    NativeFile() = default;
    ~NativeFile();
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    bool createNew(const std::filesystem::path& path);
    bool openForWriting(const std::filesystem::path& path);
    // Enough access to flush the file, also when its mode makes it read-only.
    bool openForFlushing(const std::filesystem::path& path);
    bool openForReading(const std::filesystem::path& path);

    // Up to size bytes; 0 at the end of the file, -1 on a failure.
    qint64 read(char* buffer, qint64 size);
    // Every byte or a failure: a short write is retried, and a write that takes nothing is a full disk.
    bool writeAll(const char* data, qint64 size);
    bool flushToDisk();
    // A close can report a write the system had deferred, so its result counts.
    bool close();

    // Makes a rename in the folder survive a power cut; only POSIX needs the folder flushed for that.
    static void flushFolder(const std::filesystem::path& folder);

private:
    bool openWith(const std::filesystem::path& path, int flags);
    bool closeHandle();

    std::filesystem::path m_path;
    int m_handle = -1;
};

} // namespace quillnest
