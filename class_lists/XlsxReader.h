// Class lists as Excel books (.xlsx): the first sheet's cells as text, shared and inline strings alike, numbers as the
// sheet writes them without a format, and numbers shown as dates (the book stores a date as a day number) as ISO dates.
#pragma once

#include "class_lists/SheetData.h"

#include <QString>

class ZipEntries;

namespace XlsxReader {

SheetData read(const ZipEntries& book);

} // namespace XlsxReader
