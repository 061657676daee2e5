#pragma once
// A pupil's age in whole years on a given day, from the birth date: the age on the day of the test for the sheets,
// the reports and the class table, and today's for the record the grade screen shows.

#include <QDate>
#include <QString>

#include <optional>

namespace Edad {

// The years completed on dia by a child born on nacimiento; none when either day is unknown or dia comes before the
// birth. A child born on 29 February turns a year older on 1 March in a year without that day.
std::optional<int> cumplida(QDate nacimiento, QDate dia);
// The same as a record's age field writes it ("9"); empty when there is none.
QString texto(QDate nacimiento, QDate dia);

} // namespace Edad
