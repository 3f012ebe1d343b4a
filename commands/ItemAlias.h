#pragma once

#include "platform/Result.h"

#include <QList>
#include <QString>

namespace quillnest {

struct AppContext;
class CatalogSession;

// The item's alias: editing it, and renaming the files on disk after their aliases.
class ItemAlias
{
public:
    // The catalog keeps at most this many characters of an alias.
    static constexpr int kMaxAliasLength = 255;

    // The alias as it is stored: the text's first 255 characters, untrimmed. A character outside the basic
    // plane is not cut in half at the end.
    static QString storedAlias(const QString& text);
    // Whether the alias dialog may save the text: it holds more than spaces.
    static bool isAcceptable(const QString& text);

    // Stores the alias of one item and shows it in its list row, found by identifier (`hintRow` is where
    // the caller saw it). DataSaved ends false. A failed update changes neither and is returned.
    static Status saveAlias(CatalogSession& session, const QString& fileIndex, const QString& text,
                            int hintRow = -1);

    // The file's path after renaming it to the alias, keeping its folder and the extension of its name;
    // empty text when it was not renamed. The new name must be one name in the same folder, and an
    // existing file is never replaced.
    static QString RenameFileToAlias(const QString& alias, const QString& path);
    // The extension of a file name: the text after its last dot, none when the only dot begins the name
    // (".config" is a hidden name, not an extension).
    static QString extensionOf(const QString& fileName);

    struct Outcome
    {
        int renamed = 0;
        // Files that could not be renamed: missing, refused names, an existing target.
        int failed = 0;
    };
    // "Alias as File name" over the given list rows: each one with an alias gets its file renamed, then its
    // catalog row and then its list row updated, file by file. A file whose catalog update fails is renamed
    // back and the run stops with that failure; the files before it stay renamed. DataSaved ends false
    // when a file was renamed.
    static Result<Outcome> renameFilesToAliases(CatalogSession& session, QList<int> rows);
    // The menu command: renameFilesToAliases, a failed catalog update told in a message box. A file that
    // could not be renamed is passed over without a word.
    static void DefineNameAsFilename(const AppContext& ctx, CatalogSession& session, const QList<int>& rows);
};

} // namespace quillnest
