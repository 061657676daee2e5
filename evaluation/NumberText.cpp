#include "evaluation/NumberText.h"

#include <QCoreApplication>

#include <algorithm>
#include <charconv>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace NumberText {
namespace {

// A number in plain form, split into its ASCII digits. The integer digits carry no leading zeros.
struct PlainNumber
{
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
};

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

qsizetype takeDigits(QStringView text, qsizetype pos, std::string& digits)
{
    // Stops at the first character that is not an ASCII digit, so digits of other scripts end the
    // run.
    while (pos < text.size() && isAsciiDigit(text[pos]))
        digits.push_back(char(text[pos++].unicode()));
    return pos;
}

// The token at pos among the candidates, longest first so that a locale sign such as "\u061C-" wins over "-".
qsizetype matchAt(QStringView text, qsizetype pos, std::initializer_list<QStringView> candidates)
{
    qsizetype best = 0;
    for (QStringView candidate : candidates) {
        // An empty locale token would match at every position, so it is skipped; the result is 0
        // when nothing matches.
        if (!candidate.isEmpty() && candidate.size() > best && text.sliced(pos).startsWith(candidate))
            best = candidate.size();
    }
    return best;
}

std::optional<PlainNumber> parsePlain(QStringView text, const QLocale& locale)
{
    text = text.trimmed();
    const QString minus = locale.negativeSign();
    const QString plus = locale.positiveSign();
    const QString point = locale.decimalPoint();

    PlainNumber number;
    qsizetype pos = 0;
    // The locale's sign and the ASCII one are both accepted, as are the locale's point and "."
    // below. A group separator is not accepted: in an English locale, "1,000" stops at the comma
    // and fails.
    if (qsizetype len = matchAt(text, pos, {minus, u"-"})) {
        number.negative = true;
        pos += len;
    } else if (qsizetype len = matchAt(text, pos, {plus, u"+"})) {
        pos += len;
    }
    pos = takeDigits(text, pos, number.integerDigits);
    if (qsizetype len = matchAt(text, pos, {point, u"."}))
        pos = takeDigits(text, pos + len, number.fractionDigits);

    // Trailing text fails, and so does a sign or point with no digits ("-", "."). "5." and ".5"
    // pass.
    if (pos != text.size() || (number.integerDigits.empty() && number.fractionDigits.empty()))
        return std::nullopt;
    // When every digit is a zero, find_first_not_of gives npos and all are erased: "0" leaves an
    // empty string, and "007" leaves "7".
    number.integerDigits.erase(0, number.integerDigits.find_first_not_of('0'));
    return number;
}

// |number| * 10^places, rounded half to even on the digits beyond; nullopt when it does not fit 64 bits.
std::optional<quint64> scaledMagnitude(const PlainNumber& number, std::size_t places)
{
    quint64 magnitude = 0;
    auto push = [&magnitude](char digit) {
        return !qMulOverflow(magnitude, quint64(10), &magnitude) &&
               !qAddOverflow(magnitude, quint64(digit - '0'), &magnitude);
    };
    for (char digit : number.integerDigits) {
        if (!push(digit))
            return std::nullopt;
    }
    const std::string& fraction = number.fractionDigits;
    // Missing fraction digits count as zeros: with 4 places, "1.5" becomes 15000.
    for (std::size_t i = 0; i < places; ++i) {
        if (!push(i < fraction.size() ? fraction[i] : '0'))
            return std::nullopt;
    }
    if (fraction.size() > places) {
        const char first = fraction[places];
        const bool beyondHalf = fraction.find_first_not_of('0', places + 1) != std::string::npos;
        // With 0 places, "2.5" gives 2, "3.5" gives 4 (odd rounds up to even), and "2.51" gives 3
        // because a nonzero digit lies beyond the 5.
        const bool up = first > '5' || (first == '5' && (beyondHalf || magnitude % 2 == 1));
        if (up && qAddOverflow(magnitude, quint64(1), &magnitude))
            return std::nullopt;
    }
    return magnitude;
}

template <typename T> Conversion<T> toScaledInteger(QStringView text, const QLocale& locale, std::size_t places)
{
    const std::optional<PlainNumber> number = parsePlain(text, locale);
    if (!number)
        return {T{}, Status::NotANumber};
    const std::optional<quint64> magnitude = scaledMagnitude(*number, places);
    // A negative value may reach one past the maximum: for qint16, a magnitude of 32768 is allowed
    // only with a minus sign and becomes -32768.
    const quint64 limit = quint64(std::numeric_limits<T>::max()) + (number->negative ? 1 : 0);
    if (!magnitude || *magnitude > limit)
        return {T{}, Status::OutOfRange};
    // "-0" is returned as a plain 0.
    if (!number->negative || *magnitude == 0)
        return {T(*magnitude), Status::Ok};
    // Written this way so that the most negative value never passes through its unrepresentable opposite.
    return {T(-T(*magnitude - 1) - 1), Status::Ok};
}

} // namespace

Conversion<double> toDouble(QStringView text, const QLocale& locale)
{
    const std::optional<PlainNumber> number = parsePlain(text, locale);
    if (!number)
        return {0.0, Status::NotANumber};

    // Missing integer digits become "0". The appended '0' leaves the value unchanged and gives the
    // point at least one digit after it: ".5" becomes "0.50", and "5." becomes "5.0".
    const std::string plain =
        (number->integerDigits.empty() ? std::string("0") : number->integerDigits) + '.' + number->fractionDigits + '0';
    double value = 0.0;
    // from_chars ignores the C locale and always reads '.', which is why the text was rebuilt with
    // one.
    const auto [end, error] =
        std::from_chars(plain.data(), plain.data() + plain.size(), value, std::chars_format::fixed);
    if (error == std::errc::result_out_of_range) {
        // Only a number of at least 1 can overflow; anything smaller was merely too tiny and is zero.
        if (!number->integerDigits.empty())
            return {0.0, Status::OutOfRange};
        value = 0.0;
    } else if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value)) {
        return {0.0, Status::OutOfRange};
    }
    // The sign is applied afterwards, so "-0" gives -0.0.
    return {number->negative ? -value : value, Status::Ok};
}

Conversion<qint32> toCount32(QStringView text, const QLocale& locale)
{
    return toScaledInteger<qint32>(text, locale, 0);
}

Conversion<qint16> toCount16(QStringView text, const QLocale& locale)
{
    return toScaledInteger<qint16>(text, locale, 0);
}

Conversion<qint64> toFixed4(QStringView text, const QLocale& locale)
{
    return toScaledInteger<qint64>(text, locale, 4);
}

QString fromDouble(double value, const QLocale& locale)
{
    if (!std::isfinite(value))
        return {};
    // -0.0 also compares equal to zero and prints as "0".
    if (value == 0.0)
        return QStringLiteral("0");

    // Scientific notation with 14 places gives exactly the 15 significant digits and where the point goes.
    char buffer[40];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    Q_ASSERT(error == std::errc());
    std::string_view text(buffer, end - buffer);
    const bool negative = text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    const std::size_t e = text.find('e');
    // The first digit and the 14 after the point, with trailing zeros dropped. For 12.5,
    // "1.25000000000000e+01" gives digits "125" and exponent 1, so the output is "12" and "5". For
    // 0.05 the exponent is -2, so the output is "0" and "05". For 1500 the output is "1500".
    std::string digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
    digits.erase(digits.find_last_not_of('0') + 1);
    std::string_view exponentText = text.substr(e + 1);
    // from_chars does not accept a leading '+', so it is removed first.
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);

    std::string integerPart;
    std::string fractionPart;
    if (exponent >= 0) {
        const std::size_t integerDigits = std::size_t(exponent) + 1;
        if (digits.size() <= integerDigits) {
            integerPart = digits + std::string(integerDigits - digits.size(), '0');
        } else {
            integerPart = digits.substr(0, integerDigits);
            fractionPart = digits.substr(integerDigits);
        }
    } else {
        integerPart = "0";
        fractionPart = std::string(std::size_t(-exponent - 1), '0') + digits;
    }

    QString result;
    if (negative)
        result += locale.negativeSign();
    result += QLatin1StringView(integerPart.data(), qsizetype(integerPart.size()));
    if (!fractionPart.empty()) {
        result += locale.decimalPoint();
        result += QLatin1StringView(fractionPart.data(), qsizetype(fractionPart.size()));
    }
    return result;
}

QString fixed(double value, int decimals, const QLocale& locale)
{
    if (!std::isfinite(value))
        return {};
    // QString::number writes ASCII digits with a point and no group separator whatever the locale.
    QString text = QString::number(std::abs(value), 'f', std::max(decimals, 0));
    // Checked before the sign is added, so -0.04 at one decimal shows "0.0" rather than "-0.0".
    const bool zero = std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c == u'0' || c == u'.'; });
    text.replace(u'.', locale.decimalPoint());
    if (value < 0 && !zero)
        text.prepend(locale.negativeSign());
    return text;
}

void keepCNumericLocale()
{
    // This is process-wide and affects every later number formatting and parsing done by the C
    // library in the program.
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace NumberText

namespace {

// Any application object made by a program that links the number conversions, the tests' own included.
void keepCNumericLocaleAtStart()
{
    NumberText::keepCNumericLocale();
}

} // namespace

// Registers the function to run from each QCoreApplication constructor, including the constructors
// of its subclasses.
Q_COREAPP_STARTUP_FUNCTION(keepCNumericLocaleAtStart)
