/*
 * Searches the saved slots one after another and writes a line for each matching item as it is
 * read. run() picks the slots and gathers counts and errors; searchSlot() opens one slot and tests
 * its items in a callback that forEachItem() calls row by row. Matching works on folded text,
 * while the lines carry the texts unfolded.
 */
#include "cli/FindCommand.h"

#include "cli/SlotSnapshot.h"
#include "startup/DataFiles.h"

#include <QFileInfo>
#include <QHash>
#include <QIODevice>

namespace quillnest {

namespace {

Error writeFailure(const QIODevice& out)
{
    return Error(
        Error::FileAccess,
        QStringLiteral("The matches cannot be written to the standard output (%1)").arg(out.errorString()));
}

} // namespace

FindCommand::Outcome FindCommand::run(const QString& dataPath, std::optional<int> slot,
                                      const SearchQuery& query, QIODevice& out)
{
    Outcome outcome;
    // A given slot is both ends of the range, so the loop runs once; without one it goes from 1 to
    // kSlotCount.
    const int first = slot.value_or(1);
    const int last = slot.value_or(DataFiles::kSlotCount);
    for (int number = first; number <= last; ++number) {
        const QString file = DataFiles::slotFile(dataPath, number - 1);
        if (!QFileInfo::exists(file)) {
            if (slot)
                outcome.errors.append(Error::fileNotFound().withPath(file));
            continue;
        }
        Result<qint64> found = searchSlot(file, number, query, out);
        // Lines a slot wrote before it failed stay on `out` uncounted; the error then decides the
        // exit code, not the count.
        if (!found) {
            outcome.errors.append(found.error());
            continue;
        }
        outcome.matches += found.value();
    }
    return outcome;
}

Result<qint64> FindCommand::searchSlot(const QString& file, int number, const SearchQuery& query,
                                       QIODevice& out)
{
    Result<SlotSnapshot> opened = SlotSnapshot::open(file);
    if (!opened)
        return opened.error();
    SlotSnapshot& snapshot = opened.value();

    // Each category's path folded once, not once for each of its items.
    QHash<QString, QByteArray> foldedPaths;
    const QByteArray slotColumn = QByteArray::number(number) + '\t';
    QByteArray alias;
    QByteArray filename;
    QByteArray localFile;
    QByteArray comment;
    QByteArray line;
    qint64 matches = 0;
    std::optional<Error> written;
    Status read = snapshot.forEachItem([&](const ItemRecord& item) {
        const QString path = snapshot.categories().pathOf(item.TreeviewNode);
        // An item of no category of the tree is in no list of the window either.
        if (path.isNull())
            return true;
        auto folded = foldedPaths.find(item.TreeviewNode);
        if (folded == foldedPaths.end())
            folded = foldedPaths.insert(item.TreeviewNode, SearchQuery::fold(path));
        for (QByteArray* text : {&alias, &filename, &localFile, &comment})
            text->clear();
        SearchQuery::foldInto(item.DefineName, alias);
        SearchQuery::foldInto(item.Filename, filename);
        SearchQuery::foldInto(item.LocalFile, localFile);
        SearchQuery::foldInto(item.Comment, comment);
        if (!query.matchesFolded({alias, filename, localFile, comment, folded.value()}))
            return true;
        ++matches;
        line = slotColumn;
        line += path.toUtf8();
        line += '\t';
        line += item.DefineName.toUtf8();
        line += '\t';
        line += item.LocalFile.toUtf8();
        line += '\n';
        // A short write counts as a failure as well as -1. The callback can only go on or stop, so
        // the error leaves through `written`, which is looked at after the walk.
        if (out.write(line) != line.size()) {
            written = writeFailure(out);
            return false;
        }
        return true;
    });
    // A failed read is reported first, and `written` is checked separately because false from the
    // callback is a stop, not a read error.
    if (!read)
        return read.error();
    if (written)
        return *written;
    return matches;
}

} // namespace quillnest
