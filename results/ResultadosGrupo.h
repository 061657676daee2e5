#pragma once
// The class table of one grade: every pupil of its grade file with the results Evaluar gives for the remembered
// sex, as the grade screen would show them, and what the history says of earlier evaluations.

#include "records/ArchivoGrado.h"
#include "records/RegistroAlumno.h"
#include "results/HistorialEvaluaciones.h"
#include "results/ResultadoAlumno.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace ResultadosGrupo {

using Registros = ArchivoGrado::Tabla;

// A row for every slot that shows anything, in slot order. grado is 1..6; archivo the grade file's name, the key of
// the history. historial may be null or unavailable (no database): then no sex is known, so nothing is evaluated,
// and there are no dates. locale is the number format Evaluar reads the entries with (the grade screens' QLocale()).
QList<ResultadoAlumno> calcular(int grado, const QString& archivo, const Registros& registros,
                                const HistorialEvaluaciones* historial, const QLocale& locale);

// Reads a grade file without locking it and without creating or writing it: a missing file reads as all blank.
// Returns the Spanish message to show when it cannot be read (registros are then all blank).
std::optional<QString> leerArchivo(const QString& archivo, Registros& registros);

} // namespace ResultadosGrupo
