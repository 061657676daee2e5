#pragma once
// The five bands a capacity can fall in, each with the score text and the level text the result cells show.

#include <QStringView>

#include <array>

struct Banda
{
    QStringView porcentaje;
    QStringView nivel;
};

// Band 1 is the best; a chain that places a value in band k answers Bandas[k - 1].
inline constexpr std::array<Banda, 5> Bandas{{
    {u"100", u"I"},
    {u"75", u"II"},
    {u"50", u"III"},
    {u"25", u"IV"},
    {u"15", u"SN"},
}};
