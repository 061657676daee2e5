/*
 * Builds the fixture class and its grade file from one fixed pupil list. pupils() is the list,
 * record() turns a pupil into a RegistroAlumno through a ResultadoAlumno's texts, records() places
 * each record by slot, and fileBytes() joins every slot's bytes. evaluated() and evaluation()
 * compute what a grade screen holds for a pupil. rememberSexes() and write() store the known sexes
 * in a HistorialEvaluaciones and stop at the first error.
 */
#include "tests/support/ClassFixture.h"

#include "results/ResultadoAlumno.h"
#include "tests/support/GradeFileBytes.h"

#include <QLocale>

namespace ClassFixture {

const QList<Pupil>& pupils()
{
    // Built once, on the first call. Slots 5 and 6 have no pupil, pupil 3 has no sex, and pupil
    // 4's speed entry is not a number.
    static const QList<Pupil> all = {
        {1, QStringLiteral("José Núñez"), QStringLiteral("9"), {"1.5", "8.5", "20", "22", "21"}, Sexo::Hombre},
        {2, QStringLiteral("María Pérez"), QStringLiteral("10"), {"1.5", "8.5", "20", "22", "21"}, Sexo::Mujer},
        {3, QStringLiteral("Ana Gómez"), QStringLiteral("9"), {"2.0", "9.5", "15", "18", "16"}, std::nullopt},
        {4, QStringLiteral("Luis Ortega"), QStringLiteral("10"), {"1.48", "rápido", "12", "14", "10"}, Sexo::Hombre},
        {7, QStringLiteral("Zoe Ibáñez"), QStringLiteral("9"), {"2.05", "10.25", "7", "9", "8"}, Sexo::Mujer},
        {150, QStringLiteral("Último Ruiz"), QStringLiteral("11"), {"1.2", "7.9", "30", "31", "29"}, Sexo::Hombre},
    };
    return all;
}

RegistroAlumno record(const Pupil& pupil)
{
    ResultadoAlumno alumno;
    alumno.nombre = pupil.nombre;
    alumno.edad = pupil.edad;
    alumno.entradas = pupil.entradas;
    // The record is built from textos(), so its fields hold whatever form ResultadoAlumno gives
    // the name, age and entries.
    return RegistroAlumno::desdeTextos(alumno.textos());
}

TablaRegistros records()
{
    // Value-initialised, so every slot left unassigned, such as slot 5, keeps its default record.
    TablaRegistros registros{};
    for (const Pupil& pupil : pupils())
        registros[std::size_t(pupil.numero - 1)] = record(pupil);
    for (int campo = 0; campo < RegistroAlumno::NumeroCampos; ++campo)
        registros[SpacesSlot - 1].llenarCampo(RegistroAlumno::Campo(campo), u"");
    return registros;
}

QByteArray fileBytes()
{
    QByteArray bytes;
    // Slots are taken in index order, so slot 1's bytes come first.
    for (const RegistroAlumno& r : records())
        bytes += r.aBytes();
    return bytes;
}

ResultadoEvaluar evaluated(const Pupil& pupil, Sexo sexo)
{
    // The C locale reads the fixture's entries with a dot as the decimal point, as in "1.5". The
    // norm and count range are the ones for this sex in Grado 4.
    return Evaluar(pupil.entradas, {}, normaPara(sexo, Grado), rangoConteoPara(sexo, Grado), QLocale::c());
}

HistorialEvaluaciones::Evaluacion evaluation(const Pupil& pupil, const QDateTime& when, Sexo sexo)
{
    HistorialEvaluaciones::Evaluacion e;
    e.fecha = when;
    e.archivo = Archivo;
    e.numero = pupil.numero;
    e.nombre = pupil.nombre;
    e.edad = pupil.edad;
    e.sexo = sexo;
    e.entradas = pupil.entradas;
    // Only the cells are kept from the evaluation result.
    e.celdas = evaluated(pupil, sexo).celdas;
    return e;
}

bool rememberSexes(HistorialEvaluaciones& history, const QDateTime& when)
{
    for (const Pupil& pupil : pupils()) {
        // Pupils without a sex, such as pupil 3, leave the history untouched.
        if (!pupil.sexo)
            continue;
        const HistorialEvaluaciones::Evaluacion e = evaluation(pupil, when, *pupil.sexo);
        // When the evaluation leaves label26 empty, only the sex is stored. Otherwise the whole
        // evaluation is stored.
        const auto error = e.celdas.label26.isEmpty() ? history.fijarSexo(Archivo, pupil.numero, e.nombre, pupil.sexo)
                                                      : history.anotar(e);
        if (error)
            return false;
    }
    return true;
}

bool write(const QDateTime& placed)
{
    if (!writeFile(Archivo, fileBytes()))
        return false;
    HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
    // abrir() reports failure by returning a true value.
    if (history.abrir())
        return false;
    QList<HistorialEvaluaciones::IdentidadEnPlaza> sexes;
    for (const Pupil& pupil : pupils())
        if (pupil.sexo)
            sexes.append({Archivo, pupil.numero, pupil.nombre, {}, {}, pupil.sexo});
    // fijarIdentidades() returns an error on failure, so it is negated into this function's
    // result.
    return !history.fijarIdentidades(sexes, placed);
}

} // namespace ClassFixture
