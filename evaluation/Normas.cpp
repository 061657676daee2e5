/*
 * Picks a grade's norm row by sex, and the count range to evaluate with.
 */
#include "evaluation/Normas.h"

#include <QtGlobal>

const NormaGrado& normaPara(Sexo sexo, int grado)
{
    Q_ASSERT(grado >= 1 && grado <= 6);
    // Any sex other than Hombre reads the girls' table.
    const auto& tabla = sexo == Sexo::Hombre ? NormasHombre : NormasMujer;
    return tabla[std::size_t(grado - 1)];
}

RangoConteo rangoConteoPara(Sexo sexo, int grado)
{
    return sexo == Sexo::Mujer && grado == 3 ? RangoConteo::Bits16 : RangoConteo::Bits32;
}
