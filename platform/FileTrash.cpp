#include "platform/FileTrash.h"

#include "platform/FileSystemPath.h"

#include <QFile>
#include <QtGlobal>
#include <filesystem>

#ifdef Q_OS_LINUX
// GLib has a struct member named "signals", which Qt's keyword macro would turn into "public".
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")
#else
#include <QStandardPaths>
#endif

namespace quillnest {

namespace fs = std::filesystem;

namespace {

// A link is trashed as the link, so its own entry is what must exist.
Status checkExists(const fs::path& entry)
{
    std::error_code code;
    if (fs::exists(fs::symlink_status(entry, code)))
        return {};
    if (!code)
        code = std::make_error_code(std::errc::no_such_file_or_directory);
    std::error_code ignored;
    const fs::path parent = entry.has_parent_path() ? entry.parent_path() : fs::path(".");
    return Error::fromFileSystem(code, fs::is_directory(parent, ignored));
}

#ifdef Q_OS_LINUX

// GIO writes the trash as the file managers read it: the original path percent-encoded in the .trashinfo,
// the trash folders created with their parents, and a refusal (with the file left in place) where a file
// system has no trash. Qt 6.4's own trash does none of the three.
Status trashWithGio(const fs::path& entry)
{
    GFile* file = g_file_new_for_path(entry.c_str());
    GError* failure = nullptr;
    const bool trashed = g_file_trash(file, nullptr, &failure) != FALSE;
    g_object_unref(file);
    if (trashed)
        return {};
    if (failure == nullptr)
        return Error::fileAccess();
    qint64 number = Error::FileAccess;
    if (failure->domain == G_IO_ERROR) {
        switch (failure->code) {
        case G_IO_ERROR_NOT_FOUND:
            number = Error::FileNotFound;
            break;
        case G_IO_ERROR_PERMISSION_DENIED:
        case G_IO_ERROR_READ_ONLY:
            number = Error::PermissionDenied;
            break;
        default:
            break;
        }
    }
    Error error(number, QString::fromUtf8(failure->message));
    g_error_free(failure);
    return error;
}

#else

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
Status ensureTrashFolder()
{
    // Qt 6.4 falls back to the current folder when the data folder is missing, and reports success.
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty())
        return Error::pathNotFound();
    const fs::path trash = FileSystemPath::toPath(dataHome) / "Trash";
    for (const char* part : {"files", "info"}) {
        std::error_code code;
        fs::create_directories(trash / part, code);
        if (code)
            return Error::fromFileSystem(code, true);
    }
    return {};
}

// Where Qt says it put a trashed file: "<trash>/files/<name>", the trash being "Trash" in the data folder
// or ".Trash-<uid>" or ".Trash/<uid>" at the top of another file system.
bool isInTrash(const fs::path& placed)
{
    const fs::path files = placed.parent_path();
    if (files.filename() != "files")
        return false;
    const fs::path trash = files.parent_path();
    const std::string name = trash.filename().string();
    return name == "Trash" || name.rfind(".Trash-", 0) == 0 || trash.parent_path().filename() == ".Trash";
}
#else
Status ensureTrashFolder()
{
    return {};
}

bool isInTrash(const fs::path&)
{
    return true;
}
#endif

Status trashWithQt(const QString& path, const fs::path& entry)
{
    if (Status trash = ensureTrashFolder(); !trash)
        return trash;
    QString inTrash;
    const bool moved = QFile::moveToTrash(path, &inTrash);
    std::error_code code;
    if (!moved || fs::exists(fs::symlink_status(entry, code)))
        return Error(Error::FileAccess, QStringLiteral("Could not move the file to the trash"));
    if (!isInTrash(FileSystemPath::toPath(inTrash)))
        return Error(Error::FileAccess,
                     QStringLiteral("The file was moved to %1, not to the trash").arg(inTrash));
    return {};
}

#endif

} // namespace

Status FileTrash::moveToTrash(const QString& path)
{
    const fs::path entry = FileSystemPath::toPath(path);
    if (Status found = checkExists(entry); !found)
        return found;
#ifdef Q_OS_LINUX
    return trashWithGio(entry);
#else
    return trashWithQt(path, entry);
#endif
}

} // namespace quillnest
