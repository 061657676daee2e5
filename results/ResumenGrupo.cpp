#include "results/ResumenGrupo.h"

#include "evaluation/Banda.h"
#include "results/Columnas.h"

QString textoNivel(int nivel)
{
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
    return {};
}

ResumenGrupo resumir(const QList<ResultadoAlumno>& alumnos)
{
    ResumenGrupo resumen;
    resumen.alumnos = int(alumnos.size());
    std::array<std::array<double, ResumenGrupo::NumeroGrupos>, ResumenGrupo::NumeroCapacidades> sumas{};
    std::array<std::array<int, ResumenGrupo::NumeroGrupos>, ResumenGrupo::NumeroCapacidades> sumados{};
    for (const ResultadoAlumno& alumno : alumnos) {
        if (!alumno.celdas || !alumno.sexo)
            continue;
        const std::array<std::size_t, 2> grupos{
            std::size_t(*alumno.sexo == Sexo::Hombre ? Grupo::Hombres : Grupo::Mujeres), std::size_t(Grupo::Todos)};
        for (const std::size_t grupo : grupos)
            ++resumen.evaluados[grupo];
        for (std::size_t capacidad = 0; capacidad < ResumenGrupo::NumeroCapacidades; ++capacidad) {
            const std::optional<int> nivel = indiceNivel(alumno.celdas->nivel(Capacidad(capacidad)));
            const std::optional<int> puntaje = alumno.puntaje(Capacidad(capacidad));
            for (const std::size_t grupo : grupos) {
                if (nivel)
                    ++resumen.conteos[capacidad][grupo][std::size_t(*nivel)];
                if (puntaje) {
                    sumas[capacidad][grupo] += *puntaje;
                    ++sumados[capacidad][grupo];
                }
            }
        }
    }
    for (std::size_t capacidad = 0; capacidad < ResumenGrupo::NumeroCapacidades; ++capacidad) {
        for (std::size_t grupo = 0; grupo < ResumenGrupo::NumeroGrupos; ++grupo) {
            if (sumados[capacidad][grupo] > 0)
                resumen.medias[capacidad][grupo] = sumas[capacidad][grupo] / sumados[capacidad][grupo];
        }
    }
    return resumen;
}
