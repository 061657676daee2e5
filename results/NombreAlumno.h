#pragma once
// When two names are one pupil's, and when two pupils are one: the rule every part of the program uses, so that a
// spelling corrected on the grade screen, a class list read from the school and the history all agree on who is who.

#include "evaluation/Sexo.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace NombreAlumno {

// The name without case, accents or spaces: "Núñez  Ávila" and "nunezavila" fold alike.
QString plegado(QStringView nombre);
// Letters inserted, removed, replaced or swapped with the next one to turn a into b.
int distancia(QStringView a, QStringView b);

// A name told into its given names and its surnames, folded: "Sánchez Gil, María José" by its comma; without one,
// "María José Sánchez Gil" keeps its last two words as the surnames (the last one of two words).
struct Partes
{
    QStringList nombres; // each given name folded
    QString apellidos;   // the surnames folded, without spaces
};
Partes partes(QStringView nombre);

// A slip of one letter is forgiven in a given name this long or longer: "Maximiliano" and "Maximilano" are one
// child, "Mario" and "María" are twins.
constexpr int LetrasNombreConErrata = 8;

// The same pupil by the name: the given names match but for case, accents and spaces (and one letter in a long
// given name), and the surnames differ at most in one letter (four letters or more) or two (eight or more). An
// empty name is nobody.
bool mismoAlumno(QStringView a, QStringView b);
// The same on names already told apart by partes: for comparing one name with many.
bool mismasPartes(const Partes& a, const Partes& b);

// What is known of a pupil, each part where known.
struct Identidad
{
    QString nombre;
    std::optional<Sexo> sexo;
    QDate nacimiento;
    QString identificador;
};
enum class Coincidencia {
    Otro,   // another pupil
    Mismo,  // the same pupil
    Dudoso, // the same name and birth date under another identifier of the same kind: only the teacher can tell
};
// The school's identifier settles it where both carry the same one; a known sex or birth date that differs means
// another pupil; otherwise the names decide, and a contradicting identifier makes the same name and birth date a
// question rather than a second pupil.
Coincidencia comparar(const Identidad& a, const Identidad& b);
// The same on a name already told apart by partes.
Coincidencia comparar(const Identidad& a, const Partes& partesA, const Identidad& b, const Partes& partesB);

} // namespace NombreAlumno
