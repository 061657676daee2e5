// The class table exported as .xlsx and as CSV, read back by Python's openpyxl and csv module: headings, names with
// accents, numbers as numbers (in the CSV in the teacher's locale's format, with a field separator that does not
// clash with it), the 400 m as minutes and seconds beside the time as typed, the level fills, the frozen heading row,
// the same values the table shows, and the same workbook under every locale.

#include "results/Columnas.h"
#include "results/ResultadosGrupo.h"
#include "spreadsheet/ExportarTabla.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <clocale>
#include <map>
#include <utility>

#include <sys/stat.h>

using namespace ClassFixture;

namespace {

// The two moments the fixture's evaluations are stamped with. The earlier one dates José's
// previous evaluation, and the later one is what the tests read back as the last evaluation.
const QDateTime March(QDate(2026, 3, 2), QTime(10, 0));
const QDateTime June(QDate(2026, 6, 1), QTime(11, 30));

// A row the grade file cannot hold, for the quoting of the CSV: the separator, quotes and a leading space.
ResultadoAlumno awkwardPupil()
{
    // The slot number 9 lies past the six fixture pupils, so this row never collides with one
    // computed from the grade file. Only the slot, name and age are set, so every test entry is
    // empty.
    ResultadoAlumno pupil;
    pupil.numero = 9;
    pupil.nombre = QStringLiteral(" Ana \"la\" Paz; 2º");
    pupil.edad = QStringLiteral("9");
    return pupil;
}

// The default CSV locale in these tests. Its decimal comma makes the exporter choose ';' as the
// field separator, which is also readBack's default delimiter.
const QLocale Spain(QLocale::Spanish, QLocale::Spain);

// Runs the reader script under the PYTHON interpreter and parses its JSON output. Any failure (no
// exit within 60 s, a crash, a non-zero exit code) logs the script's stderr and yields an empty
// object. The tests then fail on their first size or value comparison instead of here.
QJsonObject readBack(const QString& kind, const QString& path, const QString& delimiter = QStringLiteral(";"))
{
    QProcess python;
    python.start(QStringLiteral(PYTHON), {QStringLiteral(READ_TABLE_SCRIPT), kind, path, delimiter});
    // Checking exitStatus separately matters: a crashed process can still report exit code 0.
    if (!python.waitForFinished(60000) || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        qWarning("%s", python.readAllStandardError().constData());
        return {};
    }
    // If stdout is not a JSON object, fromJson gives a null document, and object() on it is empty,
    // the same as a failed run.
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// The files hold the table's columns, and the 400 m as typed in a column of its own beside its time.
const QString TypedTimeHeading = QStringLiteral("400 m, como se escribió");
// The file column that holds the 400 m as typed, right after its duration. If Resistencia were
// table column 5, the typed text would be file column 6.
constexpr int TypedTime = int(Columna::Resistencia) + 1;

int exported(Columna columna)
{
    // Maps a table column to its position in the exported files. Columns up to and including
    // Resistencia keep their index, and every later one moves right by one to make room for the
    // typed time. If Resistencia is 5, then 5 stays 5 and 6 becomes 7.
    return int(columna) + (columna > Columna::Resistencia ? 1 : 0);
}

QStringList headings()
{
    // Iterates Columnas in order, so the heading list matches the column indices used with
    // exported().
    QStringList list;
    for (const Columna columna : Columnas)
        list << encabezado(columna);
    // Inserting at TypedTime shifts every later heading right, the same shift exported() applies
    // to the values.
    list.insert(TypedTime, TypedTimeHeading);
    return list;
}

// The class table of pupils who ran these times, as the results screen computes it.
QList<ResultadoAlumno> runners(const QList<std::pair<QString, QString>>& times)
{
    // Value-initialised, so slots past the given times hold empty records and produce no rows.
    TablaRegistros registros{};
    int numero = 0;
    for (const auto& [resistencia, velocidad] : times) {
        // Every runner is a copy of the first fixture pupil with only the two times replaced. The
        // rows therefore differ only in the 400 m and 50 m columns.
        ClassFixture::Pupil pupil = ClassFixture::pupils()[0];
        pupil.entradas.resistencia = resistencia;
        pupil.entradas.velocidad = velocidad;
        registros[std::size_t(numero++)] = ClassFixture::record(pupil);
    }
    // No history, so no change column. The C locale reads the typed times with a decimal point.
    return ResultadosGrupo::calcular(Grado, Archivo, registros, nullptr, QLocale::c());
}

// The times the tests of minutes and seconds and of the decimal comma export, one pupil each.
struct TimeCase
{
    // The data tag of the case. initTestCase and the per-case test both rely on the order of
    // Times, and the lookup by tag needs every name to be unique.
    const char* name;
    // The 400 m as m.ss and the 50 m in seconds, as typed.
    QString typed400, typed50;
    // The 400 m as the Spanish CSV writes it. For example "1.52" is 1 min 52 s, giving "1:52", and
    // "1.4" counts its one digit as tens, giving "1:40".
    QString csv400;
    // The 400 m duration in seconds in the workbook: "1.52" gives 60 + 52 = 112, and "1.4" gives
    // 60 + 40 = 100.
    double seconds400;
    // The 50 m in the CSV with a decimal comma and at least one decimal. "9" becomes "9,0", while
    // non-numbers such as "lento" pass through as typed.
    QString csv50;
};
// The order matters: case i is row i + 1 of the times files built in initTestCase.
const std::array<TimeCase, 12> Times{{
    {"1.52 and 9.4", "1.52", "9.4", "1:52", 112, "9,4"},
    {"one digit of seconds counts as tens", "1.4", "10.25", "1:40", 100, "10,25"},
    {"a nought first", "1.05", "8.0", "1:05", 65, "8,0"},
    {"whole minutes and seconds", "3", "9", "3:00", 180, "9,0"},
    {"last second", "9.59", "30.0", "9:59", 599, "30,0"},
    {"under a minute", "0.59", "5", "0:59", 59, "5,0"},
    {"60 seconds", "1.6", "12.5", "", -1, "12,5"},
    {"75 seconds", "1.75", "7.25", "", -1, "7,25"},
    {"three digits of seconds", "1.523", "11", "", -1, "11,0"},
    {"a sign", "-1.30", "-9.4", "", -1, "-9,4"},
    {"no number", "rápido", "lento", "", -1, "lento"},
    {"empty", "", "", "", -1, ""},
}};

// Formats a colour as six upper-case hex digits, zero-padded on the left, the form the fills read
// back are compared in: 0x0000FF gives "0000FF".
QString rgb(quint32 colour)
{
    return QStringLiteral("%1").arg(colour, 6, 16, QLatin1Char('0')).toUpper();
}

} // namespace

// Shares one temporary directory, the fixture class table and the two times files across all
// slots. initTestCase must run first to fill them. m_firstWorkbook carries one locale's workbook
// to the next data row of the locale test.
class ExportarTablaTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Fails the whole run at once if openpyxl cannot be imported, since every readBack depends
        // on it.
        QProcess python;
        python.start(QStringLiteral(PYTHON), {QStringLiteral("-c"), QStringLiteral("import openpyxl")});
        if (!python.waitForFinished(60000) || python.exitCode() != 0)
            QFAIL(PYTHON " cannot import openpyxl (scripts/setup.sh test installs python3-openpyxl)");
        QVERIFY(m_dir.isValid());
        // The history database lives in m_dir. xlsxIsTheSameWorkbookInEveryLocale reopens it by
        // the same name to get the same change values.
        HistorialEvaluaciones history(m_dir.filePath(QStringLiteral("kevra1.sqlite")));
        QCOMPARE(history.abrir(), std::nullopt);
        // Records the fixture pupils' sexes as of the later evaluation, before the earlier
        // evaluation is added.
        QVERIFY(rememberSexes(history, June));
        // José was evaluated a term before with worse results.
        Pupil earlier = pupils()[0];
        // Worse than the fixture entries, so the mean computed against this earlier evaluation
        // rises.
        earlier.entradas = {"2.0", "9.5", "15", "18", "16"};
        QCOMPARE(history.anotar(evaluation(earlier, March, Sexo::Hombre)), std::nullopt);
        // With the history passed, the change column is filled. The C locale matches the fixture's
        // decimal points.
        m_rows = ResultadosGrupo::calcular(Grado, Archivo, records(), &history, QLocale::c());
        QCOMPARE(m_rows.size(), 6);
        // José's change of 34 is what the CSV and locale tests expect as "34", and what the ▲
        // format check needs.
        QCOMPARE(m_rows[0].cambioPromedio, 34);

        // Builds one CSV and one workbook holding every TimeCase as a row, so the per-case test
        // only looks up its row.
        QList<std::pair<QString, QString>> times;
        for (const TimeCase& c : Times)
            times.append({c.typed400, c.typed50});
        const QList<ResultadoAlumno> rows = runners(times);
        QCOMPARE(rows.size(), qsizetype(Times.size()));
        const QString csvPath = m_dir.filePath(QStringLiteral("times.csv"));
        const QString xlsxPath = m_dir.filePath(QStringLiteral("times.xlsx"));
        QCOMPARE(ExportarTabla::csv(csvPath, rows, Spain), std::nullopt);
        QCOMPARE(ExportarTabla::xlsx(xlsxPath, QStringLiteral("Tiempos"), rows), std::nullopt);
        m_timesCsv = readBack(QStringLiteral("csv"), csvPath)[u"rows"].toArray();
        m_timesXlsx = readBack(QStringLiteral("xlsx"), xlsxPath)[u"rows"].toArray();
        // One heading row plus one line per pupil in each file.
        QCOMPARE(m_timesCsv.size(), 1 + rows.size());
        QCOMPARE(m_timesXlsx.size(), 1 + rows.size());
    }

    void xlsxHoldsTheHeadingsFrozenAndTheTitle()
    {
        // A file name with a space, matching the sheet name.
        const QString path = m_dir.filePath(QStringLiteral("CUARTO GRADO.xlsx"));
        QCOMPARE(ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), m_rows), std::nullopt);
        const QJsonObject book = readBack(QStringLiteral("xlsx"), path);
        QVERIFY(!book.isEmpty());
        // The workbook holds exactly one sheet, named as passed.
        QCOMPARE(book[u"sheets"].toArray(), QJsonArray{QStringLiteral("CUARTO GRADO")});
        QCOMPARE(book[u"title"].toString(), QStringLiteral("CUARTO GRADO"));
        // The heading row, and the slot and name columns, stay in view.
        QCOMPARE(book[u"frozen"].toString(), QStringLiteral("C2"));
        const QJsonArray rows = book[u"rows"].toArray();
        QCOMPARE(rows.size(), 1 + m_rows.size());
        QStringList found;
        // Every heading cell must be bold, and the headings, in file order, must include the
        // typed-time column.
        for (const QJsonValue cell : rows[0].toArray()) {
            found << cell[u"value"].toString();
            QVERIFY(cell[u"bold"].toBool());
        }
        QCOMPARE(found, headings());
    }

    void xlsxHoldsEveryValueWithNumbersAsNumbers()
    {
        // Checks every fixture value against valor(): its QVariant type decides which cell type
        // the workbook must hold.
        const QString path = m_dir.filePath(QStringLiteral("values.xlsx"));
        QCOMPARE(ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), m_rows), std::nullopt);
        const QJsonArray rows = readBack(QStringLiteral("xlsx"), path)[u"rows"].toArray();
        QCOMPARE(rows.size(), 1 + m_rows.size());
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            const ResultadoAlumno& pupil = m_rows[r];
            const QJsonArray cells = rows[r + 1].toArray();
            // The typed column keeps the entry exactly as typed, not reformatted.
            QCOMPARE(cells[TypedTime][u"value"].toString(), pupil.entradas.resistencia);
            for (const Columna columna : Columnas) {
                if (columna == Columna::Resistencia)
                    continue; // a duration: read back below
                const QVariant expected = valor(pupil, columna);
                // Guards against a row shorter than the table. A missing trailing cell then counts
                // as undefined, which only the default branch accepts.
                const QJsonValue cell = exported(columna) < cells.size() ? cells[exported(columna)] : QJsonValue();
                const QString where = QStringLiteral("row %1, %2").arg(pupil.numero).arg(encabezado(columna));
                const QString type = cell[u"type"].toString();
                switch (expected.typeId()) {
                case QMetaType::Int:
                case QMetaType::Double:
                    QVERIFY2(type == u"number", qPrintable(where + QStringLiteral(": ") + type));
                    QCOMPARE(cell[u"value"].toDouble(), expected.toDouble());
                    break;
                case QMetaType::QDateTime:
                    QVERIFY2(type == u"date", qPrintable(where + QStringLiteral(": ") + type));
                    QCOMPARE(QDateTime::fromString(cell[u"value"].toString(), Qt::ISODate), expected.toDateTime());
                    break;
                case QMetaType::QString:
                    QVERIFY2(type == u"text", qPrintable(where + QStringLiteral(": ") + type));
                    QCOMPARE(cell[u"value"].toString(), expected.toString());
                    break;
                // Any other variant type, such as an invalid QVariant for a value not computed,
                // must leave the cell absent or empty.
                default:
                    QVERIFY2(cell.isUndefined() || type == u"empty", qPrintable(where + QStringLiteral(": ") + type));
                }
                // Only columns that have a level are checked for a fill; it must be that level's
                // colour.
                if (const std::optional<QString> level = nivel(pupil, columna))
                    QCOMPARE(cell[u"fill"].toString(), rgb(colorNivel(*level)));
            }
        }
        // The cases a reader would get wrong first.
        const QJsonArray jose = rows[1].toArray();
        QCOMPARE(jose[exported(Columna::Nombre)][u"value"].toString(), QStringLiteral("José Núñez"));
        QCOMPARE(jose[exported(Columna::Promedio)][u"value"].toDouble(), 67.0);
        // José's mean level fill compared as a literal as well as through colorNivel.
        QCOMPARE(jose[exported(Columna::NivelPromedio)][u"fill"].toString(), QStringLiteral("EFBB4F"));
        QCOMPARE(jose[exported(Columna::Resistencia)][u"type"].toString(), QStringLiteral("duration"));
        QCOMPARE(jose[exported(Columna::Resistencia)][u"value"].toDouble(), 110.0); // "1.5": 1 min 50 s
        QCOMPARE(jose[exported(Columna::Resistencia)][u"format"].toString(), QStringLiteral("[m]:ss"));
        // The change stays a number; the ▲ comes only from the cell's number format.
        QVERIFY(jose[exported(Columna::Cambio)][u"format"].toString().contains(u"▲"));
        // The date comes back in ISO form without a zone: the workbook holds a local date and
        // time.
        QCOMPARE(jose[exported(Columna::UltimaEvaluacion)][u"value"].toString(), QStringLiteral("2026-06-01T11:30:00"));
        // The entry Evaluar refused carries the reason as a note.
        const QJsonArray luis = rows[4].toArray();
        QCOMPARE(luis[exported(Columna::Velocidad)][u"value"].toString(), QStringLiteral("rápido"));
        QVERIFY(
            luis[exported(Columna::Velocidad)][u"comment"].toString().contains(QStringLiteral("Escriba un número")));
    }

    // A test not done shows its code as typed and its reason's word in the capacity's cells, as text in both files,
    // with no level fill; the mean is "—".
    void testsNotDoneShowTheirReasonInBothFiles()
    {
        // Built by hand with codes instead of times, so its cells come from Evaluar directly
        // rather than from the grade file.
        ResultadoAlumno coded;
        coded.numero = 8;
        coded.nombre = QStringLiteral("Rosa Gil");
        coded.sexo = Sexo::Mujer;
        coded.entradas = {"AUS", "les", "EXE", "", ""};
        // Evaluated against the norm and count range for girls of this grade, with the codes read
        // under the C locale.
        const ResultadoEvaluar r = Evaluar(coded.entradas, {}, normaPara(Sexo::Mujer, Grado),
                                           rangoConteoPara(Sexo::Mujer, Grado), QLocale::c());
        // The codes must not stop the evaluation; otherwise the cells set below would not be the
        // full row.
        QCOMPARE(r.paro, Entrada::Ninguna);
        coded.fijarCeldas(r.celdas);
        // The 400 m holds no time, only the code as typed in the column beside it.
        const QStringList expected{"",     "AUS",  "les",  "EXE",  "",     "",  "Aus.",
                                   "Aus.", "Les.", "Les.", "Exe.", "Exe.", "—", "—"};

        const QString xlsxPath = m_dir.filePath(QStringLiteral("coded.xlsx"));
        QCOMPARE(ExportarTabla::xlsx(xlsxPath, QStringLiteral("CUARTO GRADO"), {coded}), std::nullopt);
        const QJsonArray cells = readBack(QStringLiteral("xlsx"), xlsxPath)[u"rows"].toArray()[1].toArray();
        const QString csvPath = m_dir.filePath(QStringLiteral("coded.csv"));
        QCOMPARE(ExportarTabla::csv(csvPath, {coded}, Spain), std::nullopt);
        const QStringList fields =
            readBack(QStringLiteral("csv"), csvPath)[u"rows"].toArray()[1].toVariant().toStringList();
        // From Resistencia onward file columns are consecutive, so adding i walks them without
        // exported().
        for (int i = 0; i < expected.size(); ++i) {
            const int column = int(Columna::Resistencia) + i;
            QCOMPARE(fields[column], expected[i]);
            // Empty fields are checked in the CSV only: an empty workbook cell has no text type or
            // value to compare.
            if (expected[i].isEmpty())
                continue;
            QCOMPARE(cells[column][u"type"].toString(), QStringLiteral("text"));
            QCOMPARE(cells[column][u"value"].toString(), expected[i]);
            // An empty fill string means the cell has no level colour.
            QCOMPARE(cells[column][u"fill"].toString(), QString());
        }
    }

    void xlsxColumnsAreWideEnoughForTheirTexts()
    {
        const QString path = m_dir.filePath(QStringLiteral("widths.xlsx"));
        QCOMPARE(ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), m_rows), std::nullopt);
        const QJsonObject book = readBack(QStringLiteral("xlsx"), path);
        const QJsonObject widths = book[u"widths"].toObject();
        const QJsonArray rows = book[u"rows"].toArray();
        const QStringList heads = headings();
        for (qsizetype column = 0; column < heads.size(); ++column) {
            // File column 0 is letter A, 1 is B, and so on, as the reader reports widths by
            // letter.
            const QString letter = QChar(char16_t(u'A' + column));
            qsizetype longest = heads[column].size();
            for (const ResultadoAlumno& pupil : m_rows)
                longest = std::max(longest, texto(pupil, Columna(column - (column > TypedTime ? 1 : 0))).size());
            QVERIFY2(widths[letter].toDouble() >= double(longest), qPrintable(heads[column]));
        }
    }

    void xlsxReplacesAnEarlierFileAndLeavesNothingElse()
    {
        // A private directory, so the listing sees only what this export leaves behind.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("CUARTO GRADO.xlsx"));
        QVERIFY(writeFile(path, "an older export"));
        QCOMPARE(ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), m_rows), std::nullopt);
        // The earlier file is replaced and nothing else remains, neither a second file nor a
        // leftover from writing.
        QCOMPARE(listing(dir.path()), QStringList{QStringLiteral("CUARTO GRADO.xlsx")});
        // "PK" opens a zip archive, which an .xlsx is, so the old text is gone.
        QVERIFY(fileBytes(path).startsWith("PK"));
    }

    void aNewExportIsTheTeachersAloneAndAnEarlierFileKeepsItsMode_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("earlierMode"); // 0: no file before
        QTest::addColumn<int>("mode");
        for (const char* kind : {"xlsx", "csv"}) {
            // A new export gets 0600 whatever the umask; a replaced file keeps its earlier mode.
            QTest::addRow("%s, new", kind) << QString::fromLatin1(kind) << 0 << 0600;
            QTest::addRow("%s, over one shared with the group", kind) << QString::fromLatin1(kind) << 0660 << 0660;
            QTest::addRow("%s, over one for everyone to read", kind) << QString::fromLatin1(kind) << 0644 << 0644;
        }
    }
    void aNewExportIsTheTeachersAloneAndAnEarlierFileKeepsItsMode()
    {
        QFETCH(QString, kind);
        QFETCH(int, earlierMode);
        QFETCH(int, mode);
        // The usual umask, under which a file made by it is readable by every user of the computer.
        ::umask(022);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("CUARTO GRADO.") + kind);
        if (earlierMode != 0) {
            QVERIFY(writeFile(path, "an older export"));
            // Gives the earlier file the mode the export must keep.
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(earlierMode)), 0);
        }
        QCOMPARE(kind == u"xlsx" ? ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), m_rows)
                                 : ExportarTabla::csv(path, m_rows, Spain),
                 std::nullopt);
        QVERIFY(fileBytes(path) != "an older export");
        struct stat info
        {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // Masking with 07777 drops the file-type bits and keeps the permission and special bits.
        QCOMPARE(int(info.st_mode & 07777), mode);
    }

    void csvHoldsTheSameValuesWithAMarkAndSemicolons()
    {
        const QString path = m_dir.filePath(QStringLiteral("CUARTO GRADO.csv"));
        QList<ResultadoAlumno> rows = m_rows;
        // Seven rows: the six fixture pupils plus the row with a separator, quotes and a leading
        // space in its name.
        rows << awkwardPupil();
        QCOMPARE(ExportarTabla::csv(path, rows, Spain), std::nullopt);
        const QJsonObject table = readBack(QStringLiteral("csv"), path);
        // The CSV starts with a byte-order mark.
        QVERIFY(table[u"bom"].toBool());
        // As many CRLF endings as lines, so every record ends in CRLF and no quoted field breaks a
        // record in two.
        QCOMPARE(table[u"lines"].toInt(), 1 + rows.size());
        QCOMPARE(table[u"crlf"].toInt(), 1 + rows.size());
        const QJsonArray lines = table[u"rows"].toArray();
        QCOMPARE(lines.size(), 1 + rows.size());
        QCOMPARE(lines[0].toVariant().toStringList(), headings());
        // Numbers as a Spanish spreadsheet reads them: the time as minutes and seconds (read on its own below), the
        // decimal comma, the change as a plain signed number.
        const std::map<Columna, QStringList> numbers{
            {Columna::Resistencia, {"1:50", "1:50", "2:00", "1:48", "2:05", "1:20", ""}},
            {Columna::Velocidad, {"8,5", "8,5", "9,5", "rápido", "10,25", "7,9", ""}},
            {Columna::Cambio, {"34", "", "", "", "", "", ""}},
        };
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QStringList expected;
            for (const Columna columna : Columnas)
                expected << (numbers.count(columna) ? numbers.at(columna)[r] : texto(rows[r], columna));
            expected.insert(TypedTime, rows[r].entradas.resistencia);
            QCOMPARE(lines[r + 1].toVariant().toStringList(), expected);
        }
        // The date as the Spanish locale writes it: day, month, year.
        QCOMPARE(lines[1][exported(Columna::UltimaEvaluacion)].toString(), QStringLiteral("01/06/2026"));
    }

    // The C library's printf, which libxlsxwriter writes numbers with, follows LC_NUMERIC; here it is set from each
    // locale as Qt sets it from the environment, and the teacher types as that locale writes. The workbook holds the
    // same cells and numbers in all three.
    void xlsxIsTheSameWorkbookInEveryLocale_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("typed400");
        QTest::addColumn<QString>("typed50");
        QTest::newRow("es_ES") << QByteArray("es_ES.UTF-8") << QStringLiteral("1,52") << QStringLiteral("9,4");
        QTest::newRow("es_MX") << QByteArray("es_MX.UTF-8") << QStringLiteral("1.52") << QStringLiteral("9.4");
        QTest::newRow("C") << QByteArray("C.UTF-8") << QStringLiteral("1.52") << QStringLiteral("9.4");
    }
    void xlsxIsTheSameWorkbookInEveryLocale()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, typed400);
        QFETCH(QString, typed50);
        // setlocale returns null when the locale is not installed, so the case is skipped rather
        // than failed.
        if (!std::setlocale(LC_ALL, locale.constData()))
            QSKIP(qPrintable(QStringLiteral("The locale %1 is not generated on this system (scripts/setup.sh test "
                                            "generates it): localedef -i %2 -f UTF-8 %1")
                                 .arg(QString::fromLatin1(locale), QString::fromLatin1(locale.split('.').front()))));
        // Qt's default locale is switched too, since the rows below are computed with QLocale().
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
        // Restores both locales when the test returns, including after a failed comparison that
        // returns early.
        const auto restore = qScopeGuard([] {
            std::setlocale(LC_ALL, "C.UTF-8");
            QLocale::setDefault(QLocale::c());
        });

        TablaRegistros registros = records();
        // Only José's two times change, typed as this locale writes them: "1,52" under es_ES.
        registros[0].llenarCampo(RegistroAlumno::Campo::Resistencia, typed400);
        registros[0].llenarCampo(RegistroAlumno::Campo::Velocidad, typed50);
        // Reopens the history from initTestCase, so José's earlier evaluation gives the same
        // change column in every locale.
        HistorialEvaluaciones history(m_dir.filePath(QStringLiteral("kevra1.sqlite")));
        QCOMPARE(history.abrir(), std::nullopt);
        const QList<ResultadoAlumno> rows = ResultadosGrupo::calcular(Grado, Archivo, registros, &history, QLocale());
        const QString path = m_dir.filePath(QStringLiteral("locale %1.xlsx").arg(QString::fromLatin1(locale)));
        QCOMPARE(ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), rows), std::nullopt);
        QJsonArray cells = readBack(QStringLiteral("xlsx"), path)[u"rows"].toArray();
        QCOMPARE(cells.size(), 1 + rows.size());

        // The numbers a reader would get wrong first: the time, the tenths, the date and the change.
        const QJsonArray jose = cells[1].toArray();
        QCOMPARE(jose[TypedTime][u"value"].toString(), typed400);
        QCOMPARE(jose[exported(Columna::Resistencia)][u"type"].toString(), QStringLiteral("duration"));
        // "1,52" or "1.52" both mean 1 min 52 s, that is 60 + 52 = 112 seconds.
        QCOMPARE(jose[exported(Columna::Resistencia)][u"value"].toDouble(), 112.0);
        QCOMPARE(jose[exported(Columna::Velocidad)][u"type"].toString(), QStringLiteral("number"));
        QCOMPARE(jose[exported(Columna::Velocidad)][u"value"].toDouble(), 9.4);
        QCOMPARE(jose[exported(Columna::UltimaEvaluacion)][u"value"].toString(), QStringLiteral("2026-06-01T11:30:00"));
        QCOMPARE(jose[exported(Columna::Promedio)][u"type"].toString(), QStringLiteral("number"));

        // Every other cell as in the other locales' workbooks, the time as typed aside.
        for (QJsonValueRef row : cells) {
            QJsonArray r = row.toArray();
            r[TypedTime] = QJsonValue();
            row = r;
        }
        // The first data row that runs, and is not skipped, becomes the reference for the others.
        if (m_firstWorkbook.isEmpty())
            m_firstWorkbook = cells;
        QCOMPARE(cells, m_firstWorkbook);
    }

    // The CSV follows the teacher's locale: its decimal separator, and a field separator that does not clash with it.
    void csvFollowsTheLocale_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QStringList>("speeds"); // as the class table holds them, in slot order
        const QStringList comma{"8,5", "8,5", "9,5", "rápido", "10,25", "7,9"};
        const QStringList point{"8.5", "8.5", "9.5", "rápido", "10.25", "7.9"};
        // A decimal comma calls for ';' between fields, while a decimal point allows ','.
        QTest::newRow("es_ES") << Spain << ";" << comma;
        QTest::newRow("es_AR") << QLocale(QLocale::Spanish, QLocale::Argentina) << ";" << comma;
        QTest::newRow("es_MX") << QLocale(QLocale::Spanish, QLocale::Mexico) << "," << point;
        QTest::newRow("C") << QLocale::c() << "," << point;
    }
    void csvFollowsTheLocale()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, separator);
        QFETCH(QStringList, speeds);
        const QString path = m_dir.filePath(QStringLiteral("locale %1.csv").arg(locale.name()));
        QList<ResultadoAlumno> rows = m_rows;
        rows << awkwardPupil();
        // Contains both separators, so it must be quoted whichever one the locale picks.
        rows.back().nombre = QStringLiteral("Ana Paz, la de 2º; B");
        QCOMPARE(ExportarTabla::csv(path, rows, locale), std::nullopt);
        const QJsonArray lines = readBack(QStringLiteral("csv"), path, separator)[u"rows"].toArray();
        QCOMPARE(lines.size(), 1 + rows.size());
        QCOMPARE(lines[0].toVariant().toStringList(), headings());
        // Only the six fixture rows are checked for speed; the last row's is empty.
        for (qsizetype r = 0; r < speeds.size(); ++r) {
            const QStringList fields = lines[r + 1].toVariant().toStringList();
            // A field count equal to the headings shows that no value was split at a separator.
            QCOMPARE(fields.size(), headings().size());
            QCOMPARE(fields[exported(Columna::Velocidad)], speeds[r]);
        }
        // The time and the change read the same in every locale: neither has a decimal separator.
        QCOMPARE(lines[1][exported(Columna::Resistencia)].toString(), QStringLiteral("1:50"));
        QCOMPARE(lines[1][exported(Columna::Cambio)].toString(), QStringLiteral("34"));
        QCOMPARE(lines[rows.size()][exported(Columna::Nombre)].toString(), rows.back().nombre);
    }

    void timesAndDecimalsReadBackAsASpanishSpreadsheetWants_data()
    {
        QTest::addColumn<QString>("typed400");
        QTest::addColumn<QString>("typed50");
        QTest::addColumn<QString>("csv400");    // "" where the entry is no m.ss time
        QTest::addColumn<double>("seconds400"); // the .xlsx duration; -1 for an empty cell
        QTest::addColumn<QString>("csv50");
        for (const TimeCase& c : Times)
            QTest::newRow(c.name) << c.typed400 << c.typed50 << c.csv400 << c.seconds400 << c.csv50;
    }
    void timesAndDecimalsReadBackAsASpanishSpreadsheetWants()
    {
        QFETCH(QString, typed400);
        QFETCH(QString, typed50);
        QFETCH(QString, csv400);
        QFETCH(double, seconds400);
        QFETCH(QString, csv50);
        // Every case is a row of the same two files, in the order of Times, after the heading row.
        qsizetype r = 1;
        while (qstrcmp(Times[std::size_t(r - 1)].name, QTest::currentDataTag()) != 0)
            ++r;
        const QJsonArray csvRow = m_timesCsv[r].toArray();
        QCOMPARE(csvRow[exported(Columna::Resistencia)].toString(), csv400);
        QCOMPARE(csvRow[TypedTime].toString(), typed400);
        QCOMPARE(csvRow[exported(Columna::Velocidad)].toString(), csv50);

        const QJsonArray cells = m_timesXlsx[r].toArray();
        const QJsonValue time = cells[exported(Columna::Resistencia)];
        // A negative expected value marks an entry that is not an m.ss time, whose duration cell
        // stays empty.
        if (seconds400 < 0) {
            QCOMPARE(time[u"type"].toString(), QStringLiteral("empty"));
        } else {
            QCOMPARE(time[u"type"].toString(), QStringLiteral("duration"));
            QCOMPARE(time[u"value"].toDouble(), seconds400);
            QCOMPARE(time[u"format"].toString(), QStringLiteral("[m]:ss"));
        }
        const QJsonValue typed = cells[TypedTime];
        // The typed column is text for every non-empty entry, even one that is not a time.
        QCOMPARE(typed[u"type"].toString(), typed400.isEmpty() ? QStringLiteral("empty") : QStringLiteral("text"));
        if (!typed400.isEmpty())
            QCOMPARE(typed[u"value"].toString(), typed400);
        // The 50 m stays seconds, a number, wherever it is one.
        const QJsonValue speed = cells[exported(Columna::Velocidad)];
        bool isNumber = false;
        const double seconds50 = typed50.toDouble(&isNumber);
        QCOMPARE(speed[u"type"].toString(), typed50.isEmpty() ? QStringLiteral("empty")
                                            : isNumber        ? QStringLiteral("number")
                                                              : QStringLiteral("text"));
        if (isNumber)
            QCOMPARE(speed[u"value"].toDouble(), seconds50);
    }

    void csvNeverHoldsAFormula()
    {
        const QString path = m_dir.filePath(QStringLiteral("formulas.csv"));
        QList<ResultadoAlumno> rows;
        // Names beginning with each character a spreadsheet may read as a formula, plus one with
        // '=' only inside it.
        for (const char* name : {"=HYPERLINK(\"http://x\")", "+1+1", "-2+3", "@SUM(A1)", "Ana = Beto"}) {
            rows << awkwardPupil();
            rows.back().nombre = QString::fromLatin1(name);
            rows.back().edad = QStringLiteral("-3");
        }
        QCOMPARE(ExportarTabla::csv(path, rows, Spain), std::nullopt);
        const QJsonArray lines = readBack(QStringLiteral("csv"), path)[u"rows"].toArray();
        QCOMPARE(lines.size(), 1 + rows.size());
        // Each formula-like name gets a leading apostrophe. "Ana = Beto" is left alone because it
        // does not start with one of those characters.
        const QStringList expected{"'=HYPERLINK(\"http://x\")", "'+1+1", "'-2+3", "'@SUM(A1)", "Ana = Beto"};
        for (qsizetype r = 0; r < rows.size(); ++r) {
            QCOMPARE(lines[r + 1][exported(Columna::Nombre)].toString(), expected[r]);
            // A plain number is no formula, and stays a number.
            QCOMPARE(lines[r + 1][exported(Columna::Edad)].toString(), QStringLiteral("-3"));
        }
    }

    void aFileThatCannotBeWrittenIsReported_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
        QTest::newRow("csv") << QStringLiteral("csv");
    }
    void aFileThatCannotBeWrittenIsReported()
    {
        QFETCH(QString, kind);
        // The "no existe" subdirectory is never created, so opening the file fails.
        const QString path = m_dir.filePath(QStringLiteral("no existe/CUARTO GRADO.") + kind);
        const std::optional<QString> message = kind == u"xlsx"
                                                   ? ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), m_rows)
                                                   : ExportarTabla::csv(path, m_rows, Spain);
        QVERIFY(message);
        // The message is in Spanish and names the file.
        QVERIFY2(message->startsWith(QStringLiteral("No se pudo")), qPrintable(*message));
        QVERIFY2(message->contains(QStringLiteral("CUARTO GRADO.") + kind), qPrintable(*message));
        // A failed export leaves no file at the path.
        QVERIFY(!QFileInfo::exists(path));
    }

    void aFullDiskKeepsTheEarlierFileByteForByte_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("xlsx") << QStringLiteral("xlsx");
        QTest::newRow("csv") << QStringLiteral("csv");
    }
    void aFullDiskKeepsTheEarlierFileByteForByte()
    {
        QFETCH(QString, kind);
        if (!SmallDisk::possible())
            QSKIP(SmallDisk::skipReason());
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // A small filesystem mounted at the temporary directory, so it can be filled on demand.
        SmallDisk disk(dir.path());
        QVERIFY(disk.mounted());
        const QString path = dir.filePath(QStringLiteral("CUARTO GRADO.") + kind);
        const QByteArray earlier = "an earlier export of a few bytes, a page on the disk";
        // The earlier file is written before the disk is filled, so its bytes are already on it.
        QVERIFY(writeFile(path, earlier));
        // A lambda, because the same export runs twice: once on the full disk and once after space
        // is freed.
        const auto exportar = [&] {
            return kind == u"xlsx" ? ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), m_rows)
                                   : ExportarTabla::csv(path, m_rows, Spain);
        };
        QVERIFY(disk.fill(0));

        const std::optional<QString> message = exportar();

        QVERIFY(message);
        // Running out of space gets its own wording, beyond the generic failure.
        QVERIFY2(message->contains(QStringLiteral("no queda espacio en el disco")), qPrintable(*message));
        QVERIFY2(message->contains(QStringLiteral("CUARTO GRADO.") + kind), qPrintable(*message));
        QCOMPARE(fileBytes(path), earlier);
        // Only the earlier file and the filler file remain: nothing half-written is left beside
        // them.
        QCOMPARE(listing(dir.path()), (QStringList{QStringLiteral("CUARTO GRADO.") + kind, QStringLiteral("filling")}));

        // With room again the same export goes through.
        QVERIFY(disk.empty());
        QCOMPARE(exportar(), std::nullopt);
        QVERIFY(fileBytes(path) != earlier);
    }

private:
    // Shared by every test; each writes under its own file name.
    QTemporaryDir m_dir;
    // The six fixture pupils as computed with José's earlier evaluation.
    QList<ResultadoAlumno> m_rows;
    // The times files read back once in initTestCase, one row per TimeCase after the heading.
    QJsonArray m_timesCsv, m_timesXlsx;
    QJsonArray m_firstWorkbook; // the workbook of the first locale xlsxIsTheSameWorkbookInEveryLocale ran in
};

// Builds main with a QCoreApplication, since no widgets are needed.
QTEST_GUILESS_MAIN(ExportarTablaTest)
#include "tst_exportar_tabla.moc"
