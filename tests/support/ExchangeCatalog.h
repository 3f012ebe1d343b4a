#pragma once

#include "storage/CatalogDatabase.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

namespace quillnest::test {

// A small tree whose names and item texts hold everything a CSV must carry: quotes, commas, CR and LF inside
// a field, and Chinese. Keys A (Top) > B > C, and D (Other) beside A.
struct ExchangeCatalog
{
    static QString subName() { return QStringLiteral("Sub, \"quoted\""); }
    static QString deepName() { return QStringLiteral("深层 目录"); }

    static QList<ItemRecord> items()
    {
        return {
            {QStringLiteral("A"), QStringLiteral("I1"), QStringLiteral("He said \"hi\", then\r\nleft"),
             QStringLiteral("a,b.txt"), QStringLiteral("/data/a,b.txt"),
             QStringLiteral("2024-01-02 03:04:05"), QStringLiteral("行一\n行二")},
            {QStringLiteral("B"), QStringLiteral("I2"), QStringLiteral("中文名"), QStringLiteral("报告.doc"),
             QStringLiteral("/数据/报告.doc"), QStringLiteral("2023-12-31 23:59:59"), QString()},
            {QStringLiteral("C"), QStringLiteral("I3"), QStringLiteral("  spaced  "), QStringLiteral("\"q\""),
             QStringLiteral("/q/\"q\""), QString(), QStringLiteral("cr\ronly")},
            {QStringLiteral("D"), QStringLiteral("I4"), QStringLiteral("other"), QStringLiteral("o.txt"),
             QStringLiteral("/o.txt"), QStringLiteral("t"), QStringLiteral("c")},
            // After B's item in the catalog, yet listed with A's first item: each category keeps its order.
            {QStringLiteral("A"), QStringLiteral("I5"), QStringLiteral("second"), QStringLiteral("s.txt"),
             QStringLiteral("/s.txt"), QStringLiteral("t2"), QStringLiteral("c2")},
        };
    }

    // Fills an empty catalog; gives its tree rows as read back.
    static QList<TreeRow> fill(CatalogDatabase& catalog)
    {
        const QString top = QStringLiteral("0_");
        const bool tree = catalog.appendTreeRow(top, QStringLiteral("A"), QStringLiteral("Top")).ok() &&
                          catalog.appendTreeRow(QStringLiteral("A"), QStringLiteral("B"), subName()).ok() &&
                          catalog.appendTreeRow(QStringLiteral("B"), QStringLiteral("C"), deepName()).ok() &&
                          catalog.appendTreeRow(top, QStringLiteral("D"), QStringLiteral("Other")).ok();
        if (!tree)
            qFatal("the tree rows do not go in");
        for (const ItemRecord& item : items()) {
            if (!catalog.insertItem(item))
                qFatal("an item does not go in");
        }
        Result<QList<TreeRow>> rows = catalog.readTree();
        if (!rows)
            qFatal("the tree does not read back");
        return rows.value();
    }

    // An item's row as the CSV holds it.
    static QStringList csvRow(const QString& path, const ItemRecord& item)
    {
        return {path, item.DefineName, item.Filename, item.LocalFile, item.InsertTime, item.Comment};
    }
};

} // namespace quillnest::test
