#pragma once

#include <random>
#include <span>
#include <string>

namespace quillnest::bench {

// A made-up word of 1 to `most` syllables picked from the list: names of mixed case and length, some of them
// repeated, as a catalog's names are.
inline std::string syllableWord(std::mt19937& random, std::span<const char* const> syllables, int most)
{
    std::uniform_int_distribution<int> count(1, most);
    std::uniform_int_distribution<int> pick(0, int(syllables.size()) - 1);
    std::string text;
    for (int n = count(random); n > 0; --n)
        text += syllables[std::size_t(pick(random))];
    return text;
}

} // namespace quillnest::bench
