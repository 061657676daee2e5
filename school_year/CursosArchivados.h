// The school years kept in Cursos/ beside the grade files, each in a folder named after it ("2025-2026"), and their
// removal once they are older than the teacher wishes to keep.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace CursosArchivados {

// The archived years in carpeta, the latest first; folders whose name is no school year are left out.
QStringList lista(const QString& carpeta);
// The archived years that ended more than anos school years before actual (the current year, "2026-2027"), the
// latest first: with 5 in 2026-2027, 2020-2021 and older.
QStringList anteriores(const QString& carpeta, const QString& actual, int anos);
// Removes the archived years named. Returns the Spanish message of the first one that could not go, after the rest
// went, or nothing; quitados names those removed.
std::optional<QString> quitar(const QString& carpeta, const QStringList& cursos, QStringList& quitados);

} // namespace CursosArchivados
