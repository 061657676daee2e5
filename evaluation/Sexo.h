#pragma once
// A pupil's sex, which picks the norm row a pupil is scored with and which the history remembers.

enum class Sexo { Hombre, Mujer };
