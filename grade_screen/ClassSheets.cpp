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
        // The entries' numbers in the one format of the class table, so that every sheet of the class writes a
        // time alike whatever was typed.
        RegistroAlumno::Textos textos = alumno.textos();
        const EntradasPrueba shown = alumno.entradasMostradas();
        using Campo = RegistroAlumno::Campo;
        textos[std::size_t(Campo::Resistencia)] = shown.resistencia;
        textos[std::size_t(Campo::Velocidad)] = shown.velocidad;
        textos[std::size_t(Campo::Lagartijas)] = shown.lagartijas;
        textos[std::size_t(Campo::Abdominales)] = shown.abdominales;
        textos[std::size_t(Campo::Sentadillas)] = shown.sentadillas;
        sheet.fill(RegistroAlumno::desdeTextos(textos), alumno.sexo, *alumno.celdas, date);
        pages.append(sheet.capture());
    }
    return pages;
}

} // namespace ClassSheets
