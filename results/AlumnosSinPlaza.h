#pragma once
// The pupils who have no place yet in a school year, by folded name: who a new name in a grade may be, most often a
// pupil moved up. Read once for a write to the history and then kept as that write places pupils, so that a class
// list of hundreds of new names does not read every pupil again for each.

#include <QHash>
#include <QList>
#include <QString>

class AlumnosSinPlaza
{
public:
    explicit AlumnosSinPlaza(QString curso);

    const QString& curso() const { return m_curso; }
    void anadir(qint64 alumno, const QString& nombre);
    // The pupils without a place whose names fold to plegado.
    QList<qint64> llamados(const QString& plegado) const;
    void colocado(qint64 alumno);

private:
    QString m_curso;
    QMultiHash<QString, qint64> m_porNombre;
    QHash<qint64, QString> m_nombreDe;
};
