/*
 * Records one grade sheet page for each evaluated pupil, in the order given. A single GradeSheet
 * is refilled for each pupil from their texts, sex, result cells and the date, and unevaluated
 * rows are skipped.
 */
#include "results_screen/ClassSheets.h"

#include "grade_screen/GradeSheet.h"

namespace ClassSheets {

QList<SheetDrawing::Sheet> record(const GradeInstance& grado, const QList<ResultadoAlumno>& alumnos,
                                  const QString& date)
{
    GradeSheet sheet(grado);
    QList<SheetDrawing::Sheet> pages;
    for (const ResultadoAlumno& alumno : alumnos) {
        if (!alumno.evaluado())
            continue;
        sheet.fill(RegistroAlumno::desdeTextos(alumno.textos()), alumno.sexo, *alumno.celdas, date);
        pages.append(sheet.record());
    }
    return pages;
}

} // namespace ClassSheets
