// Class lists in the old Excel format (.xls), read through FreeXL: the first sheet's cells as text.
#pragma once

#include "class_lists/SheetData.h"

#include <QString>

namespace XlsReader {

SheetData read(const QString& path);

} // namespace XlsReader
