#pragma once
// "Informes para las familias" on the results screen: dlgInformes first, then the reports of the chosen pupils of
// the grade on show, printed through the print dialog or saved one PDF a pupil into a folder the teacher picks,
// with a progress bar and a closing message that says where they are.

#include "results/DatosCentro.h"
#include "results/HistorialEvaluaciones.h"
#include "results/ResultadoAlumno.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

class Form;

class FamilyReports
{
public:
    struct Grade
    {
        int grado = 0;
        QString label; // "CUARTO GRADO"
        QList<ResultadoAlumno> alumnos;
        QSet<int> selected; // the slots of the rows selected in the class table
        const HistorialEvaluaciones* history = nullptr;
        DatosCentro centro;
        HistorialEvaluaciones::Referencia referencia = HistorialEvaluaciones::Referencia::PrimeraDelCurso;
    };

    // Opens dlgInformes over screen; what the teacher chooses there happens once it is accepted.
    static void start(Form& screen, Grade grade);

    // The folder suggested for a grade's reports made on a day: "Informes 4º 2026-12-13" in the folder every save
    // starts in (SaveFolder).
    static QString suggestedFolder(int grado, QDate day = QDate::currentDate());

private:
    static void print(Form& screen, const Grade& grade, const QList<ResultadoAlumno>& alumnos);
    static void save(Form& screen, const Grade& grade, const QList<ResultadoAlumno>& alumnos);
};
