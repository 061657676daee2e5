#pragma once
// What sets the six grade screens apart: one row for each grade, and nothing else.

#include <QColor>
#include <QPoint>

#include <array>
#include <optional>

struct GradeInstance
{
    int grado;              // 1 to 6; also the row of the norm tables
    const char* screen;     // the window's object name
    const char* title;      // window title
    const char* label;      // the grade label `label8`
    const char* archivo;    // grade file in the working directory, spelled exactly so
    const char* menuButton; // caption of its button on the grade menu
    QColor background;      // window and option buttons
    const char* picture;    // resource of `Image1`
    int widthTwips;         // client area
    int heightTwips;
    std::optional<QPoint> clientAtTwips; // where it opens; else where the window system puts it
};

inline constexpr std::array<GradeInstance, 6> GradeInstances{{
    {1, "PRIMERO", "KEVRA 1 PRIMER GRADO", "PRIMER GRADO", "PRIMERO.dat", "PRIMERO", QColor(192, 192, 192),
     ":/pictures/abdominales.svg", 11895, 8085, std::nullopt},
    {2, "segundo", "KEVRA 1 SEGUNDO GRADO", "SEGUNDO GRADO", "segundo.dat", "SEGUNDO", QColor(255, 192, 128),
     ":/pictures/victoria.svg", 11940, 8010, QPoint(45, 330)},
    {3, "tercero", "KEVRA 1 TERCER GRADO", "TERCER GRADO", "TERCERO.dat", "TERCERO", QColor(192, 255, 192),
     ":/pictures/gimnasio.svg", 11910, 8025, std::nullopt},
    {4, "cuarto", "KEVRA 1 CUARTO GRADO", "CUARTO GRADO", "cuarto.dat", "CUARTO", QColor(192, 192, 192),
     ":/pictures/pista.svg", 11925, 8100, std::nullopt},
    {5, "quinto", "KEVRA 1 QUINTO GRADO", "QUINTO GRADO", "quinto.dat", "QUINTO", QColor(255, 192, 128),
     ":/pictures/sendero.svg", 11925, 8115, std::nullopt},
    {6, "sexto", "KEVRA 1 SEXTO GRADO", "SEXTO GRADO", "SEXTO.dat", "SEXTO", QColor(192, 255, 255),
     ":/pictures/corredora.svg", 11895, 8055, std::nullopt},
}};
