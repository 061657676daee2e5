// A number stored in a spreadsheet's cell written as the sheet shows it by default: whole numbers without decimals
// (an identifier 12345678, a day number 41640), others with the digits they need.
#pragma once

#include <QString>

namespace SheetNumber {

QString text(double value);

} // namespace SheetNumber
