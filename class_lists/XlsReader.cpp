/*
 * Reads the first worksheet of an .xls book through FreeXL, loaded at run time, into rows of text.
 * Every cell within the dimensions the library reports becomes one string, so all rows have the
 * same length. The handle that freexl_open gives is closed on each path after it.
 */
#include "class_lists/XlsReader.h"

#include "class_lists/SheetNumber.h"
#include "libraries/FreexlFunctions.h"

#include <QFile>
#include <QFileInfo>

namespace XlsReader {

namespace {

// Whole and fractional numbers go through number formatting. Text, shared text and the date and
// time kinds use the text FreeXL gives, trimmed. Empty cells and any other kind give an empty
// string.
QString cellText(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return SheetNumber::text(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value).trimmed();
    default:
        return {};
    }
}

} // namespace

SheetData read(const QString& path)
{
    SheetData sheet;
    const FreexlFunctions* freexl = FreexlFunctions::load();
    if (!freexl) {
        sheet.error = QStringLiteral("No se puede leer «%1»: %2, que KEVRA1 necesita para leer libros de Excel .xls. "
                                     "Puede guardar la lista como .xlsx o CSV y leerla así.")
                          .arg(QFileInfo(path).fileName(), FreexlFunctions::missing());
        return sheet;
    }
    const void* handle = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (freexl->freexl_open(name.constData(), &handle) != FREEXL_OK) {
        // A handle that comes back alongside a failure is still closed.
        if (handle)
            freexl->freexl_close(handle);
        sheet.error = QStringLiteral("No es un libro de Excel (.xls) que se pueda leer.");
        return sheet;
    }
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl->freexl_select_active_worksheet(handle, 0) != FREEXL_OK ||
        freexl->freexl_worksheet_dimensions(handle, &rows, &columns) != FREEXL_OK) {
        freexl->freexl_close(handle);
        sheet.error = QStringLiteral("El libro de Excel no tiene ninguna hoja que se pueda leer.");
        return sheet;
    }
    sheet.rows.reserve(rows);
    for (unsigned int r = 0; r < rows; ++r) {
        QStringList row;
        row.reserve(columns);
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            // A cell that cannot be read stays empty, so the cells after it keep their columns.
            row.append(freexl->freexl_get_cell_value(handle, r, c, &cell) == FREEXL_OK ? cellText(cell) : QString());
        }
        sheet.rows.append(row);
    }
    freexl->freexl_close(handle);
    return sheet;
}

} // namespace XlsReader
