// A backup of six full grades and ten years of history (a history database of ten years of evaluations, ten archived
// years of six full grades each), plain and with a password; and reading such a copy back and checking it whole.
#include "backup/CopiaSeguridad.h"
#include "bench/support/FullGradeFiles.h"
#include "bench/support/GradeFileNames.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Two evaluations a year of 150 pupils in each of the six grades, for ten years.
bool fillHistory(const QString& path)
{
    // Every step is chained through ok, and the loops' conditions stop inserting at the first
    // failure.
    bool ok = false;
    {
        // The connection is named by the path so that removeDatabase below drops exactly it; the
        // inner block ends the database and query first, since Qt asks that no handle of a
        // connection remain when it is removed.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path);
        database.setDatabaseName(path);
        QSqlQuery query(database);
        // Write-ahead mode makes the copy read a database in that mode, whose header DatabaseCopy
        // turns to the rollback journal.
        ok = database.open() && query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
             query.exec(QStringLiteral("CREATE TABLE evaluaciones (archivo TEXT, registro INTEGER, nombre TEXT, "
                                       "fecha TEXT, resistencia TEXT, velocidad TEXT, abdominales INTEGER, "
                                       "lagartijas INTEGER, sentadillas INTEGER, promedio INTEGER)")) &&
             database.transaction() &&
             query.prepare(QStringLiteral("INSERT INTO evaluaciones VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // 10 years × 6 grades × 150 pupils × 2 evaluations = 18,000 rows, all in the one
        // transaction begun above.
        for (int year = 2016; ok && year < 2026; ++year)
            for (int grado = 1; ok && grado <= 6; ++grado)
                for (int numero = 1; ok && numero <= 150; ++numero)
                    for (int season = 0; ok && season < 2; ++season) {
                        query.addBindValue(gradeFileNames()[grado - 1]);
                        query.addBindValue(numero);
                        query.addBindValue(
                            QStringLiteral("Apellido%1 Apellido%2, Nombre%3").arg(numero).arg(grado).arg(year));
                        // The month is not padded: season 1 gives "2016-5-15", season 0 gives
                        // "2016-11-15".
                        query.addBindValue(QStringLiteral("%1-%2-15").arg(year).arg(season ? 5 : 11));
                        // For numero 7: "9:7" here, "9.7" in the next value.
                        query.addBindValue(QStringLiteral("%1:%2").arg(6 + numero % 4).arg(numero % 60));
                        query.addBindValue(QStringLiteral("%1.%2").arg(8 + numero % 3).arg(numero % 10));
                        query.addBindValue(20 + numero % 20);
                        query.addBindValue(10 + numero % 15);
                        query.addBindValue(30 + numero % 25);
                        query.addBindValue(1 + numero % 4);
                        ok = query.exec();
                    }
        ok = ok && database.commit();
    }
    QSqlDatabase::removeDatabase(path);
    return ok;
}

class TenYears
{
public:
    TenYears() : m_grades(gradeFileNames())
    {
        // Readiness needs the grade files and the history first; each later step only runs while
        // m_ready holds.
        m_ready = m_grades.isReady() && fillHistory(m_grades.filePath(QStringLiteral("kevra1.sqlite")));
        for (int year = 2016; m_ready && year < 2026; ++year) {
            // Ten folders, "2016-2017" to "2025-2026", each given a copy of the six grade files.
            const QString folder = QStringLiteral("Cursos/%1-%2").arg(year).arg(year + 1);
            m_ready = QDir(m_grades.path()).mkpath(folder);
            for (const QString& name : gradeFileNames())
                m_ready = m_ready && QFile::copy(m_grades.filePath(name), m_grades.filePath(folder + u'/' + name));
        }
    }
    bool isReady() const { return m_ready; }
    QString path() const { return m_grades.path(); }

private:
    FullGradeFiles m_grades;
    bool m_ready = false;
};

// state.range(0): 1 with a password, 0 without.
void BM_Backup(benchmark::State& state)
{
    // The data is built before the loop, so only crear is timed.
    const TenYears data;
    QTemporaryDir target;
    if (!data.isReady() || !target.isValid()) {
        state.SkipWithError("no se pudo preparar la carpeta");
        return;
    }
    // A non-empty password seals the copy; the empty one leaves it plain.
    const QString password = state.range(0) ? QStringLiteral("recreo de las 11") : QString();
    for (auto _ : state)
        if (CopiaSeguridad::crear(data.path(), target.filePath(QStringLiteral("copia.kevra1")), password)) {
            state.SkipWithError("la copia falló");
            return;
        }
    // The size of the last copy, to compare the plain copy with the sealed one.
    state.counters["bytes"] = double(QFile(target.filePath(QStringLiteral("copia.kevra1"))).size());
}
BENCHMARK(BM_Backup)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Reading and checking a copy whole, as restoring does before it shows what the copy holds.
void BM_ReadAndCheck(benchmark::State& state)
{
    const TenYears data;
    QTemporaryDir target;
    const QString copy = target.filePath(QStringLiteral("copia.kevra1"));
    const QString password = state.range(0) ? QStringLiteral("recreo de las 11") : QString();
    // The copy is made once before timing, with the password that leer then uses.
    if (!data.isReady() || !target.isValid() || CopiaSeguridad::crear(data.path(), copy, password)) {
        state.SkipWithError("no se pudo preparar la copia");
        return;
    }
    for (auto _ : state) {
        CopiaSeguridad::Contenido contenido;
        if (CopiaSeguridad::leer(copy, password, contenido)) {
            state.SkipWithError("la copia no se pudo leer");
            return;
        }
        // Keeps the read content from being optimized away.
        benchmark::DoNotOptimize(contenido);
    }
}
BENCHMARK(BM_ReadAndCheck)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
