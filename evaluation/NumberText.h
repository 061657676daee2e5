#pragma once
// Conversions between the texts the teacher types or the result cells show and the numbers the evaluation works with.
// Every function takes the locale explicitly; the screens pass QLocale(), the user's own format unless a test sets
// another default.

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QtNumeric>

#include <optional>

namespace NumberText {

enum class Status { Ok, NotANumber, OutOfRange };

template <typename T> struct Conversion
{
    T value{};
    Status status = Status::NotANumber;

    bool ok() const { return status == Status::Ok; }
};

// A four-place fixed-point value is a count of ten-thousandths.
inline constexpr qint64 Fixed4Scale = 10000;

// Accepts only the plain form: blanks around, an optional sign, digits and at most one decimal separator. The
// separator is the locale's or ".", because times are written m.ss with a point everywhere (norms, methodology,
// stored records), so "1.55" is 1.55 even where the locale writes "1,55". Group separators, exponents, "inf", "nan"
// and hexadecimal are refused; a value too large for a double is OutOfRange.
Conversion<double> toDouble(QStringView text, const QLocale& locale);

// Counts: a fraction is rounded to the nearest whole number, a half to the even one (10.5 -> 10, 11.5 -> 12).
// The rounding works on the decimal digits as typed, so "10.5000001" is 11 even though no double tells it apart.
Conversion<qint32> toCount32(QStringView text, const QLocale& locale);
Conversion<qint16> toCount16(QStringView text, const QLocale& locale);

// Rounded to four places, a half to the even digit.
Conversion<qint64> toFixed4(QStringView text, const QLocale& locale);

// At most 15 significant digits, no trailing zeros, never an exponent, no group separator, the locale's decimal
// separator and minus sign: 81.0/3 -> "27", 55.0/3 -> "18.3333333333333". Empty for infinity and NaN.
QString fromDouble(double value, const QLocale& locale);

// value with exactly that many decimals, rounded half away from zero, the locale's decimal separator and minus sign,
// ASCII digits and no group separator, so that toDouble reads it back in the same locale: (8.75, 1) -> "8,8" in
// Spain, "8.8" in Mexico.
QString fixed(double value, int decimals, const QLocale& locale);

// The C library reads and writes numbers by LC_NUMERIC (printf, strtod), which QCoreApplication sets from the
// environment: with LANG=es_ES.UTF-8 a C library writing a file for another program (libxlsxwriter) would write
// "9,4". Sets it back to "C" for the whole process. It runs by itself whenever an application object is made in a
// program linked with this library, right after Qt has set the locale, and the program's set-up calls it again. The
// teacher's own format is QLocale's, which this leaves alone.
void keepCNumericLocale();

// nullopt when the sum leaves the range of T.
template <typename T> std::optional<T> addChecked(T a, T b)
{
    T sum{};
    if (qAddOverflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

} // namespace NumberText
