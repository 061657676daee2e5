#pragma once
// The printed class list: the whole table of one grade on landscape pages, as many as its rows need, each headed by
// the grade and the date, and the summary chart after the table. Each page is recorded as a sheet of its own, so
// the program's print path and PDF offer take it as they take an evaluation sheet.

#include "printing/SheetDrawing.h"
#include "results/ResultadoAlumno.h"
#include "results/ResumenGrupo.h"

#include <QDate>
#include <QList>
#include <QString>

namespace ClassListDrawing {

QList<SheetDrawing::Sheet> pages(const QString& grade, const QDate& date, const QList<ResultadoAlumno>& alumnos,
                                 const ResumenGrupo& resumen);

} // namespace ClassListDrawing
