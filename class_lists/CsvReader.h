// Class lists saved as text: the encoding found (UTF-16 as spreadsheets save "Unicode text", UTF-8 with or without
// its mark, Windows-1252, Latin-1), the separator found (";", ",", tab or "|"), fields in double quotes that may hold
// the separator, quotes and line ends.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace CsvReader {

// The text of a list file whose encoding is not said anywhere.
QString decode(const QByteArray& bytes);
// The separator that splits the first lines into the same number of fields most often.
QChar separator(const QString& text);
QList<QStringList> parse(const QString& text, QChar separator);
QList<QStringList> read(const QByteArray& bytes);

} // namespace CsvReader
