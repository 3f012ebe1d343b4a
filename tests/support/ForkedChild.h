#pragma once

#include <QtGlobal>
#include <functional>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace quillnest::test {

// Runs work in a child process: for faults that must not reach the test itself (a file-size limit, a
// kill half-way). The child ends with work's result as its exit code and never returns into the test.
class ForkedChild
{
public:
    // The child's exit code, or minus the number of the signal that ended it; -1000 when no child could be
    // made.
    static int run(const std::function<int()>& work)
    {
#ifdef Q_OS_UNIX
        const pid_t child = ::fork();
        if (child < 0)
            return -1000;
        if (child == 0)
            ::_exit(work());
        int status = 0;
        while (::waitpid(child, &status, 0) < 0) {
        }
        if (WIFSIGNALED(status))
            return -WTERMSIG(status);
        return WEXITSTATUS(status);
#else
        (void)work;
        return -1000;
#endif
    }

    // In the child: no file may grow past this many bytes.
    static void limitFileSize(long bytes)
    {
#ifdef Q_OS_UNIX
        const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
#else
        (void)bytes;
#endif
    }
};

} // namespace quillnest::test
