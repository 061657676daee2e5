// Class lists as OpenDocument spreadsheets (.ods): the first table's cells as text, dates as the ISO date they store.
#pragma once

#include "class_lists/SheetData.h"

class ZipEntries;

namespace OdsReader {

SheetData read(const ZipEntries& book);

} // namespace OdsReader
