#pragma once
// The class summary: how many pupils are at each level of each capacity and of the mean, for boys, girls and all,
// and the class means of the scores. Only evaluated pupils count.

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

    int alumnos = 0;                           // every row, evaluated or not
    std::array<int, NumeroGrupos> evaluados{}; // by Grupo
    // conteos[capacidad][grupo][nivel]
    std::array<std::array<std::array<int, NumeroNiveles>, NumeroGrupos>, NumeroCapacidades> conteos{};
    // The mean score of each capacity (the mean of Promedio for Capacidad::Promedio), by group; none without pupils.
    std::array<std::array<std::optional<double>, NumeroGrupos>, NumeroCapacidades> medias{};

    int conteo(Capacidad capacidad, Grupo grupo, int nivel) const
    {
        return conteos[std::size_t(capacidad)][std::size_t(grupo)][std::size_t(nivel)];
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
