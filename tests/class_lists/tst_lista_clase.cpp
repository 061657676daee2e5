// Class lists read from real files of every format and encoding a school's system exports, and from cells, into the
// rows the import will take: the header found below the title rows in Spanish or Valencian, names composed, sexes,
// dates, identifiers and groups read, rows of other stages and unknown groups left out with their reason.
#include "class_lists/ListaClase.h"
#include "records/Windows1252.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <tuple>

#include <xlsxwriter.h>
#include <zip.h>

namespace {

// One row as a line to compare: number, name, sex, birth date, identifier, group, grade, reason, and "largo" for a
// name longer than a grade file holds.
QString describe(const FilaLista& fila)
{
    // A row with no sex read shows "-", otherwise H or M.
    const QString sexo = !fila.sexo                   ? QStringLiteral("-")
                         : *fila.sexo == Sexo::Hombre ? QStringLiteral("H")
                                                      : QStringLiteral("M");
    // QString::arg fills the lowest-numbered placeholder left, so the calls keep this order: %1
    // the row number, %2 to %6 the five strings, %7 the grade, %8 the reason and %9 the long-name
    // tag. A row without a reason therefore ends in "|", and a long name adds "|largo" after the
    // reason.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8%9")
        .arg(fila.fila)
        .arg(fila.nombre, sexo, fila.fechaNacimiento.toString(Qt::ISODate), fila.identificador, fila.grupo)
        .arg(fila.grado)
        .arg(fila.motivoOmision, fila.nombreLargo() ? QStringLiteral("|largo") : QString());
}

// The rows keep their order, so a QCOMPARE of two lists also checks that order.
QStringList describe(const QList<FilaLista>& filas)
{
    QStringList lineas;
    for (const FilaLista& fila : filas)
        lineas.append(describe(fila));
    return lineas;
}

// The same fourth grade as each language's lists write it: a title row, a blank row, the header, five pupils.
struct Pupil
{
    // A double so that writeXlsx can store it as a numeric cell; text exports print it without
    // decimals.
    double nia;
    QStringList name; // one cell ("Apellidos, Nombre") or three (surname, surname, given name)
    QString sex;
    // The date as a value, written to spreadsheet date cells, while dateText is what the text
    // exports write instead.
    QDate born;
    QString dateText;
    QString group;
    // Fills the last column, whose header is the one the reader is expected to leave unknown.
    QString note;
};

struct ListContent
{
    QString title;
    QStringList header;
    QList<Pupil> pupils;
};

// The five pupils use different sex words, date forms and group spellings; the fourth is in
// secondary school and the fifth has the long name.
ListContent spanish()
{
    return {"CEIP Lluís Vives - Curso 2025-2026",
            {"NIA", "Alumno/a", "Sexo", "Fecha de nacimiento", "Unidad", "Observaciones"},
            {
                {10000001, {"García Núñez, Álvaro"}, "H", {2015, 3, 4}, "04/03/2015", "4º A", ""},
                {10000002, {"Ferrer Martí, Núria"}, "M", {2015, 11, 12}, "12/11/15", "4P-B", "Come en el centro"},
                {10000003, {"Sánchez Ruiz, Jorge"}, "Varón", {2015, 7, 30}, "30/7/2015", "Cuarto", ""},
                {10000004, {"López Gómez, Lucía"}, "Mujer", {2014, 1, 20}, "2014-01-20", "1º ESO A", ""},
                {10000005,
                 {"Fernández de la Torre Villalobos-Montenegro, María de los Ángeles"},
                 "F",
                 {2015, 6, 1},
                 "01.06.2015",
                 "4º Primaria A",
                 ""},
            }};
}

// The same pupils with the surnames and the given name in three cells, Valencian headers and
// words, and every date as DD/MM/YYYY.
ListContent valencian()
{
    return {"CEIP Lluís Vives - Curs 2025-2026",
            {"NIA", "Cognom 1", "Cognom 2", "Nom", "Sexe", "Data de naixement", "Grup", "Observacions"},
            {
                {10000001, {"García", "Núñez", "Álvaro"}, "Home", {2015, 3, 4}, "04/03/2015", "4t A", ""},
                {10000002, {"Ferrer", "Martí", "Núria"}, "Dona", {2015, 11, 12}, "12/11/2015", "4ºB", "Menjador"},
                {10000003, {"Sánchez", "Ruiz", "Jorge"}, "Home", {2015, 7, 30}, "30/07/2015", "Quart", ""},
                {10000004, {"López", "Gómez", "Lucía"}, "Dona", {2014, 1, 20}, "20/01/2014", "1r ESO A", ""},
                {10000005,
                 {"Fernández de la Torre", "Villalobos-Montenegro", "María de los Ángeles"},
                 "Dona",
                 {2015, 6, 1},
                 "01/06/2015",
                 "4t Primària A",
                 ""},
            }};
}

// Rows are numbered from 1 as in the file: title 1, blank 2, header 3, pupils 4 to 8. Each sex
// word reads as H or M and each date form as the same ISO date, while groups stay as written; the
// secondary pupil gets grade 0 with its reason and the fifth name is flagged as long.
const QStringList ExpectedSpanish = {
    "4|García Núñez, Álvaro|H|2015-03-04|10000001|4º A|4|",
    "5|Ferrer Martí, Núria|M|2015-11-12|10000002|4P-B|4|",
    "6|Sánchez Ruiz, Jorge|H|2015-07-30|10000003|Cuarto|4|",
    "7|López Gómez, Lucía|M|2014-01-20|10000004|1º ESO A|0|No es de Educación Primaria (1º ESO A).",
    "8|Fernández de la Torre Villalobos-Montenegro, María de los Ángeles|M|2015-06-01|10000005|4º Primaria A|4||largo",
};

// The three name cells compose into the same text as the Spanish single cell, so only the groups
// differ from ExpectedSpanish.
const QStringList ExpectedValencian = {
    "4|García Núñez, Álvaro|H|2015-03-04|10000001|4t A|4|",
    "5|Ferrer Martí, Núria|M|2015-11-12|10000002|4ºB|4|",
    "6|Sánchez Ruiz, Jorge|H|2015-07-30|10000003|Quart|4|",
    "7|López Gómez, Lucía|M|2014-01-20|10000004|1r ESO A|0|No es de Educación Primaria (1r ESO A).",
    "8|Fernández de la Torre Villalobos-Montenegro, María de los Ángeles|M|2015-06-01|10000005|4t Primària A|4||largo",
};

// The list as text cells, the way a text export writes them.
QList<QStringList> textRows(const ListContent& list)
{
    // The empty list is the blank second row, and the header comes third.
    QList<QStringList> rows{{list.title}, {}, list.header};
    for (const Pupil& pupil : list.pupils) {
        // The 'f' format with 0 decimals prints 10000001 as written, where the default format of
        // QString::number would give 1e+07.
        rows.append(QStringList{QString::number(pupil.nia, 'f', 0)} << pupil.name << pupil.sex << pupil.dateText
                                                                    << pupil.group << pupil.note);
    }
    return rows;
}

QString csvText(const ListContent& list, QChar separator, const QString& lineEnd)
{
    QStringList lines;
    for (const QStringList& row : textRows(list)) {
        QStringList fields;
        for (const QString& field : row) {
            // A comma is quoted even when it is not the separator, so names written as surnames,
            // comma, given name are quoted in every export; quotes inside a field are doubled.
            const bool quote = field.contains(separator) || field.contains(u'"') || field.contains(u',');
            fields.append(quote ? u'"' + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + u'"'
                                : field);
        }
        lines.append(fields.join(separator));
    }
    // The last line also ends with lineEnd, so every text file ends in a line end.
    return lines.join(lineEnd) + lineEnd;
}

// Text as spreadsheets save "Unicode text" and UTF-16 CSV.
QByteArray utf16(const QString& text, QStringConverter::Encoding encoding, bool mark)
{
    // With WriteBom the encoder puts the byte order mark first; without it the reader has only the
    // bytes themselves to go by.
    QStringEncoder encoder(encoding, mark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // A short write counts as a failure, as a failed open does.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An .xlsx book as libxlsxwriter writes it: shared strings, or inline strings in its constant-memory mode; dates as
// day numbers with a date format, identifiers as numbers.
bool writeXlsx(const QString& path, const ListContent& list, bool inlineStrings)
{
    const QByteArray name = QFile::encodeName(path);
    lxw_workbook_options options{};
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook* book = workbook_new_opt(name.constData(), &options);
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Alumnos");
    lxw_format* date = workbook_add_format(book);
    // A date cell still stores a day number, and this format is what marks it as a date.
    format_set_num_format(date, "dd/mm/yyyy");
    const auto text = [&](int row, int column, const QString& value) {
        // Empty values are not written, so the empty notes and the blank second row leave no cell
        // at all.
        if (!value.isEmpty())
            worksheet_write_string(sheet, row, column, value.toUtf8().constData(), nullptr);
    };
    // libxlsxwriter counts rows from 0, so the title is the first row, the second stays blank and
    // the header written at index 2 is the third row the test expects.
    text(0, 0, list.title);
    for (int c = 0; c < list.header.size(); ++c)
        text(2, c, list.header[c]);
    int row = 3;
    for (const Pupil& pupil : list.pupils) {
        int column = 0;
        // The identifier is stored as a number, and the reader has to print it without decimals to
        // match 10000001.
        worksheet_write_number(sheet, row, column++, pupil.nia, nullptr);
        for (const QString& part : pupil.name)
            text(row, column++, part);
        text(row, column++, pupil.sex);
        // The time fields are zero, so each date cell holds a whole day number.
        lxw_datetime born{pupil.born.year(), pupil.born.month(), pupil.born.day(), 0, 0, 0};
        worksheet_write_datetime(sheet, row, column++, &born, date);
        text(row, column++, pupil.group);
        text(row, column++, pupil.note);
        ++row;
    }
    // workbook_close both writes the file and frees the book, so its result is the only sign that
    // the write worked.
    return workbook_close(book) == LXW_NO_ERROR;
}

// A zip archive written through libzip, its entries stored or deflated.
bool writeZip(const QString& path, const QList<std::tuple<const char*, QByteArray, bool>>& entries)
{
    int error = 0;
    // ZIP_TRUNCATE discards any entries already at the path instead of adding to them.
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    // libzip reads the bytes only when it closes the archive.
    for (const auto& [name, bytes, compressed] : entries) {
        // With freep 0 libzip never frees the QByteArray's data; the entries list keeps it alive
        // until zip_close returns.
        zip_source_t* source = zip_source_buffer(archive, bytes.constData(), bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name, source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0 || zip_set_file_compression(archive, index, compressed ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) != 0) {
            // Once zip_file_add succeeds, the archive owns the source and zip_discard frees it, so
            // only a source that was never added is freed here.
            if (source && index < 0)
                zip_source_free(source);
            zip_discard(archive);
            return false;
        }
    }
    // zip_close is where the archive is actually written, so a late read or compression error
    // shows up in its result.
    return zip_close(archive) == 0;
}

QString xmlEscaped(const QString& text)
{
    // toHtmlEscaped replaces &, <, > and the double quote, which covers both element text and
    // quoted attributes.
    return text.toHtmlEscaped();
}

// An .ods book as LibreOffice writes one: the table's empty cells and rows as repeated elements running to the sheet's
// far end, dates as ISO dates beside the text shown in words, numbers as floats, a comment on a cell, and a second
// table that is not read.
bool writeOds(const QString& path, const ListContent& list)
{
    QString rows;
    const auto cell = [](const QString& value) {
        // An empty value becomes a bare cell with no type and no paragraph.
        if (value.isEmpty())
            return QStringLiteral("<table:table-cell/>");
        return QStringLiteral("<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>")
            .arg(xmlEscaped(value));
    };
    // The title cell plus 1023 repeated empty cells fill the row to 1024 columns.
    rows += QStringLiteral(
                "<table:table-row>%1<table:table-cell table:number-columns-repeated=\"1023\"/></table:table-row>")
                .arg(cell(list.title));
    // The blank second row is one row of 1024 empty cells.
    rows += QStringLiteral("<table:table-row table:number-rows-repeated=\"1\"><table:table-cell "
                           "table:number-columns-repeated=\"1024\"/></table:table-row>");
    rows += QStringLiteral("<table:table-row>");
    for (const QString& title : list.header)
        rows += cell(title);
    rows += QStringLiteral("</table:table-row>");
    for (const Pupil& pupil : list.pupils) {
        // The identifier is a float cell whose value attribute and shown text are both the number
        // printed without decimals.
        rows += QStringLiteral("<table:table-row><table:table-cell office:value-type=\"float\" office:value=\"%1\">"
                               "<text:p>%1</text:p></table:table-cell>")
                    .arg(QString::number(pupil.nia, 'f', 0));
        for (const QString& part : pupil.name)
            rows += cell(part);
        rows += cell(pupil.sex);
        // office:date-value holds the ISO date, while the shown text is the date in Spanish words,
        // so only the attribute yields the expected date.
        rows +=
            QStringLiteral("<table:table-cell office:value-type=\"date\" office:date-value=\"%1\"><text:p>%2</text:p>"
                           "</table:table-cell>")
                .arg(pupil.born.toString(Qt::ISODate),
                     QLocale(QLocale::Spanish).toString(pupil.born, QLocale::LongFormat));
        rows += cell(pupil.group);
        // A pupil without a note gets no cell here, and the repeated empty cells that follow take
        // its place; a note's cell also holds an annotation paragraph that is not the cell's own
        // text.
        if (!pupil.note.isEmpty())
            rows += QStringLiteral("<table:table-cell office:value-type=\"string\"><office:annotation><text:p>nota"
                                   "</text:p></office:annotation><text:p>%1</text:p></table:table-cell>")
                        .arg(xmlEscaped(pupil.note));
        // Each pupil row ends with 1016 repeated empty cells reaching to the sheet's far columns.
        rows += QStringLiteral("<table:table-cell table:number-columns-repeated=\"1016\"/></table:table-row>");
    }
    // 1048568 empty rows plus the eight rows above make 1048576, the sheet's last row; the
    // expected rows list only the five pupils, so these repeats must give no pupil rows.
    rows += QStringLiteral("<table:table-row table:number-rows-repeated=\"1048568\"><table:table-cell "
                           "table:number-columns-repeated=\"1024\"/></table:table-row>");
    // The second table also holds a Nombre cell, but the expected rows come from the first table
    // alone.
    const QString content =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
            "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" office:version=\"1.3\">"
            "<office:body><office:spreadsheet><table:table table:name=\"Alumnos\">%1</table:table>"
            "<table:table table:name=\"Otra\"><table:table-row><table:table-cell office:value-type=\"string\">"
            "<text:p>Nombre</text:p></table:table-cell></table:table-row></table:table>"
            "</office:spreadsheet></office:body></office:document-content>")
            .arg(rows);
    const QByteArray manifest =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:media-type=\"application/"
        "vnd.oasis.opendocument.spreadsheet\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "</manifest:manifest>";
    // The mimetype entry comes first and is stored, not deflated, as OpenDocument packages place
    // it; the other two entries are deflated.
    return writeZip(path, {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", false},
                           {"META-INF/manifest.xml", manifest, true},
                           {"content.xml", content.toUtf8(), true}});
}

} // namespace

class ListaClaseTest : public QObject
{
    Q_OBJECT

private slots:
    // Every test writes its files under m_folder, so a folder that could not be made stops the run
    // here first.
    void initTestCase() { QVERIFY(m_folder.isValid()); }

    void readsEveryFormatAndEncoding_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("unknownHeader");
        // The 0-based index of the notes column, the only one expected to stay unrecognised: 5 in
        // the Spanish header and 7 in the Valencian one, where the name takes three columns.
        QTest::addColumn<int>("unknownColumn");

        const QString es = csvText(spanish(), u';', "\r\n");
        QVERIFY(writeFile(path("windows1252.csv"), Windows1252::encode(es)));
        QTest::newRow("CSV, Windows-1252, semicolons") << "windows1252.csv" << ExpectedSpanish << "Observaciones" << 5;
        // The mark literal and the UTF-8 bytes of the text join into one QByteArray; with commas
        // as separator, csvText quotes every name.
        QVERIFY(writeFile(path("utf8bom.csv"), "\xEF\xBB\xBF" + csvText(spanish(), u',', "\n").toUtf8()));
        QTest::newRow("CSV, UTF-8 with its mark, commas") << "utf8bom.csv" << ExpectedSpanish << "Observaciones" << 5;
        QVERIFY(writeFile(path("pipes.txt"), csvText(valencian(), u'|', "\n").toUtf8()));
        QTest::newRow("text, UTF-8, pipes") << "pipes.txt" << ExpectedValencian << "Observacions" << 7;
        // toLatin1 keeps every letter of the Valencian list, as they all exist in Latin-1.
        QVERIFY(writeFile(path("tabs.txt"), csvText(valencian(), u'\t', "\r\n").toLatin1()));
        QTest::newRow("text, Latin-1, tabs") << "tabs.txt" << ExpectedValencian << "Observacions" << 7;
        QVERIFY(
            writeFile(path("unicode.txt"), utf16(csvText(spanish(), u'\t', "\r\n"), QStringConverter::Utf16LE, true)));
        QTest::newRow("Unicode text: UTF-16 with its mark, tabs")
            << "unicode.txt" << ExpectedSpanish << "Observaciones" << 5;
        QVERIFY(writeFile(path("utf16commas.csv"),
                          utf16(csvText(valencian(), u',', "\r\n"), QStringConverter::Utf16LE, true)));
        QTest::newRow("CSV, UTF-16 with its mark, commas")
            << "utf16commas.csv" << ExpectedValencian << "Observacions" << 7;
        QVERIFY(writeFile(path("utf16be.csv"), utf16(csvText(spanish(), u';', "\n"), QStringConverter::Utf16BE, true)));
        QTest::newRow("CSV, UTF-16 big-endian with its mark, semicolons")
            << "utf16be.csv" << ExpectedSpanish << "Observaciones" << 5;
        // Without a mark, the reader has to tell UTF-16 from the bytes alone.
        QVERIFY(
            writeFile(path("utf16bare.txt"), utf16(csvText(spanish(), u'\t', "\n"), QStringConverter::Utf16LE, false)));
        QTest::newRow("text, UTF-16 without its mark, tabs")
            << "utf16bare.txt" << ExpectedSpanish << "Observaciones" << 5;
        // Shared strings are written with the Spanish list and inline strings with the Valencian
        // one, so each string store is read with a different name layout.
        QVERIFY(writeXlsx(path("shared.xlsx"), spanish(), false));
        QTest::newRow("xlsx, shared strings") << "shared.xlsx" << ExpectedSpanish << "Observaciones" << 5;
        QVERIFY(writeXlsx(path("inline.xlsx"), valencian(), true));
        QTest::newRow("xlsx, inline strings") << "inline.xlsx" << ExpectedValencian << "Observacions" << 7;
        // Only the Valencian list is written as .ods, so its names come in three cells.
        QVERIFY(writeOds(path("lista.ods"), valencian()));
        QTest::newRow("ods") << "lista.ods" << ExpectedValencian << "Observacions" << 7;
        // Saved by a spreadsheet program (tests/class_lists/data/make_lista_xls.py); named .dat so that the content
        // decides, not the name.
        QVERIFY(QFile::copy(QFINDTESTDATA("data/lista_cuarto.xls"), path("lista.dat")));
        // The stored book is expected to give the Spanish rows, with the header in its third row.
        QTest::newRow("xls") << "lista.dat" << ExpectedSpanish << "Observaciones" << 5;
    }
    void readsEveryFormatAndEncoding()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, expected);
        QFETCH(QString, unknownHeader);
        QFETCH(int, unknownColumn);

        // filaEncabezado counts rows from 1: title, blank row, then the header third.
        const ListaClase lista = ListaClase::leer(path(fileName));
        QCOMPARE(lista.error(), QString());
        QCOMPARE(lista.filaEncabezado(), 3);
        QCOMPARE(describe(lista.filas()), expected);
        // Each list leaves exactly one column unrecognised, the notes column.
        const QList<ListaClase::Columna> unknown = lista.columnasDesconocidas();
        QCOMPARE(unknown.size(), 1);
        QCOMPARE(unknown[0].encabezado, unknownHeader);
        QCOMPARE(unknown[0].indice, unknownColumn);
    }

    void readsXlsxAsOtherProgramsWriteIt()
    {
        // What libxlsxwriter never writes: days counted from 1904, dates in a format of the book's own, a name in
        // rich-text runs with a phonetic guide, the sheet under a name of its own, cells without their reference.
        const QByteArray main = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
        // The sheet is reached through relationship rId7, whose target begins with a slash and
        // bears no sheet number, so the reader must follow the workbook's relationships to find
        // it.
        const QByteArray workbook = "<workbook " + main +
                                    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                    "<workbookPr date1904=\"1\"/><sheets><sheet name=\"Lista\" sheetId=\"1\" "
                                    "r:id=\"rId7\"/></sheets></workbook>";
        const QByteArray relations =
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "styles\" Target=\"styles.xml\"/>"
            "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
            "worksheet\" Target=\"/xl/worksheets/lista.xml\"/></Relationships>";
        // Cell styles index cellXfs: style 0 uses format 0, general; style 1 the book's own format
        // 164, a date in words; style 2 built-in format 49, text; style 3 built-in format 14, a
        // short date. cellStyleXfs also names format 14, but no cell points into it.
        const QByteArray styles =
            "<styleSheet " + main +
            "><numFmts count=\"1\"><numFmt numFmtId=\"164\" "
            "formatCode=\"[$-C0A]d\\ &quot;de&quot;\\ mmmm\\ &quot;de&quot;\\ yyyy;@\"/></numFmts>"
            "<cellStyleXfs count=\"1\"><xf numFmtId=\"14\"/></cellStyleXfs>"
            "<cellXfs count=\"4\"><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"49\"/>"
            "<xf numFmtId=\"14\"/></cellXfs></styleSheet>";
        // The second string is three runs, the first with a trailing space that xml:space keeps
        // and the second in bold, which join into the name expected in row 2; the phonetic guide's
        // text in rPh is not part of it.
        const QByteArray strings = "<sst " + main +
                                   " count=\"2\" uniqueCount=\"2\"><si><t>Alumno</t></si>"
                                   "<si><r><t xml:space=\"preserve\">Pérez </t></r><r><rPr><b/></rPr><t>Sanz</t></r>"
                                   "<r><t>, Eva</t></r><rPh sb=\"0\" eb=\"5\"><t>ペレス</t></rPh></si></sst>";
        const auto inlineCell = [](const char* text) {
            return QByteArray("<c t=\"inlineStr\"><is><t>") + text + "</t></is></c>";
        };
        // No cell has an r attribute, so columns follow cell order. With days counted from 1904,
        // 40605 is 42067 in the usual count, 1462 days apart, which gives 4 March 2015, and
        // 40606.5 gives 5 March with the half day dropped. The NIA reads the same under the
        // general style 0 and the text style 2.
        const QByteArray sheet = "<worksheet " + main + "><sheetData><row r=\"1\"><c t=\"s\"><v>0</v></c>" +
                                 inlineCell("Fecha de nacimiento") + inlineCell("NIA") + inlineCell("Grupo") +
                                 "</row><row r=\"2\"><c t=\"s\"><v>1</v></c><c s=\"1\"><v>40605</v></c>"
                                 "<c s=\"0\"><v>10000009</v></c>" +
                                 inlineCell("5ºA") + "</row><row r=\"3\">" + inlineCell("Ruiz, Ana") +
                                 "<c s=\"3\"><v>40606.5</v></c><c s=\"2\"><v>10000010</v></c>" + inlineCell("5ºB") +
                                 "</row></sheetData></worksheet>";
        QVERIFY(writeZip(path("otro.xlsx"), {{"xl/workbook.xml", workbook, true},
                                             {"xl/_rels/workbook.xml.rels", relations, true},
                                             {"xl/styles.xml", styles, true},
                                             {"xl/sharedStrings.xml", strings, true},
                                             {"xl/worksheets/lista.xml", sheet, true}}));
        const ListaClase lista = ListaClase::leer(path("otro.xlsx"));
        QCOMPARE(lista.error(), QString());
        // The header is the sheet's first row, so the pupils are rows 2 and 3; no column names a
        // sex, so both show "-", and 5ºA and 5ºB give grade 5.
        QCOMPARE(describe(lista.filas()), (QStringList{"2|Pérez Sanz, Eva|-|2015-03-04|10000009|5ºA|5|",
                                                       "3|Ruiz, Ana|-|2015-03-05|10000010|5ºB|5|"}));
    }

    void readsHeaderForms_data()
    {
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QStringList>("row");
        QTest::addColumn<QString>("expected");
        // The three name columns compose as first surname, second surname, comma, given name,
        // whatever their order in the header.
        QTest::newRow("separate Spanish columns, any order")
            << QStringList{"Grupo", "Nombre", "Primer apellido", "Segundo apellido", "Sexo"}
            << QStringList{"5ºB", "Ana", "Ruiz", "Pi", "M"} << "2|Ruiz Pi, Ana|M|||5ºB|5|";
        // An empty second surname leaves no extra space before the comma.
        QTest::newRow("Apellido1, Apellido2, upper case, no accents")
            << QStringList{"APELLIDO1", "APELLIDO2", "NOMBRE", "GRUPO"} << QStringList{"RUIZ", "", "ANA", "2A"}
            << "2|RUIZ, ANA|-|||2A|2|";
        // Apellidos and Nombre compose into the same form, and 3º E.P. gives grade 3.
        QTest::newRow("Apellidos and Nombre")
            << QStringList{"Apellidos", "Nombre", "Curso"} << QStringList{"Ruiz Pi", "Ana", "3º E.P."}
            << "2|Ruiz Pi, Ana|-|||3º E.P.|3|";
        QTest::newRow("one column without a comma stays as written")
            << QStringList{"Nom i cognoms", "Grup"} << QStringList{"Ana Ruiz Pi", "6A"} << "2|Ana Ruiz Pi|-|||6A|6|";
        QTest::newRow("a lone Nombre column holds the whole name")
            << QStringList{"Nombre", "Grupo"} << QStringList{"Ruiz Pi, Ana", "1A"} << "2|Ruiz Pi, Ana|-|||1A|1|";
        // Grado and Grupo are joined with a space into the group; the CURP gives both sex and
        // birth date and also becomes the identifier.
        QTest::newRow("Latin-American list: CURP gives sex and date, Grado beside Grupo")
            << QStringList{"Apellido paterno", "Apellido materno", "Nombre(s)", "CURP", "Grado", "Grupo"}
            << QStringList{"Hernández", "García", "Gerardo", "HEGG150304HDFRNRA9", "4°", "B"}
            << "2|Hernández García, Gerardo|H|2015-03-04|HEGG150304HDFRNRA9|4° B|4|";
        // The Sexo column's M wins over the CURP's H, while the date still comes from the CURP.
        QTest::newRow("a Sexo column wins over the CURP")
            << QStringList{"Nombre", "Apellidos", "CURP", "Sexo", "Grado"}
            << QStringList{"Gerardo", "Hernández", "HEGG150304HDFRNRA9", "M", "4"}
            << "2|Hernández, Gerardo|M|2015-03-04|HEGG150304HDFRNRA9|4|4|";
        // An invalid CURP is still kept as the identifier but gives neither sex nor date.
        QTest::newRow("a CURP with a wrong check digit says nothing")
            << QStringList{"Nombre", "Apellidos", "CURP", "Grado"}
            << QStringList{"Gerardo", "Hernández", "HEGG150304HDFRNRA8", "4"}
            << "2|Hernández, Gerardo|-||HEGG150304HDFRNRA8|4|4|";
        // The joined group "1 Secundaria A" names another stage, so the row gets grade 0 and that
        // group in its reason.
        QTest::newRow("Latin-American secondary school left out")
            << QStringList{"Apellido paterno", "Nombre(s)", "Grado", "Grupo"}
            << QStringList{"Pérez", "Luis", "1 Secundaria", "A"}
            << "2|Pérez, Luis|-|||1 Secundaria A|0|No es de Educación Primaria (1 Secundaria A).";
        // With both present the NIA is the identifier; the next row falls back to the DNI when the
        // NIA cell is empty.
        QTest::newRow("NIA before DNI") << QStringList{"Alumno", "DNI/Pasaporte", "NIA", "Grupo"}
                                        << QStringList{"Ruiz, Ana", "12345678Z", "10000001", "4A"}
                                        << "2|Ruiz, Ana|-||10000001|4A|4|";
        QTest::newRow("DNI where the NIA is missing")
            << QStringList{"Alumno", "DNI/Pasaporte", "NIA", "Grupo"} << QStringList{"Ruiz, Ana", "12345678Z", "", "4A"}
            << "2|Ruiz, Ana|-||12345678Z|4A|4|";
        QTest::newRow("Nº Id. Escolar and F. Nacimiento")
            << QStringList{"Nº Id. Escolar", "Alumno", "F. Nacimiento", "Unidad"}
            << QStringList{"A-77", "Ruiz, Ana", "1/9/16", "3ºA"} << "2|Ruiz, Ana|-|2016-09-01|A-77|3ºA|3|";
        // The Enseñanza column, which names only the stage, is not taken as the group; the grade
        // comes from Unidad.
        QTest::newRow("the grade from the group column that names one")
            << QStringList{"Alumno", "Enseñanza", "Unidad"} << QStringList{"Ruiz, Ana", "Educación Primaria", "5ºB"}
            << "2|Ruiz, Ana|-|||5ºB|5|";
        // A group that names no grade and the lack of any group column get different reasons, each
        // asking for a grade to be chosen.
        QTest::newRow("a group that names no grade")
            << QStringList{"Alumno", "Grupo"} << QStringList{"Ruiz, Ana", "Aula azul"}
            << "2|Ruiz, Ana|-|||Aula azul|0|No se sabe a qué grado va (Aula azul): elija el grado.";
        QTest::newRow("no group column") << QStringList{"Alumno", "Sexo"} << QStringList{"Ruiz, Ana", "M"}
                                         << "2|Ruiz, Ana|M||||0|Falta el grado: elija el grado de la lista.";
        // The grade is still read when the name is empty; the reason alone marks the row as left
        // out.
        QTest::newRow("no name") << QStringList{"Alumno", "Sexo", "Grupo"} << QStringList{"", "M", "4A"}
                                 << "2||M|||4A|4|Falta el nombre.";
    }
    void readsHeaderForms()
    {
        QFETCH(QStringList, header);
        QFETCH(QStringList, row);
        QFETCH(QString, expected);
        // The header is the first of the two rows, so filaEncabezado is 1 and the pupil is row 2.
        const ListaClase lista = ListaClase::desdeCeldas({header, row});
        QCOMPARE(lista.filaEncabezado(), 1);
        QCOMPARE(describe(lista.filas()), QStringList{expected});
    }

    void blankRowsAndRepeatedHeadersAreNoPupils()
    {
        const QStringList header{"Alumno", "Grupo"};
        // Rows are numbered from 1: title, header 2, pupil 3, blank 4, the header repeated in
        // other case and spacing 5, pupil 6; only rows 3 and 6 come back, each with its own line
        // number.
        const ListaClase lista = ListaClase::desdeCeldas(
            {{"Listado"}, header, {"Ruiz, Ana", "4A"}, {"", ""}, {" ALUMNO ", "grupo"}, {"Pi, Joan", "4B"}});
        QCOMPARE(lista.filaEncabezado(), 2);
        QCOMPARE(describe(lista.filas()), (QStringList{"3|Ruiz, Ana|-|||4A|4|", "6|Pi, Joan|-|||4B|4|"}));
    }

    void teacherChoosesNameOrder()
    {
        // Each row's name comes from whichever columns hold it: the Alumno/a cell in rows 2 and 4,
        // Nombre and Apellidos in row 3.
        ListaClase lista = ListaClase::desdeCeldas({{"Alumno/a", "Nombre", "Apellidos", "Grupo"},
                                                    {"Ruiz Pi, Ana", "", "", "4A"},
                                                    {"", "Joan", "Pi Sanz", "4A"},
                                                    {"Ana Ruiz", "", "", "4A"}});
        const auto names = [&lista] {
            QStringList nombres;
            for (const FilaLista& fila : lista.filas())
                nombres.append(fila.nombre);
            return nombres;
        };
        QCOMPARE(names(), (QStringList{"Ruiz Pi, Ana", "Pi Sanz, Joan", "Ana Ruiz"}));
        lista.ponerOrdenNombre(ListaClase::OrdenNombre::NombreApellidos);
        // Given name first turns a name written with a comma around and drops the comma; a name
        // written without one stays as it is in either order.
        QCOMPARE(names(), (QStringList{"Ana Ruiz Pi", "Joan Pi Sanz", "Ana Ruiz"}));
        lista.ponerOrdenNombre(ListaClase::OrdenNombre::ApellidosNombre);
        // Switching back gives exactly the first names again, so changing the order loses nothing.
        QCOMPARE(names(), (QStringList{"Ruiz Pi, Ana", "Pi Sanz, Joan", "Ana Ruiz"}));
    }

    void teacherPicksUnknownColumnsAndTheGrade()
    {
        ListaClase lista = ListaClase::desdeCeldas({{"Título"},
                                                    {"Nombre del alumno", "Sexo", "Fecha de nacimiento", "Código"},
                                                    {"Ruiz Pi, Ana", "M", "04/03/2015", "X1"},
                                                    {"Pi, Joan", "H", "05/06/2015", "X2"}});
        // "Título" is row 1, so the header is row 2 even though two of its headers are unknown.
        QCOMPARE(lista.filaEncabezado(), 2);
        const QList<ListaClase::Columna> unknown = lista.columnasDesconocidas();
        // "Nombre del alumno" and "Código" are not recognised; the sex and date headers are.
        QCOMPARE(unknown.size(), 2);
        QCOMPARE(unknown[0].encabezado, "Nombre del alumno");
        QCOMPARE(unknown[1].indice, 3);
        // Without a name column, the missing name is the reason given, ahead of the missing grade.
        QCOMPARE(describe(lista.filas()),
                 (QStringList{"3||M|2015-03-04|||0|Falta el nombre.", "4||H|2015-06-05|||0|Falta el nombre."}));

        // ponerSentido takes 0-based column indexes; after both calls no unknown columns remain
        // and the missing grade becomes the reason.
        lista.ponerSentido(0, SentidoColumna::NombreCompleto);
        lista.ponerSentido(3, SentidoColumna::Identificador);
        QVERIFY(lista.columnasDesconocidas().isEmpty());
        QCOMPARE(describe(lista.filas()),
                 (QStringList{"3|Ruiz Pi, Ana|M|2015-03-04|X1||0|Falta el grado: elija el grado de la lista.",
                              "4|Pi, Joan|H|2015-06-05|X2||0|Falta el grado: elija el grado de la lista."}));

        // The grade chosen for all fills both rows while their group stays empty.
        lista.ponerGradoParaTodas(5);
        QCOMPARE(describe(lista.filas()),
                 (QStringList{"3|Ruiz Pi, Ana|M|2015-03-04|X1||5|", "4|Pi, Joan|H|2015-06-05|X2||5|"}));

        // A column given a meaning another one had takes it over.
        lista.ponerSentido(1, SentidoColumna::FechaNacimiento);
        QCOMPARE(lista.columnas()[2].sentido, SentidoColumna::Ninguno);
        // Column 1 now reads its H and M letters as dates, which give no date, and no column is
        // left for sex, so both fields are empty.
        QCOMPARE(describe(lista.filas()), (QStringList{"3|Ruiz Pi, Ana|-||X1||5|", "4|Pi, Joan|-||X2||5|"}));
    }

    void listWithoutHeaderWaitsForTheTeacher()
    {
        // No row looks like a header, so filaEncabezado is 0 and every row is a pupil row numbered
        // from 1.
        ListaClase lista = ListaClase::desdeCeldas({{"Ruiz Pi, Ana", "", "4A"}, {"Pi, Joan", "", "4B"}});
        QCOMPARE(lista.filaEncabezado(), 0);
        const QList<ListaClase::Columna> unknown = lista.columnasDesconocidas();
        QCOMPARE(unknown.size(), 2); // the empty column is none
        // The empty middle column, index 1, is left out, so the second unknown column is index 2.
        QCOMPARE(unknown[1].indice, 2);
        QCOMPARE(describe(lista.filas()), (QStringList{"1||-||||0|Falta el nombre.", "2||-||||0|Falta el nombre."}));
        lista.ponerSentido(0, SentidoColumna::NombreCompleto);
        lista.ponerSentido(2, SentidoColumna::Grupo);
        QCOMPARE(describe(lista.filas()), (QStringList{"1|Ruiz Pi, Ana|-|||4A|4|", "2|Pi, Joan|-|||4B|4|"}));
    }

    void listOfNamesAloneHasItsHeader()
    {
        // "Alumnado" is taken as the header of a list of names alone, and the "4º A" title above
        // it is not read as a grade.
        const ListaClase lista = ListaClase::desdeCeldas({{"4º A"}, {"Alumnado"}, {"Ruiz Pi, Ana"}});
        QCOMPARE(lista.filaEncabezado(), 2);
        QCOMPARE(describe(lista.filas()),
                 QStringList{"3|Ruiz Pi, Ana|-||||0|Falta el grado: elija el grado de la lista."});
    }

    void gradeForAllLeavesOtherStagesOut()
    {
        ListaClase lista =
            ListaClase::desdeCeldas({{"Alumno", "Grupo"}, {"Ruiz, Ana", "Aula azul"}, {"Pi, Joan", "1º ESO"}});
        // The chosen grade fills the row whose group names none, but the row of another stage
        // keeps grade 0 and its reason.
        lista.ponerGradoParaTodas(3);
        QCOMPARE(describe(lista.filas()),
                 (QStringList{"2|Ruiz, Ana|-|||Aula azul|3|",
                              "3|Pi, Joan|-|||1º ESO|0|No es de Educación Primaria (1º ESO)."}));
    }

    void unreadableFilesAreToldOf_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("error");
        // This row's bytes are empty, so nothing is written and the file does not exist; each
        // message names the file by its name alone, not its full path.
        QTest::newRow("missing") << "falta.csv" << QByteArray()
                                 << "No se puede abrir «falta.csv»: no existe o no tiene permiso para leerlo.";
        // The explicit lengths here and in the cut zip row keep the zero bytes, where the const
        // char* constructor would stop at the first one.
        QTest::newRow("binary") << "foto.csv" << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                << "«foto.csv» no es una lista de clase que se pueda leer.";
        // The web page is recognised despite the leading mark and space and the .xls name.
        QTest::newRow("web page under a book's name")
            << "alumnos.xls" << QByteArray("\xEF\xBB\xBF <HTML><body><table><tr><td>Alumno</td></tr></table>")
            << "«alumnos.xls» es una página web, no una hoja de cálculo: ábrala con la hoja de cálculo y guárdela como "
               ".xlsx, .ods o .csv.";
        QTest::newRow("cut zip") << "cortado.xlsx" << QByteArray("PK\x03\x04\x14\0\0\0\x08\0", 10)
                                 << "«cortado.xlsx» está dañado: no se puede leer.";
        // Eight fixed bytes followed by 600 filler bytes; this message, unlike the others, does
        // not name the file.
        QTest::newRow("broken xls") << "roto.xls"
                                    << QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(600, '\x7f')
                                    << "No es un libro de Excel (.xls) que se pueda leer.";
    }
    void unreadableFilesAreToldOf()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        if (!bytes.isEmpty())
            QVERIFY(writeFile(path(fileName), bytes));
        const ListaClase lista = ListaClase::leer(path(fileName));
        QCOMPARE(lista.error(), error);
        // A failed read leaves no rows at all.
        QVERIFY(lista.filas().isEmpty());
    }

    void zipThatIsNoBookIsToldOf()
    {
        // An archive whose only entry is a text file.
        QVERIFY(writeZip(path("fotos.zip"), {{"foto.txt", "hola", true}}));
        QCOMPARE(ListaClase::leer(path("fotos.zip")).error(),
                 "«fotos.zip» es un archivo comprimido, no una hoja de cálculo.");
    }

private:
    // All files of every test lie directly in the temporary folder, so rows need names of their
    // own.
    QString path(const QString& name) const { return QDir(m_folder.path()).filePath(name); }

    // QTemporaryDir removes the folder and its files when the test object is destroyed.
    QTemporaryDir m_folder;
};

QTEST_GUILESS_MAIN(ListaClaseTest)
#include "tst_lista_clase.moc"
