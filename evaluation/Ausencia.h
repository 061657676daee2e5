#pragma once
// A test the pupil did not do, and why: the code the teacher types in the test's field ("AUS", "LES", "EXE") and
// the word the result cells show for a capacity left without a score.

#include "evaluation/Sexo.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

enum class Ausencia { Ausente, Lesionado, Exento };

inline constexpr std::array<Ausencia, 3> Ausencias{Ausencia::Ausente, Ausencia::Lesionado, Ausencia::Exento};

// What the score and level cells show in place of a mean of scores that one capacity lacks.
inline constexpr QStringView SinPromedio = u"—";

// "AUS", "LES", "EXE": three letters, to fit the narrowest entry field.
QString codigoAusencia(Ausencia ausencia);
// "Aus.", "Les.", "Exe.": the word a capacity's two cells show, short enough for the level cell beside its score.
QString textoAusencia(Ausencia ausencia);
// A word about one pupil in the form that follows the pupil's sex ("este alumno", "esta alumna"), and both forms
// where the sex is not known ("este alumno o esta alumna").
QString segunSexo(std::optional<Sexo> sexo, const QString& masculino, const QString& femenino);
// The word a sentence about the pupil uses ("no la hizo: lesionada"): the girl's form for a girl, the boy's for a
// boy, and both only where the sex is not known.
QString palabraAusencia(Ausencia ausencia, std::optional<Sexo> sexo);
// The code typed in an entry, in any case and with blanks around; none for any other text.
std::optional<Ausencia> ausenciaDeEntrada(QStringView entrada);
// The reason a cell's word names; none for any other text.
std::optional<Ausencia> ausenciaDeCelda(QStringView celda);
