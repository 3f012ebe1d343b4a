#pragma once

#include <QString>
#include <QStringList>

namespace quillnest {

// The open-file dialog. Filters are Qt filter strings ("Txt File   (*.txt)"), one per entry.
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
};

} // namespace quillnest
