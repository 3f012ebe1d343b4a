/*
 * Writes a catalog, or one category with everything below it, as CSV, HTML or EFU text. The
 * category tree is first flattened into a depth-first list, then exportTo reads the items of one
 * category after another and hands them to the writer of the format. The writers fill the buffer
 * of an Output, which passes it on in pieces to a sink: a QIODevice in write, a file opened at a
 * temporary path in writeFile. A failed piece or a progress step that answers false ends the
 * reading at that item and comes back as the returned error.
 */
#include "exchange/CatalogExport.h"

#include "exchange/CsvText.h"
#include "platform/FileOperations.h"
#include "platform/FileProbe.h"
#include "platform/FileSystemPath.h"
#include "platform/NativeFile.h"
#include "storage/CatalogDatabase.h"
#include "storage/TreeRowRule.h"

#include <QFileDevice>
#include <QHash>
#include <QIODevice>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quillnest {

namespace {

// Output goes to the device in pieces of about this size: few calls, and a full disk is found early.
constexpr qsizetype kOutputChunk = 256 * 1024;
// Items between two reports of the progress.
constexpr qint64 kProgressItems = 4096;
// 100 ns units from 1601-01-01 to 1970-01-01, the start of FILETIME and of the Unix clock.
constexpr qint64 kFiletimeAtUnixEpoch = 116444736000000000;

// One category of the flattened walk. It holds copies of the texts, so it does not depend on the
// tree rows after categoriesOf returns.
struct Category
{
    QString key;
    QString name;
    // Relative to the exported category, or from the top for the whole catalog.
    QString path;
    // 0 for the exported category, or for each top-level one when the whole catalog is written.
    // The HTML export derives heading levels and open sections from it.
    int depth = 0;
};

// The categories to write, depth first, each with its path.
QList<Category> categoriesOf(const QList<TreeRow>& tree, const QString& categoryKey)
{
    // Rows grouped by their parent's key, in tree order. The pointers lead into `tree`, which has
    // to stay unchanged while they are in use.
    QHash<QString, QList<const TreeRow*>> children;
    const TreeRow* start = nullptr;
    for (const TreeRow& row : tree) {
        // Both sides of the parent link go through keyOf, here and where a category's key is
        // stored, so the lookup of its children matches. `categoryKey` is compared as it was given
        // and must already have that form.
        children[TreeRowRule::keyOf(row.parent)].append(&row);
        if (!categoryKey.isEmpty() && TreeRowRule::keyOf(row.key) == categoryKey)
            start = &row;
    }
    // A stack of the categories still to write, the next one on top: a tree as deep as a folder import
    // makes would overflow a recursion.
    std::vector<Category> pending;
    // Pushes siblings last to first, so the first of them ends on top of the stack and is written
    // first.
    const auto push = [&](const QList<const TreeRow*>& rows, const Category& parent, int depth) {
        for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
            const QString name = (*row)->text.trimmed();
            // A "\" of the name itself is written twice, so that the import splits the path where the
            // names end and nowhere else.
            QString written = name;
            // A category "A\B" below "X" gets the path "X\A\\B": the single separator ends a name,
            // the doubled one belongs to it.
            written.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
            const QString path = parent.path.isEmpty() ? written : parent.path + QLatin1Char('\\') + written;
            pending.push_back(Category{TreeRowRule::keyOf((*row)->key), name, path, depth});
        }
    };
    QList<Category> categories;
    // The exported category starts with an empty path, so its children's paths begin with their
    // own names. A key that is not in the tree pushes nothing and leaves the list empty, which
    // exportTo turns into an error.
    if (start != nullptr)
        pending.push_back(Category{categoryKey, start->text.trimmed(), QString(), 0});
    else if (categoryKey.isEmpty())
        push(children.value(TreeRowRule::topLevelParent()), Category{}, 0);
    while (!pending.empty()) {
        // Taken off the stack before its children go on: push reads its parent by reference while
        // `pending` may reallocate.
        Category category = std::move(pending.back());
        pending.pop_back();
        push(children.value(category.key), category, category.depth + 1);
        // Has to follow the push, which still needs the key and the path that are moved away here.
        categories.append(std::move(category));
    }
    return categories;
}

// Escapes text for element content and for quoted attributes. The apostrophe is replaced after
// toHtmlEscaped, which leaves it alone and would turn the "&" of "&#39;" into "&amp;" if it ran
// second.
QString htmlText(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\''), QLatin1String("&#39;"));
    return escaped;
}

// A time as a FILETIME number, or an empty text for an invalid time. One millisecond is 10000
// units, so one second after the Unix epoch gives 1000 * 10000 + 116444736000000000 =
// 116444736010000000.
QString filetime(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    return QString::number(time.toMSecsSinceEpoch() * 10000 + kFiletimeAtUnixEpoch);
}

// The output as it is written, in pieces; the first failure stops it.
class Output
{
public:
    using Sink = std::function<Status(const QByteArray& piece)>;

    explicit Output(Sink sink)
        : m_sink(std::move(sink))
    {
        // The size is looked at only after a whole item has been added, so a piece can run past
        // the chunk size; the extra quarter usually takes that in without a reallocation.
        m_buffer.reserve(kOutputChunk + kOutputChunk / 4);
    }

    // For CsvText, which appends its rows to the bytes directly. What is added here counts towards
    // the next flush like appended text.
    QByteArray& buffer() { return m_buffer; }
    void append(const QString& text) { m_buffer += text.toUtf8(); }

    Status flushIfFull() { return m_buffer.size() >= kOutputChunk ? flush() : Status(); }

    // Hands over whatever is buffered, however little; an empty buffer does not reach the sink.
    // The buffer is emptied after a failure too, so a failed piece is not offered again.
    Status flush()
    {
        if (m_buffer.isEmpty())
            return {};
        Status written = m_sink(m_buffer);
        // Keeps the buffer's room for the next piece.
        m_buffer.resize(0);
        return written;
    }

private:
    Sink m_sink;
    QByteArray m_buffer;
};

// Turns the device's state into an error; call it straight after the failed operation. QFileDevice
// reports ResourceError when resources run out, which is told as a full disk. A device that is not
// a file gives its error text without a path.
Error deviceFailure(const QIODevice& device)
{
    const auto* file = qobject_cast<const QFileDevice*>(&device);
    const Error error = file != nullptr && file->error() == QFileDevice::ResourceError
                            ? Error::diskFull()
                            : Error(Error::FileAccess, device.errorString());
    return file != nullptr ? error.withPath(file->fileName()) : error;
}

// What each format writes around the categories and for each item.
class Writer
{
public:
    virtual ~Writer() = default;
    // exportTo calls begin once, then beginCategory, item for each item and endCategory for one
    // category after another, then end. A category is ended before its first subcategory begins,
    // so a writer needs state for one category only, and endCategory cannot close anything that
    // encloses subcategories.
    virtual void begin(Output&) {}
    virtual void beginCategory(Output&, const Category&) {}
    virtual void item(Output& out, const Category& category, const ItemRecord& item) = 0;
    virtual void endCategory(Output&, const Category&) {}
    virtual void end(Output&) {}
};

class CsvWriter final : public Writer
{
public:
    void begin(Output& out) override { CsvText::appendRow(out.buffer(), CatalogExport::csvColumns()); }
    void beginCategory(Output&, const Category&) override { m_itemsOfCategory = 0; }
    void item(Output& out, const Category& category, const ItemRecord& item) override
    {
        // Counted only so that endCategory can tell a category without items. Items of the
        // exported category itself have an empty path in the first column.
        ++m_itemsOfCategory;
        CsvText::appendRow(out.buffer(), {category.path, item.DefineName, item.Filename, item.LocalFile,
                                          item.InsertTime, item.Comment});
    }
    // A category without items of its own is a row of its path alone, so that an import makes it too.
    void endCategory(Output& out, const Category& category) override
    {
        // The exported category has no path, so an empty one leaves no row; a row of six empty
        // fields would name nothing.
        if (m_itemsOfCategory == 0 && !category.path.isEmpty())
            CsvText::appendRow(out.buffer(), {category.path, {}, {}, {}, {}, {}});
    }

private:
    qint64 m_itemsOfCategory = 0;
};

// Writes a flat file list: the categories leave no trace in it. Size and times come from looking
// at each file during the export, not from the catalog.
class EfuWriter final : public Writer
{
public:
    void begin(Output& out) override
    {
        CsvText::appendRow(out.buffer(), {QStringLiteral("Filename"), QStringLiteral("Size"),
                                          QStringLiteral("Date Modified"), QStringLiteral("Date Created"),
                                          QStringLiteral("Attributes")});
    }
    void item(Output& out, const Category&, const ItemRecord& item) override
    {
        const FileProbe::Facts facts = FileProbe::look(item.LocalFile);
        // A file that cannot be seen keeps its row with the path alone, so the list still names
        // every item.
        if (!facts.seen()) {
            CsvText::appendRow(out.buffer(), {item.LocalFile, {}, {}, {}, {}});
            return;
        }
        const bool folder = facts.kind == FileProbe::Kind::Folder;
        CsvText::appendRow(out.buffer(),
                           {item.LocalFile, QString::number(facts.size), filetime(facts.modified),
                            filetime(facts.created), folder ? QStringLiteral("16") : QStringLiteral("0")});
    }
};

class HtmlWriter final : public Writer
{
public:
    explicit HtmlWriter(QString title)
        : m_title(std::move(title))
    {}

    void begin(Output& out) override
    {
        // arg replaces both "%1" at once, in the title and in the heading. The pre-wrap style
        // shows line breaks inside item texts, which are written as they are.
        out.append(
            QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n"
                           "<style>\n"
                           "body { font-family: sans-serif; margin: 1em 2em; }\n"
                           "section { margin-left: 1.5em; }\n"
                           "table { border-collapse: collapse; margin: 0.5em 0 1em; }\n"
                           "th, td { border: 1px solid #bbb; padding: 0.2em 0.5em; text-align: left; "
                           "vertical-align: top; white-space: pre-wrap; }\n"
                           "th { background: #eee; }\n"
                           "</style>\n</head>\n<body>\n<h1>%1</h1>\n")
                .arg(htmlText(m_title)));
    }
    void beginCategory(Output& out, const Category& category) override
    {
        // The title has h1, so depth 0 gets h2 and depth 4 gets h6; deeper categories stay at h6,
        // the last level HTML has.
        const int level = std::min(category.depth + 2, 6);
        // The level is filled in first and the name last, so a name that contains "%1" is not
        // taken for a placeholder.
        out.append(QStringLiteral("<section>\n<h%1>%2</h%1>\n").arg(level).arg(htmlText(category.name)));
        m_tableOpen = false;
    }
    void item(Output& out, const Category&, const ItemRecord& item) override
    {
        // The table opens with the first item, so a category without items shows its heading and
        // no empty table.
        if (!m_tableOpen) {
            out.append(QStringLiteral("<table>\n<tr><th>Alias</th><th>File name</th><th>Full path</th>"
                                      "<th>Insert time</th><th>Comment</th></tr>\n"));
            m_tableOpen = true;
        }
        QString row = QStringLiteral("<tr>");
        for (const QString* text :
             {&item.DefineName, &item.Filename, &item.LocalFile, &item.InsertTime, &item.Comment})
            row += QStringLiteral("<td>") + htmlText(*text) + QStringLiteral("</td>");
        row += QStringLiteral("</tr>\n");
        out.append(row);
    }
    void endCategory(Output& out, const Category&) override
    {
        // Closed here, before a subcategory opens its section, since that section must not land
        // inside the table.
        if (m_tableOpen)
            out.append(QStringLiteral("</table>\n"));
        m_tableOpen = false;
    }
    // Sections nest as the categories do: each closes when the walk comes back above it.
    void closeSections(Output& out, int count)
    {
        for (int n = 0; n < count; ++n)
            out.append(QStringLiteral("</section>\n"));
    }
    void end(Output& out) override { out.append(QStringLiteral("</body>\n</html>\n")); }

private:
    QString m_title;
    bool m_tableOpen = false;
};

// The trimmed name of the exported category. exportTo has refused an unknown key before it calls
// this, so there the fallback stands for the whole catalog.
QString titleOf(const QList<TreeRow>& tree, const QString& categoryKey)
{
    for (const TreeRow& row : tree) {
        if (!categoryKey.isEmpty() && TreeRowRule::keyOf(row.key) == categoryKey)
            return row.text.trimmed();
    }
    return QStringLiteral("Catalog");
}

Status exportTo(ExportFormat format, CatalogDatabase& catalog, const QList<TreeRow>& tree,
                const QString& categoryKey, Output& output, const CatalogExport::Progress& progress)
{
    // The whole catalog may be empty: the output then has only what begin and end write. An empty
    // list is an error only when a category was asked for.
    const QList<Category> categories = categoriesOf(tree, categoryKey);
    if (categories.isEmpty() && !categoryKey.isEmpty())
        return Error(Error::InvalidArgument, QStringLiteral("The category is not in the catalog's tree"))
            .withPath(catalog.path());

    CsvWriter csv;
    EfuWriter efu;
    HtmlWriter html(titleOf(tree, categoryKey));
    Writer& writer = format == ExportFormat::Csv   ? static_cast<Writer&>(csv)
                     : format == ExportFormat::Efu ? static_cast<Writer&>(efu)
                                                   : static_cast<Writer&>(html);
    writer.begin(output);
    qint64 done = 0;
    // The callback can only answer whether to go on, so the reason for stopping is carried out of
    // it here.
    std::optional<Error> failed;
    int openSections = 0;
    for (const Category& category : categories) {
        if (format == ExportFormat::Html) {
            // Depths 0, 1, 2, 1 close 0, 0, 0 and then 3 - 1 = 2 sections, the deepest one and its
            // earlier sibling. In a depth-first walk the depth grows by at most one per step, so
            // the count does not go below zero.
            html.closeSections(output, openSections - category.depth);
            openSections = category.depth + 1;
        }
        writer.beginCategory(output, category);
        // `done` runs on across categories and must be incremented on each item, so the increment
        // stands first in the progress condition, where short-circuiting cannot skip it. CSV and
        // HTML report at 4096, 8192 and so on; a shorter export makes no report and cannot be
        // canceled.
        const Status read = catalog.eachItemOfCategory(category.key, [&](const ItemRecord& item) {
            writer.item(output, category, item);
            if (Status written = output.flushIfFull(); !written) {
                failed = written.error();
                return false;
            }
            // Each EFU row looks at its file, which a slow disk or share may take its time to answer.
            if ((++done % kProgressItems == 0 || format == ExportFormat::Efu) && progress.step &&
                !progress.step(done)) {
                failed = Error(CatalogExport::kCanceled, QStringLiteral("User interrupt occurred"));
                return false;
            }
            return true;
        });
        // Looked at before `read`: the write failure or the cancel is the real cause, whatever the
        // interrupted read returns.
        if (failed)
            return *failed;
        if (!read)
            return read.error().withPath(catalog.path());
        writer.endCategory(output, category);
    }
    if (format == ExportFormat::Html)
        html.closeSections(output, openSections);
    writer.end(output);
    // Sends the last piece, which also holds categories without items, since the size is checked
    // only after an item.
    return output.flush();
}

} // namespace

// Matches the bare suffix in any case: "CSV" is found, ".csv" is not.
std::optional<ExportFormat> CatalogExport::formatNamed(QStringView name)
{
    for (const ExportFormat format : {ExportFormat::Csv, ExportFormat::Html, ExportFormat::Efu}) {
        if (name.compare(suffixOf(format), Qt::CaseInsensitive) == 0)
            return format;
    }
    return std::nullopt;
}

QString CatalogExport::suffixOf(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Csv:
        return QStringLiteral("csv");
    case ExportFormat::Html:
        return QStringLiteral("html");
    case ExportFormat::Efu:
        return QStringLiteral("efu");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

// Adds up the rows of the same categories exportTo walks, subcategories included. Unlike the
// export, a key that is not in the tree is no error here and counts 0.
Result<qint64> CatalogExport::countItems(CatalogDatabase& catalog, const QList<TreeRow>& tree,
                                         const QString& categoryKey)
{
    qint64 count = 0;
    for (const Category& category : categoriesOf(tree, categoryKey)) {
        Result<CatalogDatabase::CategoryRows> rows = catalog.categoryRows(category.key);
        if (!rows)
            return rows.error().withPath(catalog.path());
        count += rows->count;
    }
    return count;
}

// The order has to match the fields CsvWriter::item writes; its row for an empty category has the
// same six fields.
QStringList CatalogExport::csvColumns()
{
    return {QStringLiteral("Category"),  QStringLiteral("Alias"),       QStringLiteral("File name"),
            QStringLiteral("Full path"), QStringLiteral("Insert time"), QStringLiteral("Comment")};
}

// The device must already be open for writing and is not closed here. After a failure or a cancel
// it keeps the pieces written before.
Status CatalogExport::write(ExportFormat format, CatalogDatabase& catalog, const QList<TreeRow>& tree,
                            const QString& categoryKey, QIODevice& out, const Progress& progress)
{
    Output output([&out](const QByteArray& piece) -> Status {
        // A short write counts as a failure too, not only the -1 of an error.
        if (out.write(piece) != piece.size())
            return deviceFailure(out);
        return {};
    });
    if (Status written = exportTo(format, catalog, tree, categoryKey, output, progress); !written)
        return written;
    // A file's own buffer may still hold the end, and its write may be the one that fails.
    if (auto* file = qobject_cast<QFileDevice*>(&out); file != nullptr && !file->flush())
        return deviceFailure(out);
    return {};
}

// Exports into the temporary path that replaceWith supplies, not into `target` directly. A failure
// or a cancel is returned to replaceWith as the callback's status.
Status CatalogExport::writeFile(ExportFormat format, CatalogDatabase& catalog, const QList<TreeRow>& tree,
                                const QString& categoryKey, const QString& target, const Progress& progress)
{
    return FileOperations::replaceWith(target, [&](const QString& temporary) -> Status {
        // The system's own calls, so that a failed write is told by its cause (a full disk, a quota).
        const std::filesystem::path path = FileSystemPath::toPath(temporary);
        NativeFile file;
        // Reads errno, so it has to be called right after the call that failed, before anything
        // else can overwrite it.
        const auto failure = [&temporary] {
            return Error::fromFileSystem(std::error_code(errno, std::generic_category()), temporary);
        };
        if (!file.openForWriting(path))
            return failure();
        Output output([&](const QByteArray& piece) -> Status {
            if (!file.writeAll(piece.constData(), piece.size()))
                return failure();
            return {};
        });
        if (Status written = exportTo(format, catalog, tree, categoryKey, output, progress); !written)
            return written;
        // Closing is checked as well, because a system may report a failed write only then.
        if (!file.close())
            return failure();
        return {};
    });
}

} // namespace quillnest
