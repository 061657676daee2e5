/*
 * Two maps are kept in step: folded name to pupils, and pupil to folded name, which lets colocado
 * find and drop a pupil's one entry.
 */
#include "results/AlumnosSinPlaza.h"

#include "results/NombreAlumno.h"

#include <utility>

AlumnosSinPlaza::AlumnosSinPlaza(QString curso) : m_curso(std::move(curso)) {}

void AlumnosSinPlaza::anadir(qint64 alumno, const QString& nombre)
{
    // Any earlier entry goes first, so a pupil added twice stays under one name only.
    colocado(alumno);
    const QString plegado = NombreAlumno::plegado(nombre);
    m_porNombre.insert(plegado, alumno);
    m_nombreDe.insert(alumno, plegado);
}

QList<qint64> AlumnosSinPlaza::llamados(const QString& plegado) const
{
    return m_porNombre.values(plegado);
}

void AlumnosSinPlaza::colocado(qint64 alumno)
{
    const auto nombre = m_nombreDe.constFind(alumno);
    if (nombre == m_nombreDe.cend())
        return;
    m_porNombre.remove(*nombre, alumno);
    m_nombreDe.erase(nombre);
}
