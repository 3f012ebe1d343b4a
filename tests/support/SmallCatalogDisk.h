#pragma once

#include "TmpfsMount.h"
#include "startup/CatalogSession.h"
#include "storage/CatalogDatabase.h"

#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

namespace quillnest::test {

// The session's working catalog moved onto a disk of its own, 2 MB small, for the life of the object: a
// long import fills it part-way, as a full data folder does. Only root can mount; tests skip when
// isMounted() is false.
class SmallCatalogDisk
{
public:
    static constexpr const char* kSize = "size=2m";

    SmallCatalogDisk(const QString& folder, CatalogSession& session)
        : m_mount(folder, QLatin1String(kSize))
    {
        if (!m_mount.isMounted())
            return;
        const QString moved = folder + QStringLiteral("/default.dat");
        if (!QFile::copy(session.ConnString(), moved))
            qFatal("the working catalog could not be copied onto the small disk");
        session.setConnString(moved);
    }

    bool isMounted() const { return m_mount.isMounted(); }

private:
    TmpfsMount m_mount;
};

// Every FileIndex in FTable, past the program's list and tree.
inline QSet<QString> catalogIds(const QString& catalog)
{
    Result<CatalogDatabase> opened = CatalogDatabase::open(catalog, CatalogDatabase::Durability::Scratch);
    if (!opened)
        return {QStringLiteral("<the catalog does not open>")};
    const QStringList ids = opened.value().itemIds().value();
    return QSet<QString>(ids.cbegin(), ids.cend());
}

} // namespace quillnest::test
