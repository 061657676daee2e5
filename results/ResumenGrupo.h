#pragma once
// The class summary: how many pupils are at each level of each capacity and of the mean, or without one for each
// reason a test was not done, for boys, girls and all, and the class means of the scores. Only evaluated pupils
// count.

#include "evaluation/Ausencia.h"
#include "evaluation/CeldasResultado.h"
#include "results/ResultadoAlumno.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

enum class Grupo { Hombres, Mujeres, Todos };

struct ResumenGrupo
{
    static constexpr int NumeroCapacidades = 4;
    static constexpr int NumeroGrupos = 3;
    static constexpr int NumeroNiveles = 5; // I, II, III, IV, SN: the order of Bandas
    static constexpr int NumeroAusencias = int(Ausencias.size());

    int alumnos = 0;                           // every row, evaluated or not
    std::array<int, NumeroGrupos> evaluados{}; // by Grupo
    // conteos[capacidad][grupo][nivel]
    std::array<std::array<std::array<int, NumeroNiveles>, NumeroGrupos>, NumeroCapacidades> conteos{};
    // ausencias[capacidad][grupo][Ausencia]: pupils whose capacity has no score for that reason. A mean without a
    // score counts under the reason of its first capacity without one, down the screen.
    std::array<std::array<std::array<int, NumeroAusencias>, NumeroGrupos>, NumeroCapacidades> ausencias{};
    // The mean score of each capacity (the mean of Promedio for Capacidad::Promedio), by group; none without pupils.
    std::array<std::array<std::optional<double>, NumeroGrupos>, NumeroCapacidades> medias{};

    int conteo(Capacidad capacidad, Grupo grupo, int nivel) const
    {
        return conteos[std::size_t(capacidad)][std::size_t(grupo)][std::size_t(nivel)];
    }
    int conteo(Capacidad capacidad, Grupo grupo, Ausencia ausencia) const
    {
        return ausencias[std::size_t(capacidad)][std::size_t(grupo)][std::size_t(ausencia)];
    }
    std::optional<double> media(Capacidad capacidad, Grupo grupo) const
    {
        return medias[std::size_t(capacidad)][std::size_t(grupo)];
    }
};

// The level texts, index by index: "I", "II", "III", "IV", "SN".
QString textoNivel(int nivel);
// The Spanish name of a capacity: "RESISTENCIA", "VELOCIDAD", "FUERZA", "PROMEDIO".
QString nombreCapacidad(Capacidad capacidad);
ResumenGrupo resumir(const QList<ResultadoAlumno>& alumnos);
