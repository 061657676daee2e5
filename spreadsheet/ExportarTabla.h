#pragma once
// The class table written as a file a spreadsheet opens: a real .xlsx workbook, or CSV as a Spanish spreadsheet
// reads it. Both hold the table's columns and rows as the results screen shows them, with the 400 m time read as
// minutes and seconds and, in a column of its own beside it, as it was typed.

#include "results/ResultadoAlumno.h"

#include <QList>
#include <QString>

#include <optional>

namespace ExportarTabla {

// One sheet named after titulo: a bold heading row that stays in view, columns as wide as their texts, numbers
// and dates as numbers and dates, the 400 m time as a duration shown m:ss, levels filled with their colours, and the
// reason a run stopped as a note on the entry that stopped it. The file is written beside ruta first and takes its name
// only when complete. Returns the Spanish message to show on failure.
std::optional<QString> xlsx(const QString& ruta, const QString& titulo, const QList<ResultadoAlumno>& alumnos);

// UTF-8 with a byte-order mark, ";" between fields, CRLF after every line, the texts as the table shows them but
// for numbers, written as a Spanish spreadsheet reads them: the decimal comma, the change as a plain signed number,
// the 400 m time as "m:ss". Written whole or not at all. Returns the Spanish message to show on failure.
std::optional<QString> csv(const QString& ruta, const QList<ResultadoAlumno>& alumnos);

} // namespace ExportarTabla
