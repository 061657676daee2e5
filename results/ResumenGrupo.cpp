#include "results/ResumenGrupo.h"

#include "evaluation/Banda.h"
#include "results/Columnas.h"

QString textoNivel(int nivel)
{
    // nivel is used unchecked as an index into Bandas, so it must be one of its positions: 0 for
    // "I" up to 4 for "SN".
    return Bandas[std::size_t(nivel)].nivel.toString();
}

QString nombreCapacidad(Capacidad capacidad)
{
    switch (capacidad) {
    case Capacidad::Resistencia:
        return QStringLiteral("RESISTENCIA");
    case Capacidad::Velocidad:
        return QStringLiteral("VELOCIDAD");
    case Capacidad::Fuerza:
        return QStringLiteral("FUERZA");
    case Capacidad::Promedio:
        return QStringLiteral("PROMEDIO");
    }
    // Reached only for a value outside the four named capacities, which gives an empty string.
    return {};
}

namespace {

// Why a capacity has no score; for the mean, the reason of the first capacity without one.
std::optional<Ausencia> ausenciaDe(const CeldasResultado& celdas, Capacidad capacidad)
{
    // A single capacity takes the reason from its own level cell.
    if (capacidad != Capacidad::Promedio)
        return ausenciaDeCelda(celdas.nivel(capacidad));
    // The mean has no cell of its own, so the three measured capacities are tried in this order
    // and the first with a reason gives it. The result is nullopt when none of the three gives
    // one.
    for (const Capacidad medida : {Capacidad::Resistencia, Capacidad::Velocidad, Capacidad::Fuerza})
        if (const std::optional<Ausencia> ausencia = ausenciaDeCelda(celdas.nivel(medida)))
            return ausencia;
    return std::nullopt;
}

} // namespace

ResumenGrupo resumir(const QList<ResultadoAlumno>& alumnos)
{
    ResumenGrupo resumen;
    resumen.alumnos = int(alumnos.size());
    // Sums and counts are kept apart from the result, so that a group with no scores leaves its
    // mean empty instead of 0.
    std::array<std::array<double, ResumenGrupo::NumeroGrupos>, ResumenGrupo::NumeroCapacidades> sumas{};
    std::array<std::array<int, ResumenGrupo::NumeroGrupos>, ResumenGrupo::NumeroCapacidades> sumados{};
    for (const ResultadoAlumno& alumno : alumnos) {
        // Rows without cells or without a sex count only in resumen.alumnos.
        if (!alumno.celdas || !alumno.sexo)
            continue;
        const std::array<std::size_t, 2> grupos{
            std::size_t(*alumno.sexo == Sexo::Hombre ? Grupo::Hombres : Grupo::Mujeres), std::size_t(Grupo::Todos)};
        for (const std::size_t grupo : grupos)
            ++resumen.evaluados[grupo];
        for (std::size_t capacidad = 0; capacidad < ResumenGrupo::NumeroCapacidades; ++capacidad) {
            // The level, the score and the reason for no score are each taken and counted
            // separately.
            const std::optional<int> nivel = indiceNivel(alumno.celdas->nivel(Capacidad(capacidad)));
            const std::optional<int> puntaje = alumno.puntaje(Capacidad(capacidad));
            const std::optional<Ausencia> ausencia = ausenciaDe(*alumno.celdas, Capacidad(capacidad));
            for (const std::size_t grupo : grupos) {
                if (nivel)
                    ++resumen.conteos[capacidad][grupo][std::size_t(*nivel)];
                if (ausencia)
                    ++resumen.ausencias[capacidad][grupo][std::size_t(*ausencia)];
                if (puntaje) {
                    sumas[capacidad][grupo] += *puntaje;
                    ++sumados[capacidad][grupo];
                }
            }
        }
    }
    for (std::size_t capacidad = 0; capacidad < ResumenGrupo::NumeroCapacidades; ++capacidad) {
        for (std::size_t grupo = 0; grupo < ResumenGrupo::NumeroGrupos; ++grupo) {
            // Divides only where at least one score was added. For example, boys' scores of 3 and
            // 4 give a mean of 3.5.
            if (sumados[capacidad][grupo] > 0)
                resumen.medias[capacidad][grupo] = sumas[capacidad][grupo] / sumados[capacidad][grupo];
        }
    }
    return resumen;
}
