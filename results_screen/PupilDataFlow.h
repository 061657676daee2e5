// "Exportar sus datos" and "Borrar sus datos" of the results screen for the selected pupil: the folder chosen and both
// files written; the question naming the pupil, the open grade screens closed, the erase, and what went.
#pragma once

#include "results/HistorialEvaluaciones.h"
#include "results/ResultadoAlumno.h"

#include <QString>

#include <functional>

class QWidget;

class PupilDataFlow
{
public:
    // The pupil's row and where it sits.
    struct Pupil
    {
        ResultadoAlumno row;
        QString archivo;   // the grade file
        QString gradeName; // "CUARTO GRADO"
    };

    // history may be null; closeGradeScreens as for a restore; erased runs after an erase.
    PupilDataFlow(QWidget* parent, HistorialEvaluaciones* history, QString dataFolder,
                  std::function<bool(QWidget* asking)> closeGradeScreens, std::function<void()> erased);

    void exportData(const Pupil& pupil);
    void erase(const Pupil& pupil);

private:
    QWidget* m_parent;
    HistorialEvaluaciones* m_history;
    QString m_dataFolder;
    std::function<bool(QWidget*)> m_closeGradeScreens;
    std::function<void()> m_erased;
};
