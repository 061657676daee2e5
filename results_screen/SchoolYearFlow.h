// What "Nuevo curso" and "Quitar cursos antiguos" do on the results screen, from the first dialog to the summary:
// the plan shown in dlgNuevoCurso, the open grade screens settled and closed, the new year started; the number of
// years to keep asked in dlgQuitarCursos, the years that go named, and removed.
#pragma once

#include "school_year/NuevoCurso.h"

#include <QObject>
#include <QString>

#include <functional>

class HistorialEvaluaciones;
class QWidget;

class SchoolYearFlow : public QObject
{
    Q_OBJECT
public:
    // screen asks and is told; folder holds the grade files and the history (history may be null: the flow then
    // opens the one in folder). closeGrades asks every open grade screen about its unsaved work and closes it,
    // false when the teacher cancels; changed is called once the years or the grades have changed.
    SchoolYearFlow(QWidget* screen, HistorialEvaluaciones* history, QString folder,
                   std::function<bool(QWidget* asking)> closeGrades, std::function<void()> changed);
    // The screen opens its history after its first frame; the flow follows.
    void setHistory(HistorialEvaluaciones* history) { m_history = history; }

    // Shows dlgNuevoCurso; the new year starts when it is accepted.
    void startNewYear();
    // Shows dlgQuitarCursos; the years older than those kept go after a question.
    void removeOldYears();

private:
    // Takes the ticks by value: closing the grade screens lets the dialog that held them go.
    void applyNewYear(NuevoCurso::Repetidores repiten);
    QString currentYear() const;

    QWidget* m_screen;
    HistorialEvaluaciones* m_history;
    QString m_folder;
    std::function<bool(QWidget*)> m_closeGrades;
    std::function<void()> m_changed;
};
