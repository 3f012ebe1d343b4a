#pragma once

namespace quillnest {

// Closes the program's windows from the last opened to the first. Without forceClose it stops at the
// first window that refuses to close and leaves the process running; otherwise, or once no window is
// left, it ends the event loop.
void UnloadAllWindows(bool forceClose);

} // namespace quillnest
