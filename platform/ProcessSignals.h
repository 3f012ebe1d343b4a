#pragma once

namespace quillnest {

// Process-wide signal dispositions the program needs before it writes any file.
class ProcessSignals
{
public:
    ProcessSignals() = delete;

    // A write past the process's file-size limit then fails with "file too large" (reported as "Disk full")
    // instead of ending the process with SIGXFSZ in the middle of a save. Nothing to do where the signal does
    // not exist.
    static void ignoreFileSizeLimit();
};

} // namespace quillnest
