// Class lists as Excel books (.xlsx): the first sheet's cells as text, shared and inline strings alike, numbers (and
// so dates, which the book stores as day numbers) as the sheet writes them without a format.
#pragma once

#include "class_lists/SheetData.h"

#include <QString>

class ZipEntries;

namespace XlsxReader {

SheetData read(const ZipEntries& book);

} // namespace XlsxReader
