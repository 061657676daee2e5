/*
 * Turns the first worksheet of an .xlsx book into rows of text. readWorkbook finds the first
 * sheet's part and whether days count from 1904, and the shared strings and date styles are each
 * read once before the sheet's XML is streamed cell by cell. Each cell lands at the row and column
 * its own reference names, with empty strings filling any gap, so skipped cells and rows keep
 * later ones in place.
 */
#include "class_lists/XlsxReader.h"

#include "class_lists/SheetNumber.h"
#include "class_lists/ZipEntries.h"

#include <QDate>
#include <QHash>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace XlsxReader {

namespace {

// The sheet1 path stands when the book's parts name no other.
struct Workbook
{
    QString firstSheet = QStringLiteral("xl/worksheets/sheet1.xml"); // as the book's relationships name it
    bool date1904 = false; // the book counts days from 1904 (as old Mac spreadsheets did), not from 1900
};

Workbook readWorkbook(const ZipEntries& book)
{
    Workbook workbook;
    const auto part = book.read(QStringLiteral("xl/workbook.xml"));
    const auto relations = book.read(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!part)
        return workbook;
    QString id;
    // Reading stops at the first <sheet> with an id, so a workbookPr placed after it is not seen.
    // The id attribute is matched by its local name, whatever its namespace prefix.
    for (QXmlStreamReader xml(*part); !xml.atEnd() && id.isEmpty();) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("workbookPr")) {
            const auto date1904 = xml.attributes().value(QLatin1String("date1904"));
            workbook.date1904 = date1904 == QLatin1String("1") || date1904 == QLatin1String("true");
        } else if (xml.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            }
        }
    }
    // Without the relationships part, the default sheet path stands.
    if (!relations)
        return workbook;
    for (QXmlStreamReader xml(*relations); !xml.atEnd();) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship") ||
            xml.attributes().value(QLatin1String("Id")) != id)
            continue;
        const QString target = xml.attributes().value(QLatin1String("Target")).toString();
        // An absolute target drops its slash and a relative one is placed under xl/, so
        // "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
        workbook.firstSheet = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
        break;
    }
    return workbook;
}

// Whether a number format shows a date: one of the built-in date formats, or a format of its own that writes a day,
// a month with a year, or a year (text in quotes, colours and locales in brackets, and escaped letters aside).
bool isDateFormat(int id, const QString& code)
{
    // Built-in format ids in these ranges count as dates whatever code they carry.
    if ((id >= 14 && id <= 17) || id == 22 || (id >= 27 && id <= 36) || (id >= 50 && id <= 58))
        return true;
    if (code.isEmpty())
        return false;
    // Only characters outside quotes and brackets reach bare. "[$-409]d/m/yyyy" leaves "d/m/yyyy"
    // and is a date, while 0" days" leaves "0" and is not.
    QString bare;
    bool quoted = false;
    int brackets = 0;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == u'[')
            ++brackets;
        else if (c == u']')
            brackets = std::max(0, brackets - 1);
        else if (c == u'\\' || c == u'_' || c == u'*')
            ++i; // the next character is shown as it is, or pads
        else if (brackets == 0)
            bare += c.toLower();
    }
    return bare.contains(u'd') || bare.contains(u'y');
}

// For each cell style (a cell's "s"), whether it shows its number as a date.
QList<bool> dateStyles(const ZipEntries& book)
{
    // The list is indexed by style number, with the n-th xf inside cellXfs giving entry n. A book
    // without a styles part gives an empty list, so no cell reads as a date.
    QList<bool> styles;
    const auto part = book.read(QStringLiteral("xl/styles.xml"));
    if (!part)
        return styles;
    QHash<int, QString> codes;
    bool cellFormats = false;
    for (QXmlStreamReader xml(*part); !xml.atEnd();) {
        const auto token = xml.readNext();
        // Checked before the start-element test, so that xf entries outside cellXfs are not
        // counted.
        if (token == QXmlStreamReader::EndElement && xml.name() == QLatin1String("cellXfs"))
            cellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        if (xml.name() == QLatin1String("numFmt")) {
            // A custom format is found only if it is listed before the xf that uses it; otherwise
            // its code is empty and the built-in ids alone decide.
            codes.insert(attributes.value(QLatin1String("numFmtId")).toInt(),
                         attributes.value(QLatin1String("formatCode")).toString());
        } else if (xml.name() == QLatin1String("cellXfs")) {
            cellFormats = true;
        } else if (cellFormats && xml.name() == QLatin1String("xf")) {
            const int id = attributes.value(QLatin1String("numFmtId")).toInt();
            styles.append(isDateFormat(id, codes.value(id)));
        }
    }
    return styles;
}

// The text of a string item (<si> or <is>) up to its end: plain or in runs, without the phonetic guides.
QString stringItem(QXmlStreamReader& xml)
{
    // Called while positioned on the item's start, it ends at the end tag of the same name. Runs
    // are joined, so <r><t>Ana </t></r><r><t>María</t></r> gives "Ana María", and a <t> inside
    // <rPh> is skipped by the depth counter.
    QString text;
    const QString end = xml.name().toString();
    int phonetic = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText();
        } else if (token == QXmlStreamReader::EndElement) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return text;
}

QStringList sharedStrings(const ZipEntries& book)
{
    QStringList strings;
    const auto part = book.read(QStringLiteral("xl/sharedStrings.xml"));
    if (!part)
        return strings;
    // An item's position in this list is the index that a cell of type s stores.
    for (QXmlStreamReader xml(*part); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings.append(stringItem(xml));
    }
    return strings;
}

// "C12" -> 2 (zero-based column); -1 where the reference has no letters.
int columnOf(QStringView reference)
{
    // Letters are read in base 26 with A as 1, so "AA5" gives 1*26+1 = 27 and then column 26,
    // while "5" gives -1.
    int column = 0;
    qsizetype letters = 0;
    for (; letters < reference.size() && reference[letters].isLetter(); ++letters)
        column = column * 26 + (reference[letters].toUpper().unicode() - 'A' + 1);
    return letters == 0 ? -1 : column - 1;
}

} // namespace

SheetData read(const ZipEntries& book)
{
    SheetData sheet;
    const Workbook workbook = readWorkbook(book);
    const auto part = book.read(workbook.firstSheet);
    if (!part) {
        sheet.error = QStringLiteral("El libro de Excel no tiene ninguna hoja que se pueda leer.");
        return sheet;
    }
    const QStringList strings = sharedStrings(book);
    const QList<bool> dates = dateStyles(book);
    const QDate dayZero = workbook.date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    QXmlStreamReader xml(*part);
    QStringList* row = nullptr;
    int column = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool numbered = false;
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&numbered);
            // The r attribute counts rows from 1. A row without a valid number goes after the last
            // row read so far.
            const qsizetype index = numbered && number > 0 ? number - 1 : sheet.rows.size();
            // Cleared before the limit check, so that the cells of a row past MaxRows are skipped
            // too.
            row = nullptr;
            if (index >= SheetData::MaxRows)
                continue;
            // Rows in between are filled as empty rows, so row 5 read after row 2 leaves rows 3
            // and 4 empty.
            while (sheet.rows.size() <= index)
                sheet.rows.append(QStringList());
            row = &sheet.rows[index];
            column = 0;
        } else if (xml.name() == QLatin1String("c") && row) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const int named = columnOf(attributes.value(QLatin1String("r")));
            // A cell without a usable reference takes the column after the previous cell.
            column = named >= 0 ? named : column;
            const auto type = attributes.value(QLatin1String("t"));
            // A missing s attribute reads as style 0, and a style past the list's end reads as not
            // a date.
            const bool date = dates.value(attributes.value(QLatin1String("s")).toInt());
            QString value;
            while (!xml.atEnd() &&
                   !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))) {
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("is")) {
                    value = stringItem(xml);
                } else if (xml.name() == QLatin1String("v")) {
                    // A shared index past the list gives an empty string. In a date style the day
                    // number is floored and counted from dayZero, so 41640.75 gives 2014-01-01 in
                    // a book counting from 1900. Any other type keeps its stored text.
                    const QString stored = xml.readElementText();
                    if (type == QLatin1String("s"))
                        value = strings.value(stored.toInt());
                    else if ((type.isEmpty() || type == QLatin1String("n")) && date)
                        value =
                            dayZero.addDays(static_cast<qint64>(std::floor(stored.toDouble()))).toString(Qt::ISODate);
                    else if (type.isEmpty() || type == QLatin1String("n"))
                        value = SheetNumber::text(stored.toDouble());
                    else
                        value = stored;
                }
            }
            // The cell's content has already been read past, so a cell beyond MaxColumns is only
            // left unstored.
            if (column >= SheetData::MaxColumns)
                continue;
            while (row->size() <= column)
                row->append(QString());
            (*row)[column] = value.trimmed();
            ++column;
        }
    }
    // Rows read before a parse error are returned together with the message.
    if (xml.hasError())
        sheet.error = QStringLiteral("El libro de Excel está dañado: no se puede leer su primera hoja.");
    return sheet;
}

} // namespace XlsxReader
