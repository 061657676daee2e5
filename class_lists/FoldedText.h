// Text folded for comparing what people type in lists: lower case, no accents, every run of punctuation or spaces
// one space, a letter and a digit side by side kept apart ("4ºA" and "4 a", "Apellido1" and "apellido 1" fold alike).
#pragma once

#include <QString>
#include <QStringList>

namespace FoldedText {

QString fold(const QString& text);
// The folded text's words.
QStringList words(const QString& text);

} // namespace FoldedText
