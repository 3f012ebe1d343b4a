#pragma once

#include <QString>

namespace quillnest {

// The name of every file the program keeps, each spelled here and nowhere else. The data folder's files
// take the data folder (ending with the path separator); the template takes the program folder.
class DataFiles
{
public:
    DataFiles() = delete;

    static constexpr int kSlotCount = 4;

    // The settings file, "Quillnest.dat".
    static QString settingsFile(const QString& dataPath);
    // The copy of the template that the engine check opens and every empty catalog starts from, "Temp.dat".
    static QString templateCopy(const QString& dataPath);
    // The working catalog's file name, "default.dat", and its path.
    static QString workingCatalogName();
    static QString workingCatalog(const QString& dataPath);
    // Snapshot slot 0 to 3, "Data0.dat" to "Data3.dat".
    static QString slotFile(const QString& dataPath, int slot);
    // The lock that keeps a second copy of the program off the data folder, "Quillnest.lock".
    static QString lockFile(const QString& dataPath);
    // The installed template, "Data/Temp.dat" in the program folder.
    static QString templateSource(const QString& programFolder);
    // The tips of the tip window, "TIPOFDAY.TXT" in the program folder, and that name alone, which the
    // window shows when the file is missing.
    static QString tipsFileName();
    static QString tipsFile(const QString& programFolder);
    // The toolbar's icon library, "DLL/icons_all.rcc" in the program folder.
    static QString iconLibrary(const QString& programFolder);

    // Whether a file name is that of a write's temporary, ".<file>.<random>.partial" or
    // "<file>.<random>.partial", or of what SQLite keeps beside one ("-journal", "-wal", "-shm"): one a
    // killed write left behind when it is found at start.
    static bool isPartialWrite(const QString& fileName);
};

} // namespace quillnest
