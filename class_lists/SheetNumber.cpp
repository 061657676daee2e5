/*
 * Whole finite values below 1e15 print as integers, so 12345678.0 gives "12345678"; others print
 * with 15 significant digits.
 */
#include "class_lists/SheetNumber.h"

#include <cmath>

namespace SheetNumber {

QString text(double value)
{
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

} // namespace SheetNumber
