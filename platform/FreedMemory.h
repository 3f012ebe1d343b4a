#pragma once

namespace quillnest {

// Memory the program has freed goes back to the system only when the allocator lets it: after a large
// import the freed pages of SQLite's cache and of the walk's lists would otherwise stay resident, tens of MB
// that nothing uses.
class FreedMemory
{
public:
    FreedMemory() = delete;

    // Hands the allocator's free pages back to the system; does nothing where the allocator cannot.
    static void returnToSystem();
};

} // namespace quillnest
