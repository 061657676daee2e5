// The new school year on six full grades whose 900 pupils the history knows: the plan, the copy of the data, the
// archive, the six files rewritten and the new year's places. Goal: under 500 ms.
#include "backup/CopiaSeguridad.h"
#include "bench/support/FullGradeFiles.h"
#include "bench/support/GradeFileNames.h"
#include "records/ArchivoGrado.h"
#include "results/HistorialEvaluaciones.h"
#include "school_year/NuevoCurso.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Six full grades, each pupil known to the history with a birth date, in the finished year.
class FinishedYear
{
public:
    FinishedYear() : m_grades(gradeFileNames())
    {
        m_ready = m_grades.isReady();
        HistorialEvaluaciones historial(m_grades.filePath(HistorialEvaluaciones::nombreArchivo()));
        m_ready = m_ready && !historial.abrir();
        const QDateTime marzo(QDate(2026, 3, 10), QTime(10, 0));
        for (int grado = 1; m_ready && grado <= 6; ++grado) {
            const QString archivo = m_grades.filePath(gradeFileNames()[grado - 1]);
            TablaRegistros tabla{};
            m_ready = !ArchivoGrado(archivo).leerTabla(tabla);
            for (int numero = 1; m_ready && numero <= ArchivoGrado::NumeroRegistros; ++numero)
                m_ready = !historial.fijarIdentidad(
                    archivo, numero, tabla[std::size_t(numero - 1)].textoVisible(RegistroAlumno::Campo::Nombre),
                    QStringLiteral("NIA-%1-%2").arg(grado).arg(numero), QDate(2019 - grado, 1 + numero % 12, 1), marzo);
        }
    }
    bool isReady() const { return m_ready; }
    // A fresh copy of the folder, as the new year changes it.
    bool copyTo(const QString& folder) const
    {
        for (const QString& name : gradeFileNames() + QStringList{HistorialEvaluaciones::nombreArchivo()})
            if (!QFile::copy(m_grades.filePath(name), QDir(folder).filePath(name)))
                return false;
        return true;
    }

private:
    FullGradeFiles m_grades;
    bool m_ready = false;
};

void BM_NuevoCurso(benchmark::State& state)
{
    const FinishedYear year;
    if (!year.isReady()) {
        state.SkipWithError("no se pudo preparar la carpeta");
        return;
    }
    // A fresh folder for each run, made before the clock starts: a year is closed once.
    constexpr int Runs = 5; // as many as the iterations below
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    for (int i = 0; i < Runs; ++i) {
        folders.push_back(std::make_unique<QTemporaryDir>());
        if (!folders.back()->isValid() || !year.copyTo(folders.back()->path())) {
            state.SkipWithError("no se pudo copiar la carpeta");
            return;
        }
    }
    // Full grades leave no room for a pupil who repeats.
    const NuevoCurso::Repetidores repiten;
    std::size_t run = 0;
    for (auto _ : state) {
        const QString folder = folders[run++ % folders.size()]->path();
        HistorialEvaluaciones historial(QDir(folder).filePath(HistorialEvaluaciones::nombreArchivo()));
        NuevoCurso::Resumen resumen;
        if (const auto failure = NuevoCurso::aplicar(folder, historial, repiten, resumen, QDate(2026, 9, 14))) {
            state.SkipWithError(failure->toUtf8().constData());
            return;
        }
    }
    state.SetLabel("objetivo: menos de 500 ms");
}
BENCHMARK(BM_NuevoCurso)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
