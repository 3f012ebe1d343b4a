// Sorting a category of 100,000 items by each text column through the header click, with the list's model
// and a real view on it (offscreen), against std::stable_sort of the same column's texts with the same
// comparison. Every run starts from the same unsorted rows, restored outside the timed part; the click's time
// includes the view laying the rows out again. The baseline's strings share their text with the rows, as the
// list's do: fresh copies would lie side by side in memory, which the list's texts, read row by row, never
// do.
#include "BenchHarness.h"
#include "items/ItemListModel.h"
#include "startup/CatalogSession.h"
#include "ui/mainwindow/ColumnSorting.h"

#include <QApplication>
#include <QTreeView>
#include <algorithm>
#include <memory>
#include <random>
#include <vector>

using namespace quillnest;

namespace {

constexpr int kItems = 100000;

// Names of mixed case and length, some repeated, so the comparison meets ties and case differences.
QString word(std::mt19937& random)
{
    static const char* syllables[] = {"ka", "Lo", "mi", "ne", "Ru", "sa", "to", "vi", "Ze", "do", "pa", "qu"};
    std::uniform_int_distribution<int> count(1, 5);
    std::uniform_int_distribution<int> pick(0, int(std::size(syllables)) - 1);
    QString text;
    for (int n = count(random); n > 0; --n)
        text += QLatin1String(syllables[pick(random)]);
    return text;
}

QList<ItemRecord> unsortedRows()
{
    std::mt19937 random(20260314);
    std::uniform_int_distribution<int> month(1, 12);
    std::uniform_int_distribution<int> day(1, 28);
    std::uniform_int_distribution<int> second(0, 86399);
    std::uniform_int_distribution<int> percent(0, 99);
    QList<ItemRecord> rows;
    rows.reserve(kItems);
    for (int n = 1; n <= kItems; ++n) {
        const QString alias = word(random) + QLatin1Char(' ') + word(random);
        const QString fileName = alias + QStringLiteral(".txt");
        const int s = second(random);
        rows.append({QStringLiteral("K"), QStringLiteral("%1#K").arg(n), alias, fileName,
                     QStringLiteral("/home/reader/Documents/folder %1/").arg(n % 997) + fileName,
                     QStringLiteral("2026-%1-%2 %3:%4:%5")
                         .arg(month(random), 2, 10, QLatin1Char('0'))
                         .arg(day(random), 2, 10, QLatin1Char('0'))
                         .arg(s / 3600, 2, 10, QLatin1Char('0'))
                         .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
                         .arg(s % 60, 2, 10, QLatin1Char('0')),
                     percent(random) < 60 ? QString() : word(random)});
    }
    return rows;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString programFolder = QStringLiteral(QUILLNEST_BUILD_DIR "/");
    const QList<ItemRecord> rows = unsortedRows();

    CatalogSession session;
    QTreeView view;
    view.setUniformRowHeights(true);
    view.setRootIsDecorated(false);
    view.setModel(&session.items());
    view.resize(800, 600);
    view.show();

    const struct
    {
        const char* name;
        int column;
    } columns[] = {{"sort-alias", ItemListModel::AliasColumn},
                   {"sort-file-name", ItemListModel::FileNameColumn},
                   {"sort-local-file", ItemListModel::LocalFileColumn},
                   {"sort-insert-time", ItemListModel::InsertTimeColumn},
                   {"sort-comment", ItemListModel::CommentColumn}};
    for (const auto& column : columns) {
        std::unique_ptr<ColumnSorting> sorting;
        std::vector<QString> texts;
        const auto restore = [&] {
            // A fresh click handler, so every click is the column's first: ascending.
            sorting.reset();
            QList<ItemRecord> copy = rows;
            copy.detach();
            session.items().setItems(std::move(copy), QStringLiteral("K"));
            sorting = std::make_unique<ColumnSorting>(&view, session, programFolder);
            QCoreApplication::processEvents();
            texts.clear();
            texts.reserve(rows.size());
            for (const ItemRecord& row : rows)
                texts.push_back(ItemListModel::columnText(row, column.column));
        };
        bench::compare(
            column.name, restore,
            [&] {
                sorting->columnClick(column.column);
                QCoreApplication::processEvents();
            },
            [&] {
                std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
                    return ItemListModel::compareTexts(a, b) < 0;
                });
            });
    }
    return 0;
}
