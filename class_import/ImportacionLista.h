// A class list taken into the grade files: which rows update a pupil already in a grade (the same pupil by
// NombreAlumno::comparar: the identifier, the name, the sex and the birth date), which ask the teacher whether they
// are a pupil already there, which take a free slot and which are left out and why; then the write, after a dated
// copy of the data, through each grade file's lock and journal, with the identities into the history.
#pragma once

#include "class_lists/FilaLista.h"
#include "records/TablaRegistros.h"

#include <QDate>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class HistorialEvaluaciones;

class ImportacionLista
{
public:
    // What happens to one row of the list, in the list's order.
    struct Destino
    {
        // Dudosa: the row may be the pupil of slot dudoso under another identifier, and the teacher has not said.
        enum class Accion { Omitida, Anadida, Actualizada, Dudosa };
        Accion accion = Accion::Omitida;
        int numero = 0;        // the slot, 1 to 150, for a row taken
        QString motivoOmision; // in Spanish, for a row left out
        int dudoso = 0;        // the slot of the pupil the row may be, answered or not; 0 where nobody
    };
    struct Plan
    {
        QList<Destino> destinos; // one for each row
        int anadidos = 0, actualizados = 0, omitidos = 0, dudosos = 0;
        // Rows that found no free slot, by grade (index 0 is grade 1).
        std::array<int, 6> sinSitio{};
        // The pupils of each grade the list takes rows into that the list does not name, by slot: they stay.
        std::array<QStringList, 6> ausentes{};
    };
    struct Resumen
    {
        Plan plan;
        QString copia; // where the data as it was has been kept
    };

    // carpeta holds the grade files and the history; the tables of the grades are read from there, and what the
    // history knows of their pupils from historial where it is given and open.
    static Plan planear(const QList<FilaLista>& filas, const QString& carpeta, const HistorialEvaluaciones* historial);
    // What the history knows of a slot's pupil, each part where known.
    struct Conocido
    {
        QString identificador;
        std::optional<Sexo> sexo;
        QDate nacimiento;
    };
    // The same on tables in hand, grade 1 first; conocidos says what is known of each slot's pupil.
    using Conocidos = std::array<std::array<Conocido, 150>, 6>;
    static Plan planear(const QList<FilaLista>& filas, std::array<TablaRegistros, 6>& tablas,
                        const Conocidos& conocidos, QDate hoy = QDate::currentDate());

    // A grade open on this program's own screen, which holds its lock: the table it shows, with no changes of its
    // own left (the teacher has saved or dropped them), and how it takes the list's rows and saves them as its
    // "Salir" does. Returns the Spanish message of a failure, or nothing.
    struct GradoAbierto
    {
        TablaRegistros tabla;
        std::function<std::optional<QString>(const TablaRegistros& tabla)> guardar;
    };
    // Index 0 is grade 1; nothing for a grade not open here.
    using GradosAbiertos = std::array<std::optional<GradoAbierto>, 6>;

    // Plans again with the grades locked, copies the data, then writes the grade files the list touches and the
    // pupils' identities and sex into historial; a grade in abiertos gets its rows through its screen. A grade open
    // in another copy of the program refuses the whole import before anything is written. Returns the Spanish
    // message of a refusal or failure, or nothing.
    static std::optional<QString> importar(const QList<FilaLista>& filas, const QString& carpeta,
                                           HistorialEvaluaciones& historial, Resumen& resumen,
                                           const GradosAbiertos& abiertos = {});
    // What the teacher is told at the end, in Spanish: the counts, the pupils of a grade the list does not name (the
    // first few by name), and where the data as it was is kept.
    static QString textoResumen(const Resumen& resumen);
    // The age a grade file keeps for a pupil born that day: whole years.
    static QString edadDe(QDate nacimiento, QDate hoy);
};
