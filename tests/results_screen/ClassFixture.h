#pragma once
// A fourth grade for the results screen's tests: a grade file with boys, girls, a pupil of unknown sex and one whose
// entries Evaluar refuses, and the sexes remembered in the history beside it.

#include "evaluation/Evaluar.h"
#include "evaluation/Normas.h"
#include "records/RegistroAlumno.h"

#include <QList>
#include <QString>

#include <optional>

namespace ClassFixture {

struct Pupil
{
    int numero;
    QString nombre, edad;
    EntradasPrueba entradas;
    std::optional<Sexo> sexo;
};

// Slots 1, 2, 3, 5 and 8 hold pupils; the others are blank.
QList<Pupil> pupils();
// The grade file cuarto.dat in the working directory, and the remembered sexes in kevra1.sqlite; false on failure.
bool write();
// The pupil's record as the grade file holds it.
RegistroAlumno record(const Pupil& pupil);
// What the grade screen shows for the pupil: Evaluar on its entries for fourth grade and its sex.
ResultadoEvaluar evaluated(const Pupil& pupil, Sexo sexo);

} // namespace ClassFixture
