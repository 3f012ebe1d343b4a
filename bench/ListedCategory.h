#pragma once

#include "SyllableWords.h"
#include "TemplateCopy.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace quillnest::bench {

// A catalog file whose one category holds many items, written straight with SQLite's C API into a copy of
// the template, as an import would leave it: the category's tree row and its items, with names of mixed case
// and length, some repeated, so sorting meets ties and case differences, and a comment on some. The
// benchmarks list it through the program's own paths.
class ListedCategory
{
public:
    // The category's key, shaped as the program makes them.
    static QString key() { return QString::fromLatin1(kKey); }
    static constexpr const char* kKey = "W17314R152603G31_";
    static constexpr const char* kName = "Whole disk";

    // Writes `path` anew from the template with `count` items in the category. False when a step failed.
    static bool write(const QString& templateFile, const QString& path, int count)
    {
        sqlite3* db = openTemplateCopy(templateFile, path);
        if (db == nullptr)
            return false;
        bool ok = true;
        sqlite3_stmt* tree = nullptr;
        ok = ok &&
             sqlite3_prepare_v2(db, "INSERT INTO TreeviewTable (parent, key, text) VALUES ('0_', ?1, ?2)", -1,
                                &tree, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_text(tree, 1, kKey, -1, SQLITE_STATIC);
            sqlite3_bind_text(tree, 2, kName, -1, SQLITE_STATIC);
            ok = sqlite3_step(tree) == SQLITE_DONE;
        }
        sqlite3_finalize(tree);
        sqlite3_stmt* insert = nullptr;
        ok = ok && sqlite3_prepare_v2(db, "INSERT INTO FTable VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", -1,
                                      &insert, nullptr) == SQLITE_OK;
        std::mt19937 random(20260314);
        std::uniform_int_distribution<int> month(1, 12);
        std::uniform_int_distribution<int> day(1, 28);
        std::uniform_int_distribution<int> second(0, 86399);
        std::uniform_int_distribution<int> percent(0, 99);
        for (int n = 1; ok && n <= count; ++n) {
            const std::string alias = word(random) + ' ' + word(random);
            const std::string fileName = alias + (n % 3 == 0 ? ".jpg" : ".txt");
            const std::string id = std::to_string(n) + '#' + kKey;
            const std::string local =
                "/media/reader/Disk/folder " + std::to_string(n / 20 % 5000) + '/' + fileName;
            const int s = second(random);
            char time[32];
            std::snprintf(time, sizeof time, "2026-%02d-%02d %02d:%02d:%02d", month(random), day(random),
                          s / 3600, s / 60 % 60, s % 60);
            const std::string comment = percent(random) < 60 ? std::string() : word(random);
            const std::string* texts[] = {&id, &alias, &fileName, &local};
            sqlite3_bind_text(insert, 1, kKey, -1, SQLITE_STATIC);
            for (int c = 0; c < 4; ++c)
                sqlite3_bind_text(insert, c + 2, texts[c]->data(), int(texts[c]->size()), SQLITE_STATIC);
            sqlite3_bind_text(insert, 6, time, -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 7, comment.data(), int(comment.size()), SQLITE_STATIC);
            ok = sqlite3_step(insert) == SQLITE_DONE;
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        ok = ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return ok;
    }

    // The identifiers of the category's items in the order the catalog lists them.
    // Takes the picked positions (rising) out of the listed identifiers, keeping the others' order, as the
    // list does with the rows a command took.
    static void takeOut(std::vector<std::string>& listed, const std::vector<int>& picked)
    {
        std::size_t next = 0;
        std::size_t index = 0;
        listed.erase(std::remove_if(listed.begin(), listed.end(),
                                    [&](const std::string&) {
                                        const bool leaves =
                                            next < picked.size() && int(index) == picked[next];
                                        if (leaves)
                                            ++next;
                                        ++index;
                                        return leaves;
                                    }),
                     listed.end());
    }

    static std::vector<std::string> ids(const QString& path)
    {
        std::vector<std::string> found;
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT FileIndex FROM FTable WHERE TreeviewNode = ?1", -1, &select, nullptr);
        sqlite3_bind_text(select, 1, kKey, -1, SQLITE_STATIC);
        while (sqlite3_step(select) == SQLITE_ROW)
            found.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)),
                               std::size_t(sqlite3_column_bytes(select, 0)));
        sqlite3_finalize(select);
        sqlite3_close(db);
        return found;
    }

private:
    static std::string word(std::mt19937& random)
    {
        static const char* syllables[] = {"ka", "Lo", "mi", "ne", "Ru", "sa",
                                          "to", "vi", "Ze", "do", "pa", "qu"};
        return syllableWord(random, syllables, 5);
    }
};

} // namespace quillnest::bench
