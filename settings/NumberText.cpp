/*
 * Converts numbers and check marks to and from settings text by fixed rules that don't depend on
 * the locale, so the decimal separator is a point everywhere. fromNumber takes the shortest digits
 * of a float and lays them out itself. parseNumber collects the parts of a number, rebuilds them
 * in a form std::from_chars accepts and settles out-of-range results through isOverflow. Its
 * result may be infinite, which toInt16 turns into nothing. No state is shared, so calls may come
 * in any order.
 */
#include "settings/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace quillnest {

namespace {

bool isAsciiDigit(QChar c)
{
    // QChar::isDigit would also accept digits of other scripts, which takeDigits could not narrow
    // to a char.
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// The digits of one part of a number, starting at position; position ends past them.
std::string takeDigits(const QString& text, qsizetype& position)
{
    std::string digits;
    while (position < text.size() && isAsciiDigit(text[position]))
        digits += static_cast<char>(text[position++].unicode());
    return digits;
}

// Whether a number whose conversion was out of range is too large (rather than too small) for a double:
// its decimal exponent, from the digits and the written exponent, is positive.
bool isOverflow(const std::string& integer, const std::string& fraction, const std::string& exponent,
                bool exponentNegative)
{
    // The magnitude is the power of ten of the first non-zero digit: "123" gives 2, and "0.00123",
    // with two zeros after the point, gives -3.
    const auto firstNonZero = integer.find_first_not_of('0');
    long long magnitude = 0;
    if (firstNonZero != std::string::npos) {
        magnitude = static_cast<long long>(integer.size() - firstNonZero) - 1;
    } else {
        const auto fractionNonZero = fraction.find_first_not_of('0');
        // With no digit but zeros the number is zero whatever its exponent, so it cannot be too
        // large.
        if (fractionNonZero == std::string::npos)
            return false;
        magnitude = -static_cast<long long>(fractionNonZero) - 1;
    }
    // An exponent this long decides alone; the cap keeps the sum from overflowing.
    constexpr long long kCap = 1'000'000'000;
    long long written = 0;
    for (char digit : exponent) {
        written = written * 10 + (digit - '0');
        if (written > kCap) {
            written = kCap;
            break;
        }
    }
    return magnitude + (exponentNegative ? -written : written) > 0;
}

} // namespace

QString NumberText::fromNumber(double value)
{
    // A width is never infinite; a value a single cannot hold is written as the unreadable value reads.
    if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max())
        return QStringLiteral(" 0");
    // The range check has to come first, because converting a double beyond the float range is
    // undefined. A tiny value can become zero here, and the next test then writes it without a
    // sign.
    const float single = static_cast<float>(value);
    if (single == 0.0F)
        return QStringLiteral(" 0");

    char buffer[32];
    // Passing the float, not the double, is what yields the few digits: 1874.835 gives
    // "1.874835e+03" instead of the long expansion of its nearest single. The absolute value keeps
    // the sign out of the digits, and 32 characters hold any such result.
    const auto converted =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(single), std::chars_format::scientific);
    const std::string scientific(buffer, converted.ptr);
    const auto exponentAt = scientific.find('e');
    std::string digits = scientific.substr(0, exponentAt);
    if (digits.size() > 1)
        digits.erase(1, 1); // the point after the first digit
    const int exponent = std::stoi(scientific.substr(exponentAt + 1));
    const auto count = static_cast<int>(digits.size());

    std::string text = single < 0 ? "-" : " ";
    // The exponent picks one of three layouts. For 1E+07 it is 7 and the scientific form is used;
    // for 0.00001 it is -5, which still gives " .00001".
    if (exponent >= 7 || exponent < -5) {
        text += digits.substr(0, 1);
        if (count > 1)
            text += '.' + digits.substr(1);
        const int magnitude = std::abs(exponent);
        text += exponent < 0 ? "E-" : "E+";
        if (magnitude < 10)
            text += '0';
        text += std::to_string(magnitude);
    } else if (exponent >= 0) {
        const int integerDigits = exponent + 1;
        text += digits.substr(0, static_cast<std::size_t>(std::min(count, integerDigits)));
        // Zeros dropped by the shortest form are put back: 1440 arrives as digits "144" with
        // exponent 3, needs four integer digits and gets one zero. 1874.835 has seven digits for
        // four places, so the rest follow a point.
        if (count < integerDigits)
            text += std::string(static_cast<std::size_t>(integerDigits - count), '0');
        else if (count > integerDigits)
            text += '.' + digits.substr(static_cast<std::size_t>(integerDigits));
    } else {
        // For 0.05 the digits are "5" and the exponent is -2, so one zero goes after the point,
        // giving " .05".
        text += '.' + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return QString::fromLatin1(text);
}

double NumberText::parseNumber(const QString& text)
{
    qsizetype position = 0;
    while (position < text.size() && (text[position] == u' ' || text[position] == u'\t'))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == u'-' || text[position] == u'+'))
        negative = text[position++] == u'-';

    const std::string integer = takeDigits(text, position);
    std::string fraction;
    if (position < text.size() && text[position] == u'.') {
        ++position;
        fraction = takeDigits(text, position);
    }
    if (integer.empty() && fraction.empty())
        return 0.0;

    // An exponent counts only when digits follow its letter and sign; "1E" reads as 1.
    std::string exponent;
    bool exponentNegative = false;
    if (position < text.size()) {
        const QChar letter = text[position].toUpper();
        if (letter == u'E' || letter == u'D') {
            // A cursor of its own looks past the letter and sign, so a letter without digits
            // leaves the exponent empty and the number stands without it.
            qsizetype after = position + 1;
            bool sign = false;
            if (after < text.size() && (text[after] == u'-' || text[after] == u'+')) {
                sign = text[after] == u'-';
                ++after;
            }
            exponent = takeDigits(text, after);
            exponentNegative = sign && !exponent.empty();
        }
    }

    // std::from_chars takes neither a leading "+" nor a "D" exponent, so the text is rebuilt from
    // its parts: ".5" becomes "0.5" and "1D3" becomes "1.0e3". The sign is applied at the end.
    std::string number = (integer.empty() ? std::string("0") : integer) + '.' +
                         (fraction.empty() ? std::string("0") : fraction);
    if (!exponent.empty())
        number += (exponentNegative ? "e-" : "e") + exponent;
    double value = 0.0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars reports too large and too small with the same code and leaves value untouched, so
    // the parts decide: "1E400" becomes infinity and "1E-400" becomes 0.
    if (parsed.ec == std::errc::result_out_of_range)
        value = isOverflow(integer, fraction, exponent, exponentNegative)
                    ? std::numeric_limits<double>::infinity()
                    : 0.0;
    return negative && value != 0.0 ? -value : value;
}

std::optional<qint16> NumberText::toInt16(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    const double below = std::floor(value);
    const double fraction = value - below;
    double rounded = below;
    // An exact half moves up only from an odd floor: 2.5 stays 2, 3.5 becomes 4, and -2.5, whose
    // floor is -3, becomes -2.
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0))
        rounded = below + 1.0;
    // The range is tested after rounding, as rounding can cross it: 32767.5 becomes 32768 and
    // gives nothing, while -32768.5 becomes -32768 and fits. Testing before the cast also keeps
    // the cast defined.
    if (rounded < std::numeric_limits<qint16>::min() || rounded > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return static_cast<qint16>(rounded);
}

QString NumberText::fromBool(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

bool NumberText::isTrue(const QString& text)
{
    return text == QStringLiteral("True");
}

} // namespace quillnest
