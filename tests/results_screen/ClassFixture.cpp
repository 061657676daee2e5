/*
 * Builds the fourth-grade class that the results screen's tests read: a fixed list of five pupils,
 * the grade file written from it and the sexes stored in the evaluation history. write lays down
 * one record per slot from 1 up to the last pupil's number, so the list must end with its highest
 * number, and slots that no pupil holds get a default RegistroAlumno. record goes through
 * ResultadoAlumno's texts, so a record carries the name, age and entries but not the sex, which is
 * kept only in the history.
 */
#include "tests/results_screen/ClassFixture.h"

#include "results/HistorialEvaluaciones.h"
#include "results/ResultadoAlumno.h"
#include "tests/support/GradeFileBytes.h"

#include <QLocale>

namespace ClassFixture {

QList<Pupil> pupils()
{
    return {
        {1, QStringLiteral("José Núñez"), QStringLiteral("9"), {"2.3", "9.4", "14", "22", "31"}, Sexo::Hombre},
        {2, QStringLiteral("Ana Pérez"), QStringLiteral("10"), {"2.5", "9.9", "10", "18", "25"}, Sexo::Mujer},
        {3, QStringLiteral("Luis Gómez"), QStringLiteral("9"), {"2.1", "8.8", "20", "30", "35"}, std::nullopt},
        {5, QStringLiteral("María Ruiz"), QStringLiteral("10"), {"2.4", "", "12", "20", "28"}, Sexo::Mujer},
        {8, QStringLiteral("Pedro Ortiz"), QStringLiteral("9"), {"3.0", "10.5", "8", "15", "20"}, Sexo::Hombre},
    };
}

RegistroAlumno record(const Pupil& pupil)
{
    ResultadoAlumno alumno;
    alumno.nombre = pupil.nombre;
    alumno.edad = pupil.edad;
    alumno.entradas = pupil.entradas;
    return RegistroAlumno::desdeTextos(alumno.textos());
}

bool write()
{
    QByteArray bytes;
    const QList<Pupil> all = pupils();
    // With the list above this runs over slots 1 to 8, so slots 4, 6 and 7 are written blank.
    for (int slot = 1; slot <= all.last().numero; ++slot) {
        RegistroAlumno r;
        for (const Pupil& p : all)
            if (p.numero == slot)
                r = record(p);
        bytes += r.aBytes();
    }
    if (!writeFile(QStringLiteral("cuarto.dat"), bytes))
        return false;
    HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
    // abrir and fijarSexo report a failure through a value that tests true, so any true result
    // aborts the write.
    if (history.abrir())
        return false;
    for (const Pupil& p : all)
        if (p.sexo && history.fijarSexo(QStringLiteral("cuarto.dat"), p.numero, p.nombre, p.sexo))
            return false;
    return true;
}

ResultadoEvaluar evaluated(const Pupil& pupil, Sexo sexo)
{
    // Uses the process's default QLocale, not the QLocale::c() that the summary tests pass.
    return Evaluar(pupil.entradas, CeldasResultado{}, normaPara(sexo, 4), rangoConteoPara(sexo, 4), QLocale());
}

} // namespace ClassFixture
