// A class of 30 pupils' family reports written one PDF each into a new folder, as "Informes para las familias"
// writes them: each page drawn from its pupil's results and a history of five evaluations. Goal: under 2 s.
#include "evaluation/Normas.h"
#include "family_report/FamilyReport.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Reported as a counter and label beside the timing; nothing here fails a run over it.
constexpr double GoalMilliseconds = 2000;

QList<FamilyReport::Content> aClass()
{
    QList<FamilyReport::Content> contents;
    for (int i = 0; i < 30; ++i) {
        // Sexes alternate, odd i giving Mujer.
        const Sexo sexo = i % 2 ? Sexo::Mujer : Sexo::Hombre;
        ResultadoAlumno alumno;
        alumno.numero = i + 1;
        alumno.nombre = QStringLiteral("Apellido%1 Núñez, Nombre%2").arg(i).arg(i);
        alumno.edad = QStringLiteral("9");
        alumno.sexo = sexo;
        // For i = 3: "2.13", "9.5", "8", "18", "16".
        alumno.entradas = {QStringLiteral("2.%1").arg(10 + i), QStringLiteral("9.5"), QString::number(5 + i),
                           QStringLiteral("18"), QStringLiteral("16")};
        // The result cells come from Evaluar with the fourth grade's norms for the pupil's sex,
        // starting from no earlier cells.
        alumno.fijarCeldas(
            Evaluar(alumno.entradas, {}, normaPara(sexo, 4), rangoConteoPara(sexo, 4), QLocale::c()).celdas);
        // Ranges from -3 to 3.
        alumno.cambioPromedio = i % 7 - 3;
        FamilyReport::Content content{.centro = {QStringLiteral("CEIP Los Almendros"), QStringLiteral("Villanueva"),
                                                 QStringLiteral("Marta Ferrándiz")},
                                      .grado = QStringLiteral("4º"),
                                      .alumno = alumno,
                                      .fecha = QDate(2026, 12, 10),
                                      .curso = QStringLiteral("2026-2027"),
                                      .referencia = QStringLiteral("la primera evaluación de este curso"),
                                      .promedios = {}};
        for (int e = 0; e < 5; ++e)
            content.promedios.append({QDate(2024 + e / 2, e % 2 ? 5 : 11, 10), 40 + (i + e * 7) % 50});
        contents << content;
    }
    return contents;
}

void BM_ClassOfThirtyToPdfs(benchmark::State& state)
{
    const QList<FamilyReport::Content> contents = aClass();
    QTemporaryDir target;
    if (!target.isValid()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    int run = 0;
    for (auto _ : state) {
        int written = 0;
        // A new folder each run, "Informes 4º 1", "Informes 4º 2" and so on, so no run writes over
        // another's reports.
        const QString folder = QDir(target.path()).filePath(QStringLiteral("Informes 4º %1").arg(++run));
        if (const std::optional<QString> failed = FamilyReport::writeFolder(folder, contents, {}, written);
            failed || written != contents.size()) {
            state.SkipWithError(failed ? qPrintable(*failed) : "not every report was written");
            return;
        }
    }
    state.counters["goal_ms"] = GoalMilliseconds;
    state.SetLabel("goal: a class of 30 under 2 s");
}
// Real time, so the time spent writing the files counts.
BENCHMARK(BM_ClassOfThirtyToPdfs)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
