#pragma once
// The class table written as a file a spreadsheet opens: a real .xlsx workbook, the same in every locale, or CSV as a
// spreadsheet of the teacher's locale reads it. Both hold the table's columns and rows as the results screen shows
// them, with the 400 m time read as minutes and seconds and, in a column of its own beside it, as it was typed.

#include "results/ResultadoAlumno.h"

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace ExportarTabla {

// One sheet named after titulo: a bold heading row that stays in view, columns as wide as their texts, numbers
// and dates as numbers and dates, the 400 m time as a duration shown m:ss, levels filled with their colours, and the
// reason a run stopped as a note on the entry that stopped it. The file is written beside ruta first and takes its name
// only when complete. Returns the Spanish message to show on failure.
std::optional<QString> xlsx(const QString& ruta, const QString& titulo, const QList<ResultadoAlumno>& alumnos);

// UTF-8 with a byte-order mark, CRLF after every line, the fields apart as the locale's spreadsheets expect (";" where
// decimals take a comma, "," where they take a point: CampoCsv), the texts as the table shows them, with the numbers
// of the entries in the locale's format (entradaMostrada: "9,4" in Spain, "9.4" in Mexico), the change as a plain
// signed number and the 400 m time as "m:ss" beside the time as typed. Written whole or not at all. Returns the
// Spanish message to show on failure.
std::optional<QString> csv(const QString& ruta, const QList<ResultadoAlumno>& alumnos, const QLocale& locale);

} // namespace ExportarTabla
