/*
 * Checks how NumberText turns setting text into numbers and back, mostly through tables of input
 * and expected result. Reading takes the number at the start and ignores what follows it, rounding
 * to a 16-bit width gives an empty optional when the result does not fit, and writing prints a
 * value at single precision. Qt Test calls each slot ending in _data first and then runs its
 * namesake once per row, so column names and types must agree with the QFETCH lines. The
 * round-trip tests join writer and reader and compare bits.
 */
#include "settings/NumberText.h"

#include <QTest>
#include <cmath>
#include <cstring>
#include <limits>

using namespace quillnest;

namespace {

// Bit equality, so that -0 and 0 or two neighbouring singles are told apart.
bool sameSingle(float a, float b)
{
    // QCOMPARE would be too lax here: for floats it accepts a relative difference of about one in
    // 100000, which hides a wrong last digit.
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

class TestNumberText : public QObject
{
    Q_OBJECT

private slots:
    void parseNumber_data();
    void parseNumber();
    void widthFromText_data();
    void widthFromText();
    void toInt16_data();
    void toInt16();
    void fromNumber_data();
    void fromNumber();
    void fromNumberReadsBack_data();
    void fromNumberReadsBack();
    void everyWidthReadsBack();
    void checkMarks_data();
    void checkMarks();
};

void TestNumberText::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");

    const double inf = std::numeric_limits<double>::infinity();
    // QCOMPARE on doubles is fuzzy only in relative terms, so the rows that expect 0 demand
    // exactly zero, of either sign.
    QTest::newRow("default width") << "1874.835" << 1874.835;
    QTest::newRow("leading space") << " 1874.835" << 1874.835;
    QTest::newRow("leading tab and spaces") << "\t  12" << 12.0;
    QTest::newRow("negative") << "-3.5" << -3.5;
    QTest::newRow("plus sign") << "+4" << 4.0;
    QTest::newRow("no leading zero") << ".5" << 0.5;
    QTest::newRow("trailing point") << "5." << 5.0;
    QTest::newRow("exponent") << "1E3" << 1000.0;
    QTest::newRow("lower-case exponent") << "1e3" << 1000.0;
    QTest::newRow("D exponent") << "1D3" << 1000.0;
    QTest::newRow("negative exponent") << "2.5E-1" << 0.25;
    QTest::newRow("signed exponent") << "1.5E+07" << 1.5e7;
    // An exponent mark without digits is dropped, with or without a sign, and the number before it
    // stands.
    QTest::newRow("exponent without digits") << "1E" << 1.0;
    QTest::newRow("exponent sign without digits") << "1E-x" << 1.0;
    QTest::newRow("stops at a letter") << "12abc" << 12.0;
    QTest::newRow("stops at a blank") << "1 2" << 1.0;
    QTest::newRow("stops at a comma") << "1,5" << 1.0;
    QTest::newRow("stops at a second point") << "1.2.3" << 1.2;
    // Text that does not start with a number gives 0 instead of an error, so the result alone
    // cannot tell it from a written 0.
    QTest::newRow("letters") << "abc" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks only") << "   " << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("point only") << "." << 0.0;
    QTest::newRow("blank after sign") << "- 5" << 0.0;
    QTest::newRow("two signs") << "--1" << 0.0;
    QTest::newRow("true is no number") << "True" << 0.0;
    QTest::newRow("hexadecimal prefix not read") << "&H10" << 0.0;
    // These are two Unicode decimal digits that QChar::isDigit accepts, so a parser built on that
    // call would fail this row.
    QTest::newRow("other scripts' digits are no digits") << QStringLiteral(u"\u0663\uFF13") << 0.0;
    QTest::newRow("large") << "99999" << 99999.0;
    // Overflow gives an infinity with the sign of the number and underflow gives 0. The infinity
    // is what later makes toInt16 report that a width does not fit.
    QTest::newRow("too large for a double") << "1E400" << inf;
    // The exponent itself is far beyond a 32-bit int, so it cannot simply be summed up in one.
    QTest::newRow("too large, negative") << "-123E999999999999999999" << -inf;
    QTest::newRow("too small for a double") << "1E-400" << 0.0;
    QTest::newRow("many digits") << QString(400, u'9') << inf;
    // A zero mantissa has to win over the exponent: 0 times an overflowed power of ten would be
    // NaN.
    QTest::newRow("zero with huge exponent") << "0E999999" << 0.0;
}

void TestNumberText::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(NumberText::parseNumber(text), expected);
}

void TestNumberText::widthFromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("width");

    QTest::newRow("default") << "1874.835" << true << 1875;
    QTest::newRow("default with leading space") << " 1874.835" << true << 1875;
    QTest::newRow("written width") << " 1440" << true << 1440;
    QTest::newRow("not a number") << "abc" << true << 0;
    QTest::newRow("number then letters") << "12abc" << true << 12;
    // Exact halves go to the even neighbour, so 1.5 and 2.5 both give 2 and -3.5 gives -4.
    QTest::newRow("half up to even") << "1.5" << true << 2;
    QTest::newRow("half down to even") << "2.5" << true << 2;
    QTest::newRow("negative half to even") << "-3.5" << true << -4;
    QTest::newRow("negative half to zero") << "-0.5" << true << 0;
    QTest::newRow("exponent") << "1E3" << true << 1000;
    QTest::newRow("empty") << "" << true << 0;
    // The range applies to the rounded value: -32768.5 goes to the even -32768 and fits, while
    // 32767.5 goes to the even 32768 and does not.
    QTest::newRow("largest") << "32767.49" << true << 32767;
    QTest::newRow("smallest") << "-32768.5" << true << -32768;
    QTest::newRow("rounds past the largest") << "32767.5" << false << 0;
    QTest::newRow("too large") << "99999" << false << 0;
    QTest::newRow("too small") << "-32769" << false << 0;
    QTest::newRow("infinite") << "1E400" << false << 0;
}

void TestNumberText::widthFromText()
{
    QFETCH(QString, text);
    QFETCH(bool, fits);
    QFETCH(int, width);
    const std::optional<qint16> rounded = NumberText::toInt16(NumberText::parseNumber(text));
    // A failed QCOMPARE leaves the slot, so the optional is dereferenced below only when it holds
    // a value. In rows that do not fit, the width is a filler and is not compared.
    QCOMPARE(rounded.has_value(), fits);
    if (fits)
        QCOMPARE(int(*rounded), width);
}

void TestNumberText::toInt16_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<int>("expected");

    // Only an exact half goes to even; the slightest excess over 2.5 must already give 3.
    QTest::newRow("just above half") << 2.5000000001 << true << 3;
    QTest::newRow("just below half") << 3.4999999999 << true << 3;
    QTest::newRow("odd half") << 3.5 << true << 4;
    QTest::newRow("negative odd half") << -2.5 << true << -2;
    // NaN fails every ordered comparison, so a check for "below minimum or above maximum" would
    // let it through to an undefined integer conversion.
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << 0;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << 0;
    QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << false << 0;
    QTest::newRow("far out of range") << 1e300 << false << 0;
}

void TestNumberText::toInt16()
{
    QFETCH(double, value);
    QFETCH(bool, fits);
    QFETCH(int, expected);
    const std::optional<qint16> rounded = NumberText::toInt16(value);
    QCOMPARE(rounded.has_value(), fits);
    if (fits)
        QCOMPARE(int(*rounded), expected);
}

void TestNumberText::fromNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    // A blank stands where a negative value has its minus sign, and a fraction below one has no
    // zero before the point.
    QTest::newRow("integer width") << 1875.0 << " 1875";
    QTest::newRow("default alias width") << 1874.835 << " 1874.835";
    QTest::newRow("default file name width") << 2234.835 << " 2234.835";
    QTest::newRow("default path width") << 7409.764 << " 7409.764";
    QTest::newRow("round hundreds") << 1400.0 << " 1400";
    QTest::newRow("zero") << 0.0 << " 0";
    QTest::newRow("negative zero") << -0.0 << " 0";
    QTest::newRow("half") << 0.5 << " .5";
    QTest::newRow("negative half") << -0.5 << "-.5";
    QTest::newRow("negative") << -3.0 << "-3";
    QTest::newRow("single precision") << 0.1 << " .1";
    // One third as a single is about .33333334; the seven digits .3333333 would read back as a
    // neighbouring single.
    QTest::newRow("eight digits where seven do not read back") << 1.0 / 3.0 << " .33333334";
    QTest::newRow("small") << 0.00125 << " .00125";
    QTest::newRow("seven digits") << 1234567.0 << " 1234567";
    // Exponent form starts here even where plain digits would be exact, as with 12345678 in the
    // next row.
    QTest::newRow("exponent from 1E+07") << 1e7 << " 1E+07";
    QTest::newRow("exponent form with digits") << 12345678.0 << " 1.2345678E+07";
    // The nearest single is 123456792, which eight digits write as 1.2345679E+08.
    QTest::newRow("exponent form of a rounded single") << 123456789.0 << " 1.2345679E+08";
    QTest::newRow("tiny") << 1.5e-10 << " 1.5E-10";
    QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << " 0";
    // Finite as a double but too large for a single, so it is written as 0 like an infinity, and
    // neither value survives a round trip.
    QTest::newRow("beyond a single") << 1e300 << " 0";
}

void TestNumberText::fromNumber()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(NumberText::fromNumber(value), expected);
}

// Negative zero has no row here, because it is written as " 0" and reads back as positive zero,
// which sameSingle tells apart.
void TestNumberText::fromNumberReadsBack_data()
{
    QTest::addColumn<float>("value");

    QTest::newRow("default width") << 1874.835F;
    // This is the single right after the one for 1874.835, so cutting the text to seven digits
    // would read back as the row above.
    QTest::newRow("needs eight digits") << 1874.8351F;
    QTest::newRow("next single after 2.5") << std::nextafter(2.5F, 3.0F);
    QTest::newRow("tenth") << 0.1F;
    QTest::newRow("third") << 1.0F / 3.0F;
    QTest::newRow("negative") << -7409.764F;
    QTest::newRow("largest exact integer") << 16777215.0F;
    QTest::newRow("largest single") << std::numeric_limits<float>::max();
    QTest::newRow("smallest normal") << std::numeric_limits<float>::min();
    QTest::newRow("smallest subnormal") << std::numeric_limits<float>::denorm_min();
}

void TestNumberText::fromNumberReadsBack()
{
    QFETCH(float, value);
    const QString text = NumberText::fromNumber(value);
    const float back = static_cast<float>(NumberText::parseNumber(text));
    QVERIFY2(sameSingle(back, value), qPrintable(text));
}

void TestNumberText::everyWidthReadsBack()
{
    // Widths come from the list in quarter steps at most; each must come back as the same 16-bit width.
    for (int quarter = -32768 * 4; quarter < 32768 * 4; ++quarter) {
        // Quarters are exact in a single over this whole range: 32767.75 needs 17 of its 24
        // significant bits.
        const float width = static_cast<float>(quarter) / 4.0F;
        const QString text = NumberText::fromNumber(width);
        const double back = NumberText::parseNumber(text);
        if (!sameSingle(static_cast<float>(back), width))
            QFAIL(qPrintable(QStringLiteral("%1 written as \"%2\"").arg(double(width)).arg(text)));
        // The last two widths, 32767.5 and 32767.75, round out of range; both sides are then empty
        // optionals, which compare equal.
        if (NumberText::toInt16(back) != NumberText::toInt16(width))
            QFAIL(qPrintable(QStringLiteral("%1 rounds differently").arg(double(width))));
    }
}

void TestNumberText::checkMarks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("checked");

    // The output of fromBool goes straight into isTrue, which ties writer and reader together. The
    // literal rows show that the match is exact in case and length.
    QTest::newRow("True") << NumberText::fromBool(true) << true;
    QTest::newRow("False") << NumberText::fromBool(false) << false;
    QTest::newRow("lower case") << "true" << false;
    QTest::newRow("upper case") << "TRUE" << false;
    QTest::newRow("with a blank") << "True " << false;
    QTest::newRow("number") << "1" << false;
    QTest::newRow("missing") << "" << false;
}

void TestNumberText::checkMarks()
{
    QFETCH(QString, text);
    QFETCH(bool, checked);
    QCOMPARE(NumberText::isTrue(text), checked);
}

// Runs without a GUI application, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestNumberText)
#include "tst_NumberText.moc"
