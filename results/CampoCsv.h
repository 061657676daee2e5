#pragma once
// The fields of a CSV file as a spreadsheet of the teacher's locale reads them: the separator it expects between
// fields, and a field written so that it stays one field and never runs as a formula. The class table's export and a
// pupil's data share it.

#include <QChar>
#include <QLocale>
#include <QString>

namespace CampoCsv {

// ";" where the locale writes decimals with a comma (a comma between fields would split 9,4 in two), as Spanish
// spreadsheets read CSV; "," where it writes them with a point, as Mexican ones do.
QChar separador(const QLocale& locale);

// A spreadsheet runs a field that starts as a formula does ("=", "+", "-", "@"), so a text typed as one gets an
// apostrophe in front and stays text; a plain number of the locale stays as it is. A field holding the separator, a
// quote, a line break or blanks at an end goes in quotes.
QString campo(const QString& texto, QChar separador, const QLocale& locale);

} // namespace CampoCsv
