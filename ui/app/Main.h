#pragma once

namespace quillnest {

// The program's entry: sets up the data folder and the working catalog, then runs the main window.
int Main(int argc, char** argv);

} // namespace quillnest
