#pragma once
// The boys' and girls' norm rows of grades 1 to 6, and which row and count range a grade screen evaluates with.

#include "evaluation/NormaGrado.h"
#include "evaluation/Sexo.h"

#include <array>

// The girls of grade 3 are counted in 16 bits; every other evaluation in 32.
enum class RangoConteo { Bits32, Bits16 };

// Row g - 1 is grade g.
inline constexpr std::array<NormaGrado, 6> NormasHombre{{
    // Resistencia t1..t5, Velocidad t1..t5, Fuerza s1..s5
    {{2.0, 2.3, 3.0, 3.2, 3.21}, {9.5, 11.2, 12.8, 14.0, 14.1}, {25, 17, 12, 8, 7}},
    {{1.5, 1.8, 2.0, 2.3, 2.31}, {8.5, 9.2, 10.8, 12.0, 12.1}, {27, 19, 15, 10, 9}},
    {{1.4, 1.7, 1.9, 2.2, 2.21}, {8.5, 9.2, 10.8, 12.0, 12.1}, {27, 21, 18, 15, 14}},
    {{1.3, 1.6, 1.9, 2.1, 2.2}, {8.0, 9.0, 11.0, 12.0, 12.1}, {28, 22, 19, 15, 14}},
    {{1.2, 1.5, 1.8, 2.0, 2.1}, {7.8, 8.8, 10.0, 11.5, 11.51}, {29, 23, 20, 16, 15}},
    {{1.1, 1.4, 1.7, 1.9, 1.91}, {7.5, 8.0, 8.9, 10.5, 10.51}, {30, 25, 20, 15, 14}},
}};

inline constexpr std::array<NormaGrado, 6> NormasMujer{{
    // Resistencia t1..t5, Velocidad t1..t5, Fuerza s1..s5
    {{2.2, 2.5, 3.2, 3.4, 3.41}, {10.0, 12.0, 13.8, 15.0, 15.1}, {25, 17, 12, 8, 7}},
    {{1.8, 2.0, 2.5, 3.0, 3.1}, {9.0, 9.2, 11.8, 12.5, 12.51}, {25, 20, 15, 12, 11}},
    {{1.5, 1.8, 2.0, 2.3, 2.31}, {8.9, 9.5, 10.8, 12.0, 12.1}, {26, 20, 15, 10, 9}},
    {{1.4, 1.7, 1.9, 2.2, 2.21}, {8.5, 9.2, 11.0, 12.0, 12.1}, {27, 21, 18, 15, 14}},
    {{1.3, 1.6, 1.9, 2.1, 2.11}, {8.0, 9.0, 11.0, 12.0, 12.1}, {28, 22, 19, 15, 14}},
    {{1.2, 1.5, 1.8, 2.0, 2.1}, {7.8, 8.8, 10.0, 11.5, 11.51}, {29, 23, 20, 16, 15}},
}};

// grado is 1..6.
const NormaGrado& normaPara(Sexo sexo, int grado);
RangoConteo rangoConteoPara(Sexo sexo, int grado);
