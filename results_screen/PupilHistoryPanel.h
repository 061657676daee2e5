#pragma once
// One pupil's record over the years on the results screen: every evaluation the history holds for the pupil, in
// whatever grade and school year, with a small chart of the mean over time.

#include "results/HistorialEvaluaciones.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QTableWidget;

class PupilHistoryPanel : public QWidget
{
    Q_OBJECT
public:
    // gradeOf names a grade file's grade as the tabs do ("4º"); an unknown file shows its own name.
    explicit PupilHistoryPanel(std::function<QString(const QString& archivo)> gradeOf, QWidget* parent = nullptr);

    // The pupil's evaluations, oldest first; an empty name shows that no pupil is selected. With the birth date, each
    // evaluation's age is the pupil's on its day.
    void showPupil(const QString& nombre, const QList<HistorialEvaluaciones::Evaluacion>& evaluaciones,
                   QDate nacimiento = {});

    QTableWidget* table() const { return m_table; }
    // The means the chart draws, oldest first.
    const QList<std::pair<QDateTime, int>>& means() const;

private:
    class MeanChart;

    std::function<QString(const QString&)> m_gradeOf;
    QLabel* m_title = nullptr;
    QTableWidget* m_table = nullptr;
    MeanChart* m_chart = nullptr;
    bool m_showsNobody = false;
};
