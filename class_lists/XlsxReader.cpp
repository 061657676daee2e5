#include "class_lists/XlsxReader.h"

#include "class_lists/SheetNumber.h"
#include "class_lists/ZipEntries.h"

#include <QXmlStreamReader>

namespace XlsxReader {

namespace {

// The first sheet's part, as the book's relationships name it.
QString firstSheetPath(const ZipEntries& book)
{
    const QString fallback = QStringLiteral("xl/worksheets/sheet1.xml");
    const auto workbook = book.read(QStringLiteral("xl/workbook.xml"));
    const auto relations = book.read(QStringLiteral("xl/_rels/workbook.xml.rels"));
    if (!workbook || !relations)
        return fallback;
    QString id;
    for (QXmlStreamReader xml(*workbook); !xml.atEnd() && id.isEmpty();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("sheet")) {
            for (const QXmlStreamAttribute& attribute : xml.attributes()) {
                if (attribute.name() == QLatin1String("id"))
                    id = attribute.value().toString();
            }
        }
    }
    for (QXmlStreamReader xml(*relations); !xml.atEnd();) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != QLatin1String("Relationship") ||
            xml.attributes().value(QLatin1String("Id")) != id)
            continue;
        const QString target = xml.attributes().value(QLatin1String("Target")).toString();
        return target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
    }
    return fallback;
}

// The text of a string item (<si> or <is>) up to its end: plain or in runs, without the phonetic guides.
QString stringItem(QXmlStreamReader& xml)
{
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
    for (QXmlStreamReader xml(*part); !xml.atEnd();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("si"))
            strings.append(stringItem(xml));
    }
    return strings;
}

// "C12" -> 2 (zero-based column); -1 where the reference has no letters.
int columnOf(QStringView reference)
{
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
    const auto part = book.read(firstSheetPath(book));
    if (!part) {
        sheet.error = QStringLiteral("El libro de Excel no tiene ninguna hoja que se pueda leer.");
        return sheet;
    }
    const QStringList strings = sharedStrings(book);
    QXmlStreamReader xml(*part);
    QStringList* row = nullptr;
    int column = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("row")) {
            bool numbered = false;
            const int number = xml.attributes().value(QLatin1String("r")).toInt(&numbered);
            const qsizetype index = numbered && number > 0 ? number - 1 : sheet.rows.size();
            row = nullptr;
            if (index >= SheetData::MaxRows)
                continue;
            while (sheet.rows.size() <= index)
                sheet.rows.append(QStringList());
            row = &sheet.rows[index];
            column = 0;
        } else if (xml.name() == QLatin1String("c") && row) {
            const QXmlStreamAttributes attributes = xml.attributes();
            const int named = columnOf(attributes.value(QLatin1String("r")));
            column = named >= 0 ? named : column;
            const auto type = attributes.value(QLatin1String("t"));
            QString value;
            while (!xml.atEnd() &&
                   !(xml.readNext() == QXmlStreamReader::EndElement && xml.name() == QLatin1String("c"))) {
                if (!xml.isStartElement())
                    continue;
                if (xml.name() == QLatin1String("is")) {
                    value = stringItem(xml);
                } else if (xml.name() == QLatin1String("v")) {
                    const QString stored = xml.readElementText();
                    if (type == QLatin1String("s"))
                        value = strings.value(stored.toInt());
                    else if (type.isEmpty() || type == QLatin1String("n"))
                        value = SheetNumber::text(stored.toDouble());
                    else
                        value = stored;
                }
            }
            if (column >= SheetData::MaxColumns)
                continue;
            while (row->size() <= column)
                row->append(QString());
            (*row)[column] = value.trimmed();
            ++column;
        }
    }
    if (xml.hasError())
        sheet.error = QStringLiteral("El libro de Excel está dañado: no se puede leer su primera hoja.");
    return sheet;
}

} // namespace XlsxReader
