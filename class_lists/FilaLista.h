// One row of a class list as it will be taken: the pupil it names, the grade it goes to, or why it is left out.
#pragma once

#include "evaluation/Sexo.h"
#include "records/RegistroAlumno.h"

#include <QDate>
#include <QString>

#include <optional>

struct FilaLista
{
    // A grade file holds this many characters of a name; a longer one is shown for the teacher to shorten.
    static constexpr int LongitudNombre = RegistroAlumno::Anchuras[0];

    int fila = 0; // the row's number in the file, as a spreadsheet numbers it
    QString nombre;
    std::optional<Sexo> sexo;
    QDate fechaNacimiento; // invalid where the list gives none
    QString identificador;
    QString grupo;
    int grado = 0;         // 1 to 6; 0 while nobody knows
    QString motivoOmision; // in Spanish; empty for a row that is taken
    // The name as the list writes it, where a grade file cannot hold it so and nombre is the form it can hold.
    QString nombreEnLista;
    // The teacher's answer for a row that may be a pupil already there under another identifier: the same pupil or
    // another one; nothing while unanswered.
    std::optional<bool> mismoAlumno;

    bool omitida() const { return !motivoOmision.isEmpty(); }
    bool nombreLargo() const { return nombre.size() > LongitudNombre; }
};
