#include "results_screen/ClassSheets.h"

#include "grade_screen/GradeSheet.h"

namespace ClassSheets {

QList<SheetDrawing::Sheet> record(const GradeInstance& grado, const QList<ResultadoAlumno>& alumnos,
                                  const QString& date)
{
    using Campo = RegistroAlumno::Campo;
    GradeSheet sheet(grado);
    QList<SheetDrawing::Sheet> pages;
    for (const ResultadoAlumno& alumno : alumnos) {
        if (!alumno.evaluado())
            continue;
        RegistroAlumno registro;
        registro.llenarCampo(Campo::Nombre, alumno.nombre);
        registro.llenarCampo(Campo::Edad, alumno.edad);
        registro.llenarCampo(Campo::Resistencia, alumno.entradas.resistencia);
        registro.llenarCampo(Campo::Velocidad, alumno.entradas.velocidad);
        registro.llenarCampo(Campo::Lagartijas, alumno.entradas.lagartijas);
        registro.llenarCampo(Campo::Abdominales, alumno.entradas.abdominales);
        registro.llenarCampo(Campo::Sentadillas, alumno.entradas.sentadillas);
        sheet.fill(registro, alumno.sexo, *alumno.celdas, date);
        pages.append(sheet.record());
    }
    return pages;
}

} // namespace ClassSheets
