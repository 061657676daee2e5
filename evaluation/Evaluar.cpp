#include "evaluation/Evaluar.h"

#include "evaluation/Banda.h"
#include "evaluation/NumberText.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The mean of the three scores is placed with the same chain as strength, on fixed thresholds.
constexpr Umbrales UmbralesPromedio{100, 75, 50, 25, 15};

const QString MotivoNoNumero = QStringLiteral("Escriba un número");
const QString MotivoDemasiadoGrande = QStringLiteral("Número demasiado grande");
const QString MotivoSumaDemasiadoGrande = QStringLiteral("La suma de las tres pruebas de fuerza es demasiado grande");

// Anything past the fourth threshold takes the last band. The fifth threshold of the tables only marks where
// their last band starts, and the values between the two would otherwise get no band at all.
const Banda& bandaTiempo(double valor, const Umbrales& t)
{
    for (std::size_t k = 0; k < 4; ++k) {
        if (valor <= t[k])
            return Bandas[k];
    }
    return Bandas[4];
}

const Banda& bandaConteo(double valor, const Umbrales& s)
{
    for (std::size_t k = 0; k < 4; ++k) {
        if (valor >= s[k])
            return Bandas[k];
    }
    return Bandas[4];
}

QString motivoPara(NumberText::Status status)
{
    return status == NumberText::Status::OutOfRange ? MotivoDemasiadoGrande : MotivoNoNumero;
}

// A run stopped before it wrote this cell: the cells it has written keep their texts, and this one and every cell
// a run writes after it are emptied.
ResultadoEvaluar detenido(CeldasResultado celdas, Capacidad capacidad, TipoCelda tipo, Entrada paro, QString motivo)
{
    const int escritas = celdaResultado(capacidad, tipo).escritura;
    for (const CeldaResultado& celda : TablaCeldas)
        if (celda.escritura >= escritas)
            (celdas.*celda.texto).clear();
    return {std::move(celdas), paro, std::move(motivo)};
}

struct MediaFuerza
{
    double valor = 0.0;
    Entrada paro = Entrada::Ninguna;
    QString motivo;
};

// All three counts are read before any is added, so a count that cannot be read is reported as such even when
// the counts before it already overflow their sum.
template <typename T>
MediaFuerza mediaFuerzaEn(const EntradasPrueba& entradas, const QLocale& locale,
                          NumberText::Conversion<T> (*convertir)(QStringView, const QLocale&))
{
    const std::array<std::pair<Entrada, const QString*>, 3> conteos{{
        {Entrada::Lagartijas, &entradas.lagartijas},
        {Entrada::Abdominales, &entradas.abdominales},
        {Entrada::Sentadillas, &entradas.sentadillas},
    }};
    std::array<T, 3> valores{};
    for (std::size_t i = 0; i < conteos.size(); ++i) {
        const NumberText::Conversion<T> conteo = convertir(*conteos[i].second, locale);
        if (!conteo.ok())
            return {0.0, conteos[i].first, motivoPara(conteo.status)};
        valores[i] = conteo.value;
    }
    T suma = valores[0];
    for (std::size_t i = 1; i < valores.size(); ++i) {
        const std::optional<T> parcial = NumberText::addChecked(suma, valores[i]);
        if (!parcial)
            return {0.0, conteos[i].first, MotivoSumaDemasiadoGrande};
        suma = *parcial;
    }
    return {double(suma) / 3.0, Entrada::Ninguna, {}};
}

MediaFuerza mediaFuerza(const EntradasPrueba& entradas, RangoConteo rango, const QLocale& locale)
{
    return rango == RangoConteo::Bits16 ? mediaFuerzaEn<qint16>(entradas, locale, &NumberText::toCount16)
                                        : mediaFuerzaEn<qint32>(entradas, locale, &NumberText::toCount32);
}

// The mean of the three score cells as they read, in four-place fixed point, rounded half to even into 16 bits.
std::optional<qint16> promedioDe(const CeldasResultado& celdas, const QLocale& locale)
{
    qint64 suma = 0;
    for (Capacidad capacidad : {Capacidad::Resistencia, Capacidad::Velocidad, Capacidad::Fuerza}) {
        const NumberText::Conversion<qint64> puntos = NumberText::toFixed4(celdas.puntaje(capacidad), locale);
        if (!puntos.ok())
            return std::nullopt;
        const std::optional<qint64> parcial = NumberText::addChecked(suma, puntos.value);
        if (!parcial)
            return std::nullopt;
        suma = *parcial;
    }
    // nearbyint rounds in the default mode, to nearest with a half to even.
    const double promedio = std::nearbyint(double(suma) / double(NumberText::Fixed4Scale) / 3.0);
    if (promedio < std::numeric_limits<qint16>::min() || promedio > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return qint16(promedio);
}

} // namespace

ResultadoEvaluar Evaluar(const EntradasPrueba& entradas, const CeldasResultado& antes, const NormaGrado& norma,
                         RangoConteo rango, const QLocale& locale)
{
    CeldasResultado celdas = antes;

    // Endurance score and level.
    const NumberText::Conversion<double> resistencia = NumberText::toDouble(entradas.resistencia, locale);
    if (!resistencia.ok())
        return detenido(celdas, Capacidad::Resistencia, TipoCelda::Puntaje, Entrada::Resistencia,
                        motivoPara(resistencia.status));
    const Banda& bandaResistencia = bandaTiempo(resistencia.value, norma.UmbralesResistencia);
    celdas.celda(Capacidad::Resistencia, TipoCelda::Puntaje) = bandaResistencia.porcentaje.toString();
    celdas.celda(Capacidad::Resistencia, TipoCelda::Nivel) = bandaResistencia.nivel.toString();

    // Speed score and level.
    const NumberText::Conversion<double> velocidad = NumberText::toDouble(entradas.velocidad, locale);
    if (!velocidad.ok())
        return detenido(celdas, Capacidad::Velocidad, TipoCelda::Puntaje, Entrada::Velocidad,
                        motivoPara(velocidad.status));
    const Banda& bandaVelocidad = bandaTiempo(velocidad.value, norma.UmbralesVelocidad);
    celdas.celda(Capacidad::Velocidad, TipoCelda::Puntaje) = bandaVelocidad.porcentaje.toString();
    celdas.celda(Capacidad::Velocidad, TipoCelda::Nivel) = bandaVelocidad.nivel.toString();

    // Strength score. Every mean falls in a band, so the score cell never keeps the bare mean.
    const MediaFuerza fuerza = mediaFuerza(entradas, rango, locale);
    if (fuerza.paro != Entrada::Ninguna)
        return detenido(celdas, Capacidad::Fuerza, TipoCelda::Puntaje, fuerza.paro, fuerza.motivo);
    const Banda& bandaFuerza = bandaConteo(fuerza.valor, norma.UmbralesFuerza);
    celdas.celda(Capacidad::Fuerza, TipoCelda::Puntaje) = bandaFuerza.porcentaje.toString();

    // Mean of the three scores. The score cells hold this run's band texts by now, so this cannot fail; if it
    // ever did, the mean cells would be emptied rather than left showing an earlier pupil's mean.
    const std::optional<qint16> promedio = promedioDe(celdas, locale);
    if (!promedio)
        return detenido(celdas, Capacidad::Promedio, TipoCelda::Puntaje, Entrada::Ninguna, {});
    celdas.celda(Capacidad::Promedio, TipoCelda::Puntaje) = NumberText::fromDouble(*promedio, locale);

    // Strength level, then the level of the mean.
    celdas.celda(Capacidad::Fuerza, TipoCelda::Nivel) = bandaFuerza.nivel.toString();
    celdas.celda(Capacidad::Promedio, TipoCelda::Nivel) = bandaConteo(*promedio, UmbralesPromedio).nivel.toString();

    return {std::move(celdas), Entrada::Ninguna, {}};
}
