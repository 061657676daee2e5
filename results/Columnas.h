#pragma once
// The columns of the class table, shared by the screen's model and the spreadsheet export, so that both show the
// same headings and the same values.

#include "results/ResultadoAlumno.h"

#include <QString>
#include <QStringView>
#include <QVariant>

#include <array>
#include <optional>

enum class Columna {
    Numero,
    Nombre,
    Edad,
    Sexo,
    Resistencia,
    Velocidad,
    Lagartijas,
    Abdominales,
    Sentadillas,
    PuntajeResistencia,
    NivelResistencia,
    PuntajeVelocidad,
    NivelVelocidad,
    PuntajeFuerza,
    NivelFuerza,
    Promedio,
    NivelPromedio,
    UltimaEvaluacion,
    Cambio,
};

inline constexpr int NumeroColumnas = int(Columna::Cambio) + 1;

// Every column in the table's order.
inline constexpr std::array<Columna, NumeroColumnas> Columnas = [] {
    std::array<Columna, NumeroColumnas> columnas{};
    for (int i = 0; i < NumeroColumnas; ++i)
        columnas[std::size_t(i)] = Columna(i);
    return columnas;
}();

// The Spanish heading.
QString encabezado(Columna columna);
// The column that shows an entry Evaluar may refuse; nothing for Entrada::Ninguna.
std::optional<Columna> columnaDe(Entrada entrada);
// The value for sorting and for a spreadsheet: int or double where the column holds a number (the age and entries
// only when their text is one), QDateTime for the last evaluation, else the text; a null QVariant when empty.
QVariant valor(const ResultadoAlumno& alumno, Columna columna);
// As the table shows it: the entries as ResultadoAlumno::entradasMostradas, "H" or "M", the date as dd/MM/yyyy, the
// change as "▲ 8" or "▼ 15" ("▲ 8 (velocidad y fuerza)" where a mean was missing and the capacities scored both times
// were compared).
QString texto(const ResultadoAlumno& alumno, Columna columna);
// Whether the column holds a level ("I" to "SN").
bool esNivel(Columna columna);
// The level of a level column, when the pupil has one.
std::optional<QString> nivel(const ResultadoAlumno& alumno, Columna columna);
// The place of a level text ("I" to "SN") in Bandas; none for a text that is no level.
std::optional<int> indiceNivel(QStringView nivel);
// The fill of a level, 0xRRGGBB: light to dark from I to SN, so that the levels stay apart printed in grey, and all
// light enough for black text. 0xFFFFFF for a text that is no level.
quint32 colorNivel(QStringView nivel);
