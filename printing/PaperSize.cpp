/*
 * Picks the paper for a page: the printer's own paper when it is valid, otherwise Letter for any
 * territory in the Americas list and A4 for every other territory. The list is a compile-time
 * array, searched linearly against the locale's territory. Both arguments have defaults in the
 * header, so calling choose() with no arguments uses only the default QLocale.
 */
#include "printing/PaperSize.h"

#include <algorithm>
#include <array>

namespace PaperSize {

namespace {

// The countries and territories of North, Central and South America and the Caribbean: Letter is the paper sold
// there, whatever the measures the country uses.
constexpr std::array Americas{
    QLocale::Anguilla,
    QLocale::AntiguaAndBarbuda,
    QLocale::Argentina,
    QLocale::Aruba,
    QLocale::Bahamas,
    QLocale::Barbados,
    QLocale::Belize,
    QLocale::Bermuda,
    QLocale::Bolivia,
    QLocale::Brazil,
    QLocale::BritishVirginIslands,
    QLocale::Canada,
    QLocale::CaribbeanNetherlands,
    QLocale::CaymanIslands,
    QLocale::Chile,
    QLocale::Colombia,
    QLocale::CostaRica,
    QLocale::Cuba,
    QLocale::Curacao,
    QLocale::Dominica,
    QLocale::DominicanRepublic,
    QLocale::Ecuador,
    QLocale::ElSalvador,
    QLocale::FalklandIslands,
    QLocale::FrenchGuiana,
    QLocale::Greenland,
    QLocale::Grenada,
    QLocale::Guadeloupe,
    QLocale::Guatemala,
    QLocale::Guyana,
    QLocale::Haiti,
    QLocale::Honduras,
    QLocale::Jamaica,
    QLocale::LatinAmerica,
    QLocale::Martinique,
    QLocale::Mexico,
    QLocale::Montserrat,
    QLocale::Nicaragua,
    QLocale::Panama,
    QLocale::Paraguay,
    QLocale::Peru,
    QLocale::PuertoRico,
    QLocale::SaintBarthelemy,
    QLocale::SaintKittsAndNevis,
    QLocale::SaintLucia,
    QLocale::SaintMartin,
    QLocale::SaintPierreAndMiquelon,
    QLocale::SaintVincentAndGrenadines,
    QLocale::SintMaarten,
    QLocale::Suriname,
    QLocale::TrinidadAndTobago,
    QLocale::TurksAndCaicosIslands,
    QLocale::UnitedStates,
    QLocale::UnitedStatesVirginIslands,
    QLocale::Uruguay,
    QLocale::Venezuela,
};

} // namespace

QPageSize choose(const QPageSize& printerPaper, const QLocale& locale)
{
    // An invalid size, such as the default-constructed QPageSize the header passes by default,
    // means the printer's paper is not known.
    if (printerPaper.isValid())
        return printerPaper;
    // For example, Mexico is in the list and gives Letter, while Spain or AnyTerritory is not and
    // gives A4.
    const bool americas = std::find(Americas.begin(), Americas.end(), locale.territory()) != Americas.end();
    return QPageSize(americas ? QPageSize::Letter : QPageSize::A4);
}

} // namespace PaperSize
