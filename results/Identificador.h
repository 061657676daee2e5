#pragma once
// A pupil's identifier as the school's systems give it (CURP, NIE, DNI, RUN, a school number such as the NIA), and
// how two of them bear on whether they name one child: identifiers of different systems say nothing of each other.

#include <QString>
#include <QStringView>

namespace Identificador {

enum class Tipo {
    Curp,   // México: 18 characters; the last two are reissued without the child changing
    Nie,    // España, a foreign pupil: X, Y or Z, seven digits and a letter
    Dni,    // España: eight digits and a letter
    Run,    // Chile: digits and a check digit after a dash
    Numero, // digits alone: the NIA, the "Nº Id. Escolar", a number of enrolment
    Otro,
};

// The identifier as compared: capitals, without spaces, dots or dashes.
QString normalizado(QStringView identificador);
// The kind, by the identifier's form.
Tipo tipo(QStringView identificador);

enum class Relacion {
    Igual,      // the same identifier: the same child
    Compatible, // nothing against it: different systems, one missing, or CURPs alike in their first 16 characters
    Contradice, // two different identifiers of one system
};
Relacion comparar(QStringView a, QStringView b);

} // namespace Identificador
