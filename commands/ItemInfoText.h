#pragma once

#include <QLocale>
#include <QString>

namespace quillnest {

struct AppContext;
class MachineReachability;

// The text the item balloon shows for a file: where it is, its size, its attributes and its three times.
class ItemInfoText
{
public:
    // Nineteen lines joined by CR LF, none after the last. A path on a machine that does not answer gives
    // "Can not open File!"; a missing file gives message 11 of the current language (the same English text
    // when the language has none). The facts come from the file system's entry, never from opening the
    // file: a FIFO would block the list's mouse moves until a writer came. An entry that cannot be read, or
    // one that is not a regular file (a folder, a FIFO, a device), is described with zero information.
    static QString GetItemInfoText(const AppContext& ctx, const QString& path, MachineReachability& machines,
                                   const QLocale& locale = QLocale());

    // The shown path: whole up to 40 characters, else its first 50 followed by "...", so a path of 41 to 50
    // characters is shown whole with the dots after it.
    static QString shownPath(const QString& path);
};

} // namespace quillnest
