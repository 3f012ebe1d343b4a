/*
 * Passes the process's arguments to quillnest::Main and returns its exit code.
 */
#include "ui/app/Main.h"

int main(int argc, char** argv)
{
    return quillnest::Main(argc, argv);
}
