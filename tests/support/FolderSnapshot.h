#pragma once

#include "TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QString>
#include <filesystem>

namespace quillnest::test {

// Every entry under a folder by its relative path.
using FolderSnapshot = QMap<QString, QByteArray>;

// Everything under a folder: files with their content, folders, links with their target, pipes, sockets and
// devices by their kind (reading a pipe would wait for a writer). Equal snapshots before and after mean an
// operation changed nothing, left no temporary behind and created nothing.
inline FolderSnapshot folderSnapshot(const QString& folder)
{
    FolderSnapshot entries;
    const QDir root(folder);
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = root.relativeFilePath(info.filePath());
        const std::filesystem::path path(QFile::encodeName(info.filePath()).toStdString());
        std::error_code ignored;
        if (info.isSymLink())
            entries.insert(name, "-> " + QFile::encodeName(info.symLinkTarget()));
        else if (info.isDir())
            entries.insert(name, "<folder>");
        else if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ignored)))
            entries.insert(name, "<special>");
        else
            entries.insert(name, readBytes(info.filePath()));
    }
    return entries;
}

} // namespace quillnest::test
