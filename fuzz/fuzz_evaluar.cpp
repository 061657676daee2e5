// Evaluar on any entries and any earlier cell texts, for any grade and sex, under several locales. Nothing
// crashes; nothing of the earlier cells survives; a complete run fills every cell with the band texts its values
// fall in and the rounded mean of the three scores; a stopped run names the first entry that cannot be used, keeps
// the cells written before it and empties the rest.
//
// Input: a first line of three bytes (grade '1'..'6', sex 'H' or 'M', locale 'a', 'b', ...), then the five
// entries and the eight earlier cells, one per line, in UTF-8. Missing lines are empty.

#include "evaluation/Banda.h"
#include "evaluation/Evaluar.h"
#include "evaluation/NumberText.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzLocales.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <limits>
#include <optional>

namespace {

// The band (1..5) a text names, if any.
int bandOfScore(const QString& text)
{
    for (std::size_t k = 0; k < Bandas.size(); ++k)
        if (text == Bandas[k].porcentaje)
            return int(k) + 1;
    return 0;
}

int bandOfLevel(const QString& text)
{
    for (std::size_t k = 0; k < Bandas.size(); ++k)
        if (text == Bandas[k].nivel)
            return int(k) + 1;
    return 0;
}

// Band k takes what is no worse than threshold k and worse than threshold k - 1; past the fourth all is band 5.
bool timeFallsIn(double value, const Umbrales& t, int band)
{
    return (band == 1 || value > t[std::size_t(band - 2)]) && (band == 5 || value <= t[std::size_t(band - 1)]);
}

bool countFallsIn(double value, const Umbrales& s, int band)
{
    return (band == 1 || value < s[std::size_t(band - 2)]) && (band == 5 || value >= s[std::size_t(band - 1)]);
}

struct Strength
{
    Entrada stop = Entrada::Ninguna;
    double mean = 0;
};

template <typename T>
Strength strengthOf(const EntradasPrueba& e, const QLocale& locale,
                    NumberText::Conversion<T> (*convert)(QStringView, const QLocale&))
{
    const std::pair<Entrada, const QString*> counts[3]{{Entrada::Lagartijas, &e.lagartijas},
                                                       {Entrada::Abdominales, &e.abdominales},
                                                       {Entrada::Sentadillas, &e.sentadillas}};
    T values[3]{};
    for (int i = 0; i < 3; ++i) {
        const NumberText::Conversion<T> c = convert(*counts[i].second, locale);
        if (!c.ok())
            return {counts[i].first, 0};
        values[i] = c.value;
    }
    // Summed as wide integers; the stop falls on the count whose addition leaves the range.
    qint64 sum = values[0];
    for (int i = 1; i < 3; ++i) {
        sum += values[i];
        if (sum < std::numeric_limits<T>::min() || sum > std::numeric_limits<T>::max())
            return {counts[i].first, 0};
    }
    return {Entrada::Ninguna, double(sum) / 3.0};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QList<QByteArray> lines =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
    auto line = [&lines](int i) { return i < lines.size() ? QString::fromUtf8(lines[i]) : QString(); };
    const QByteArray header = lines.value(0);
    auto headerByte = [&header](int i) { return i < header.size() ? std::uint8_t(header[i]) : std::uint8_t(0); };

    const int grado = std::uint8_t(headerByte(0) - '1') % 6 + 1;
    const Sexo sexo = headerByte(1) % 2 == 1 ? Sexo::Mujer : Sexo::Hombre;
    const QLocale& locale = fuzzLocale(headerByte(2));
    const NormaGrado& norma = normaPara(sexo, grado);
    const RangoConteo rango = rangoConteoPara(sexo, grado);

    const EntradasPrueba entradas{line(1), line(2), line(3), line(4), line(5)};
    const CeldasResultado antes{line(6), line(7), line(8), line(9), line(10), line(11), line(12), line(13)};

    const ResultadoEvaluar result = Evaluar(entradas, antes, norma, rango, locale);
    const CeldasResultado& c = result.celdas;

    // Whatever the cells showed before makes no difference.
    const ResultadoEvaluar fresh = Evaluar(entradas, CeldasResultado{}, norma, rango, locale);
    FUZZ_CHECK(fresh.celdas == c && fresh.paro == result.paro && fresh.motivo == result.motivo);
    FUZZ_CHECK((result.paro == Entrada::Ninguna) == result.motivo.isEmpty());

    // Endurance.
    const NumberText::Conversion<double> endurance = NumberText::toDouble(entradas.resistencia, locale);
    if (!endurance.ok()) {
        FUZZ_CHECK(result.paro == Entrada::Resistencia);
        FUZZ_CHECK(c == CeldasResultado{});
        return 0;
    }
    const int enduranceBand = bandOfScore(c.label11);
    FUZZ_CHECK(enduranceBand != 0 && bandOfLevel(c.label23) == enduranceBand);
    FUZZ_CHECK(timeFallsIn(endurance.value, norma.UmbralesResistencia, enduranceBand));

    // Speed.
    const NumberText::Conversion<double> speed = NumberText::toDouble(entradas.velocidad, locale);
    if (!speed.ok()) {
        FUZZ_CHECK(result.paro == Entrada::Velocidad);
        FUZZ_CHECK(c.label12.isEmpty() && c.label24.isEmpty() && c.label13.isEmpty() && c.label19.isEmpty() &&
                   c.label25.isEmpty() && c.label26.isEmpty());
        return 0;
    }
    const int speedBand = bandOfScore(c.label12);
    FUZZ_CHECK(speedBand != 0 && bandOfLevel(c.label24) == speedBand);
    FUZZ_CHECK(timeFallsIn(speed.value, norma.UmbralesVelocidad, speedBand));

    // Strength.
    const Strength strength = rango == RangoConteo::Bits16
                                  ? strengthOf<qint16>(entradas, locale, &NumberText::toCount16)
                                  : strengthOf<qint32>(entradas, locale, &NumberText::toCount32);
    if (strength.stop != Entrada::Ninguna) {
        FUZZ_CHECK(result.paro == strength.stop);
        FUZZ_CHECK(c.label13.isEmpty() && c.label19.isEmpty() && c.label25.isEmpty() && c.label26.isEmpty());
        return 0;
    }
    const int strengthBand = bandOfScore(c.label13);
    FUZZ_CHECK(strengthBand != 0 && bandOfLevel(c.label25) == strengthBand);
    FUZZ_CHECK(countFallsIn(strength.mean, norma.UmbralesFuerza, strengthBand));

    // The mean of the three scores, a whole number, and its level on the fixed thresholds 100, 75, 50, 25.
    FUZZ_CHECK(result.paro == Entrada::Ninguna);
    const int sum = c.label11.toInt() + c.label12.toInt() + c.label13.toInt();
    const int mean = (sum + 1) / 3; // never a half: a third rounds down, two thirds up
    FUZZ_CHECK(c.label19 == NumberText::fromDouble(mean, locale));
    const int meanLevel = bandOfLevel(c.label26);
    FUZZ_CHECK(meanLevel != 0 && countFallsIn(mean, {100, 75, 50, 25, 15}, meanLevel));
    return 0;
}
