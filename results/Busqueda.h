#pragma once
// Finding pupils by name as the teacher types: case, accents and extra spaces do not count.

#include "results/ResultadoAlumno.h"

#include <QString>
#include <QStringView>

// The text folded for comparison: "  Núñez  PÉREZ" -> "nunez perez".
QString claveBusqueda(QStringView texto);
// Whether the pupil's name holds the query anywhere; an empty query matches everyone.
bool coincide(const ResultadoAlumno& alumno, QStringView consulta);
