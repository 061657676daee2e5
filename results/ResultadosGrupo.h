#pragma once
// The class table of one grade: every pupil of its grade file with the results Evaluar gives for the remembered
// sex, as the grade screen would show them, and what the history says of earlier evaluations.

#include "records/RegistroAlumno.h"
#include "records/TablaRegistros.h"
#include "results/HistorialEvaluaciones.h"
#include "results/ResultadoAlumno.h"

#include <QList>
#include <QLocale>
#include <QString>

namespace ResultadosGrupo {

// A row for every slot that shows anything, in slot order. grado is 1..6; archivo the grade file's name, the key of
// the history. historial may be null or unavailable (no database): then no sex is known, so nothing is evaluated,
// and there are no dates. locale is the number format Evaluar reads the entries with (the grade screens' QLocale()).
// "Cambio" is measured from the reference given; the pupils are those who sit in the slots on that day. Where the
// history knows a pupil's birth date, the age is the one on the day of the last evaluation, or on that day when there
// is none; elsewhere it is the record's.
QList<ResultadoAlumno>
calcular(int grado, const QString& archivo, const TablaRegistros& registros, const HistorialEvaluaciones* historial,
         const QLocale& locale,
         HistorialEvaluaciones::Referencia referencia = HistorialEvaluaciones::Referencia::PrimeraDelCurso,
         QDate dia = QDate::currentDate());

} // namespace ResultadosGrupo
