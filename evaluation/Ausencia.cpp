/*
 * Maps each reason a test was not done to three texts: the code typed in an entry, the short word
 * shown in a result cell, and the word used in a sentence about the pupil. It also reads an entry
 * or a cell back into its reason. Entries are matched loosely, cells only exactly.
 */
#include "evaluation/Ausencia.h"

QString codigoAusencia(Ausencia ausencia)
{
    switch (ausencia) {
    case Ausencia::Ausente:
        return QStringLiteral("AUS");
    case Ausencia::Lesionado:
        return QStringLiteral("LES");
    case Ausencia::Exento:
        return QStringLiteral("EXE");
    }
    // Reached only for a value outside the three enumerators, which gets an empty text.
    return {};
}

QString textoAusencia(Ausencia ausencia)
{
    switch (ausencia) {
    case Ausencia::Ausente:
        return QStringLiteral("Aus.");
    case Ausencia::Lesionado:
        return QStringLiteral("Les.");
    case Ausencia::Exento:
        return QStringLiteral("Exe.");
    }
    return {};
}

QString segunSexo(std::optional<Sexo> sexo, const QString& masculino, const QString& femenino)
{
    // An unknown sex gives both forms: Lesionado without a sex reads "lesionado o lesionada".
    if (!sexo)
        return QStringLiteral("%1 o %2").arg(masculino, femenino);
    return *sexo == Sexo::Mujer ? femenino : masculino;
}

QString palabraAusencia(Ausencia ausencia, std::optional<Sexo> sexo)
{
    switch (ausencia) {
    case Ausencia::Ausente:
        return QStringLiteral("ausente");
    case Ausencia::Lesionado:
        return segunSexo(sexo, QStringLiteral("lesionado"), QStringLiteral("lesionada"));
    case Ausencia::Exento:
        return segunSexo(sexo, QStringLiteral("exento"), QStringLiteral("exenta"));
    }
    return {};
}

std::optional<Ausencia> ausenciaDeEntrada(QStringView entrada)
{
    // Blanks are trimmed and case is ignored, so " les " reads as Lesionado.
    const QStringView codigo = entrada.trimmed();
    for (const Ausencia ausencia : Ausencias)
        if (codigo.compare(codigoAusencia(ausencia), Qt::CaseInsensitive) == 0)
            return ausencia;
    return std::nullopt;
}

std::optional<Ausencia> ausenciaDeCelda(QStringView celda)
{
    // The comparison is exact and case-sensitive: "Aus." matches, while "aus." or " Aus." match
    // nothing.
    for (const Ausencia ausencia : Ausencias)
        if (celda == textoAusencia(ausencia))
            return ausencia;
    return std::nullopt;
}
