#pragma once
// How the grade screen looks: every control's name, text, place and colour, and the ruling lines, in twips; with
// each control what a screen reader and the keyboard get (hint, placeholder, shortcut, tooltip) and whether the
// printed sheet shows it. The screen, its accessibility add-on and printing read these; what the controls do is
// in GradeScreen.cpp.

#include "evaluation/Evaluar.h"
#include "forms/Form.h"
#include "forms/Palette.h"
#include "records/RegistroAlumno.h"

#include <QColor>
#include <QKeyCombination>
#include <QRect>

#include <array>
#include <cstddef>
#include <initializer_list>
#include <string_view>

namespace GradeScreenLayout {

inline constexpr Qt::Alignment TopLeft = Qt::AlignLeft | Qt::AlignTop;
inline constexpr Qt::Alignment TopCentred = Qt::AlignHCenter | Qt::AlignTop;

// Whether the printed sheet shows a control. The controls that serve only for work on the screen are hidden while
// a sheet is recorded.
enum class OnSheet { Printed, Hidden };

struct StaticLabel
{
    const char* name;
    const char* text;
    QRect geometry;
    double points;
    bool italic;
    Qt::Alignment alignment;
    QColor colour;
    OnSheet onSheet = OnSheet::Printed;
};

inline constexpr std::array<StaticLabel, 17> StaticLabels{{
    {"Label10", "REGISTRO Nº", twipRect(240, 480, 1935, 300), 12, true, TopCentred, Palette::Black, OnSheet::Hidden},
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
    const char* hint;            // its tooltip while it is not marked, and what a screen reader says of it
    const char* placeholder;     // the unit, shown while the field is empty and never printed
    OnSheet onSheet = OnSheet::Printed;
};

// Down the entry column, the order in which the fields are filled and emptied. The record keeps sit-ups before
// push-ups, so the column is tied to the record by campo, never by position.
//
// The placeholders fit their fields in the fields' own face: "repeticiones" would be cut to "repeti…", and so it is
// "rep.", written out in the hint. "." separates minutes from seconds in every locale, as the norms and the
// methodology write times.
inline constexpr std::array<EntryField, 7> EntryFields{{
    {"txtNombre", "Nombre", twipRect(2520, 1680, 3855, 495), RegistroAlumno::Campo::Nombre, Entrada::Ninguna,
     "Nombre del alumno o de la alumna", ""},
    {"txtedad", "Edad", twipRect(2520, 2280, 1215, 495), RegistroAlumno::Campo::Edad, Entrada::Ninguna,
     "Edad en años cumplidos, por ejemplo 9", "años"},
    {"txtresistencia", "Resistencia", twipRect(2520, 2880, 1215, 495), RegistroAlumno::Campo::Resistencia,
     Entrada::Resistencia, "Tiempo de 400 m en minutos.segundos, de 1.00 a 9.59: 2.35 son 2 min 35 s", "min.seg"},
    {"txtvelocidad", "Velocidad", twipRect(2520, 3480, 1215, 495), RegistroAlumno::Campo::Velocidad, Entrada::Velocidad,
     "Tiempo de 50 m en segundos, de 5.0 a 30.0: 9.4 son 9 s y 4 décimas", "seg"},
    {"txtlagartijas", "Lagartijas", twipRect(2520, 4080, 1215, 495), RegistroAlumno::Campo::Lagartijas,
     Entrada::Lagartijas, "Lagartijas: número de repeticiones bien hechas, de 0 a 150, por ejemplo 12", "rep."},
    {"txtabdominales", "Abdominales", twipRect(2520, 4680, 1215, 495), RegistroAlumno::Campo::Abdominales,
     Entrada::Abdominales, "Abdominales: número de repeticiones completas, de 0 a 150, por ejemplo 20", "rep."},
    {"txtsentadillas", "Sentadillas", twipRect(2520, 5280, 1215, 495), RegistroAlumno::Campo::Sentadillas,
     Entrada::Sentadillas, "Sentadillas: repeticiones hechas en 20 segundos, de 0 a 150, por ejemplo 15", "rep."},
}};

struct Option
{
    const char* name;
    const char* text;
    QRect geometry;
    OnSheet onSheet = OnSheet::Printed;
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
    OnSheet onSheet = OnSheet::Printed;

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

// Controls the screen makes itself, each with its place.
struct PlacedControl
{
    const char* name;
    QRect geometry;
    OnSheet onSheet;
};

// The blue panel behind the button row, the record's number and the grade's picture.
inline constexpr PlacedControl OptionsFrame{"Frame1", twipRect(360, 6720, 11175, 1095), OnSheet::Hidden};
inline constexpr PlacedControl RecordNumberLabel{"Label9", twipRect(480, 840, 1455, 495), OnSheet::Hidden};
inline constexpr PlacedControl GradePicture{"Image1", twipRect(3840, 2280, 2520, 4185), OnSheet::Hidden};

struct Button
{
    const char* name;
    const char* caption;
    QRect geometry;
    QColor face;
    bool bold;
    OnSheet onSheet;
    // The key that presses the button from anywhere on the screen, and the tooltip that names it as a Spanish
    // keyboard prints it; neither for a button without a key. A key several buttons share presses the one of them
    // that is enabled, and nothing while more than one is.
    QKeyCombination shortcut = {};
    const char* tooltip = "";
};

// The button row, left to right, in the order the screen makes it; none of it is printed. Ctrl+E evaluates with the
// button that the sex choice left enabled; before any choice both are, and the key waits for the choice rather than
// guess the pupil's sex.
inline constexpr std::array<Button, 9> ButtonRow{{
    {"cmdGuardarReg", "Guardar Registro", twipRect(480, 7200, 1215, 495), Palette::Orange, false, OnSheet::Hidden,
     Qt::CTRL | Qt::Key_G, "Guardar Registro (Ctrl+G)"},
    {"cmdRegSiguiente", "Registro Siguiente", twipRect(1800, 7200, 1215, 495), Palette::Orange, false, OnSheet::Hidden,
     Qt::Key_PageDown, "Registro Siguiente (Av Pág)"},
    {"cmdRegAnterior", "Registro Anterior", twipRect(3120, 7200, 1215, 495), Palette::Orange, false, OnSheet::Hidden,
     Qt::Key_PageUp, "Registro Anterior (Re Pág)"},
    {"cmdRegresar", "Regresar", twipRect(4440, 7200, 1215, 495), Palette::Orange, false, OnSheet::Hidden},
    {"Command1", "Borrar", twipRect(5760, 7200, 1215, 495), Palette::Orange, false, OnSheet::Hidden},
    {"Command3", "Procesar", twipRect(7080, 7200, 855, 495), Palette::Red, true, OnSheet::Hidden, Qt::CTRL | Qt::Key_E,
     "Procesar: evalúa a un niño (Ctrl+E)"},
    {"Command4", "Datos", twipRect(7920, 7200, 855, 495), Palette::Red, true, OnSheet::Hidden, Qt::CTRL | Qt::Key_E,
     "Datos: evalúa a una niña (Ctrl+E)"},
    {"Command2", "IMPRIMIR", twipRect(8880, 7200, 1215, 495), Palette::BrightGreen, false, OnSheet::Hidden,
     Qt::CTRL | Qt::Key_P, "IMPRIMIR (Ctrl+P)"},
    {"cmdSalir", "Salir", twipRect(10200, 7200, 1215, 495), Palette::Red, false, OnSheet::Hidden},
}};

// The row's button of this name; a name the row lacks does not build.
constexpr const Button& rowButton(std::string_view name)
{
    for (const Button& b : ButtonRow)
        if (b.name == name)
            return b;
    throw "no button of this name in ButtonRow";
}

// Each button as the screen's code names it, after what it runs.
inline constexpr const Button& GuardarRegistroButton = rowButton("cmdGuardarReg");
inline constexpr const Button& RegistroSiguienteButton = rowButton("cmdRegSiguiente");
inline constexpr const Button& RegistroAnteriorButton = rowButton("cmdRegAnterior");
inline constexpr const Button& ReturnToMenuButton = rowButton("cmdRegresar");
inline constexpr const Button& ClearEntriesButton = rowButton("Command1");
inline constexpr const Button& EvaluarHombreButton = rowButton("Command3");
inline constexpr const Button& EvaluarMujerButton = rowButton("Command4");
inline constexpr const Button& PrintSheetButton = rowButton("Command2");
inline constexpr const Button& SalirButton = rowButton("cmdSalir");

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

// Every row of the tables above with its name and whether the sheet shows it, in the order the screen makes the
// controls.
template <typename Visit> constexpr void forEachControl(Visit visit)
{
    visit(OptionsFrame.name, OptionsFrame.onSheet);
    for (const StaticLabel& l : StaticLabels)
        visit(l.name, l.onSheet);
    visit(RecordNumberLabel.name, RecordNumberLabel.onSheet);
    visit(GradePicture.name, GradePicture.onSheet);
    for (const EntryField& f : EntryFields)
        visit(f.name, f.onSheet);
    for (const Option* o : {&HombreOption, &MujerOption})
        visit(o->name, o->onSheet);
    for (const ResultCell& c : ResultCells)
        visit(c.name, c.onSheet);
    for (const Button& b : ButtonRow)
        visit(b.name, b.onSheet);
}

constexpr std::size_t hiddenOnSheetCount()
{
    std::size_t count = 0;
    forEachControl([&count](const char*, OnSheet onSheet) { count += onSheet == OnSheet::Hidden ? 1 : 0; });
    return count;
}

// The controls the printed sheet leaves out, by name, in the order the screen makes them.
inline constexpr std::array<const char*, hiddenOnSheetCount()> HiddenOnSheet = [] {
    std::array<const char*, hiddenOnSheetCount()> names{};
    std::size_t i = 0;
    forEachControl([&](const char* name, OnSheet onSheet) {
        if (onSheet == OnSheet::Hidden)
            names[i++] = name;
    });
    return names;
}();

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

// A key nobody can find is as good as none: a button has a key exactly when its tooltip names one.
constexpr bool everyShortcutInItsTooltip()
{
    for (const Button& b : ButtonRow)
        if ((b.shortcut.key() == Qt::Key_unknown) != std::string_view(b.tooltip).empty())
            return false;
    return true;
}

constexpr bool everyControlNamedOnce()
{
    std::array<const char*, 64> seen{};
    std::size_t count = 0;
    bool once = true;
    forEachControl([&](const char* name, OnSheet) {
        for (std::size_t i = 0; i < count; ++i)
            once = once && std::string_view(seen[i]) != name;
        if (count < seen.size())
            seen[count++] = name;
        else
            once = false;
    });
    return once;
}

static_assert(entryColumnRunsDown());
static_assert(everyCampoOnce());
static_assert(everyEntradaOnce());
static_assert(resultCellsFollowTablaCeldas());
static_assert(scoresThenLevelsEachDown());
static_assert(everyShortcutInItsTooltip());
static_assert(everyControlNamedOnce());

} // namespace Checks

} // namespace GradeScreenLayout
