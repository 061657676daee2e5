#include "results/Edad.h"

#include <utility>

namespace Edad {

std::optional<int> cumplida(QDate nacimiento, QDate dia)
{
    if (!nacimiento.isValid() || !dia.isValid() || dia < nacimiento)
        return std::nullopt;
    int anios = dia.year() - nacimiento.year();
    // Month and day compared as numbers: in a year without 29 February, 28 February still comes before it.
    if (std::pair(dia.month(), dia.day()) < std::pair(nacimiento.month(), nacimiento.day()))
        --anios;
    return anios;
}

QString texto(QDate nacimiento, QDate dia)
{
    const std::optional<int> anios = cumplida(nacimiento, dia);
    return anios ? QString::number(*anios) : QString();
}

} // namespace Edad
