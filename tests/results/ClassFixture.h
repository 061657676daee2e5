#pragma once
// A small fourth-grade class for the results tests: boys and girls, a pupil of unknown sex, one whose entry Evaluar
// refuses, names with accents, a slot of spaces that shows nothing and one at the last slot.

#include "evaluation/Evaluar.h"
#include "evaluation/Normas.h"
#include "records/RegistroAlumno.h"
#include "results/HistorialEvaluaciones.h"
#include "results/ResultadoAlumno.h"
#include "results/ResultadosGrupo.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace ClassFixture {

inline constexpr int Grado = 4;
inline const QString Archivo = QStringLiteral("cuarto.dat");

struct Pupil
{
    int slot;
    const char16_t* name;
    const char16_t* age;
    EntradasPrueba entries;
    std::optional<Sexo> sex; // as the history remembers it
};

// Slot 5 is never filled (NUL bytes); slot 6 holds only spaces, as saving an empty screen leaves it.
inline const Pupil Pupils[] = {
    {1, u"José Núñez", u"9", {"1.5", "8.5", "20", "22", "21"}, Sexo::Hombre},
    {2, u"María Pérez", u"10", {"1.5", "8.5", "20", "22", "21"}, Sexo::Mujer},
    {3, u"Ana Gómez", u"9", {"2.0", "9.5", "15", "18", "16"}, std::nullopt},
    {4, u"Luis Ortega", u"10", {"1.8", "rápido", "12", "14", "10"}, Sexo::Hombre},
    {7, u"Zoe Ibáñez", u"9", {"2.05", "10.25", "7", "9", "8"}, Sexo::Mujer},
    {150, u"Último Ruiz", u"11", {"1.2", "7.9", "30", "31", "29"}, Sexo::Hombre},
};
inline constexpr int SpacesSlot = 6;

inline RegistroAlumno record(const Pupil& pupil)
{
    ResultadoAlumno alumno;
    alumno.nombre = QString::fromUtf16(pupil.name);
    alumno.edad = QString::fromUtf16(pupil.age);
    alumno.entradas = pupil.entries;
    return RegistroAlumno::desdeTextos(alumno.textos());
}

inline TablaRegistros records()
{
    TablaRegistros registros{};
    for (const Pupil& pupil : Pupils)
        registros[std::size_t(pupil.slot - 1)] = record(pupil);
    for (int campo = 0; campo < RegistroAlumno::NumeroCampos; ++campo)
        registros[SpacesSlot - 1].llenarCampo(RegistroAlumno::Campo(campo), u"");
    return registros;
}

inline QByteArray fileBytes()
{
    QByteArray bytes;
    for (const RegistroAlumno& r : records())
        bytes += r.aBytes();
    return bytes;
}

// The evaluation a grade screen would have stored for the pupil at that time.
inline HistorialEvaluaciones::Evaluacion evaluation(const Pupil& pupil, const QDateTime& when, Sexo sex,
                                                    const QLocale& locale = QLocale::c())
{
    HistorialEvaluaciones::Evaluacion e;
    e.fecha = when;
    e.archivo = Archivo;
    e.numero = pupil.slot;
    e.nombre = QString::fromUtf16(pupil.name);
    e.edad = QString::fromUtf16(pupil.age);
    e.sexo = sex;
    e.entradas = pupil.entries;
    e.celdas = Evaluar(pupil.entries, {}, normaPara(sex, Grado), rangoConteoPara(sex, Grado), locale).celdas;
    return e;
}

// Remembers every pupil's sex by one evaluation each on the given day (the refused one by its sex alone).
inline bool rememberSexes(HistorialEvaluaciones& history, const QDateTime& when)
{
    for (const Pupil& pupil : Pupils) {
        if (!pupil.sex)
            continue;
        const HistorialEvaluaciones::Evaluacion e = evaluation(pupil, when, *pupil.sex);
        const auto error = e.celdas.label26.isEmpty() ? history.fijarSexo(Archivo, pupil.slot, e.nombre, pupil.sex)
                                                      : history.anotar(e);
        if (error)
            return false;
    }
    return true;
}

} // namespace ClassFixture
