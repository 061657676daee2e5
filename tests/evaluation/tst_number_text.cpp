// Conversions between typed or shown texts and numbers, under locales with "." and with "," as decimal separator.

#include "evaluation/NumberText.h"

#include <QTest>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include <limits>

using NumberText::Status;

namespace {

// The rows use each of these locales to test its own decimal separator, minus sign or group
// separator: a point (English, Mexico), a comma (Spain, Sweden), a minus that is not a hyphen
// (Sweden) and a separator outside ASCII (Egypt).
const QLocale English(QLocale::English, QLocale::UnitedStates);
const QLocale Spain(QLocale::Spanish, QLocale::Spain);
const QLocale Mexico(QLocale::Spanish, QLocale::Mexico);
const QLocale Sweden(QLocale::Swedish, QLocale::Sweden);
const QLocale Egypt(QLocale::Arabic, QLocale::Egypt);

} // namespace

// Each private slot ending in _data builds a table, and QTest runs the slot of the same name
// without the suffix once per row, reading the row's columns through QFETCH.
class NumberTextTest : public QObject
{
    Q_OBJECT

private slots:
    void toDouble_data();
    void toDouble();
    void toCount_data();
    void toCount();
    void toFixed4_data();
    void toFixed4();
    void addCheckedRefusesOverflow();
    void fromDouble_data();
    void fromDouble();
    void writtenTextReadsBack_data();
    void writtenTextReadsBack();
    void fixed_data();
    void fixed();
    void theCLibraryWritesNumbersWithAPointWhateverTheEnvironment();
};

// The value column is read only when the status is Ok, so failing rows carry 0.0, which is never
// compared.
void NumberTextTest::toDouble_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Status>("status");
    QTest::addColumn<double>("value");

    QTest::newRow("point, en") << "1.55" << English << Status::Ok << 1.55;
    QTest::newRow("comma, es_ES") << "1,55" << Spain << Status::Ok << 1.55;
    // A point is read as a decimal point even under a comma locale, so "1.000" under Spain is one,
    // not a thousand; mixing both separators (the row "1.000,5") is refused rather than read as
    // grouping.
    QTest::newRow("point, es_ES") << "1.55" << Spain << Status::Ok << 1.55;
    QTest::newRow("point, es_MX") << "1.55" << Mexico << Status::Ok << 1.55;
    QTest::newRow("point is never grouping, es_ES") << "1.000" << Spain << Status::Ok << 1.0;
    // The slot compares with ==, so the parsed double must be the very double that the literal
    // 2.21 gives, not just a nearby one.
    QTest::newRow("exact threshold digits") << "2.21" << English << Status::Ok << 2.21;
    QTest::newRow("integer") << "12" << English << Status::Ok << 12.0;
    QTest::newRow("no integer digits") << ".5" << English << Status::Ok << 0.5;
    QTest::newRow("no fraction digits") << "5." << English << Status::Ok << 5.0;
    QTest::newRow("negative") << "-1.5" << English << Status::Ok << -1.5;
    QTest::newRow("plus sign") << "+1.5" << English << Status::Ok << 1.5;
    // U+2212 is the locale's own minus sign, and under Sweden it is accepted together with the
    // comma.
    QTest::newRow("locale minus, sv") << "\u22121,5" << Sweden << Status::Ok << -1.5;
    // The text starts with U+061C, then an ASCII hyphen, then U+066B as the decimal separator, and
    // must still read as -1.5.
    QTest::newRow("locale minus and point, ar_EG") << "\u061C-1\u066B5" << Egypt << Status::Ok << -1.5;
    // Blanks and tabs are trimmed at either end, but the rows "blank inside" and "blank after
    // sign" show that a blank between the sign and the digits, or among the digits, is refused.
    QTest::newRow("record padding") << "1.55    " << English << Status::Ok << 1.55;
    QTest::newRow("blanks both sides") << " \t2.2  " << Spain << Status::Ok << 2.2;
    QTest::newRow("leading zeros") << "007.5" << English << Status::Ok << 7.5;
    // A text of 400 zeros then a 1 is below the smallest double and reads as 0 with Ok, while too
    // large a value (the last row) gives OutOfRange: underflow is accepted, overflow is not.
    QTest::newRow("underflows to zero") << "0." + QString(400, u'0') + "1" << English << Status::Ok << 0.0;

    QTest::newRow("empty") << "" << English << Status::NotANumber << 0.0;
    QTest::newRow("blank") << "        " << Spain << Status::NotANumber << 0.0;
    QTest::newRow("letters") << "abc" << English << Status::NotANumber << 0.0;
    QTest::newRow("trailing letter") << "1.5a" << English << Status::NotANumber << 0.0;
    QTest::newRow("blank inside") << "1 5" << English << Status::NotANumber << 0.0;
    QTest::newRow("blank after sign") << "- 1" << English << Status::NotANumber << 0.0;
    QTest::newRow("sign alone") << "-" << English << Status::NotANumber << 0.0;
    QTest::newRow("point alone") << "." << English << Status::NotANumber << 0.0;
    QTest::newRow("two signs") << "--1" << English << Status::NotANumber << 0.0;
    QTest::newRow("two points") << "1.5.5" << English << Status::NotANumber << 0.0;
    QTest::newRow("point and comma, es_ES") << "1.000,5" << Spain << Status::NotANumber << 0.0;
    // Group separators are refused under every locale tested, so "1,000" is never read as one
    // thousand, and under Mexico "1,55" is not read as 1.55.
    QTest::newRow("group separator, en") << "1,000" << English << Status::NotANumber << 0.0;
    QTest::newRow("comma is grouping, es_MX") << "1,55" << Mexico << Status::NotANumber << 0.0;
    QTest::newRow("group separator, sv") << "1\u00A0000" << Sweden << Status::NotANumber << 0.0;
    // Exponents, inf, nan and hexadecimal, all of which C strtod would accept, are refused here;
    // only plain decimal notation is a number.
    QTest::newRow("exponent") << "1e5" << English << Status::NotANumber << 0.0;
    QTest::newRow("exponent with fraction") << "1.5E-3" << English << Status::NotANumber << 0.0;
    QTest::newRow("inf") << "inf" << English << Status::NotANumber << 0.0;
    QTest::newRow("negative infinity") << "-infinity" << English << Status::NotANumber << 0.0;
    QTest::newRow("nan") << "nan" << English << Status::NotANumber << 0.0;
    QTest::newRow("hexadecimal") << "0x10" << English << Status::NotANumber << 0.0;
    // U+0661 is a digit of another script, and it is refused under English.
    QTest::newRow("other script digits") << "\u0661" << English << Status::NotANumber << 0.0;
    QTest::newRow("beyond double") << "1" + QString(400, u'0') << English << Status::OutOfRange << 0.0;
}

void NumberTextTest::toDouble()
{
    QFETCH(QString, text);
    QFETCH(QLocale, locale);
    QFETCH(Status, status);
    QFETCH(double, value);

    const auto result = NumberText::toDouble(text, locale);
    QCOMPARE(result.status, status);
    if (status == Status::Ok) // exact: a typed threshold must equal the table's double, not merely be near it
        QVERIFY2(result.value == value, qPrintable(QString::number(result.value, 'g', 17)));
}

// The bits column picks toCount16 or toCount32 in the test slot; every other column means the same
// for both widths.
void NumberTextTest::toCount_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Status>("status");
    QTest::addColumn<int>("value");

    QTest::newRow("whole") << 32 << "20" << English << Status::Ok << 20;
    QTest::newRow("padded") << 32 << "  20    " << English << Status::Ok << 20;
    // Halves round to the even neighbour: 10.5 gives 10, 11.5 gives 12, 0.5 gives 0, and negatives
    // mirror this.
    QTest::newRow("half to even, down") << 32 << "10.5" << English << Status::Ok << 10;
    QTest::newRow("half to even, up") << 32 << "11.5" << English << Status::Ok << 12;
    QTest::newRow("half of zero") << 32 << "0.5" << English << Status::Ok << 0;
    QTest::newRow("negative half, down") << 32 << "-10.5" << English << Status::Ok << -10;
    QTest::newRow("negative half, up") << 32 << "-11.5" << English << Status::Ok << -12;
    QTest::newRow("below half") << 32 << "10.49" << English << Status::Ok << 10;
    QTest::newRow("above half") << 32 << "10.51" << English << Status::Ok << 11;
    // As a double this text is exactly 10.5, because near 10 doubles are about 1.8e-15 apart, and
    // so it would round to 10; getting 11 shows that the tie is decided from the digits of the
    // text.
    QTest::newRow("just above half, beyond double") << 32 << "10.50000000000000000001" << English << Status::Ok << 11;
    QTest::newRow("comma, es_ES") << 32 << "10,5" << Spain << Status::Ok << 10;
    QTest::newRow("point, es_ES") << 32 << "11.5" << Spain << Status::Ok << 12;
    QTest::newRow("32-bit max") << 32 << "2147483647" << English << Status::Ok << std::numeric_limits<qint32>::max();
    QTest::newRow("32-bit min") << 32 << "-2147483648" << English << Status::Ok << std::numeric_limits<qint32>::min();
    // A tie between -2147483649 and -2147483648 goes to the even one, which is the 32-bit minimum
    // and so in range; for 2147483647.5 (below), the even neighbour 2147483648 is out of range.
    QTest::newRow("rounds to 32-bit min")
        << 32 << "-2147483648.5" << English << Status::Ok << std::numeric_limits<qint32>::min();
    QTest::newRow("rounds below 32-bit max") << 32 << "2147483646.5" << English << Status::Ok << 2147483646;
    QTest::newRow("32-bit max + 1") << 32 << "2147483648" << English << Status::OutOfRange << 0;
    QTest::newRow("rounds to 32-bit max + 1") << 32 << "2147483647.5" << English << Status::OutOfRange << 0;
    QTest::newRow("32-bit min - 1") << 32 << "-2147483649" << English << Status::OutOfRange << 0;
    // Twenty-three digits do not fit even in 64 bits, yet the result is OutOfRange, not
    // NotANumber.
    QTest::newRow("beyond 64 bits") << 32 << "99999999999999999999999" << English << Status::OutOfRange << 0;
    QTest::newRow("empty") << 32 << "" << English << Status::NotANumber << 0;
    QTest::newRow("letters") << 32 << "veinte" << English << Status::NotANumber << 0;
    QTest::newRow("exponent") << 32 << "1e3" << English << Status::NotANumber << 0;
    QTest::newRow("group separator") << 32 << "1,000" << English << Status::NotANumber << 0;

    QTest::newRow("16-bit max") << 16 << "32767" << English << Status::Ok << 32767;
    QTest::newRow("16-bit min") << 16 << "-32768" << English << Status::Ok << -32768;
    // 32766.5 rounds to the even 32766; 32767.5 rounds to 32768, which is outside qint16, hence
    // OutOfRange two rows below.
    QTest::newRow("16-bit half to even") << 16 << "32766.5" << English << Status::Ok << 32766;
    QTest::newRow("16-bit max + 1") << 16 << "32768" << English << Status::OutOfRange << 0;
    QTest::newRow("rounds to 16-bit max + 1") << 16 << "32767.5" << English << Status::OutOfRange << 0;
    QTest::newRow("16-bit min - 1") << 16 << "-32769" << English << Status::OutOfRange << 0;
    QTest::newRow("16-bit, forty thousand") << 16 << "40000" << English << Status::OutOfRange << 0;
    QTest::newRow("16-bit, letters") << 16 << "x" << English << Status::NotANumber << 0;
}

void NumberTextTest::toCount()
{
    QFETCH(int, bits);
    QFETCH(QString, text);
    QFETCH(QLocale, locale);
    QFETCH(Status, status);
    QFETCH(int, value);

    // Both widths share one int column; every 16-bit row with status Ok lies in -32768..32767, so
    // the qint16 cast below keeps its value.
    if (bits == 16) {
        const auto result = NumberText::toCount16(text, locale);
        QCOMPARE(result.status, status);
        if (status == Status::Ok)
            QCOMPARE(result.value, qint16(value));
    } else {
        const auto result = NumberText::toCount32(text, locale);
        QCOMPARE(result.status, status);
        if (status == Status::Ok)
            QCOMPARE(result.value, qint32(value));
    }
}

// The value is the number times ten thousand as a whole qint64, with four decimals kept: "100"
// gives 1000000, "0.5" gives 5000.
void NumberTextTest::toFixed4_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<Status>("status");
    QTest::addColumn<qint64>("value");

    QTest::newRow("score") << "100" << English << Status::Ok << qint64(1000000);
    // The fifth decimal decides: 14.3333|333 stays at 143333, and 14.6666|667 rounds up to 146667.
    QTest::newRow("third, rounded down") << "14.3333333333333" << English << Status::Ok << qint64(143333);
    QTest::newRow("two thirds, rounded up") << "14.6666666666667" << English << Status::Ok << qint64(146667);
    QTest::newRow("comma, es_ES") << "14,3333" << Spain << Status::Ok << qint64(143333);
    QTest::newRow("fewer places") << "0.5" << English << Status::Ok << qint64(5000);
    // 0.00005 is exactly half a unit and goes to the even 0, 0.00015 is 1.5 units and goes to 2,
    // and 0.000050001 is above half and gives 1.
    QTest::newRow("half to even, down") << "0.00005" << English << Status::Ok << qint64(0);
    QTest::newRow("half to even, up") << "0.00015" << English << Status::Ok << qint64(2);
    QTest::newRow("just above half") << "0.000050001" << English << Status::Ok << qint64(1);
    // -1.23456 is -12345.6 units, which is past the half, so it becomes -12346.
    QTest::newRow("negative") << "-1.23456" << English << Status::Ok << qint64(-12346);
    // 9223372036854775807 units with four decimals reads 922337203685477.5807; one unit more is
    // refused two rows below.
    QTest::newRow("64-bit max") << "922337203685477.5807" << English << Status::Ok
                                << std::numeric_limits<qint64>::max();
    QTest::newRow("64-bit min") << "-922337203685477.5808" << English << Status::Ok
                                << std::numeric_limits<qint64>::min();
    QTest::newRow("64-bit max + 1") << "922337203685477.5808" << English << Status::OutOfRange << qint64(0);
    QTest::newRow("empty") << "" << English << Status::NotANumber << qint64(0);
    QTest::newRow("letters") << "SN" << English << Status::NotANumber << qint64(0);
}

void NumberTextTest::toFixed4()
{
    QFETCH(QString, text);
    QFETCH(QLocale, locale);
    QFETCH(Status, status);
    QFETCH(qint64, value);

    const auto result = NumberText::toFixed4(text, locale);
    QCOMPARE(result.status, status);
    if (status == Status::Ok)
        QCOMPARE(result.value, value);
}

// addChecked returns the sum, or nullopt when it leaves the type's range; a sum that lands exactly
// on a limit is still returned.
void NumberTextTest::addCheckedRefusesOverflow()
{
    using NumberText::addChecked;
    constexpr qint16 max16 = std::numeric_limits<qint16>::max();
    constexpr qint32 max32 = std::numeric_limits<qint32>::max();
    constexpr qint32 min32 = std::numeric_limits<qint32>::min();
    constexpr qint64 max64 = std::numeric_limits<qint64>::max();

    QCOMPARE(addChecked<qint16>(max16, 0), std::optional<qint16>(max16));
    // 20000 + 20000 = 40000, which is past the qint16 maximum 32767.
    QCOMPARE(addChecked<qint16>(20000, 20000), std::nullopt);
    QCOMPARE(addChecked<qint16>(-32768, -1), std::nullopt);
    QCOMPARE(addChecked<qint32>(max32 - 1, 1), std::optional<qint32>(max32));
    QCOMPARE(addChecked<qint32>(max32, 1), std::nullopt);
    QCOMPARE(addChecked<qint32>(min32, -1), std::nullopt);
    QCOMPARE(addChecked<qint64>(max64, 1), std::nullopt);
}

// The expected texts show at most 15 significant digits, with no exponent, no group separator and
// no trailing zeros after the point.
void NumberTextTest::fromDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    // 81/3 is exactly 27, so no point or fraction is written.
    QTest::newRow("whole mean") << 81.0 / 3.0 << English << "27";
    // "18.3333333333333" has 2 digits before the point and 13 after, 15 in all; for 22/3 below it
    // is 1 plus 14, and for 1/3 the leading zero is not counted.
    QTest::newRow("fifteen digits") << 55.0 / 3.0 << English << "18.3333333333333";
    QTest::newRow("comma, es_ES") << 55.0 / 3.0 << Spain << "18,3333333333333";
    QTest::newRow("point, es_MX") << 55.0 / 3.0 << Mexico << "18.3333333333333";
    QTest::newRow("third") << 43.0 / 3.0 << English << "14.3333333333333";
    QTest::newRow("two thirds, rounded") << 44.0 / 3.0 << English << "14.6666666666667";
    QTest::newRow("one digit before the point") << 22.0 / 3.0 << English << "7.33333333333333";
    QTest::newRow("below one") << 1.0 / 3.0 << English << "0.333333333333333";
    QTest::newRow("negative") << -55.0 / 3.0 << English << "-18.3333333333333";
    QTest::newRow("locale minus, sv") << -1.5 << Sweden << "\u22121,5";
    // As a double 0.1 + 0.2 is just above 0.3, and cutting to 15 digits removes that difference.
    QTest::newRow("binary noise dropped") << 0.1 + 0.2 << English << "0.3";
    // Rounded to 15 digits this becomes 10.0000000000000, which is written as "10".
    QTest::newRow("rounds up to a power of ten") << 9.9999999999999995 << English << "10";
    QTest::newRow("largest 32-bit mean") << 2147483647.0 / 3.0 << English << "715827882.333333";
    QTest::newRow("large, no exponent") << 1e20 << English << "100000000000000000000";
    // Digits past the fifteenth become zeros: 123456789012345678 rounds to 123456789012346000.
    QTest::newRow("beyond fifteen digits") << 123456789012345678.0 << English << "123456789012346000";
    QTest::newRow("small, no exponent") << 1.5e-7 << English << "0.00000015";
    QTest::newRow("no group separator") << 1234567.5 << English << "1234567.5";
    QTest::newRow("zero") << 0.0 << Spain << "0";
    // Negative zero is written without a sign.
    QTest::newRow("negative zero") << -0.0 << English << "0";
    // Infinity gives an empty string instead of a number text.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << English << "";
}

void NumberTextTest::fromDouble()
{
    QFETCH(double, value);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);

    QCOMPARE(NumberText::fromDouble(value, locale), text);
}

void NumberTextTest::writtenTextReadsBack_data()
{
    QTest::addColumn<QLocale>("locale");

    QTest::newRow("en") << English;
    QTest::newRow("es_ES") << Spain;
    QTest::newRow("es_MX") << Mexico;
    QTest::newRow("sv") << Sweden;
    QTest::newRow("ar_EG") << Egypt;
}

// What one step writes into a cell, a later step reads back under the same locale.
void NumberTextTest::writtenTextReadsBack()
{
    QFETCH(QLocale, locale);

    // Texts are compared rather than doubles because a 15-digit text such as that of -55/3 reads
    // back to a slightly different double; what must hold is that writing it again gives the same
    // text.
    for (double value : {-55.0 / 3.0, 1234567.25, 27.0}) {
        const QString text = NumberText::fromDouble(value, locale);
        const auto back = NumberText::toDouble(text, locale);
        // The written text is the failure message, so a locale whose output cannot be read back is
        // shown directly.
        QVERIFY2(back.ok(), qPrintable(text));
        QCOMPARE(NumberText::fromDouble(back.value, locale), text);
    }
}

// fixed writes exactly the given number of decimals, rounded, with the locale's separator and
// minus sign.
void NumberTextTest::fixed_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");

    QTest::newRow("tenths, es_ES") << 8.7 << 1 << Spain << "8,7";
    QTest::newRow("tenths, es_MX") << 8.7 << 1 << Mexico << "8.7";
    // Unlike fromDouble, fixed keeps trailing zeros up to the requested decimals.
    QTest::newRow("a nought kept") << 9.0 << 1 << Spain << "9,0";
    // 8.75 is exact in binary; at one decimal it becomes 8.8.
    QTest::newRow("rounded") << 8.75 << 1 << Mexico << "8.8";
    QTest::newRow("hundredths") << 11.51 << 2 << Spain << "11,51";
    QTest::newRow("whole") << 20.0 << 0 << Spain << "20";
    QTest::newRow("negative") << -5.0 << 0 << Spain << "-5";
    QTest::newRow("locale minus, sv") << -1.5 << 1 << Sweden << "\u22121,5";
    // -0.04 rounds to zero at one decimal and is written without a minus sign.
    QTest::newRow("rounded to zero, no sign") << -0.04 << 1 << English << "0.0";
    QTest::newRow("no group separator") << 1234567.5 << 1 << English << "1234567.5";
    // The digits stay ASCII under Egypt; the separator is taken from Egypt.decimalPoint() when the
    // row is built, so the expected text uses the locale's own separator.
    QTest::newRow("ASCII digits, ar_EG") << 12.5 << 1 << Egypt
                                         << QStringLiteral("12") + Egypt.decimalPoint() + QStringLiteral("5");
    // As in fromDouble, infinity gives an empty string.
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << 1 << English << "";
}

void NumberTextTest::fixed()
{
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);

    QCOMPARE(NumberText::fixed(value, decimals, locale), text);
    if (!text.isEmpty())
        QVERIFY(NumberText::toDouble(text, locale).ok());
}

// The application object sets the C library's locale from the environment; the number conversions keep LC_NUMERIC
// "C" after it, so printf and strtod, and the C libraries that write files with them, use the point. CTest runs this
// under C.UTF-8 and again under es_ES.UTF-8 and es_MX.UTF-8, whose numbers the C library would write otherwise.
void NumberTextTest::theCLibraryWritesNumbersWithAPointWhateverTheEnvironment()
{
    // LC_CTYPE still follows the environment, so when it differs from LC_ALL the wanted locale was
    // not available, and the test is skipped instead of failing on the system's setup.
    const QByteArray wanted = qgetenv("LC_ALL");
    const QByteArray found = std::setlocale(LC_CTYPE, nullptr);
    if (!wanted.isEmpty() && found != wanted)
        QSKIP(qPrintable(QStringLiteral("The locale %1 is not generated on this system (scripts/setup.sh test "
                                        "generates es_ES, es_MX and es_AR): localedef -i %2 -f UTF-8 %1")
                             .arg(QString::fromLatin1(wanted), QString::fromLatin1(wanted.split('.').front()))));

    // LC_NUMERIC must be "C" even when the environment names a comma locale.
    QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
    char text[16];
    // Under a comma locale "%.2f" would write a comma; this checks that the point is written.
    std::snprintf(text, sizeof text, "%.2f", 9.45);
    QCOMPARE(QByteArray(text), QByteArray("9.45"));
    // strtod stops at a separator it does not expect, so the exact 9.4 shows that the point was
    // read as the decimal separator.
    QCOMPARE(std::strtod("9.4", nullptr), 9.4);
    // The teacher's own format is left to QLocale, which still follows the environment.
    QCOMPARE(QLocale().name(), QLocale(QString::fromLatin1(wanted.isEmpty() ? found : wanted)).name());
}

// Builds main with a QCoreApplication and no GUI before the slots run; the last slot relies on
// that object having set the locales.
QTEST_GUILESS_MAIN(NumberTextTest)
#include "tst_number_text.moc"
