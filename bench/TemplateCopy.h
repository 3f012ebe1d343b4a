#pragma once

#include <QFile>
#include <QString>
#include <sqlite3.h>

namespace quillnest::bench {

// A fresh copy of the template at `path`, opened with its writes left to the system and a transaction
// begun, for a benchmark that writes its input straight with SQLite's C API; null when a step failed. The
// caller commits and closes it.
inline sqlite3* openTemplateCopy(const QString& templateFile, const QString& path)
{
    QFile::remove(path);
    if (!QFile::copy(templateFile, path))
        return nullptr;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK ||
        sqlite3_exec(db, "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; BEGIN", nullptr, nullptr,
                     nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

} // namespace quillnest::bench
