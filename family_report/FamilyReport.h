#pragma once
// The report for a pupil's family: one page drawn from data, as vector text, with the school and the teacher, the
// pupil, the date of the test, the five results, each capacity's level and what it means, the change since the
// reference the results screen compares with, and a small chart of the pupil's mean over the evaluations. Nothing of
// any other pupil reaches it.

#include "printing/PrintDocument.h"
#include "printing/SheetDrawing.h"
#include "results/DatosCentro.h"
#include "results/HistorialEvaluaciones.h"
#include "results/ResultadoAlumno.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringView>

#include <functional>
#include <optional>
#include <utility>

namespace FamilyReport {

// Everything one page shows.
struct Content
{
    DatosCentro centro;
    QString grado; // "4º"
    ResultadoAlumno alumno;
    QDate fecha;        // the day of the test; invalid when the history does not know it
    QString curso;      // the school year of the test, "2026-2027"
    QString referencia; // what the change is measured from, "la primera evaluación de este curso"
    // The pupil's mean at each evaluation, oldest first.
    QList<std::pair<QDate, int>> promedios;
    // The sentence on how the mean changed since referencia, or why there is nothing to compare.
    QString cambio = {};
};

// The page's content for the pupil of a class table row, with the pupil's own evaluations from history (which may
// be null). grado names the grade as the file names do ("4º").
Content collect(const ResultadoAlumno& alumno, const QString& grado, const HistorialEvaluaciones* history,
                const DatosCentro& centro, HistorialEvaluaciones::Referencia referencia);

// The page, at a size that fits A4 and Letter alike.
SheetDrawing::Sheet page(const Content& content);

// One plain line on what a level means ("I" to "SN"); empty for a text that is no level.
QString levelMeaning(QStringView nivel);

// "4º - Núñez Peña, Juan.pdf": the file of a pupil's report, with what a file name may not hold replaced.
QString fileName(const QString& grado, const QString& nombre);

// "4º" for grade 4.
QString gradeName(int grado);

// The report as a document for the printer or a PDF file.
PrintDocument document(const Content& content);
// Every report in one document, a page a pupil, for the print dialog.
PrintDocument document(const QString& grado, const QList<Content>& contents);

// Writes one PDF a pupil into folder, made (owner-only) when missing, each named by fileName; two pupils of one
// name get "(2)" after the second's. progress is told how many are written, and false from it stops the rest.
// Returns the Spanish message of a failure, or nothing; written counts the files written either way.
std::optional<QString> writeFolder(const QString& folder, const QList<Content>& contents,
                                   const std::function<bool(int written)>& progress, int& written);

} // namespace FamilyReport
