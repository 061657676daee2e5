#pragma once
// Every evaluated pupil's evaluation sheet of a class, captured one after the other from the pupils' data: the pages
// "Imprimir hojas" sends in one job.

#include "grade_screen/GradeInstance.h"
#include "printing/SheetDrawing.h"
#include "results/ResultadoAlumno.h"

#include <QList>
#include <QString>

namespace ClassSheets {

// In the order of alumnos, skipping the pupils not evaluated; date is the text of each sheet's date label.
QList<SheetDrawing::Sheet> capture(const GradeInstance& instance, const QList<ResultadoAlumno>& alumnos,
                                   const QString& date);

} // namespace ClassSheets
