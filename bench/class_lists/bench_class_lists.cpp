// A class list of 1,000 pupils, as an .xlsx book (libxlsxwriter's shared strings, dates as day numbers) and as a
// Windows-1252 CSV with a title row: read into the import's rows, and imported whole into six empty grades (read,
// planned, the copy of the data made, the grade files and the pupils' identities written; 900 pupils fit, the rest
// are told). The goal is under 300 ms each, the write included.
#include "class_import/ImportacionLista.h"
#include "class_lists/ListaClase.h"
#include "records/Windows1252.h"
#include "results/HistorialEvaluaciones.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {

// Importing these into six empty grades adds 900 of them; the test below checks that count.
constexpr int Pupils = 1000;
// The column order pupil() fills each row in.
const QStringList Header{"NIA",   "Primer apellido", "Segundo apellido", "Nombre", "Sexo", "Fecha de nacimiento",
                         "Unidad"};
// Chosen by i % 6, so of 1,000 pupils the first four groups get 167 and the last two 166.
const QStringList Groups{"1º A", "2ºB", "3P-A", "4º Primaria A", "Quinto", "6º E.P."};

QStringList pupil(int i)
{
    // Each pupil has a distinct number and first surname; sexes alternate (odd i "H"); a birth
    // date such as i = 400 gives 400 % 365 = 35 days after 1 January 2015, "05/02/2015".
    return {QString::number(10000000 + i),
            QStringLiteral("Núñez%1").arg(i),
            QStringLiteral("Gómez"),
            QStringLiteral("Álvaro"),
            i % 2 ? QStringLiteral("H") : QStringLiteral("M"),
            QDate(2015, 1, 1).addDays(i % 365).toString(QStringLiteral("dd/MM/yyyy")),
            Groups[i % Groups.size()]};
}

bool writeCsv(const QString& path)
{
    // A title row and a blank row come before the header, so the header is the third row, as in
    // the .xlsx book (row index 2).
    QString text = QStringLiteral("Listado de alumnos\r\n\r\n") + Header.join(u';') + QStringLiteral("\r\n");
    for (int i = 0; i < Pupils; ++i)
        text += pupil(i).join(u';') + QStringLiteral("\r\n");
    QFile file(path);
    const QByteArray bytes = Windows1252::encode(text);
    // The write only counts when every encoded byte reached the file.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool writeXlsx(const QString& path)
{
    // Null when the book cannot be made; the file is only written by workbook_close.
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    if (!book)
        return false;
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    lxw_format* date = workbook_add_format(book);
    // The dates go in as day numbers shown through this format, not as text.
    format_set_num_format(date, "dd/mm/yyyy");
    worksheet_write_string(sheet, 0, 0, "Listado de alumnos", nullptr);
    for (int c = 0; c < Header.size(); ++c)
        worksheet_write_string(sheet, 2, c, Header[c].toUtf8().constData(), nullptr);
    for (int i = 0; i < Pupils; ++i) {
        const QStringList cells = pupil(i);
        const int row = 3 + i;
        // The number is written as a number, not text; 10000000 + i is exact in a double.
        worksheet_write_number(sheet, row, 0, cells[0].toDouble(), nullptr);
        for (int c = 1; c < cells.size(); ++c) {
            if (c == 5) {
                const QDate born = QDate::fromString(cells[c], QStringLiteral("dd/MM/yyyy"));
                // The date parsed back from pupil()'s text, at midnight.
                lxw_datetime value{born.year(), born.month(), born.day(), 0, 0, 0};
                worksheet_write_datetime(sheet, row, c, &value, date);
            } else {
                worksheet_write_string(sheet, row, c, cells[c].toUtf8().constData(), nullptr);
            }
        }
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

// Templated on the writer, so the same timed loop reads either format from one file written before
// timing.
template <bool (*write)(const QString&)> void readList(benchmark::State& state, const char* name)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QString::fromLatin1(name));
    if (!folder.isValid() || !write(path)) {
        state.SkipWithError("could not write the class list");
        return;
    }
    for (auto _ : state) {
        const ListaClase lista = ListaClase::leer(path);
        // A row count other than 1,000 means the list was not read whole.
        if (lista.filas().size() != Pupils) {
            state.SkipWithError("the list was not read whole");
            return;
        }
        // Keeps the read rows from being optimized away.
        benchmark::DoNotOptimize(lista.filas().data());
    }
}

void BM_ReadClassListXlsx(benchmark::State& state)
{
    readList<writeXlsx>(state, "lista.xlsx");
}

void BM_ReadClassListCsv(benchmark::State& state)
{
    readList<writeCsv>(state, "lista.csv");
}

template <bool (*write)(const QString&)> void importList(benchmark::State& state, const char* name)
{
    QTemporaryDir folder;
    const QString list = QDir(folder.path()).filePath(QString::fromLatin1(name));
    if (!folder.isValid() || !write(list)) {
        state.SkipWithError("could not write the class list");
        return;
    }
    // Counts rounds, so each gets its own folder: datos1, datos2 and so on.
    int round = 0;
    for (auto _ : state) {
        // Making the folder and its history is left out of the time.
        state.PauseTiming();
        // Each round into grades of its own, empty, with a history of its own.
        const QString data = QDir(folder.path()).filePath(QStringLiteral("datos%1").arg(++round));
        QDir().mkpath(data);
        HistorialEvaluaciones history(QDir(data).filePath(HistorialEvaluaciones::nombreArchivo()));
        state.ResumeTiming();

        const ListaClase lista = ListaClase::leer(list);
        ImportacionLista::Resumen resumen;
        // importar gives a message only on failure; it is passed on as the skip reason.
        if (const auto failure = ImportacionLista::importar(lista.filas(), data, history, resumen)) {
            state.SkipWithError(failure->toUtf8().constData());
            return;
        }
        // Of the 1,000 pupils, 900 must be added; any other count fails the round.
        if (resumen.plan.anadidos != 900) {
            state.SkipWithError("the grades did not take 900 pupils");
            return;
        }
    }
}

void BM_ImportClassListXlsx(benchmark::State& state)
{
    importList<writeXlsx>(state, "lista.xlsx");
}

void BM_ImportClassListCsv(benchmark::State& state)
{
    importList<writeCsv>(state, "lista.csv");
}

} // namespace

BENCHMARK(BM_ReadClassListXlsx)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadClassListCsv)->Unit(benchmark::kMillisecond);
// Five rounds each, as each round writes a new folder of grade files and history.
BENCHMARK(BM_ImportClassListXlsx)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ImportClassListCsv)->Unit(benchmark::kMillisecond)->Iterations(5);

BENCHMARK_MAIN();
