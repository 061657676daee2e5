#pragma once
// A test the pupil did not do, and why: the code the teacher types in the test's field ("AUS", "LES", "EXE") and
// the word the result cells show for a capacity left without a score.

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
// The code typed in an entry, in any case and with blanks around; none for any other text.
std::optional<Ausencia> ausenciaDeEntrada(QStringView entrada);
// The reason a cell's word names; none for any other text.
std::optional<Ausencia> ausenciaDeCelda(QStringView celda);
