#pragma once

#include <QByteArray>
#include <QString>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <vector>

namespace quillnest::bench {

// The folder tree imports are compared on, as tools/make_tree.py makes it: a<a>/b<b>/c<c> with 20 empty
// files "file <n> name.txt" in each c folder. 100,000 files are 10 x 10 x 50 leaf folders (5,111 folders
// with the a, b and the root); every further 100,000 files add ten a folders, so a million files lie in ten
// times the folders, in the same shape.
class FolderTree
{
public:
    static constexpr int kFilesPerFolder = 20;
    static constexpr int kFilesPerTop = 10 * 50 * kFilesPerFolder;

    // Makes the tree under root (which must not exist yet); false when a folder or file could not be made.
    static bool make(const std::string& root, int files)
    {
        if (::mkdir(root.c_str(), 0755) != 0)
            return false;
        int made = 0;
        for (int a = 0; made < files; ++a) {
            const std::string top = root + "/a" + std::to_string(a);
            if (::mkdir(top.c_str(), 0755) != 0)
                return false;
            for (int b = 0; b < 10 && made < files; ++b) {
                const std::string middle = top + "/b" + std::to_string(b);
                if (::mkdir(middle.c_str(), 0755) != 0)
                    return false;
                for (int c = 0; c < 50 && made < files; ++c) {
                    const std::string leaf = middle + "/c" + std::to_string(c);
                    if (::mkdir(leaf.c_str(), 0755) != 0)
                        return false;
                    for (int f = 0; f < kFilesPerFolder && made < files; ++f, ++made) {
                        const std::string file = leaf + "/file " + std::to_string(made) + " name.txt";
                        std::FILE* out = std::fopen(file.c_str(), "w");
                        if (out == nullptr)
                            return false;
                        std::fclose(out);
                    }
                }
            }
        }
        return true;
    }

    static void remove(const std::string& root)
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

} // namespace quillnest::bench
