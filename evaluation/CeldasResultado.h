#pragma once
// The eight result cells of an evaluation and what each one means: the score (puntaje) or the level (nivel) of a
// capacity. The grade screen, Evaluar, the history and the class table's columns all read the one table below.

#include <QString>

#include <array>
#include <cstddef>

enum class Capacidad { Resistencia, Velocidad, Fuerza, Promedio };

// A score cell shows a band's porcentaje (the mean's cell the rounded mean), a level cell a band's nivel.
enum class TipoCelda { Puntaje, Nivel };

// The texts of the cells, each member named as the screen names its cell (Label11) and the history its column.
struct CeldasResultado
{
    QString label11, label12, label13, label19, label23, label24, label25, label26;

    QString& celda(Capacidad capacidad, TipoCelda tipo);
    const QString& celda(Capacidad capacidad, TipoCelda tipo) const;
    const QString& puntaje(Capacidad capacidad) const { return celda(capacidad, TipoCelda::Puntaje); }
    const QString& nivel(Capacidad capacidad) const { return celda(capacidad, TipoCelda::Nivel); }
    // The mean of the three scores, and its level.
    const QString& promedio() const { return label19; }
    const QString& nivelPromedio() const { return label26; }

    bool operator==(const CeldasResultado&) const = default;
};

struct CeldaResultado
{
    QString CeldasResultado::*texto;
    const char* nombre; // the screen's name for the cell
    Capacidad capacidad;
    TipoCelda tipo;
    // Its place in the order an evaluation writes the cells: each capacity's score and level in turn, except that
    // the mean's score comes before the strength level, since the mean needs only the three scores.
    int escritura;
};

// The scores, then the levels, each in the order of Capacidad: down the screen's result column, and the order of
// the history's columns.
inline constexpr std::array<CeldaResultado, 8> TablaCeldas{{
    {&CeldasResultado::label11, "Label11", Capacidad::Resistencia, TipoCelda::Puntaje, 0},
    {&CeldasResultado::label12, "Label12", Capacidad::Velocidad, TipoCelda::Puntaje, 2},
    {&CeldasResultado::label13, "Label13", Capacidad::Fuerza, TipoCelda::Puntaje, 4},
    {&CeldasResultado::label19, "Label19", Capacidad::Promedio, TipoCelda::Puntaje, 5},
    {&CeldasResultado::label23, "Label23", Capacidad::Resistencia, TipoCelda::Nivel, 1},
    {&CeldasResultado::label24, "Label24", Capacidad::Velocidad, TipoCelda::Nivel, 3},
    {&CeldasResultado::label25, "Label25", Capacidad::Fuerza, TipoCelda::Nivel, 6},
    {&CeldasResultado::label26, "Label26", Capacidad::Promedio, TipoCelda::Nivel, 7},
}};

// The cell of a capacity's score or level.
constexpr const CeldaResultado& celdaResultado(Capacidad capacidad, TipoCelda tipo)
{
    return TablaCeldas[std::size_t(tipo) * (TablaCeldas.size() / 2) + std::size_t(capacidad)];
}

inline QString& CeldasResultado::celda(Capacidad capacidad, TipoCelda tipo)
{
    return this->*celdaResultado(capacidad, tipo).texto;
}

inline const QString& CeldasResultado::celda(Capacidad capacidad, TipoCelda tipo) const
{
    return this->*celdaResultado(capacidad, tipo).texto;
}

// A table that loses a cell, holds one twice or leaves the order celdaResultado counts on does not build.
namespace ComprobacionCeldas {

constexpr bool cadaCeldaEnSuLugar()
{
    for (std::size_t i = 0; i < TablaCeldas.size(); ++i) {
        const CeldaResultado& celda = TablaCeldas[i];
        if (&celdaResultado(celda.capacidad, celda.tipo) != &celda)
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (TablaCeldas[j].texto == celda.texto || TablaCeldas[j].escritura == celda.escritura)
                return false;
        if (celda.escritura < 0 || celda.escritura >= int(TablaCeldas.size()))
            return false;
    }
    // Eight distinct members of a struct of eight strings are all of them.
    return sizeof(CeldasResultado) == TablaCeldas.size() * sizeof(QString) &&
           std::size_t(Capacidad::Promedio) + 1 == TablaCeldas.size() / 2;
}

static_assert(cadaCeldaEnSuLugar());

} // namespace ComprobacionCeldas
