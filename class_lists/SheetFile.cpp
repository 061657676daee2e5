/*
 * Reads a class list file into a SheetData by its first bytes rather than its name. A zip archive
 * goes to the .xlsx or .ods reader, depending on which part it holds, and a file with the other
 * eight-byte signature goes to the .xls reader. Anything else is taken as text and parsed by
 * CsvReader. Every failure comes back as a SheetData with no rows and a Spanish message that names
 * only the file, not its full path.
 */
#include "class_lists/SheetFile.h"

#include "class_lists/CsvReader.h"
#include "class_lists/OdsReader.h"
#include "class_lists/XlsReader.h"
#include "class_lists/XlsxReader.h"
#include "class_lists/ZipEntries.h"
#include "libraries/LibzipFunctions.h"

#include <QFile>
#include <QFileInfo>

namespace SheetFile {

namespace {

// Far more than any class list as text; a larger file is not one.
constexpr qint64 MaxTextBytes = 16 * 1024 * 1024;

} // namespace

SheetData read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {{},
                QStringLiteral("No se puede abrir «%1»: no existe o no tiene permiso para leerlo.")
                    .arg(QFileInfo(path).fileName())};
    }
    // peek leaves the read position at the start, so readAll below still gets the whole file.
    const QByteArray start = file.peek(8);
    if (start.startsWith("PK\x03\x04")) {
        // Closed first because ZipEntries opens the path again through libzip.
        file.close();
        if (!LibzipFunctions::load())
            return {{},
                    QStringLiteral("No se puede leer «%1»: %2, que KEVRA1 necesita para leer hojas de cálculo .xlsx y "
                                   ".ods. Puede guardar la lista como CSV y leerla así.")
                        .arg(QFileInfo(path).fileName(), LibzipFunctions::missing())};
        const ZipEntries book(path);
        if (!book.isOpen())
            return {{}, QStringLiteral("«%1» está dañado: no se puede leer.").arg(QFileInfo(path).fileName())};
        // A book holding both parts is read as .xlsx, since this test comes first; entry names
        // match whatever their case.
        if (book.contains(QStringLiteral("xl/workbook.xml")))
            return XlsxReader::read(book);
        if (book.contains(QStringLiteral("content.xml")))
            return OdsReader::read(book);
        return {
            {},
            QStringLiteral("«%1» es un archivo comprimido, no una hoja de cálculo.").arg(QFileInfo(path).fileName())};
    }
    if (start.startsWith("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
        file.close();
        return XlsReader::read(path);
    }
    // The size is checked before readAll so that an oversized file is never loaded into memory.
    if (file.size() > MaxTextBytes)
        return {
            {},
            QStringLiteral("«%1» es demasiado grande para ser una lista de clase.").arg(QFileInfo(path).fileName())};
    const QByteArray bytes = file.readAll();
    const QString text = CsvReader::decode(bytes);
    // Zero bytes are no text, except inside UTF-16, which the decoding has read.
    if (text.contains(QChar(0)))
        return {{}, QStringLiteral("«%1» no es una lista de clase que se pueda leer.").arg(QFileInfo(path).fileName())};
    // Some web systems save a page with a table under an .xls name; only a spreadsheet program reads it as one.
    const QString opening = text.left(2048).toLower().trimmed();
    if (opening.startsWith(QLatin1Char('<')) &&
        (opening.contains(QLatin1String("<html")) || opening.contains(QLatin1String("<table")))) {
        return {{},
                QStringLiteral("«%1» es una página web, no una hoja de cálculo: ábrala con la hoja de cálculo y "
                               "guárdela como .xlsx, .ods o .csv.")
                    .arg(QFileInfo(path).fileName())};
    }
    // The separator is chosen from the decoded text itself, and an empty error marks success.
    return {CsvReader::parse(text, CsvReader::separator(text)), {}};
}

} // namespace SheetFile
