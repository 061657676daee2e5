/*
 * Finds, selects and deletes the year folders under the grade files' Cursos folder. Each step
 * filters names through CursoEscolar::esNombre, so folders with other names are never listed or
 * removed.
 */
#include "school_year/CursosArchivados.h"

#include "backup/CopiaSeguridad.h"
#include "results/CursoEscolar.h"

#include <QDir>

#include <algorithm>

namespace CursosArchivados {

namespace {

QDir cursos(const QString& carpeta)
{
    return QDir(QDir(carpeta).filePath(QLatin1String(CopiaSeguridad::CarpetaCursos)));
}

bool esCurso(const QString& nombre)
{
    return CursoEscolar::esNombre(nombre);
}

} // namespace

QStringList lista(const QString& carpeta)
{
    QStringList nombres = cursos(carpeta).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    nombres.removeIf([](const QString& nombre) { return !esCurso(nombre); });
    // A descending sort of names that start with the four-digit year puts the latest year first.
    std::sort(nombres.begin(), nombres.end(), std::greater<>());
    return nombres;
}

QStringList anteriores(const QString& carpeta, const QString& actual, int anos)
{
    // The starting year of actual minus anos: 2026 - 5 = 2021, and only years that start before it
    // are kept in the list.
    const int limite = actual.left(4).toInt() - anos;
    QStringList viejos = lista(carpeta);
    viejos.removeIf([limite](const QString& curso) { return curso.left(4).toInt() >= limite; });
    return viejos;
}

std::optional<QString> quitar(const QString& carpeta, const QStringList& quitar, QStringList& quitados)
{
    quitados.clear();
    std::optional<QString> fallo;
    for (const QString& curso : quitar) {
        if (!esCurso(curso))
            continue;
        QDir dir(cursos(carpeta).filePath(curso));
        if (!dir.exists())
            continue;
        // Only the first failure becomes the message; the loop still tries every other year.
        if (dir.removeRecursively())
            quitados.append(curso);
        else if (!fallo)
            fallo = QStringLiteral("No se ha podido quitar del todo el curso %1, en «%2».")
                        .arg(curso, QDir::toNativeSeparators(dir.path()));
    }
    return fallo;
}

} // namespace CursosArchivados
