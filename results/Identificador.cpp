/*
 * Reduces a pupil identifier to a text that can be compared, tells its kind by its form, and
 * weighs two identifiers against each other. compacto upper-cases the text and drops whitespace,
 * and normalizado also drops dots, dashes and slashes. tipo tests the RUN on the compact text and
 * every other kind on the normalized one, and comparar builds on both.
 */
#include "results/Identificador.h"

#include <QRegularExpression>

namespace Identificador {

namespace {

// Where a CURP is reissued (a corrected name, a second registration), the homoclave and the check digit change.
constexpr qsizetype RaizCurp = 16;

QString compacto(QStringView identificador)
{
    QString texto = identificador.toString().toUpper();
    texto.remove(QRegularExpression(QStringLiteral(R"(\s)")));
    return texto;
}

} // namespace

QString normalizado(QStringView identificador)
{
    QString texto = compacto(identificador);
    texto.remove(QRegularExpression(QStringLiteral(R"([.\-/])")));
    return texto;
}

Tipo tipo(QStringView identificador)
{
    static const QRegularExpression Curp(
        QStringLiteral(R"(^[A-Z][AEIOUX][A-Z]{2}\d{6}[HMX][A-Z]{2}[B-DF-HJ-NP-TV-Z]{3}[0-9A-Z]\d$)"));
    static const QRegularExpression Nie(QStringLiteral(R"(^[XYZ]\d{7}[A-Z]$)"));
    static const QRegularExpression Dni(QStringLiteral(R"(^\d{8}[A-Z]$)"));
    static const QRegularExpression Run(QStringLiteral(R"(^\d{1,2}\.?\d{3}\.?\d{3}-[\dK]$)"));
    static const QRegularExpression Numero(QStringLiteral(R"(^\d+$)"));
    const QString texto = compacto(identificador);
    // A RUN is known by its dash, which normalizado drops.
    if (Run.match(texto).hasMatch())
        return Tipo::Run;
    const QString limpio = normalizado(texto);
    if (Curp.match(limpio).hasMatch())
        return Tipo::Curp;
    if (Nie.match(limpio).hasMatch())
        return Tipo::Nie;
    if (Dni.match(limpio).hasMatch())
        return Tipo::Dni;
    if (Numero.match(limpio).hasMatch())
        return Tipo::Numero;
    return Tipo::Otro;
}

Relacion comparar(QStringView a, QStringView b)
{
    const QString x = normalizado(a);
    const QString y = normalizado(b);
    // An identifier that is empty or holds only separators, such as " - ", counts as missing.
    if (x.isEmpty() || y.isEmpty())
        return Relacion::Compatible;
    if (x == y)
        return Relacion::Igual;
    // The kinds come from the raw inputs because normalizing drops the RUN's dash: "123456785"
    // reads as a Numero, so against "12.345.678-9" it is Compatible, not Contradice.
    const Tipo tipoA = tipo(a);
    if (tipoA != tipo(b))
        return Relacion::Compatible;
    if (tipoA == Tipo::Curp && x.left(RaizCurp) == y.left(RaizCurp))
        return Relacion::Compatible;
    return Relacion::Contradice;
}

} // namespace Identificador
