#include "grade_screen/ClassSheets.h"

#include "grade_screen/GradeSheet.h"

namespace ClassSheets {

QList<SheetDrawing::Sheet> capture(const GradeInstance& instance, const QList<ResultadoAlumno>& alumnos,
                                   const QString& date)
{
    GradeSheet sheet(instance);
    QList<SheetDrawing::Sheet> pages;
    for (const ResultadoAlumno& alumno : alumnos) {
        if (!alumno.evaluado())
            continue;
        sheet.fill(RegistroAlumno::desdeTextos(alumno.textos()), alumno.sexo, *alumno.celdas, date);
        pages.append(sheet.capture());
    }
    return pages;
}

} // namespace ClassSheets
