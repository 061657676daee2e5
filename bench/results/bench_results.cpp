// The class tables of all six grades computed from six full grade files with a history for every pupil, the
// history opened, and 150 pupils exported to .xlsx and CSV. Goals: the export under 100 ms; the tables well inside
// the results screen's 50 ms to be ready.
#include "bench/support/FullGradeFiles.h"
#include "records/ArchivoGrado.h"
#include "results/HistorialEvaluaciones.h"
#include "results/ResultadosGrupo.h"
#include "spreadsheet/ExportarTabla.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// As the grade screens spell them; grado n is entry n - 1.
const QStringList GradeFileNames{"PRIMERO.dat", "segundo.dat", "TERCERO.dat", "cuarto.dat", "quinto.dat", "SEXTO.dat"};
constexpr int EvaluationsPerPupil = 3;

// Six full grade files and a history in which every pupil was evaluated on three days, boys and girls in turn.
class SixGrades
{
public:
    SixGrades() : m_files(GradeFileNames)
    {
        if (!m_files.isReady())
            return;
        const QString path = m_files.filePath(HistorialEvaluaciones::nombreArchivo());
        // The program makes the database and its tables; the rows go in through a connection of the bench's own.
        if (HistorialEvaluaciones(path).abrir() || !fill(path))
            return;
        m_history = std::make_unique<HistorialEvaluaciones>(path);
        m_ready = !m_history->abrir();
    }

    bool isReady() const { return m_ready; }
    QString filePath(const QString& name) const { return m_files.filePath(name); }
    HistorialEvaluaciones& history() { return *m_history; }
    QString historyPath() const { return m_files.filePath(HistorialEvaluaciones::nombreArchivo()); }

private:
    // The rest in one transaction of a connection of its own: 2,700 transactions of the program would only slow
    // the preparation.
    bool fill(const QString& path)
    {
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
            db.setDatabaseName(path);
            ok = db.open() && db.transaction();
            for (int g = 0; ok && g < GradeFileNames.size(); ++g) {
                TablaRegistros registros;
                ok = !ArchivoGrado(m_files.filePath(GradeFileNames[g])).leerTabla(registros);
                const QList<ResultadoAlumno> rows =
                    ResultadosGrupo::calcular(g + 1, GradeFileNames[g], registros, nullptr, QLocale::c());
                for (const ResultadoAlumno& row : rows) {
                    const QString sexo = row.numero % 2 ? QStringLiteral("H") : QStringLiteral("M");
                    QSqlQuery pupil(db);
                    pupil.prepare(QStringLiteral("INSERT INTO alumnos (nombre, sexo) VALUES (?, ?)"));
                    pupil.addBindValue(row.nombre);
                    pupil.addBindValue(sexo);
                    ok = ok && pupil.exec();
                    const qint64 id = pupil.lastInsertId().toLongLong();
                    QSqlQuery place(db);
                    place.prepare(QStringLiteral(
                        "INSERT INTO plazas (curso, archivo, registro, alumno) VALUES ('2025-2026', ?, ?, ?)"));
                    for (const QVariant& v : QVariantList{GradeFileNames[g], row.numero, id})
                        place.addBindValue(v);
                    ok = ok && place.exec();
                    for (int n = 0; ok && n < EvaluationsPerPupil; ++n) {
                        QSqlQuery insert(db);
                        insert.prepare(QStringLiteral(
                            "INSERT INTO evaluaciones (fecha, archivo, registro, nombre, edad, sexo, resistencia, "
                            "velocidad, lagartijas, abdominales, sentadillas, label11, label12, label13, label19, "
                            "label23, label24, label25, label26, alumno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                            "'50', '50', '50', ?, 'III', 'III', 'III', 'III', ?)"));
                        // One school year: the autumn, the winter and the spring.
                        for (const QVariant& v : QVariantList{
                                 QDateTime(QDate(2025, 10, 1).addMonths(3 * n), QTime(10, 0))
                                     .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")),
                                 GradeFileNames[g], row.numero, row.nombre, row.edad, sexo, row.entradas.resistencia,
                                 row.entradas.velocidad, row.entradas.lagartijas, row.entradas.abdominales,
                                 row.entradas.sentadillas, QString::number(40 + 5 * n), id})
                            insert.addBindValue(v);
                        ok = insert.exec();
                    }
                }
            }
            ok = ok && db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("fill"));
        return ok;
    }

    FullGradeFiles m_files;
    std::unique_ptr<HistorialEvaluaciones> m_history;
    bool m_ready = false;
};

SixGrades& sixGrades()
{
    static SixGrades grades;
    return grades;
}

// Each grade file read as the results screen reads it, and its table computed with the history.
void BM_ClassTablesOfSixFullGrades(benchmark::State& state)
{
    SixGrades& grades = sixGrades();
    if (!grades.isReady()) {
        state.SkipWithError("could not prepare the grade files and the history");
        return;
    }
    qsizetype evaluated = 0;
    for (auto _ : state) {
        evaluated = 0;
        for (int g = 0; g < GradeFileNames.size(); ++g) {
            TablaRegistros registros;
            auto error = ArchivoGrado(grades.filePath(GradeFileNames[g])).leerTabla(registros);
            benchmark::DoNotOptimize(error);
            const QList<ResultadoAlumno> rows =
                ResultadosGrupo::calcular(g + 1, GradeFileNames[g], registros, &grades.history(), QLocale::c());
            for (const ResultadoAlumno& row : rows)
                evaluated += row.evaluado() && row.cambioPromedio ? 1 : 0;
        }
    }
    // Every pupil has a remembered sex and a change since an earlier day, or the history was not used.
    if (evaluated != 6 * ArchivoGrado::NumeroRegistros)
        state.SkipWithError("not every pupil was evaluated with a change");
    state.counters["pupils"] = double(evaluated);
}
BENCHMARK(BM_ClassTablesOfSixFullGrades)->Unit(benchmark::kMillisecond);

// One grade: what the screen computes again when a tab is chosen or the grade screen changes.
void BM_ClassTableOfOneFullGrade(benchmark::State& state)
{
    SixGrades& grades = sixGrades();
    if (!grades.isReady()) {
        state.SkipWithError("could not prepare the grade files and the history");
        return;
    }
    TablaRegistros registros;
    if (ArchivoGrado(grades.filePath(GradeFileNames[3])).leerTabla(registros)) {
        state.SkipWithError("could not read the grade file");
        return;
    }
    for (auto _ : state) {
        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(4, GradeFileNames[3], registros, &grades.history(), QLocale::c());
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_ClassTableOfOneFullGrade)->Unit(benchmark::kMillisecond);

// Opening the history of 900 pupils and 2,700 evaluations, with its check of the file, as the results screen
// does once.
void BM_OpenHistory(benchmark::State& state)
{
    SixGrades& grades = sixGrades();
    if (!grades.isReady()) {
        state.SkipWithError("could not prepare the grade files and the history");
        return;
    }
    for (auto _ : state) {
        HistorialEvaluaciones history(grades.historyPath());
        auto error = history.abrir();
        if (error)
            state.SkipWithError("could not open the history");
    }
}
BENCHMARK(BM_OpenHistory)->Unit(benchmark::kMillisecond);

template <typename Export> void exportFullGrade(benchmark::State& state, const QString& suffix, Export exportTable)
{
    SixGrades& grades = sixGrades();
    QTemporaryDir out;
    TablaRegistros registros;
    if (!grades.isReady() || !out.isValid() || ArchivoGrado(grades.filePath(GradeFileNames[3])).leerTabla(registros)) {
        state.SkipWithError("could not prepare the grade file");
        return;
    }
    const QList<ResultadoAlumno> rows =
        ResultadosGrupo::calcular(4, GradeFileNames[3], registros, &grades.history(), QLocale::c());
    const QString path = out.filePath(QStringLiteral("CUARTO GRADO.") + suffix);
    for (auto _ : state) {
        if (exportTable(path, rows))
            state.SkipWithError("could not export");
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}

// 150 pupils to a workbook: goal under 100 ms.
void BM_ExportXlsx(benchmark::State& state)
{
    exportFullGrade(state, QStringLiteral("xlsx"), [](const QString& path, const QList<ResultadoAlumno>& rows) {
        return ExportarTabla::xlsx(path, QStringLiteral("CUARTO GRADO"), rows);
    });
}
BENCHMARK(BM_ExportXlsx)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state)
{
    exportFullGrade(state, QStringLiteral("csv"), [](const QString& path, const QList<ResultadoAlumno>& rows) {
        return ExportarTabla::csv(path, rows, QLocale(QLocale::Spanish, QLocale::Spain));
    });
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt SQL finds its SQLite driver through the application's plugin paths.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
