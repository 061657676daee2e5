#pragma once
// How the grade screen looks: every control's name, text, place and colour, and the ruling lines, in twips.
// The screen's code reads these; what the controls do is in GradeScreen.cpp.

#include "evaluation/Evaluar.h"
#include "forms/Form.h"
#include "forms/Palette.h"
#include "records/RegistroAlumno.h"

#include <QColor>
#include <QRect>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace GradeScreenLayout {

inline constexpr Qt::Alignment TopLeft = Qt::AlignLeft | Qt::AlignTop;
inline constexpr Qt::Alignment TopCentred = Qt::AlignHCenter | Qt::AlignTop;

struct StaticLabel
{
    const char* name;
    const char* text;
    QRect geometry;
    double points;
    bool italic;
    Qt::Alignment alignment;
    QColor colour;
};

inline constexpr std::array<StaticLabel, 17> StaticLabels{{
    {"Label10", "REGISTRO Nº", twipRect(240, 480, 1935, 300), 12, true, TopCentred, Palette::Black},
    {"Label1", "Nombre", twipRect(480, 1680, 1215, 495), 13.5, false, TopLeft, Palette::Black},
    {"Label2", "Edad", twipRect(480, 2280, 1215, 495), 13.5, false, TopLeft, Palette::Black},
    {"Label3", "Resistencia", twipRect(480, 2880, 1935, 495), 13.5, false, TopLeft, Palette::Black},
    {"Label4", "Velocidad", twipRect(480, 3480, 1575, 495), 13.5, false, TopLeft, Palette::Black},
    {"Label5", "Lagartijas", twipRect(480, 4080, 1575, 495), 13.5, false, TopLeft, Palette::Black},
    {"Label6", "Abdominales", twipRect(480, 4680, 1815, 495), 13.5, false, TopLeft, Palette::Black},
    {"Label7", "Sentadillas", twipRect(480, 5280, 1815, 495), 13.5, false, TopLeft, Palette::Black},
    {"Label27", "Sexo", twipRect(480, 5880, 1215, 495), 13.5, false, TopLeft, Palette::Black},
    {"Label22", "EVALUACION INDIVIDUAL", twipRect(7200, 1680, 3765, 360), 13.5, false, TopCentred, Palette::Navy},
    {"Label21", "CAPACIDADES", twipRect(6600, 2280, 2415, 375), 13.5, false, TopCentred, Palette::Black},
    {"Label14", "NIVEL Y %", twipRect(9240, 2280, 1695, 495), 13.5, false, TopCentred, Palette::Black},
    {"Label15", "RESISTENCIA", twipRect(6720, 3000, 2175, 495), 13.5, false, TopLeft, Palette::Black},
    {"Label16", "VELOCIDAD", twipRect(6840, 3720, 1935, 495), 13.5, false, TopLeft, Palette::Black},
    {"Label17", "FUERZA", twipRect(7080, 4440, 1455, 495), 13.5, false, TopLeft, Palette::Black},
    {"Label18", "NIVEL PROMEDIO", twipRect(6720, 5160, 2175, 855), 13.5, false, TopCentred, Palette::Black},
    {"Label20", "%", twipRect(11040, 5280, 615, 495), 13.5, false, TopLeft, Palette::Black},
}};

struct EntryField
{
    const char* name;
    const char* caption; // spoken by a screen reader
    QRect geometry;
    RegistroAlumno::Campo campo; // the record field it shows
    Entrada entrada;             // the test result it holds for Evaluar; Ninguna for the name and the age
};

// Down the entry column, the order in which the fields are filled and emptied. The record keeps sit-ups before
// push-ups, so the column is tied to the record by campo, never by position.
inline constexpr std::array<EntryField, 7> EntryFields{{
    {"txtNombre", "Nombre", twipRect(2520, 1680, 3855, 495), RegistroAlumno::Campo::Nombre, Entrada::Ninguna},
    {"txtedad", "Edad", twipRect(2520, 2280, 1215, 495), RegistroAlumno::Campo::Edad, Entrada::Ninguna},
    {"txtresistencia", "Resistencia", twipRect(2520, 2880, 1215, 495), RegistroAlumno::Campo::Resistencia,
     Entrada::Resistencia},
    {"txtvelocidad", "Velocidad", twipRect(2520, 3480, 1215, 495), RegistroAlumno::Campo::Velocidad,
     Entrada::Velocidad},
    {"txtlagartijas", "Lagartijas", twipRect(2520, 4080, 1215, 495), RegistroAlumno::Campo::Lagartijas,
     Entrada::Lagartijas},
    {"txtabdominales", "Abdominales", twipRect(2520, 4680, 1215, 495), RegistroAlumno::Campo::Abdominales,
     Entrada::Abdominales},
    {"txtsentadillas", "Sentadillas", twipRect(2520, 5280, 1215, 495), RegistroAlumno::Campo::Sentadillas,
     Entrada::Sentadillas},
}};

struct Option
{
    const char* name;
    const char* text;
    QRect geometry;
};

inline constexpr Option HombreOption{"Option1", "Hombre", twipRect(2520, 5760, 1215, 375)};
inline constexpr Option MujerOption{"Option2", "Mujer", twipRect(2520, 6120, 1215, 375)};

struct ResultCell
{
    const char* name;
    const char* spoken;
    QRect geometry; // a zero width means sized to its text
    Qt::Alignment alignment;
    QColor colour;

    // Cells designed without a width (the capacities' levels) grow to the right with their text.
    constexpr bool growsWithText() const { return geometry.width() == 0; }
};

// Row i is the look of TablaCeldas[i], the cell it names: scores first, then levels, each top to bottom, the order
// in which the cells are emptied and filled.
inline constexpr std::array<ResultCell, TablaCeldas.size()> ResultCells{{
    {"Label11", "RESISTENCIA puntaje", twipRect(10080, 3000, 1215, 495), TopCentred, Palette::Black},
    {"Label12", "VELOCIDAD puntaje", twipRect(10080, 3720, 1215, 495), TopCentred, Palette::Black},
    {"Label13", "FUERZA puntaje", twipRect(10080, 4440, 1215, 495), TopCentred, Palette::Black},
    {"Label19", "NIVEL PROMEDIO puntaje", twipRect(10080, 5280, 1215, 495), TopCentred, Palette::Navy},
    {"Label23", "RESISTENCIA nivel", twipRect(9240, 3000, 0, 360), TopLeft, Palette::Black},
    {"Label24", "VELOCIDAD nivel", twipRect(9240, 3720, 0, 360), TopLeft, Palette::Black},
    {"Label25", "FUERZA nivel", twipRect(9240, 4440, 0, 360), TopLeft, Palette::Black},
    {"Label26", "NIVEL PROMEDIO nivel", twipRect(9240, 5280, 975, 735), TopLeft, Palette::Black},
}};

struct Button
{
    const char* name;
    const char* caption;
    QRect geometry;
    QColor face;
    bool bold;
};

// The button row, left to right.
inline constexpr Button GuardarRegistroButton{"cmdGuardarReg", "Guardar Registro", twipRect(480, 7200, 1215, 495),
                                              Palette::Orange, false};
inline constexpr Button RegistroSiguienteButton{"cmdRegSiguiente", "Registro Siguiente",
                                                twipRect(1800, 7200, 1215, 495), Palette::Orange, false};
inline constexpr Button RegistroAnteriorButton{"cmdRegAnterior", "Registro Anterior", twipRect(3120, 7200, 1215, 495),
                                               Palette::Orange, false};
inline constexpr Button ReturnToMenuButton{"cmdRegresar", "Regresar", twipRect(4440, 7200, 1215, 495), Palette::Orange,
                                           false};
inline constexpr Button ClearEntriesButton{"Command1", "Borrar", twipRect(5760, 7200, 1215, 495), Palette::Orange,
                                           false};
inline constexpr Button EvaluarHombreButton{"Command3", "Procesar", twipRect(7080, 7200, 855, 495), Palette::Red, true};
inline constexpr Button EvaluarMujerButton{"Command4", "Datos", twipRect(7920, 7200, 855, 495), Palette::Red, true};
inline constexpr Button PrintSheetButton{"Command2", "IMPRIMIR", twipRect(8880, 7200, 1215, 495), Palette::BrightGreen,
                                         false};
inline constexpr Button SalirButton{"cmdSalir", "Salir", twipRect(10200, 7200, 1215, 495), Palette::Red, false};

struct RulingLine
{
    int x1, y1, x2, y2;
    QColor colour;
    int width;
};

inline constexpr std::array<RulingLine, 21> RulingLines{{
    // The rectangle around the entry and result area.
    {360, 1440, 11520, 1440, Palette::Black, 4},
    {11520, 1440, 11520, 6600, Palette::Black, 4},
    {360, 6600, 11520, 6600, Palette::Black, 4},
    {360, 1440, 360, 6600, Palette::Black, 4},
    // Between the captions and the entry fields.
    {2400, 1440, 2400, 6600, Palette::Black, 2},
    // Title box around "EVALUACION INDIVIDUAL".
    {6600, 1680, 11400, 1680, Palette::DarkBlue, 3},
    {6600, 2160, 11400, 2160, Palette::DarkBlue, 3},
    {6600, 1680, 6600, 2160, Palette::DarkBlue, 3},
    {11400, 1680, 11400, 2160, Palette::DarkBlue, 3},
    // Heading row.
    {6600, 2160, 6600, 2760, Palette::DarkBlue, 3},
    {11400, 2160, 11400, 2760, Palette::DarkBlue, 3},
    {9000, 2160, 9000, 2760, Palette::DarkBlue, 3},
    // Body box.
    {6600, 2760, 11400, 2760, Palette::DarkBlue, 3},
    {6600, 6240, 11400, 6240, Palette::DarkBlue, 3},
    {6600, 2760, 6600, 6240, Palette::DarkBlue, 3},
    {11400, 2760, 11400, 6240, Palette::DarkBlue, 3},
    // Capacity names apart from the results, and from each other.
    {9000, 2760, 9000, 6240, Palette::Navy, 2},
    {6720, 3480, 8880, 3480, Palette::Black, 1},
    {6720, 4200, 8880, 4200, Palette::Black, 1},
    {6720, 4920, 8880, 4920, Palette::Black, 1},
    // Above the mean row.
    {9240, 5040, 11160, 5040, Palette::Black, 2},
}};

// The screen ties entry fields and result cells to the record and to Evaluar through these tables alone, so a
// table that loses a field, holds one twice or runs out of order does not build.
namespace Checks {

constexpr bool entryColumnRunsDown()
{
    for (std::size_t i = 1; i < EntryFields.size(); ++i)
        if (EntryFields[i].geometry.y() <= EntryFields[i - 1].geometry.y())
            return false;
    return true;
}

template <typename T> constexpr int entryFieldsWith(T EntryField::*key, T value)
{
    int count = 0;
    for (const EntryField& field : EntryFields)
        count += field.*key == value ? 1 : 0;
    return count;
}

constexpr bool everyCampoOnce()
{
    using Campo = RegistroAlumno::Campo;
    for (Campo campo : {Campo::Nombre, Campo::Edad, Campo::Resistencia, Campo::Velocidad, Campo::Abdominales,
                        Campo::Lagartijas, Campo::Sentadillas})
        if (entryFieldsWith(&EntryField::campo, campo) != 1)
            return false;
    return EntryFields.size() == RegistroAlumno::NumeroCampos;
}

constexpr bool everyEntradaOnce()
{
    for (Entrada entrada :
         {Entrada::Resistencia, Entrada::Velocidad, Entrada::Lagartijas, Entrada::Abdominales, Entrada::Sentadillas})
        if (entryFieldsWith(&EntryField::entrada, entrada) != 1)
            return false;
    return entryFieldsWith(&EntryField::entrada, Entrada::Ninguna) == 2;
}

constexpr bool resultCellsFollowTablaCeldas()
{
    for (std::size_t i = 0; i < ResultCells.size(); ++i)
        if (std::string_view(ResultCells[i].name) != TablaCeldas[i].nombre)
            return false;
    return true;
}

constexpr bool scoresThenLevelsEachDown()
{
    for (std::size_t i = 1; i < ResultCells.size(); ++i) {
        const bool sameKind = TablaCeldas[i - 1].tipo == TablaCeldas[i].tipo;
        if (!sameKind && TablaCeldas[i].tipo == TipoCelda::Puntaje)
            return false;
        if (sameKind && ResultCells[i].geometry.y() <= ResultCells[i - 1].geometry.y())
            return false;
    }
    return true;
}

static_assert(entryColumnRunsDown());
static_assert(everyCampoOnce());
static_assert(everyEntradaOnce());
static_assert(resultCellsFollowTablaCeldas());
static_assert(scoresThenLevelsEachDown());

} // namespace Checks

} // namespace GradeScreenLayout
