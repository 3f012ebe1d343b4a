/*
 * Fills a copied catalog with reproducible rows in one transaction: first the disk categories,
 * then, as the item counter crosses each folder boundary, a folder category followed by its items.
 * The current folder's key and path are kept between loop turns, so items pick up whatever the
 * last boundary set. Two prepared statements are reused throughout, one for the tree and one for
 * the items, and both must be finalized before the connection closes.
 */
#pragma once

#include "SyllableWords.h"
#include "TemplateCopy.h"

#include <QFile>
#include <QString>
#include <random>
#include <sqlite3.h>
#include <string>

namespace quillnest::bench {

// A catalog spread over many categories, as folder imports leave one: a category per folder of 20 files
// under a category per disk, the items' paths under "/media/reader/Disk <n>/...", names of mixed case made
// of a few syllables, an alias of its own on every fifth item and a comment on every tenth. Written straight
// with SQLite's C API into a copy of the template.
class SearchCatalog
{
public:
    static constexpr int kFilesPerFolder = 20;
    static constexpr int kDisks = 8;

    static bool write(const QString& templateFile, const QString& path, int count)
    {
        sqlite3* db = openTemplateCopy(templateFile, path);
        if (db == nullptr)
            return false;
        bool ok = true;
        sqlite3_stmt* tree = nullptr;
        sqlite3_stmt* insert = nullptr;
        ok = ok &&
             sqlite3_prepare_v2(db, "INSERT INTO TreeviewTable (parent, key, text) VALUES (?1, ?2, ?3)", -1,
                                &tree, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v2(db, "INSERT INTO FTable VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1, &insert,
                                nullptr) == SQLITE_OK;
        // Binds with SQLITE_TRANSIENT because callers pass temporaries, such as the result of
        // diskKey, and a reset keeps the old bindings: SQLite's own copies leave no pointer into a
        // string that is gone.
        const auto addCategory = [&](const std::string& parent, const std::string& key,
                                     const std::string& name) {
            sqlite3_bind_text(tree, 1, parent.data(), int(parent.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(tree, 2, key.data(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(tree, 3, name.data(), int(name.size()), SQLITE_TRANSIENT);
            const bool done = sqlite3_step(tree) == SQLITE_DONE;
            sqlite3_reset(tree);
            return done;
        };
        // Disks go in before any folder names one as its parent. They don't depend on count, so a
        // count of 0 still yields eight disk categories.
        for (int d = 0; ok && d < kDisks; ++d)
            ok = addCategory("0_", diskKey(d), "Disk " + std::to_string(d));
        // The fixed seed makes repeated runs draw the same names, so their figures compare. Adding
        // or moving a draw changes every value after it.
        std::mt19937 random(20261219);
        std::uniform_int_distribution<int> percent(0, 99);
        std::string folderKey;
        std::string folderPath;
        for (int n = 0; ok && n < count; ++n) {
            const int folder = n / kFilesPerFolder;
            if (n % kFilesPerFolder == 0) {
                // Folders go round the disks in turn: item 180 opens folder 9, which lands on disk
                // 1 (9 % 8).
                const int disk = folder % kDisks;
                const std::string name = word(random) + ' ' + std::to_string(folder);
                // The folder number alone keeps the key unique, whatever is drawn after it: folder
                // 2 with a draw of 417 gives "F2R417_".
                folderKey = "F";
                folderKey += std::to_string(folder);
                folderKey += 'R';
                folderKey += std::to_string(random() % 100000);
                folderKey += '_';
                folderPath = "/media/reader/Disk " + std::to_string(disk) + "/Projects/" + name;
                ok = addCategory(diskKey(disk), folderKey, name);
            }
            const std::string fileName = word(random) + ' ' + word(random) + (n % 3 == 0 ? ".jpg" : ".txt");
            // A draw from 0 to 99 falls below 20 for one item in five on average, not at fixed
            // positions; the others repeat the file name as their alias.
            const std::string alias = percent(random) < 20 ? word(random) + ' ' + word(random) : fileName;
            std::string id = std::to_string(n + 1);
            id += '#';
            id += folderKey;
            const std::string local = folderPath + '/' + fileName;
            const std::string comment = percent(random) < 10 ? word(random) : std::string();
            const std::string* texts[] = {&folderKey, &id, &alias, &fileName, &local};
            // SQLITE_STATIC spares a copy: these strings outlive the step below, and the next turn
            // rebinds all seven parameters before it steps again.
            for (int c = 0; c < 5; ++c)
                sqlite3_bind_text(insert, c + 1, texts[c]->data(), int(texts[c]->size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 6, "2026-12-19 10:00:00", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 7, comment.data(), int(comment.size()), SQLITE_STATIC);
            ok = sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
        }
        sqlite3_finalize(tree);
        sqlite3_finalize(insert);
        // Without the COMMIT, closing the connection rolls the whole fill back.
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }

private:
    static std::string diskKey(int disk)
    {
        std::string key = "D";
        key += std::to_string(disk);
        key += "K77_";
        return key;
    }

    static std::string word(std::mt19937& random)
    {
        static const char* syllables[] = {"ka", "Lo", "mi", "ne", "Ru",  "sa",   "to", "vi",
                                          "Ze", "do", "pa", "qu", "ber", "Ston", "ix", "wa"};
        return syllableWord(random, syllables, 4);
    }
};

} // namespace quillnest::bench
