#pragma once

#include "platform/FileProbe.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QtGlobal>

namespace quillnest {

// The texts that describe a file in the item info text and the properties dialog: its attributes, its size
// and its times.
class FileInfoText
{
public:
    // The attribute bits the texts are made from: the Windows file attribute values, on every system.
    enum AttributeBit : quint32
    {
        ReadOnlyBit = 1,
        HiddenBit = 2,
        SystemBit = 4,
        ArchiveBit = 32,
    };

    // Each field is " Yes" or " No", with the leading space the info text relies on.
    struct FileAttributeTexts
    {
        QString Archive;
        QString ReadOnly;
        QString Hidden;
        QString System;
    };

    static FileAttributeTexts GetAttributeTexts(quint32 bits);
    // The attribute bits of the file at path, from what the probe found of it: read-only when its owner may
    // not write it (or this process may not); hidden when its name starts with a dot; system when it is
    // neither a regular file nor a folder (a device, a socket, a pipe); archive when it is a regular file,
    // since nothing here keeps a "needs backup" mark and every regular file is a candidate. A file that is
    // missing, or whose entry could not be looked at, has no bits.
    static quint32 attributeBitsOf(const QString& path, const FileProbe::Facts& facts);

    // The size text of a file, "1.21 MB (1,268,736 Bytes)", from its entry: the file is never opened, so a
    // named pipe answers at once and a file this user may not read still has its size. Anything that is no
    // regular file (missing, a folder, a device) counts as 0 bytes.
    static QString GetFileSizeText(const QString& path, const QLocale& locale = QLocale());
    // The size text of a byte count. Up to 1024 bytes: at least three digits, "005 Bytes(5 Bytes)". Above:
    // the count in KB, MB or GB (no larger unit), each step divided by 1024 while the value is still above
    // 1024 and rounded to four decimals, then shown with two decimals and no grouping. The byte count in
    // brackets is grouped in thousands and empty for 0. The locale gives the group and decimal separators.
    static QString sizeText(qint64 bytes, const QLocale& locale);

    // A file time as "the long date, a space, the time with seconds and no zone", in local time.
    // "(UnKnow)" for an invalid time and for the zero file time (1601-01-01 00:00 UTC).
    static QString FileTimeToText(const QLocale& locale, const QDateTime& utcTime);
    // The time an item is added, "the short date, a space, the time with seconds and no zone", in local time.
    // Empty text for an invalid time.
    static QString InsertTimeText(const QLocale& locale, const QDateTime& localTime);
    // A Windows file time, 100-nanosecond steps since 1601-01-01 UTC in two halves, as a UTC time to the
    // millisecond. Both halves 0 is the file time that was never set: an invalid QDateTime.
    static QDateTime fileTimeToDateTime(quint32 low, quint32 high);

    // A time format without its time-zone token ("t" outside quotes), the blank beside it, and the empty
    // brackets or the comma it leaves: "h:mm:ss AP t" gives "h:mm:ss AP", "Bh:mm:ss [t]" "Bh:mm:ss".
    static QString withoutTimeZone(const QString& format);
};

} // namespace quillnest
