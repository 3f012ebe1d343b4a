#pragma once

#include <QString>
#include <QtGlobal>
#include <system_error>

namespace quillnest {

// A failure as the program reports it: a number and a description, the pair the message boxes show, and the
// file or folder it happened to, so that every box built from it names that file.
class Error
{
public:
    // The numbers the program's messages use for the common causes.
    enum Number : qint64
    {
        InvalidArgument = 5,
        BadFileName = 52,
        FileNotFound = 53,
        DiskFull = 61,
        PermissionDenied = 70,
        FileAccess = 75,
        PathNotFound = 76,
        ObjectNotSet = 91,
        NotACatalog = -2147467259, // 0x80004005, the engine's "cannot open this file as a database"
    };

    // A path longer than this many characters is shown by its start and its end: a box must stay readable
    // for a path of thousands of characters, and those two parts are what a person recognises.
    static constexpr qsizetype kShownPathLength = 160;

    Error() = default;
    Error(qint64 number, QString cause)
        : m_number(number)
        , m_cause(std::move(cause))
    {}

    qint64 number() const { return m_number; }
    // What went wrong, without the file: "Permission denied".
    const QString& cause() const { return m_cause; }
    // The file or folder the failure is about, as the caller spelled it; empty when it concerns none.
    const QString& path() const { return m_path; }
    // The text a box shows: the cause, and the file it concerns when there is one.
    QString description() const;
    // The text for a message that names path itself already: the cause alone when the failure is about
    // that same file, the whole description otherwise.
    QString descriptionBeside(const QString& path) const;

    // Names the file or folder the failure is about. A path named already stays: the deeper step that named
    // it knows which file failed.
    Error withPath(const QString& path) const;

    // How a path appears in a message: native separators, and its start and end when it is very long.
    static QString shownPath(const QString& path);

    static Error fileNotFound() { return {FileNotFound, QStringLiteral("File not found")}; }
    static Error pathNotFound() { return {PathNotFound, QStringLiteral("Path not found")}; }
    static Error permissionDenied() { return {PermissionDenied, QStringLiteral("Permission denied")}; }
    // An immutable file or folder, or a rule of the system rather than of the file's owner.
    static Error operationNotPermitted()
    {
        return {PermissionDenied, QStringLiteral("Operation not permitted")};
    }
    static Error badFileName() { return {BadFileName, QStringLiteral("Bad file name or number")}; }
    static Error diskFull() { return {DiskFull, QStringLiteral("Disk full")}; }
    static Error fileAccess() { return {FileAccess, QStringLiteral("Path/File access error")}; }
    static Error objectNotSet()
    {
        return {ObjectNotSet, QStringLiteral("Object variable or With block variable not set")};
    }
    static Error invalidArgument()
    {
        return {InvalidArgument, QStringLiteral("Invalid procedure call or argument")};
    }

    // Maps an operating-system error of a file operation. A missing file is told apart from a missing folder
    // on the way by whether the parent folder exists, which the caller knows best.
    static Error fromFileSystem(const std::error_code& code, bool parentExists = true);
    // The same for a failure whose file is known: the error names it.
    static Error fromFileSystem(const std::error_code& code, const QString& path, bool parentExists = true);

    bool operator==(const Error& other) const = default;

private:
    qint64 m_number = 0;
    QString m_cause;
    QString m_path;
};

} // namespace quillnest
