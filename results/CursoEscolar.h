#pragma once
// The school year a day belongs to, September to August, written as the school writes it: "2026-2027". The text
// sorts as the years do.

#include <QDate>
#include <QString>

namespace CursoEscolar {

QString de(QDate dia);
// The year before: "2025-2026" for "2026-2027".
QString anterior(const QString& curso);

} // namespace CursoEscolar
