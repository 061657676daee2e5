// A class list file read as a sheet of text cells, whatever it is: an .xlsx or .ods book, an .xls book, or text. The
// content decides, not the name's ending: school systems often save text or one book format under another's ending.
#pragma once

#include "class_lists/SheetData.h"

#include <QString>

namespace SheetFile {

SheetData read(const QString& path);

} // namespace SheetFile
