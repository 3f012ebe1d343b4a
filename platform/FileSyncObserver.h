#pragma once

#include <QString>
#include <filesystem>

namespace quillnest {

// Watches the steps that make a write durable, in the order they happen: a file flushed to disk, a finished
// file renamed into its place, a folder flushed so the rename survives a power cut. Nothing watches in the
// program; a test installs one to prove that a new file reaches the disk before it replaces an old one.
// The hook is one process-wide pointer, so one observer at a time.
class FileSyncObserver
{
public:
    virtual ~FileSyncObserver() = default;

    virtual void fileFlushed(const QString& path) = 0;
    virtual void renamed(const QString& from, const QString& to) = 0;
    virtual void folderFlushed(const QString& path) = 0;

    // The observer the file operations report to; nullptr for none.
    static void install(FileSyncObserver* observer);

    // What the file operations call once each step has succeeded.
    static void reportFileFlushed(const std::filesystem::path& path);
    static void reportRenamed(const std::filesystem::path& from, const std::filesystem::path& to);
    static void reportFolderFlushed(const std::filesystem::path& path);
};

} // namespace quillnest
