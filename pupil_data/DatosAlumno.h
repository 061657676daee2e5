// Everything the program keeps about one pupil, for a family's access request: the identity, the place in each
// school year and every evaluation of every year, as the history holds them.
#pragma once

#include "records/RegistroAlumno.h"
#include "results/HistorialEvaluaciones.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

struct DatosAlumno
{
    // The pupil's record in the grade file now: what the grade screen shows, evaluated or not.
    struct Registro
    {
        QString archivo;
        int numero = 0;
        RegistroAlumno::Textos textos;
    };
    std::optional<Registro> registro;
    HistorialEvaluaciones::Alumno alumno;
    QList<HistorialEvaluaciones::Plaza> plazas;
    // Oldest first.
    QList<HistorialEvaluaciones::Evaluacion> evaluaciones;
    // The format of the numbers shown, as the class table shows them (entradaMostrada), and of the CSV's fields.
    QLocale locale;
    // The school years as the history keeps them, which name each evaluation's year.
    CursoEscolar calendario{InicioCurso::delSistema()};

    // The record in its slot, and what the history keeps of the pupil with that identity (none: 0, or historial
    // null).
    static DatosAlumno de(const Registro& registro, const HistorialEvaluaciones* historial, qint64 alumno);
    // The record's fields as labels and texts: the grade, the slot, the age and the five entries, numbers in the
    // locale's format.
    QList<std::pair<QString, QString>> textosRegistro() const;

    // The grade a grade file holds, as the teacher writes it ("4º"), or the file's name when it is none of the six.
    static QString grado(const QString& archivo);
    // The school year of an evaluation's date.
    QString curso(const HistorialEvaluaciones::Evaluacion& evaluacion) const;
    // The words shown for each part, in order: the identity's labels and their values.
    QList<std::pair<QString, QString>> identidad() const;
    // The headings of the evaluations' table and one row of texts for each evaluation, as the CSV and the PDF show
    // them: the entries' numbers in the locale's format.
    static QStringList encabezadoEvaluaciones();
    QStringList filaEvaluacion(const HistorialEvaluaciones::Evaluacion& evaluacion) const;

    // The files' name without its ending: "Datos de Núñez Peña, Juan 2026-12-13".
    QString nombreArchivos(QDate fecha) const;
    // UTF-8 with a byte-order mark and the locale's separator between fields (CampoCsv), as the class table's export:
    // the identity, the places and the evaluations, each part after a blank line. Written whole or not at all, readable
    // by its owner only. Returns the Spanish message of a failure, or nothing.
    std::optional<QString> escribirCsv(const QString& ruta) const;
};
