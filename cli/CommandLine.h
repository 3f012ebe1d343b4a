#pragma once

#include <QStringList>

class QIODevice;

namespace quillnest {

// The commands the program runs from the command line without a window: --help, --version, --find and
// --export. They read the data folder's snapshot slots and nothing else of it, take no lock and write
// nothing there, so they run beside a window that has the data folder open, and need no display.
class CommandLine
{
public:
    enum ExitCode
    {
        Done = 0,
        // --find matched no item.
        NothingFound = 1,
        // A wrong argument, or a file that could not be read or written: the message is on the error output.
        Failed = 2,
    };

    // Whether the arguments, the program's own name first, ask for one of these commands; without one the
    // program starts its window.
    static bool runsWithoutWindow(const QStringList& arguments);

    // Runs the command: its output to `out`, messages in English, each naming the file it is about, to
    // `err`. Gives the exit code. Needs a QCoreApplication.
    static int run(const QStringList& arguments, QIODevice& out, QIODevice& err);
};

} // namespace quillnest
