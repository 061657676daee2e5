/*
 * Reads list cells into values: a sex from one folded word; a birth date from ISO, day-month-year
 * or a spreadsheet day count; a grade from folded words, where a mark of another stage gives no
 * grade; and a birth date and sex from a key whose form and check digit are checked. Each reader
 * returns nothing, an invalid date or grade 0 when it cannot tell.
 */
#include "class_lists/LecturaCampos.h"

#include "class_lists/FoldedText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace LecturaCampos {

namespace {

// Spreadsheets count days from this one (the 1900 system, as every sheet a school exports uses).
const QDate DiaCeroHojas(1899, 12, 30);
constexpr double UltimoDiaHojas = 2958465; // 31/12/9999

// In a year ending in 25, "15" gives this century's 15, while "30", which has not come yet, falls
// a hundred years back.
int anyoDeDosCifras(int anyo)
{
    // A pupil born in "15" is of 2015; a year still to come belongs to the century before.
    const int actual = QDate::currentDate().year();
    const int esteSiglo = actual - actual % 100 + anyo;
    return esteSiglo <= actual ? esteSiglo : esteSiglo - 100;
}

// Whether the words of buscadas appear together and in order in palabras.
bool contieneSeguidas(const QStringList& palabras, const QStringList& buscadas)
{
    for (qsizetype i = 0; i + buscadas.size() <= palabras.size(); ++i) {
        if (palabras.mid(i, buscadas.size()) == buscadas)
            return true;
    }
    return false;
}

// The markers made of single letters match stages typed with dots, since "E.S.O." folds to the
// words e, s, o.
bool esOtraEtapa(const QStringList& palabras)
{
    static const QList<QStringList> Marcas = {
        {"eso"},         {"e", "s", "o"}, {"secundaria"}, {"bachillerato"}, {"bachiller"}, {"bach"},
        {"batxillerat"}, {"batx"},        {"infantil"},   {"inf"},          {"ei"},        {"e", "i"},
        {"fp"},          {"f", "p"},      {"fpb"},        {"preescolar"},   {"anos"},      {"anys"},
    };
    for (const QStringList& marca : Marcas) {
        if (contieneSeguidas(palabras, marca))
            return true;
    }
    // "I3", "I4", "I5": the infant classes by age.
    return palabras.size() >= 2 && palabras[0] == QLatin1String("i") && palabras[1].front().isDigit();
}

// Spelled ordinals as they fold, without accents. Any other word gives 0, which the caller treats
// as no ordinal.
int gradoDePalabra(const QString& palabra)
{
    static const QHash<QString, int> Ordinales = {
        {"primero", 1}, {"primer", 1}, {"primera", 1}, {"segundo", 2}, {"segon", 2}, {"tercero", 3}, {"tercer", 3},
        {"cuarto", 4},  {"quart", 4},  {"quinto", 5},  {"cinque", 5},  {"sexto", 6}, {"sise", 6},
    };
    return Ordinales.value(palabra, 0);
}

} // namespace

std::optional<Sexo> sexo(const QString& texto)
{
    static const QHash<QString, Sexo> Palabras = {
        {"h", Sexo::Hombre},         {"v", Sexo::Hombre},    {"hombre", Sexo::Hombre},  {"varon", Sexo::Hombre},
        {"masculino", Sexo::Hombre}, {"home", Sexo::Hombre}, {"nino", Sexo::Hombre},    {"m", Sexo::Mujer},
        {"f", Sexo::Mujer},          {"mujer", Sexo::Mujer}, {"femenino", Sexo::Mujer}, {"dona", Sexo::Mujer},
        {"nina", Sexo::Mujer},
    };
    // The whole folded cell must be one of the words: "MUJER " matches, but "mujer joven" does
    // not.
    const auto encontrado = Palabras.constFind(FoldedText::fold(texto));
    if (encontrado == Palabras.cend())
        return std::nullopt;
    return *encontrado;
}

QDate fecha(const QString& texto)
{
    // A day or month out of range still matches these patterns, but QDate then makes an invalid
    // date, which comes back as no date.
    static const QRegularExpression Iso(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})(?:[ T].*)?$)"));
    static const QRegularExpression DiaMesAnyo(
        QStringLiteral(R"(^(\d{1,2})[/.-](\d{1,2})[/.-](\d{4}|\d{2})(?: .*)?$)"));
    static const QRegularExpression Numero(QStringLiteral(R"(^\d+(?:[.,]\d+)?$)"));
    const QString limpio = texto.trimmed();
    if (const auto iso = Iso.match(limpio); iso.hasMatch())
        return QDate(iso.captured(1).toInt(), iso.captured(2).toInt(), iso.captured(3).toInt());
    // The day comes first, and a two-digit year is placed by anyoDeDosCifras.
    if (const auto dma = DiaMesAnyo.match(limpio); dma.hasMatch()) {
        int anyo = dma.captured(3).toInt();
        if (dma.captured(3).size() == 2)
            anyo = anyoDeDosCifras(anyo);
        return QDate(anyo, dma.captured(2).toInt(), dma.captured(1).toInt());
    }
    // A bare number is read as a count of days from DiaCeroHojas, with the fraction (a time of
    // day) dropped: 45000,5 becomes 45000 days. Numbers below 1 or past UltimoDiaHojas give no
    // date.
    if (Numero.match(limpio).hasMatch()) {
        const double dias = QString(limpio).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
        if (dias >= 1 && dias <= UltimoDiaHojas)
            return DiaCeroHojas.addDays(static_cast<qint64>(std::floor(dias)));
    }
    return {};
}

LecturaGrado grado(const QString& texto)
{
    // Works on words, not characters, so "4ºA" yields the word "4" and "Cuarto" yields "cuarto".
    const QStringList palabras = FoldedText::words(texto);
    LecturaGrado lectura;
    lectura.otraEtapa = esOtraEtapa(palabras);
    // Only the first number from 1 to 12, or the first ordinal, decides. A school year such as
    // "2025-2026" folds to 2025 and 2026, which are skipped.
    for (const QString& palabra : palabras) {
        bool esNumero = false;
        const int numero = palabra.toInt(&esNumero);
        // A school year ("2025-2026", which some lists put under "Curso") names no grade; 7 to 12 are grades of
        // the stages after primary school.
        if (esNumero && numero >= 1 && numero <= 12) {
            // 7 to 12 belong to later stages, so they mark otraEtapa and give no grade.
            lectura.grado = numero <= 6 ? numero : 0;
            lectura.otraEtapa = lectura.otraEtapa || numero > 6;
            break;
        }
        if (const int ordinal = gradoDePalabra(palabra)) {
            lectura.grado = ordinal;
            break;
        }
    }
    // A mark of another stage anywhere overrides a number found: "1º ESO" reads as grade 0 with
    // otraEtapa set.
    if (lectura.otraEtapa)
        lectura.grado = 0;
    return lectura;
}

std::optional<DatosCurp> curp(const QString& texto)
{
    // Four letters, the birth date, the sex, the state, three consonants, a character for the century and the check
    // digit.
    static const QRegularExpression Forma(QStringLiteral(
        R"(^[A-Z][AEIOUX][A-Z]{2}(\d{2})(\d{2})(\d{2})([HMX])[A-Z]{2}[B-DF-HJ-NP-TV-Z]{3}([0-9A-Z])(\d)$)"));
    static const QString Valores = QStringLiteral("0123456789ABCDEFGHIJKLMN\u00D1OPQRSTUVWXYZ");
    const QString clave = texto.trimmed().toUpper();
    const auto partes = Forma.match(clave);
    if (!partes.hasMatch())
        return std::nullopt;
    int suma = 0;
    // Each of the first 17 characters counts as its position in Valores, weighted from 18 down to
    // 2. The check digit brings the sum up to a multiple of ten: a sum of 123 needs 7, and a sum
    // of 120 needs 0.
    for (int i = 0; i < 17; ++i)
        suma += static_cast<int>(Valores.indexOf(clave[i])) * (18 - i);
    if ((10 - suma % 10) % 10 != partes.captured(6).toInt())
        return std::nullopt;
    // The character before the check digit gives the century: a digit means the 1900s and a letter
    // the 2000s.
    const int siglo = partes.captured(5).front().isDigit() ? 1900 : 2000;
    const QDate nacimiento(siglo + partes.captured(1).toInt(), partes.captured(2).toInt(), partes.captured(3).toInt());
    // The pattern lets through a day or month that cannot exist, and the key is refused then.
    if (!nacimiento.isValid())
        return std::nullopt;
    DatosCurp datos{nacimiento, std::nullopt};
    // X, the only other sex the pattern admits, leaves the sex unknown.
    if (partes.captured(4) == QLatin1String("H"))
        datos.sexo = Sexo::Hombre;
    else if (partes.captured(4) == QLatin1String("M"))
        datos.sexo = Sexo::Mujer;
    return datos;
}

} // namespace LecturaCampos
