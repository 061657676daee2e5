// The new school year: each grade's pupils move up one grade in their slots, with their names and ages, their test
// fields and results emptied; sixth grade leaves, first grade starts empty, and a pupil who repeats stays. Before the
// grade files are rewritten, the finished year's six files are kept read-only in Cursos/<year>/ beside them, and a
// copy of the data is made; the history places each pupil for the new year and records it as the current one.
#pragma once

#include "records/TablaRegistros.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

class HistorialEvaluaciones;

class NuevoCurso
{
public:
    // A pupil of the finished year and where the pupil goes.
    struct Alumno
    {
        int numero = 0; // the slot in the finished year's grade, 1 to 150
        QString nombre;
        bool repite = false;
        int gradoDestino = 0;  // 0: leaves the school (sixth grade)
        int numeroDestino = 0; // 0 where the pupil leaves, or finds no free slot
    };
    struct Plan
    {
        QString cursoTerminado, cursoNuevo;
        // The pupils of each grade of the finished year, grade 1 first.
        std::array<QList<Alumno>, 6> alumnos;
        // The tables of the new year, grade 1 first.
        std::array<TablaRegistros, 6> tablas{};
        // Why the new year cannot start now, in Spanish; empty when it can.
        QString rechazo;
    };
    struct Resumen
    {
        Plan plan;
        QString archivo; // the folder that keeps the finished year
        QString copia;   // the copy of the data made before
    };
    // The pupils who repeat, by the slot they hold now; index 0 is grade 1.
    using Repetidores = std::array<QSet<int>, 6>;

    // The year that ends for the grade tables of carpeta: the one the history records as current. Else the school
    // year of hoy by the history's calendar; in the first months of a year the one just ended, as a teacher starts
    // the new one then, unless most pupils of the tables already sit in this year's places (the program first used
    // in the middle of a year, its lists imported): then this year, which has only begun.
    static QString cursoTerminado(const QString& carpeta, const std::array<TablaRegistros, 6>& tablas,
                                  const HistorialEvaluaciones* historial, QDate hoy);

    // The plan on tables in hand, grade 1 first; nacimientos gives the birth dates known, by grade and slot, from
    // which the new age is worked out.
    static Plan planear(const std::array<TablaRegistros, 6>& tablas, const Repetidores& repiten,
                        const std::array<QHash<int, QDate>, 6>& nacimientos, QDate hoy);
    // The plan for the grade files in carpeta and the pupils historial knows (it may be null): the tables read as
    // their next opening leaves them, the years named, and refused when the finished year is already archived.
    static Plan planear(const QString& carpeta, const HistorialEvaluaciones* historial, const Repetidores& repiten,
                        QDate hoy = QDate::currentDate());

    // Starts the new year: all six grades locked (a grade open in another copy of the program refuses the whole),
    // planned again, the copy of the data made, the finished year archived, the grade files rewritten through their
    // journal and the history brought to the new year. A failure before the end puts back what had changed, or says
    // where the copy is. Returns the Spanish message of a refusal or failure, or nothing.
    static std::optional<QString> aplicar(const QString& carpeta, HistorialEvaluaciones& historial,
                                          const Repetidores& repiten, Resumen& resumen,
                                          QDate hoy = QDate::currentDate());
    // What the teacher is told at the end, in Spanish.
    static QString textoResumen(const Resumen& resumen);
    // Where the finished year's files are kept: "<carpeta>/Cursos/<curso>".
    static QString carpetaDelCurso(const QString& carpeta, const QString& curso);
};
