#pragma once

#include "TestPaths.h"
#include "startup/DataFiles.h"
#include "storage/CatalogBatch.h"
#include "storage/CatalogDatabase.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>

namespace quillnest::test {

// One category of a slot written for a test: its key, its parent's key ("0_" at the top) and its name.
struct SlotCategory
{
    QString key;
    QString parent;
    QString text;
};

// A catalog file as a save leaves it: a copy of the template the build lays out, holding these categories
// and items. A failure fails the running test.
inline void writeSlot(const QString& path, const QList<SlotCategory>& categories,
                      const QList<ItemRecord>& items)
{
    QFile::remove(path);
    QVERIFY2(QFile::copy(DataFiles::templateSource(programFolder() + QDir::separator()), path),
             qPrintable(path));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    Result<CatalogDatabase> catalog = CatalogDatabase::open(path, CatalogDatabase::Durability::Durable);
    QVERIFY2(catalog, qPrintable(catalog.error().description()));
    CatalogBatch batch(catalog.value());
    for (const SlotCategory& category : categories)
        QVERIFY(catalog.value().appendTreeRow(category.parent, category.key, category.text));
    for (const ItemRecord& item : items)
        QVERIFY(catalog.value().insertItem(item));
    QVERIFY(batch.commit());
}

// An item of a test's slot: the fields the command line shows and searches, the rest made up.
inline ItemRecord slotItem(const QString& category, const QString& alias, const QString& localFile,
                           const QString& comment = {})
{
    static int number = 0;
    const QString name = localFile.section(QLatin1Char('/'), -1);
    return ItemRecord{category,  QStringLiteral("id%1").arg(++number),  alias,  name,
                      localFile, QStringLiteral("2026-01-02 03:04:05"), comment};
}

} // namespace quillnest::test
