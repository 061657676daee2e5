#pragma once
// When two names are one pupil's: the rule every part of the program uses, so that a spelling corrected on the
// grade screen, a class list read from the school and the history all agree on who is who.

#include <QString>
#include <QStringView>

namespace NombreAlumno {

// The name without case, accents or spaces: "Núñez  Ávila" and "nunezavila" fold alike.
QString plegado(QStringView nombre);
// Letters inserted, removed, replaced or swapped with the next one to turn a into b.
int distancia(QStringView a, QStringView b);
// The same pupil: the names differ only in case, accents, spaces, or in one or two letters. Two letters only in
// names of eight letters or more and one in names of four or more, so that "Ana" and "Eva" stay two pupils; an
// empty name is nobody.
bool mismoAlumno(QStringView a, QStringView b);
// The same on names already folded by plegado: for comparing one name with many.
bool mismosPlegados(QStringView x, QStringView y);

} // namespace NombreAlumno
