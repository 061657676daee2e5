#include "evaluation/Evaluar.h"

#include "evaluation/Ausencia.h"
#include "evaluation/Banda.h"
#include "evaluation/NumberText.h"

#include <algorithm>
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
const QString MotivoResistencia = QStringLiteral("El tiempo de 400 m va de 1.00 a 9.59 (minutos.segundos)");
const QString MotivoSegundos = QStringLiteral("Los segundos van de 00 a 59: 1.4 son 1 min 40 s");
const QString MotivoVelocidad = QStringLiteral("El tiempo de 50 m va de 5.0 a 30.0 segundos");
const QString MotivoConteo = QStringLiteral("Escriba un número entero de 0 a 150");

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

// An entry as the evaluation takes it: a number that a child of 6 to 12 can reach, the code of a test not done, or
// neither, and then why not.
struct Lectura
{
    double valor = 0.0;
    std::optional<Ausencia> ausencia;
    QString motivo; // empty when the entry can be used

    bool usable() const { return motivo.isEmpty(); }
};

Lectura rechazo(QString motivo)
{
    return {0.0, std::nullopt, std::move(motivo)};
}

bool esCifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The digits of a number NumberText read, before and after its decimal separator.
struct Cifras
{
    QStringView enteras;
    bool separador = false;
    QStringView decimales;
};

// None when the number carries a sign: what lies between its leading and trailing digits is then no separator.
std::optional<Cifras> cifrasSinSigno(QStringView numero, const QLocale& locale)
{
    numero = numero.trimmed();
    qsizetype finEnteras = 0;
    while (finEnteras < numero.size() && esCifra(numero[finEnteras]))
        ++finEnteras;
    qsizetype inicioDecimales = numero.size();
    while (inicioDecimales > finEnteras && esCifra(numero[inicioDecimales - 1]))
        --inicioDecimales;
    const QStringView separador = numero.sliced(finEnteras, inicioDecimales - finEnteras);
    if (!separador.isEmpty() && separador != QStringView(locale.decimalPoint()) && separador != u".")
        return std::nullopt;
    return Cifras{numero.first(finEnteras), !separador.isEmpty(), numero.sliced(inicioDecimales)};
}

// A number without a sign, or why it cannot be one; the code of a test not done is taken before.
Lectura leerNumero(QStringView texto, const QLocale& locale, const QString& motivoFuera, std::optional<Cifras>& cifras)
{
    const NumberText::Conversion<double> numero = NumberText::toDouble(texto, locale);
    if (!numero.ok())
        return rechazo(motivoPara(numero.status));
    cifras = cifrasSinSigno(texto, locale);
    if (!cifras)
        return rechazo(motivoFuera);
    return {numero.value, std::nullopt, {}};
}

// The slip a number out of its bounds most likely is, as the teacher would type it right; empty without a guess.
QString conSugerencia(const QString& motivo, const QString& sugerencia)
{
    return sugerencia.isEmpty() ? motivo : motivo + QStringLiteral(". ¿%1?").arg(sugerencia);
}

// m.ss, from 1.00 to 9.59, the seconds 00 to 59; one digit after the separator counts as tens (1.4 is 1 min 40 s,
// and 1.6 no time). Three digits without a separator are read as a time whose point was left out: 152 is 1.52.
Lectura leerResistencia(QStringView texto, const QLocale& locale)
{
    if (const std::optional<Ausencia> ausencia = ausenciaDeEntrada(texto))
        return {0.0, ausencia, {}};
    std::optional<Cifras> cifras;
    const Lectura numero = leerNumero(texto, locale, MotivoResistencia, cifras);
    if (!numero.usable())
        return numero;
    if (numero.valor < 1.0 || numero.valor > 9.59) {
        QString sugerencia;
        if (!cifras->separador && cifras->enteras.size() == 3 && cifras->enteras[0] != u'0' &&
            cifras->enteras.sliced(1).toInt() <= 59)
            sugerencia = QStringLiteral("%1.%2").arg(cifras->enteras.first(1), cifras->enteras.sliced(1));
        return rechazo(conSugerencia(MotivoResistencia, sugerencia));
    }
    if ((cifras->decimales.toString() + QStringLiteral("00")).first(2).toInt() > 59)
        return rechazo(MotivoSegundos);
    return numero;
}

// Seconds, from 5.0 to 30.0. Two or three digits without a separator are read as tenths whose point was left out:
// 94 is 9.4.
Lectura leerVelocidad(QStringView texto, const QLocale& locale)
{
    if (const std::optional<Ausencia> ausencia = ausenciaDeEntrada(texto))
        return {0.0, ausencia, {}};
    std::optional<Cifras> cifras;
    const Lectura numero = leerNumero(texto, locale, MotivoVelocidad, cifras);
    if (!numero.usable() || (numero.valor >= 5.0 && numero.valor <= 30.0))
        return numero;
    QString sugerencia;
    const QStringView enteras = cifras->enteras;
    if (!cifras->separador && (enteras.size() == 2 || enteras.size() == 3) && enteras[0] != u'0') {
        const int decimas = enteras.toInt();
        if (decimas >= 50 && decimas <= 300)
            sugerencia = QStringLiteral("%1.%2").arg(enteras.chopped(1), enteras.last(1));
    }
    return rechazo(conSugerencia(MotivoVelocidad, sugerencia));
}

// A whole number from 0 to 150; "12.0" is 12, "12.5" no count.
Lectura leerConteo(QStringView texto, const QLocale& locale)
{
    if (const std::optional<Ausencia> ausencia = ausenciaDeEntrada(texto))
        return {0.0, ausencia, {}};
    std::optional<Cifras> cifras;
    const Lectura numero = leerNumero(texto, locale, MotivoConteo, cifras);
    if (!numero.usable())
        return numero;
    const bool entero =
        std::all_of(cifras->decimales.begin(), cifras->decimales.end(), [](QChar c) { return c == u'0'; });
    if (!entero || numero.valor < 0.0 || numero.valor > 150.0)
        return rechazo(MotivoConteo);
    return numero;
}

struct MediaFuerza
{
    double valor = 0.0;
    std::optional<Ausencia> ausencia;
    Entrada paro = Entrada::Ninguna;
    QString motivo;
};

// All three counts are checked before any is added, and the first that cannot be used stops the run; counts of at
// most 150 keep every sum inside 16 bits, so the checked addition only guards the bounds. A code in any of them
// leaves strength without a score, the first code naming why; the others may then be empty, but what is typed in
// them must still be a count or a code.
template <typename T>
MediaFuerza mediaFuerzaEn(const EntradasPrueba& entradas, const QLocale& locale,
                          NumberText::Conversion<T> (*convertir)(QStringView, const QLocale&))
{
    const std::array<std::pair<Entrada, const QString*>, 3> conteos{{
        {Entrada::Lagartijas, &entradas.lagartijas},
        {Entrada::Abdominales, &entradas.abdominales},
        {Entrada::Sentadillas, &entradas.sentadillas},
    }};
    std::optional<Ausencia> ausencia;
    for (const auto& conteo : conteos)
        if (!ausencia)
            ausencia = ausenciaDeEntrada(*conteo.second);
    for (const auto& [entrada, texto] : conteos) {
        if (ausencia && texto->trimmed().isEmpty())
            continue;
        const Lectura lectura = leerConteo(*texto, locale);
        if (!lectura.usable())
            return {0.0, std::nullopt, entrada, lectura.motivo};
    }
    if (ausencia)
        return {0.0, ausencia, Entrada::Ninguna, {}};

    std::array<T, 3> valores{};
    for (std::size_t i = 0; i < conteos.size(); ++i) {
        const NumberText::Conversion<T> conteo = convertir(*conteos[i].second, locale);
        if (!conteo.ok())
            return {0.0, std::nullopt, conteos[i].first, motivoPara(conteo.status)};
        valores[i] = conteo.value;
    }
    T suma = valores[0];
    for (std::size_t i = 1; i < valores.size(); ++i) {
        const std::optional<T> parcial = NumberText::addChecked(suma, valores[i]);
        if (!parcial)
            return {0.0, std::nullopt, conteos[i].first, MotivoSumaDemasiadoGrande};
        suma = *parcial;
    }
    return {double(suma) / 3.0, std::nullopt, Entrada::Ninguna, {}};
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

void escribirBanda(CeldasResultado& celdas, Capacidad capacidad, const Banda& banda)
{
    celdas.celda(capacidad, TipoCelda::Puntaje) = banda.porcentaje.toString();
    celdas.celda(capacidad, TipoCelda::Nivel) = banda.nivel.toString();
}

void escribirAusencia(CeldasResultado& celdas, Capacidad capacidad, Ausencia ausencia)
{
    celdas.celda(capacidad, TipoCelda::Puntaje) = textoAusencia(ausencia);
    celdas.celda(capacidad, TipoCelda::Nivel) = textoAusencia(ausencia);
}

} // namespace

ResultadoEvaluar Evaluar(const EntradasPrueba& entradas, const CeldasResultado& antes, const NormaGrado& norma,
                         RangoConteo rango, const QLocale& locale)
{
    CeldasResultado celdas = antes;

    // Endurance score and level.
    const Lectura resistencia = leerResistencia(entradas.resistencia, locale);
    if (!resistencia.usable())
        return detenido(celdas, Capacidad::Resistencia, TipoCelda::Puntaje, Entrada::Resistencia, resistencia.motivo);
    if (resistencia.ausencia)
        escribirAusencia(celdas, Capacidad::Resistencia, *resistencia.ausencia);
    else
        escribirBanda(celdas, Capacidad::Resistencia, bandaTiempo(resistencia.valor, norma.UmbralesResistencia));

    // Speed score and level.
    const Lectura velocidad = leerVelocidad(entradas.velocidad, locale);
    if (!velocidad.usable())
        return detenido(celdas, Capacidad::Velocidad, TipoCelda::Puntaje, Entrada::Velocidad, velocidad.motivo);
    if (velocidad.ausencia)
        escribirAusencia(celdas, Capacidad::Velocidad, *velocidad.ausencia);
    else
        escribirBanda(celdas, Capacidad::Velocidad, bandaTiempo(velocidad.valor, norma.UmbralesVelocidad));

    // Strength score. Every mean falls in a band, so the score cell never keeps the bare mean.
    const MediaFuerza fuerza = mediaFuerza(entradas, rango, locale);
    if (fuerza.paro != Entrada::Ninguna)
        return detenido(celdas, Capacidad::Fuerza, TipoCelda::Puntaje, fuerza.paro, fuerza.motivo);
    const Banda& bandaFuerza = bandaConteo(fuerza.valor, norma.UmbralesFuerza);
    if (fuerza.ausencia)
        escribirAusencia(celdas, Capacidad::Fuerza, *fuerza.ausencia);
    else
        celdas.celda(Capacidad::Fuerza, TipoCelda::Puntaje) = bandaFuerza.porcentaje.toString();

    // A capacity without a score leaves the mean without one: two scores are no mean of three.
    if (resistencia.ausencia || velocidad.ausencia || fuerza.ausencia) {
        if (!fuerza.ausencia)
            celdas.celda(Capacidad::Fuerza, TipoCelda::Nivel) = bandaFuerza.nivel.toString();
        celdas.celda(Capacidad::Promedio, TipoCelda::Puntaje) = SinPromedio.toString();
        celdas.celda(Capacidad::Promedio, TipoCelda::Nivel) = SinPromedio.toString();
        return {std::move(celdas), Entrada::Ninguna, {}};
    }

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

EntradasPrueba entradasMostradas(const EntradasPrueba& e, const QLocale& locale)
{
    return {.resistencia = entradaMostrada(Entrada::Resistencia, e.resistencia, locale),
            .velocidad = entradaMostrada(Entrada::Velocidad, e.velocidad, locale),
            .lagartijas = entradaMostrada(Entrada::Lagartijas, e.lagartijas, locale),
            .abdominales = entradaMostrada(Entrada::Abdominales, e.abdominales, locale),
            .sentadillas = entradaMostrada(Entrada::Sentadillas, e.sentadillas, locale)};
}

QString entradaMostrada(Entrada entrada, const QString& texto, const QLocale& locale)
{
    if (!NumberText::toDouble(texto, locale).ok())
        return texto;
    const QString escrito = texto.trimmed();
    Lectura lectura;
    switch (entrada) {
    case Entrada::Resistencia:
        lectura = leerResistencia(escrito, locale);
        break;
    case Entrada::Velocidad:
        lectura = leerVelocidad(escrito, locale);
        break;
    case Entrada::Lagartijas:
    case Entrada::Abdominales:
    case Entrada::Sentadillas:
        lectura = leerConteo(escrito, locale);
        break;
    case Entrada::Ninguna:
        return texto;
    }
    // A number the evaluation refuses keeps its digits, so that the teacher sees what to mend; only its separator
    // becomes the locale's.
    if (!lectura.usable()) {
        QString mismo = escrito;
        return mismo.replace(u'.', locale.decimalPoint());
    }
    switch (entrada) {
    case Entrada::Resistencia: {
        // m.ss, the seconds always as two figures: "1.4" is 1 min 40 s and shows "1.40".
        const auto centesimas = static_cast<int>(std::lround(lectura.valor * 100.0));
        return QStringLiteral("%1%2%3")
            .arg(centesimas / 100)
            .arg(locale.decimalPoint())
            .arg(centesimas % 100, 2, 10, QLatin1Char('0'));
    }
    case Entrada::Velocidad: {
        // Tenths, as a stopwatch by hand gives them; hundredths only where the time was taken in hundredths.
        const qsizetype separador = std::max(escrito.lastIndexOf(u'.'), escrito.lastIndexOf(locale.decimalPoint()));
        QStringView decimales = separador < 0 ? QStringView() : QStringView(escrito).sliced(separador + 1);
        while (decimales.endsWith(u'0'))
            decimales.chop(1);
        return NumberText::fixed(lectura.valor, std::max<int>(1, int(decimales.size())), locale);
    }
    default:
        return NumberText::fixed(lectura.valor, 0, locale);
    }
}
