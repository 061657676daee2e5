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

// nullopt when the sum leaves the range of T.
template <typename T> std::optional<T> addChecked(T a, T b)
{
    T sum{};
    if (qAddOverflow(a, b, &sum))
        return std::nullopt;
    return sum;
}

} // namespace NumberText
