#pragma once

#include <QString>
#include <QtGlobal>
#include <system_error>

namespace quillnest {

// A failure as the program reports it: a number and a description, the pair the message boxes show.
class Error
{
public:
    // The numbers the program's messages use for the common causes.
    enum Number : qint64
    {
        InvalidArgument = 5,
        FileNotFound = 53,
        DiskFull = 61,
        PermissionDenied = 70,
        FileAccess = 75,
        PathNotFound = 76,
        ObjectNotSet = 91,
        NotACatalog = -2147467259, // 0x80004005, the engine's "cannot open this file as a database"
    };

    Error() = default;
    Error(qint64 number, QString description)
        : m_number(number)
        , m_description(std::move(description))
    {}

    qint64 number() const { return m_number; }
    const QString& description() const { return m_description; }

    static Error fileNotFound() { return {FileNotFound, QStringLiteral("File not found")}; }
    static Error pathNotFound() { return {PathNotFound, QStringLiteral("Path not found")}; }
    static Error permissionDenied() { return {PermissionDenied, QStringLiteral("Permission denied")}; }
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

    bool operator==(const Error& other) const = default;

private:
    qint64 m_number = 0;
    QString m_description;
};

} // namespace quillnest
