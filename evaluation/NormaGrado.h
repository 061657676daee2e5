#pragma once
// One grade's norm row for one sex: the five thresholds of each capacity, best band first.

#include <array>

using Umbrales = std::array<double, 5>;

struct NormaGrado
{
    Umbrales UmbralesResistencia; // the m.ss time of the 400 m run read as a plain decimal; lower is better
    Umbrales UmbralesVelocidad;   // seconds for the 50 m sprint; lower is better
    Umbrales UmbralesFuerza;      // the mean of push-ups, sit-ups and squats; higher is better
};
