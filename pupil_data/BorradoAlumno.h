// A pupil's data erased everywhere the program keeps it, on a family's request or when the pupil left: the slot in
// the grade file blanked under the grade's lock and journal, the pupil, the places and the evaluations gone from the
// history, and, when asked, the pupil's slots blanked in the archived school years too.
#pragma once

#include "results/HistorialEvaluaciones.h"

#include <QString>
#include <QStringList>

#include <optional>

class BorradoAlumno
{
public:
    // The pupil as the class table shows the row.
    struct Alumno
    {
        QString nombre;
        // The grade file, its slot (1 to 150) and the grade's name for messages ("CUARTO GRADO").
        QString archivo;
        int numero = 0;
        QString nombreGrado;
        // The history's identity, 0 when the history does not know the pupil.
        qint64 id = 0;
    };

    // What went.
    struct Borrado
    {
        bool registro = false;
        int evaluaciones = 0;
        int plazas = 0;
        // The archived years whose slot was blanked.
        QStringList cursos;
    };

    // carpeta holds the grade files and Cursos/; historial may be null (then nothing of it is touched).
    BorradoAlumno(QString carpeta, HistorialEvaluaciones* historial);

    // The question put before anything goes, naming the pupil and saying what will go.
    static QString pregunta(const Alumno& alumno);
    // Erases. Refused, with nothing changed, while another window holds the grade or when the slot no longer holds
    // the pupil. Returns the Spanish message of a refusal or failure, or nothing; borrado says what went, a failure
    // part way included.
    std::optional<QString> borrar(const Alumno& alumno, bool tambienCursos, Borrado& borrado);
    // What went, in a sentence for the teacher.
    static QString resumen(const Alumno& alumno, const Borrado& borrado);

private:
    // Blanks the pupil's slot in each archived year the history places the pupil in; the files keep their mode.
    std::optional<QString> borrarDeCursos(const Alumno& alumno, const QList<HistorialEvaluaciones::Plaza>& plazas,
                                          const QString& nombreGuardado, Borrado& borrado) const;

    QString m_carpeta;
    HistorialEvaluaciones* m_historial;
};
