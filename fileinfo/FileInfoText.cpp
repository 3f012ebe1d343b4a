/*
 * Turns file facts into display text and Windows attribute bits. Sizes pass through integer
 * grouping and two roundings, while times are converted to local time and formatted with the
 * locale's own patterns, from which withoutTimeZone first removes the zone. The functions keep no
 * state between calls, so the result depends on the arguments, the local time zone and, for
 * GetFileSizeText, the file's entry.
 */
#include "fileinfo/FileInfoText.h"

#include "fileinfo/PathText.h"

#include <QDir>
#include <QTimeZone>
#include <cmath>

namespace quillnest {

namespace {

QString yesNo(quint32 bits, quint32 bit)
{
    return (bits & bit) != 0 ? QStringLiteral(" Yes") : QStringLiteral(" No");
}

// Plain digits, zero-padded to minDigits, in groups of three from the right. Always groups of three,
// whatever grouping the locale uses elsewhere: only its separator is taken.
QString groupedDigits(quint64 value, const QString& groupSeparator, int minDigits)
{
    const QString digits = QString::number(value).rightJustified(minDigits, u'0');
    QString text;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // The count of digits still to come decides: 1268736 gets separators before its second and
        // fifth digits, giving 1,268,736. The test for i > 0 keeps one from leading a text such as
        // 123456.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += groupSeparator;
        text += digits.at(i);
    }
    return text;
}

double roundToFourDecimals(double value)
{
    return std::round(value * 10000.0) / 10000.0;
}

// The value, already rounded to four decimals, shown with two. Rounding the ten-thousandths as an integer
// keeps the second rounding exact: 1.0050 shows as 1.01, where the binary double would give 1.00.
QString twoDecimals(double value, const QString& decimalPoint)
{
    const qint64 tenThousandths = std::llround(value * 10000.0);
    // Adding 50 rounds half up: 1.0050 is 10050 ten-thousandths, and 10100 / 100 gives 101
    // hundredths, shown as 1.01.
    const qint64 hundredths = (tenThousandths + 50) / 100;
    // The padding keeps the zero in 1.05, whose remainder is just 5.
    return QString::number(hundredths / 100) + decimalPoint +
           QString::number(hundredths % 100).rightJustified(2, u'0');
}

QString timeText(const QLocale& locale, const QTime& time)
{
    return locale.toString(time, FileInfoText::withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

bool isOpeningBracket(QChar c)
{
    return c == u'[' || c == u'(';
}

// Anything but "[" is answered with ")", so ask only after isOpeningBracket has said yes.
QChar closingBracketOf(QChar c)
{
    return c == u'[' ? QChar(u']') : QChar(u')');
}

} // namespace

FileInfoText::FileAttributeTexts FileInfoText::GetAttributeTexts(quint32 bits)
{
    // The order must follow the fields of FileAttributeTexts, since they are filled by position.
    return {yesNo(bits, ArchiveBit), yesNo(bits, ReadOnlyBit), yesNo(bits, HiddenBit),
            yesNo(bits, SystemBit)};
}

quint32 FileInfoText::attributeBitsOf(const QString& path, const FileProbe::Facts& facts)
{
    using Kind = FileProbe::Kind;
    if (facts.kind == Kind::Missing || facts.kind == Kind::Unknown)
        return 0;
    quint32 bits = 0;
    // Root may write anything, so the owner's write bit is what tells a file the user marked read-only.
    if (!facts.ownerWritable || !facts.writable)
        bits |= ReadOnlyBit;
    // GetFileNameFromPath splits at the native separator only, hence the conversion first. A path
    // ending in a separator has an empty name and is not hidden by this test.
    if (PathText::GetFileNameFromPath(QDir::toNativeSeparators(path)).startsWith(u'.'))
        bits |= HiddenBit;
    if (facts.kind == Kind::File)
        bits |= ArchiveBit;
    else if (facts.kind == Kind::Other)
        bits |= SystemBit;
    return bits;
}

QString FileInfoText::GetFileSizeText(const QString& path, const QLocale& locale)
{
    return sizeText(FileProbe::look(path).size, locale);
}

QString FileInfoText::sizeText(qint64 bytes, const QLocale& locale)
{
    // A negative size counts as 0, which reads "000 Bytes( Bytes)".
    const quint64 n = bytes > 0 ? quint64(bytes) : 0;
    const QString groupSeparator = locale.groupSeparator();
    const QString byteCount = n == 0 ? QString() : groupedDigits(n, groupSeparator, 1);
    const QString bytePart = QStringLiteral("(") + byteCount + QStringLiteral(" Bytes)");

    if (n <= 1024)
        return groupedDigits(n, groupSeparator, 3) + QStringLiteral(" Bytes") + bytePart;

    // 1268736 bytes are 1239 KB, above 1024, so they are divided again to 1.21 MB.
    double value = roundToFourDecimals(double(n) / 1024.0);
    QString unit = QStringLiteral(" KB ");
    // The comparison is strict: exactly 1048576 bytes stay at "1024.00 KB". A value that stops
    // here also fails the GB test below, as it is not above 1024.
    if (value > 1024.0) {
        value = roundToFourDecimals(value / 1024.0);
        unit = QStringLiteral(" MB ");
    }
    if (value > 1024.0) {
        value = roundToFourDecimals(value / 1024.0);
        unit = QStringLiteral(" GB ");
    }
    return twoDecimals(value, locale.decimalPoint()) + unit + bytePart;
}

QString FileInfoText::FileTimeToText(const QLocale& locale, const QDateTime& utcTime)
{
    static const QDateTime zeroFileTime(QDate(1601, 1, 1), QTime(0, 0), QTimeZone::utc());
    if (!utcTime.isValid() || utcTime == zeroFileTime)
        return QStringLiteral("(UnKnow)");
    const QDateTime local = utcTime.toLocalTime();
    return locale.toString(local.date(), QLocale::LongFormat) + u' ' + timeText(locale, local.time());
}

QString FileInfoText::InsertTimeText(const QLocale& locale, const QDateTime& localTime)
{
    if (!localTime.isValid())
        return {};
    // Leaves a local time as it is and converts one given in another zone.
    const QDateTime local = localTime.toLocalTime();
    return locale.toString(local.date(), QLocale::ShortFormat) + u' ' + timeText(locale, local.time());
}

QDateTime FileInfoText::fileTimeToDateTime(quint32 low, quint32 high)
{
    if (low == 0 && high == 0)
        return {};
    constexpr qint64 msecsFrom1601To1970 = 11644473600000;
    // The high half is widened before the shift, since shifting a 32-bit value by 32 is undefined.
    const quint64 ticks = (quint64(high) << 32) | low;
    // Ten thousand ticks make a millisecond. Dividing while unsigned brings any 64-bit count into
    // qint64's range, and the signed subtraction then lets times before 1970 come out negative.
    return QDateTime::fromMSecsSinceEpoch(qint64(ticks / 10000) - msecsFrom1601To1970, QTimeZone::utc());
}

// Copies the format character by character and drops each unquoted run of "t", then tidies what
// stood around it.
QString FileInfoText::withoutTimeZone(const QString& format)
{
    QString text;
    bool quoted = false;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        // A doubled quote inside quoted text flips the flag twice and so leaves it unchanged.
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't') {
            text += c;
            ++i;
            continue;
        }
        while (i < format.size() && format.at(i) == u't')
            ++i;
        // Brackets that held only the zone go with it ("h:mm:ss [t]").
        if (!text.isEmpty() && isOpeningBracket(text.back()) && i < format.size() &&
            format.at(i) == closingBracketOf(text.back())) {
            // Brackets go before the blank is looked at: "h:mm:ss [t]" becomes "h:mm:ss " here,
            // and the next step takes the blank.
            text.chop(1);
            ++i;
        }
        if (!text.isEmpty() && text.back().isSpace()) {
            text.chop(1);
            // "HH:mm:ss, t" would keep a dangling comma.
            if (text.endsWith(u','))
                text.chop(1);
        } else if (i < format.size() && format.at(i).isSpace()) {
            // With no blank before the zone, the one after it goes instead, so "t h:mm" gives
            // "h:mm".
            ++i;
        }
    }
    return text;
}

} // namespace quillnest
