// Evaluar on any entries and any earlier cell texts, for any grade and sex, under several locales. Nothing
// crashes; nothing of the earlier cells survives; a complete run fills every cell with the band texts its values
// fall in, or a capacity's two cells with the word of the code typed for it, and the rounded mean of the three
// scores ("—" without all three); a stopped run names the first entry that cannot be used or lies beyond what a
// child can do, keeps the cells written before it and empties the rest.
//
// Input: a first line of three bytes (grade '1'..'6', sex 'H' or 'M', locale 'a', 'b', ...), then the five
// entries and the eight earlier cells, one per line, in UTF-8. Missing lines are empty.

#include "evaluation/Ausencia.h"
#include "evaluation/Banda.h"
#include "evaluation/Evaluar.h"
#include "evaluation/NumberText.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzLocales.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

#include <cstdint>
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

enum class Test { Endurance, Speed, Count };

// The test-not-done code an entry holds, if any.
std::optional<Ausencia> codeOf(const QString& entry)
{
    const QString code = entry.trimmed().toUpper();
    for (const Ausencia a : Ausencias)
        if (code == codigoAusencia(a))
            return a;
    return std::nullopt;
}

// The value of an entry within what a child can do: digits with at most one separator and no sign, a 400 m time
// m.ss from 1.00 to 9.59 with its seconds below 60, a 50 m time from 5 to 30 s, a whole count from 0 to 150.
std::optional<double> plausible(const QString& entry, Test test, const QLocale& locale)
{
    const QRegularExpression shape(
        QStringLiteral("^([0-9]*)(?:(?:%1|\\.)([0-9]*))?$").arg(QRegularExpression::escape(locale.decimalPoint())));
    const QRegularExpressionMatch m = shape.match(entry.trimmed());
    const NumberText::Conversion<double> number = NumberText::toDouble(entry, locale);
    if (!m.hasMatch() || !number.ok())
        return std::nullopt;
    const double v = number.value;
    const QString fraction = m.captured(2);
    switch (test) {
    case Test::Endurance:
        if (v < 1.0 || v > 9.59 || (fraction + QStringLiteral("00")).left(2).toInt() > 59)
            return std::nullopt;
        break;
    case Test::Speed:
        if (v < 5.0 || v > 30.0)
            return std::nullopt;
        break;
    case Test::Count:
        if (v < 0.0 || v > 150.0 || fraction.contains(QRegularExpression(QStringLiteral("[1-9]"))))
            return std::nullopt;
        break;
    }
    return v;
}

struct Strength
{
    Entrada stop = Entrada::Ninguna;
    std::optional<Ausencia> code;
    double mean = 0;
};

Strength strengthOf(const EntradasPrueba& e, const QLocale& locale)
{
    const std::pair<Entrada, const QString*> counts[3]{{Entrada::Lagartijas, &e.lagartijas},
                                                       {Entrada::Abdominales, &e.abdominales},
                                                       {Entrada::Sentadillas, &e.sentadillas}};
    std::optional<Ausencia> code;
    for (const auto& count : counts)
        code = code ? code : codeOf(*count.second);
    double sum = 0;
    for (const auto& [entry, text] : counts) {
        if (codeOf(*text) || (code && text->trimmed().isEmpty()))
            continue;
        const std::optional<double> value = plausible(*text, Test::Count, locale);
        if (!value)
            return {entry, std::nullopt, 0};
        sum += *value;
    }
    return {Entrada::Ninguna, code, sum / 3.0};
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

    // A capacity with a code shows its word in both cells; a capacity scored shows a band it falls in.
    auto checkCapacity = [&](const QString& score, const QString& level, const std::optional<Ausencia>& code,
                             double value, const Umbrales& t, bool time) {
        if (code) {
            FUZZ_CHECK(score == textoAusencia(*code) && level == score);
            return;
        }
        const int band = bandOfScore(score);
        FUZZ_CHECK(band != 0 && bandOfLevel(level) == band);
        FUZZ_CHECK(time ? timeFallsIn(value, t, band) : countFallsIn(value, t, band));
    };

    // Endurance.
    const std::optional<Ausencia> enduranceCode = codeOf(entradas.resistencia);
    const std::optional<double> endurance = plausible(entradas.resistencia, Test::Endurance, locale);
    if (!enduranceCode && !endurance) {
        FUZZ_CHECK(result.paro == Entrada::Resistencia);
        FUZZ_CHECK(c == CeldasResultado{});
        return 0;
    }
    checkCapacity(c.label11, c.label23, enduranceCode, endurance.value_or(0), norma.UmbralesResistencia, true);

    // Speed.
    const std::optional<Ausencia> speedCode = codeOf(entradas.velocidad);
    const std::optional<double> speed = plausible(entradas.velocidad, Test::Speed, locale);
    if (!speedCode && !speed) {
        FUZZ_CHECK(result.paro == Entrada::Velocidad);
        FUZZ_CHECK(c.label12.isEmpty() && c.label24.isEmpty() && c.label13.isEmpty() && c.label19.isEmpty() &&
                   c.label25.isEmpty() && c.label26.isEmpty());
        return 0;
    }
    checkCapacity(c.label12, c.label24, speedCode, speed.value_or(0), norma.UmbralesVelocidad, true);

    // Strength. The bound of 150 keeps every sum inside 16 bits, so the count range makes no difference.
    const Strength strength = strengthOf(entradas, locale);
    if (strength.stop != Entrada::Ninguna) {
        FUZZ_CHECK(result.paro == strength.stop);
        FUZZ_CHECK(c.label13.isEmpty() && c.label19.isEmpty() && c.label25.isEmpty() && c.label26.isEmpty());
        return 0;
    }
    checkCapacity(c.label13, c.label25, strength.code, strength.mean, norma.UmbralesFuerza, false);
    FUZZ_CHECK(result.paro == Entrada::Ninguna);

    // Without all three scores there is no mean.
    if (enduranceCode || speedCode || strength.code) {
        FUZZ_CHECK(c.label19 == SinPromedio && c.label26 == SinPromedio);
        return 0;
    }
    // The mean of the three scores, a whole number, and its level on the fixed thresholds 100, 75, 50, 25.
    const int sum = c.label11.toInt() + c.label12.toInt() + c.label13.toInt();
    const int mean = (sum + 1) / 3; // never a half: a third rounds down, two thirds up
    FUZZ_CHECK(c.label19 == NumberText::fromDouble(mean, locale));
    const int meanLevel = bandOfLevel(c.label26);
    FUZZ_CHECK(meanLevel != 0 && countFallsIn(mean, {100, 75, 50, 25, 15}, meanLevel));
    return 0;
}
