/*
 * Decides whether the program's arguments ask for work without a window, then parses, checks and
 * runs them. runsWithoutWindow() scans the raw arguments; run() parses them in full against the
 * options of addOptions(), answers help and version, and refuses wrong combinations before it
 * looks for the data folder. After that find() or exportSlot() hands the work to its command
 * class. Results go to `out` and messages to `err`, and the int that comes back is an exit code.
 */
#include "cli/CommandLine.h"

#include "cli/ExportCommand.h"
#include "cli/FindCommand.h"
#include "startup/DataFiles.h"
#include "startup/DataFolders.h"

#include <QCommandLineParser>
#include <QDir>
#include <QIODevice>
#include <optional>

namespace quillnest {

namespace {

// The names stand without dashes, as QCommandLineParser wants them; runsWithoutWindow() keeps its
// own list with dashes, so a new command that opens no window has to be added there too.
const QString kFind = QStringLiteral("find");
const QString kExport = QStringLiteral("export");
const QString kSlot = QStringLiteral("slot");
const QString kCategory = QStringLiteral("category");
const QString kOutput = QStringLiteral("output");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

void addOptions(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral(
        "Quillnest keeps a catalog of files in categories. Without options it opens its window; "
        "these options read the saved catalogs (slots 1 to 4) without one."));
    // An option with a value name takes exactly one value, so "--find red blue" gives "red" to
    // --find and leaves "blue" as a positional argument.
    parser.addOptions({
        {kFind,
         QStringLiteral(
             "Lists the items of the saved catalogs that hold every word, blind to case, in their "
             "alias, file name, full path, comment or category path: the slot, category, alias and "
             "full path of each, separated by tabs. More words may follow. Exits with 0 when an item "
             "matched, 1 when none did, 2 on an error."),
         QStringLiteral("word")},
        {kExport, QStringLiteral("Writes the saved catalog of --slot as csv, html or efu."),
         QStringLiteral("format")},
        {kSlot, QStringLiteral("The saved catalog to read, 1 to 4. --find reads all four without it."),
         QStringLiteral("number")},
        {kCategory,
         QStringLiteral("Exports only this category and its sub-categories: the names from the top, "
                        "joined by \"\\\"."),
         QStringLiteral("path")},
        {kOutput, QStringLiteral("Writes the export to this file instead of the standard output."),
         QStringLiteral("file")},
        {{QStringLiteral("h"), kHelp}, QStringLiteral("Shows this help.")},
        {{QStringLiteral("v"), kVersion}, QStringLiteral("Shows the program's version.")},
    });
    parser.addPositionalArgument(QStringLiteral("words"), QStringLiteral("More words to find."),
                                 QStringLiteral("[words...]"));
}

void say(QIODevice& device, const QString& text)
{
    (void)device.write(text.toUtf8());
}

int fail(QIODevice& err, const QString& message)
{
    say(err, QStringLiteral("quillnest: %1\n").arg(message));
    return CommandLine::Failed;
}

// The slot's number as the user names it, 1 to 4.
std::optional<int> slotNumber(const QString& text)
{
    bool number = false;
    const int slot = text.toInt(&number);
    if (!number || slot < 1 || slot > DataFiles::kSlotCount)
        return std::nullopt;
    return slot;
}

int find(const QCommandLineParser& parser, const QString& dataPath, std::optional<int> slot, QIODevice& out,
         QIODevice& err)
{
    // values() holds the value of every --find, and the other words come after them: "--find red
    // blue --find green" searches for "red green blue".
    const QStringList words = parser.values(kFind) + parser.positionalArguments();
    const SearchQuery query(words.join(QLatin1Char(' ')));
    // The parser accepts an empty value, as in "--find=", so the query itself is tested.
    if (query.isEmpty())
        return fail(err, QStringLiteral("--find needs a word to find"));
    const FindCommand::Outcome outcome = FindCommand::run(dataPath, slot, query, out);
    for (const Error& error : outcome.errors)
        say(err, QStringLiteral("quillnest: %1\n").arg(error.description()));
    // Errors outrank matches: with three matches in slot 1 and an unreadable slot 2, the three
    // lines are already on `out` and the exit code is still 2.
    if (!outcome.errors.isEmpty())
        return CommandLine::Failed;
    return outcome.matches > 0 ? CommandLine::Done : CommandLine::NothingFound;
}

int exportSlot(const QCommandLineParser& parser, const QString& dataPath, int slot, QIODevice& out,
               QIODevice& err)
{
    const QString formatName = parser.value(kExport);
    const std::optional<ExportFormat> format = CatalogExport::formatNamed(formatName);
    if (!format)
        return fail(err, QStringLiteral("--export takes csv, html or efu, not \"%1\"").arg(formatName));
    ExportCommand::Request request;
    request.format = *format;
    // Slots count from 1 for the user and from 0 in slotFile(): --slot 3 asks for index 2.
    request.slotFile = DataFiles::slotFile(dataPath, slot - 1);
    if (parser.isSet(kCategory))
        request.categoryPath = parser.value(kCategory);
    // Resolved only when given: an unset --output has to stay empty, since joined to the current
    // folder it would no longer mean the standard output.
    if (parser.isSet(kOutput))
        request.outputFile = QDir::current().absoluteFilePath(parser.value(kOutput));
    if (Status written = ExportCommand::run(request, out); !written)
        return fail(err, written.error().description());
    return CommandLine::Done;
}

} // namespace

bool CommandLine::runsWithoutWindow(const QStringList& arguments)
{
    static const QStringList kOwn{QStringLiteral("--find"),    QStringLiteral("--export"),
                                  QStringLiteral("--help"),    QStringLiteral("-h"),
                                  QStringLiteral("--version"), QStringLiteral("-v")};
    for (qsizetype n = 1; n < arguments.size(); ++n) {
        const QString& argument = arguments.at(n);
        // What follows "--" is words, never options.
        if (argument == QLatin1String("--"))
            return false;
        // Only the part before "=" is compared, so "--export=csv" counts as "--export"; --slot
        // alone is not in the list and leaves the answer false.
        if (kOwn.contains(argument.section(QLatin1Char('='), 0, 0)))
            return true;
    }
    return false;
}

int CommandLine::run(const QStringList& arguments, QIODevice& out, QIODevice& err)
{
    QCommandLineParser parser;
    addOptions(parser);
    // parse() reports a wrong argument back here, where process() would print the message itself
    // and end the program.
    if (!parser.parse(arguments))
        return fail(err, parser.errorText());
    // Help and version come before the checks on combinations, so "--help --find x --export csv"
    // still prints the help.
    if (parser.isSet(kHelp)) {
        say(out, parser.helpText());
        return Done;
    }
    if (parser.isSet(kVersion)) {
        say(out, QStringLiteral("Quillnest %1\n").arg(QStringLiteral(QUILLNEST_VERSION)));
        return Done;
    }

    const bool finding = parser.isSet(kFind);
    const bool exporting = parser.isSet(kExport);
    if (finding && exporting)
        return fail(err, QStringLiteral("--find and --export cannot be used together"));
    if (!finding && !parser.positionalArguments().isEmpty())
        return fail(err,
                    QStringLiteral("Unexpected argument \"%1\"").arg(parser.positionalArguments().first()));
    // --slot is not among these, since --find takes it too.
    for (const QString& exportOnly : {kCategory, kOutput}) {
        if (!exporting && parser.isSet(exportOnly))
            return fail(err, QStringLiteral("--%1 belongs to --export").arg(exportOnly));
    }
    std::optional<int> slot;
    if (parser.isSet(kSlot)) {
        slot = slotNumber(parser.value(kSlot));
        if (!slot)
            return fail(err, QStringLiteral("--slot takes a number from 1 to %1, not \"%2\"")
                                 .arg(QString::number(DataFiles::kSlotCount), parser.value(kSlot)));
    }
    // An empty slot means all slots to find(), but exportSlot() is given *slot, which must hold a
    // number by then.
    if (exporting && !slot)
        return fail(err, QStringLiteral("--export needs --slot: the saved catalog to export, 1 to %1")
                             .arg(QString::number(DataFiles::kSlotCount)));

    if (!finding && !exporting)
        return fail(err, QStringLiteral("Nothing to do: see --help"));

    // Found, never made: a command that only reads leaves no folder behind where there was none.
    Result<QString> dataPath = DataFolders::findDataPath();
    if (!dataPath)
        return fail(err, dataPath.error().description());
    if (finding)
        return find(parser, dataPath.value(), slot, out, err);
    return exportSlot(parser, dataPath.value(), *slot, out, err);
}

} // namespace quillnest
