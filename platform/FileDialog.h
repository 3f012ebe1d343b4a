#pragma once

#include <QString>
#include <QStringList>

namespace quillnest {

// The open-file and save-file dialogs. Filters are Qt filter strings ("Txt File   (*.txt)"), one per entry.
class FileDialog
{
public:
    virtual ~FileDialog() = default;
    // One or more chosen files, or an empty list when the user cancelled. The dialog opens with the filter
    // at `selectedFilter` (0-based) chosen.
    virtual QStringList openFiles(const QString& title, const QString& folder, const QStringList& filters,
                                  int selectedFilter) = 0;
    // One chosen file, or empty text when the user cancelled; the dialog lets only one file be chosen and
    // opens with the filter at `selectedFilter` (0-based) chosen.
    virtual QString openFile(const QString& title, const QString& folder, const QStringList& filters,
                             int selectedFilter) = 0;
    // The file to write, or empty text when the user cancelled. The dialog opens in `suggested`'s folder with
    // its name filled in, asks before an existing file is replaced, and gives a name typed without a suffix
    // `defaultSuffix` (no dot).
    virtual QString saveFile(const QString& title, const QString& suggested, const QStringList& filters,
                             const QString& defaultSuffix) = 0;
};

} // namespace quillnest
