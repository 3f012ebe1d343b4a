/*
 * Constructs the QApplication from the arguments, destroys it on return and reports 0.
 */
#include "startup/Main.h"

#include <QApplication>

namespace quillnest {

int Main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}

} // namespace quillnest
