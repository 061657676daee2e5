/*
 * Reads the first table of an OpenDocument spreadsheet into rows of text. It takes content.xml
 * from the archive and walks its XML once. Only rows directly inside the first table are read; a
 * cell's text comes from its paragraphs, except dates and numbers, which come from the values the
 * cell stores. Blank cells and rows are held back as pending counts, so trailing blanks never
 * reach the result. The sheet keeps the rows read before a size limit or an XML error.
 */
#include "class_lists/OdsReader.h"

#include "class_lists/SheetNumber.h"
#include "class_lists/ZipEntries.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace OdsReader {

namespace {

const QLatin1String TableNamespace("urn:oasis:names:tc:opendocument:xmlns:table:1.0");
const QLatin1String OfficeNamespace("urn:oasis:names:tc:opendocument:xmlns:office:1.0");
const QLatin1String TextNamespace("urn:oasis:names:tc:opendocument:xmlns:text:1.0");

// The text of a cell's paragraphs, with the spaces, tabs and line breaks they hold as elements.
QString paragraphs(QXmlStreamReader& xml)
{
    QString text;
    // Counts the elements opened inside the cell, so the end element met at depth 0 is the cell's
    // own.
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("annotation")) {
                xml.skipCurrentElement(); // a comment on the cell, not its value
                continue;
            }
            ++depth;
            // A later paragraph starts a new line, but a leading one adds none. In "s", the "c"
            // attribute is a count of spaces; a missing or zero count (toInt gives 0) still makes
            // one space.
            if (xml.name() == QLatin1String("p") && !text.isEmpty())
                text += QLatin1Char('\n');
            else if (xml.name() == QLatin1String("s"))
                text += QString(std::max(1, xml.attributes().value(TextNamespace, QLatin1String("c")).toInt()),
                                QLatin1Char(' '));
            else if (xml.name() == QLatin1String("tab"))
                text += QLatin1Char('\t');
            else if (xml.name() == QLatin1String("line-break"))
                text += QLatin1Char('\n');
        } else if (token == QXmlStreamReader::EndElement) {
            // Post-decrement: at depth 0 this end is the element the caller was on when it called.
            if (depth-- == 0)
                break; // the cell's own end
        } else if (token == QXmlStreamReader::Characters) {
            text += xml.text();
        }
    }
    return text;
}

int repeats(const QXmlStreamReader& xml, QLatin1String attribute)
{
    // A missing or unreadable count reads as 0 through toInt, which std::max turns into 1.
    return std::max(1, xml.attributes().value(TableNamespace, attribute).toInt());
}

} // namespace

SheetData read(const ZipEntries& book)
{
    SheetData sheet;
    const auto content = book.read(QStringLiteral("content.xml"));
    if (!content) {
        sheet.error = QStringLiteral("La hoja de cálculo está dañada: no se puede leer su contenido.");
        return sheet;
    }
    QXmlStreamReader xml(*content);
    int tableDepth = 0; // inside the first table: 1, deeper in a table within it: more
    // Empty rows and cells are written as one element repeated, to the end of the sheet: they count only where
    // something follows them.
    qsizetype pendingRows = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        const bool table = xml.name() == QLatin1String("table") && xml.namespaceUri() == TableNamespace;
        // The end of the first table stops the whole read, so later tables are never looked at;
        // the end of a table nested in it only steps back to depth 1.
        if (token == QXmlStreamReader::EndElement && table && --tableDepth == 0)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (table) {
            ++tableDepth;
            continue;
        }
        // Rows outside the first table, and rows of tables nested in it, are skipped.
        if (tableDepth != 1 || xml.name() != QLatin1String("table-row"))
            continue;
        const int rowRepeats = repeats(xml, QLatin1String("number-rows-repeated"));
        QStringList row;
        qsizetype pendingCells = 0;
        while (!xml.atEnd()) {
            const auto cellToken = xml.readNext();
            if (cellToken == QXmlStreamReader::EndElement && xml.name() == QLatin1String("table-row"))
                break;
            if (cellToken != QXmlStreamReader::StartElement)
                continue;
            // Covered cells, hidden under a merged one, still take a position, so the columns
            // after them keep their index.
            const bool covered = xml.name() == QLatin1String("covered-table-cell");
            if (xml.name() != QLatin1String("table-cell") && !covered)
                continue;
            const int cellRepeats = repeats(xml, QLatin1String("number-columns-repeated"));
            // Copied before paragraphs() moves the reader past the cell's start element, which
            // would leave attributes() describing another token.
            const QXmlStreamAttributes attributes = xml.attributes();
            const auto type = attributes.value(OfficeNamespace, QLatin1String("value-type"));
            QString value = paragraphs(xml);
            // The stored value, not the text shown, so a date or number reads the same whatever
            // display format the sheet uses.
            if (type == QLatin1String("date"))
                value = attributes.value(OfficeNamespace, QLatin1String("date-value")).toString();
            else if (type == QLatin1String("float") || type == QLatin1String("percentage") ||
                     type == QLatin1String("currency"))
                value = SheetNumber::text(attributes.value(OfficeNamespace, QLatin1String("value")).toDouble());
            value = value.trimmed();
            // Only written out before a later non-empty cell: "a", a blank repeated 1000 times,
            // "b" gives 1002 cells, but "a" followed by the same blanks alone gives one.
            if (value.isEmpty()) {
                pendingCells += cellRepeats;
                continue;
            }
            // A row that would pass MaxColumns keeps the cells read so far.
            if (row.size() + pendingCells + cellRepeats > SheetData::MaxColumns)
                break;
            row.append(QStringList(pendingCells, QString()) << QStringList(cellRepeats, value));
            pendingCells = 0;
        }
        // A row with no value waits as pending, so blank rows at the end of the sheet are dropped.
        if (row.isEmpty()) {
            pendingRows += rowRepeats;
            continue;
        }
        // The repeat count is cut to MaxRows before it is added, so a huge count cannot push the
        // sum out of range.
        const qsizetype copies = std::min<qsizetype>(rowRepeats, SheetData::MaxRows);
        // Where the rows would not fit, reading stops and the sheet keeps those already taken.
        if (sheet.rows.size() + pendingRows + copies > SheetData::MaxRows)
            break;
        sheet.rows.append(QList<QStringList>(pendingRows, QStringList()));
        pendingRows = 0;
        for (qsizetype i = 0; i < copies; ++i)
            sheet.rows.append(row);
    }
    // Rows read before the error are still returned, together with the message.
    if (xml.hasError())
        sheet.error = QStringLiteral("La hoja de cálculo está dañada: no se puede leer su contenido.");
    return sheet;
}

} // namespace OdsReader
