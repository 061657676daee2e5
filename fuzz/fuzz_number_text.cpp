// Any text typed into an entry or left in a result cell, converted under any of several locales: nothing crashes,
// whatever is accepted is a finite number, the four conversions agree with each other, and a number written back
// as text reads back as the same number. The first byte picks the locale (a letter, see FuzzLocales.h), the rest is the
// text in UTF-8; when there are eight bytes after the first they are also taken as a double for the conversion to text.

#include "evaluation/NumberText.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzLocales.h"

#include <QString>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using NumberText::Status;

// The written text has 15 significant digits: a value too small for a normal double may read back as zero, and
// one within rounding of the largest double is written as 1.79769313486232e308, which is too large to read.
bool readsBackAs(double value, const QLocale& locale)
{
    const QString text = NumberText::fromDouble(value, locale);
    if (!std::isfinite(value))
        return text.isEmpty();
    const NumberText::Conversion<double> back = NumberText::toDouble(text, locale);
    if (back.status == NumberText::Status::OutOfRange)
        return std::fabs(value) >= 1.797693134862315e308;
    return back.ok() && std::fabs(back.value - value) <= std::max(std::fabs(value) * 1e-14, DBL_MIN);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QLocale& locale = fuzzLocale(data[0]);
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));

    const NumberText::Conversion<double> asDouble = NumberText::toDouble(text, locale);
    const NumberText::Conversion<qint32> asCount32 = NumberText::toCount32(text, locale);
    const NumberText::Conversion<qint16> asCount16 = NumberText::toCount16(text, locale);
    const NumberText::Conversion<qint64> asFixed4 = NumberText::toFixed4(text, locale);

    // One reading of the text behind all four: what is not a number to one is not a number to any.
    const bool isNumber = asDouble.status != Status::NotANumber;
    FUZZ_CHECK((asCount32.status != Status::NotANumber) == isNumber);
    FUZZ_CHECK((asCount16.status != Status::NotANumber) == isNumber);
    FUZZ_CHECK((asFixed4.status != Status::NotANumber) == isNumber);

    if (asDouble.ok()) {
        FUZZ_CHECK(std::isfinite(asDouble.value));
        FUZZ_CHECK(readsBackAs(asDouble.value, locale));
    }
    // A count is the number rounded to a whole one; half a unit apart at most.
    if (asCount32.ok()) {
        FUZZ_CHECK(asDouble.ok());
        FUZZ_CHECK(std::fabs(double(asCount32.value) - asDouble.value) <= 0.5 + std::fabs(asDouble.value) * 1e-15);
    }
    if (asCount16.ok())
        FUZZ_CHECK(asCount32.ok() && asCount32.value == asCount16.value);
    else if (asCount16.status == Status::OutOfRange && asCount32.ok())
        FUZZ_CHECK(asCount32.value < INT16_MIN || asCount32.value > INT16_MAX);
    if (asFixed4.ok()) {
        FUZZ_CHECK(asDouble.ok());
        const double fixed = double(asFixed4.value) / double(NumberText::Fixed4Scale);
        FUZZ_CHECK(std::fabs(fixed - asDouble.value) <= 0.5e-4 + std::fabs(asDouble.value) * 1e-15);
    }

    if (size >= 1 + sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data + 1, sizeof value);
        FUZZ_CHECK(readsBackAs(value, locale));
    }
    return 0;
}
