#include "results/ResumenGrupo.h"

#include "evaluation/Banda.h"

namespace {

struct CeldasCapacidad
{
    QString CeldasResultado::*puntaje;
    QString CeldasResultado::*nivel;
};

// In the order of Capacidad.
constexpr std::array<CeldasCapacidad, ResumenGrupo::NumeroCapacidades> CeldasDe{{
    {&CeldasResultado::label11, &CeldasResultado::label23},
    {&CeldasResultado::label12, &CeldasResultado::label24},
    {&CeldasResultado::label13, &CeldasResultado::label25},
    {&CeldasResultado::label19, &CeldasResultado::label26},
}};

int indiceNivel(const QString& nivel)
{
    for (std::size_t i = 0; i < Bandas.size(); ++i) {
        if (Bandas[i].nivel == nivel)
            return int(i);
    }
    return -1;
}

} // namespace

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
        for (std::size_t capacidad = 0; capacidad < CeldasDe.size(); ++capacidad) {
            const int nivel = indiceNivel(*alumno.celdas.*CeldasDe[capacidad].nivel);
            bool esNumero = false;
            const double puntaje = (*alumno.celdas.*CeldasDe[capacidad].puntaje).toDouble(&esNumero);
            for (const std::size_t grupo : grupos) {
                if (nivel >= 0)
                    ++resumen.conteos[capacidad][grupo][std::size_t(nivel)];
                if (esNumero) {
                    sumas[capacidad][grupo] += puntaje;
                    ++sumados[capacidad][grupo];
                }
            }
        }
    }
    for (std::size_t capacidad = 0; capacidad < CeldasDe.size(); ++capacidad) {
        for (std::size_t grupo = 0; grupo < ResumenGrupo::NumeroGrupos; ++grupo) {
            if (sumados[capacidad][grupo] > 0)
                resumen.medias[capacidad][grupo] = sumas[capacidad][grupo] / sumados[capacidad][grupo];
        }
    }
    return resumen;
}
