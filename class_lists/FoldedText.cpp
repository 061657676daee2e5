/*
 * Folds text by decomposing it to NFD, dropping the non-spacing marks that carry accents and
 * lowering each letter. Every character that is not a letter or digit becomes a word break; words
 * splits the result at those single spaces.
 */
#include "class_lists/FoldedText.h"

namespace FoldedText {

QString fold(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    enum class Kind { Space, Letter, Digit } last = Kind::Space;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const Kind kind = c.isDigit() ? Kind::Digit : c.isLetter() ? Kind::Letter : Kind::Space;
        // Ordinal marks ("4º", "1ª") are letters to Unicode but say nothing here.
        if (kind == Kind::Space || c == QChar(0x00BA) || c == QChar(0x00AA)) {
            last = Kind::Space;
            continue;
        }
        // A break, or a change between letter and digit, gives one space and never a leading or
        // trailing one: "4ºA" gives "4", then a break, then "a", which is "4 a".
        if (!folded.isEmpty() && kind != last)
            folded += QLatin1Char(' ');
        folded += c.toLower();
        last = kind;
    }
    return folded;
}

QStringList words(const QString& text)
{
    return fold(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace FoldedText
