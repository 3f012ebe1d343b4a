#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace quillnest {

// The conversions between numbers and the text the settings file holds: column widths and check marks.
class NumberText
{
public:
    // The value as a single-precision number: a space before a non-negative number, "-" before a negative
    // one, no leading zero before the point (0.5 is " .5"), no trailing zeros. Ordinary widths have no
    // exponent; from 1E+07 up and below 1E-05 the form is " 1.5E+07". The digits are the fewest that read
    // back as the same single-precision number, which is at most 7 for every value written with 7.
    static QString fromNumber(double value);

    // Reads a number from the front of the text: leading blanks, an optional sign, digits, an optional
    // point and digits, an optional exponent ("E" or "D", optional sign, digits). Reading stops at the
    // first character that cannot continue the number; text with no number in front gives 0.
    static double parseNumber(const QString& text);

    // Rounds to the nearest 16-bit integer, halves to even; nothing when the result is out of range or the
    // value is not finite.
    static std::optional<qint16> toInt16(double value);

    // The check-mark values: "True" or "False", and only "True" exactly, letter case included, is true.
    static QString fromBool(bool value);
    static bool isTrue(const QString& text);
};

} // namespace quillnest
