#pragma once
// A fourth-grade class for the tests of the class table, its export and the results screen: boys and girls, a pupil
// of unknown sex, one whose entry Evaluar refuses, names with accents, a slot of spaces that shows nothing and one at
// the last slot; its grade file, and the sexes the history remembers.

#include "evaluation/Evaluar.h"
#include "evaluation/Normas.h"
#include "records/RegistroAlumno.h"
#include "records/TablaRegistros.h"
#include "results/HistorialEvaluaciones.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace ClassFixture {

inline constexpr int Grado = 4;
inline const QString Archivo = QStringLiteral("cuarto.dat");
// Slot 5 is never filled (NUL bytes); slot 6 holds only spaces, as saving an empty screen leaves it.
inline constexpr int SpacesSlot = 6;

struct Pupil
{
    int numero; // the slot, 1 to 150
    QString nombre, edad;
    EntradasPrueba entradas;
    std::optional<Sexo> sexo; // as the history remembers it
};

// The class in slot order.
const QList<Pupil>& pupils();

// The pupil's record as the grade file holds it.
RegistroAlumno record(const Pupil& pupil);
// The grade file's records, and its bytes.
TablaRegistros records();
QByteArray fileBytes();

// What a grade screen shows for the pupil evaluated as that sex. The entries are written in C's number format, the
// one the tests run in (LC_ALL=C.UTF-8).
ResultadoEvaluar evaluated(const Pupil& pupil, Sexo sexo);
// The evaluation a grade screen would have stored for the pupil at that time.
HistorialEvaluaciones::Evaluacion evaluation(const Pupil& pupil, const QDateTime& when, Sexo sexo);
// Remembers every pupil's sex by one evaluation each on the given day (the refused one by its sex alone).
bool rememberSexes(HistorialEvaluaciones& history, const QDateTime& when);

// The grade file in the working directory, and each known sex remembered (without an evaluation) in the history
// beside it, the pupils placed in the school year of placed, as the program finds them there; false on failure.
bool write(const QDateTime& placed = QDateTime::currentDateTime());

} // namespace ClassFixture
