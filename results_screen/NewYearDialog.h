// dlgNuevoCurso: the new school year as it will be, grade by grade: each pupil of the finished year and where the
// pupil goes, with a "Repite" tick that keeps the pupil in the grade; the years named, and why the new year cannot
// start where it cannot. Enter starts it, Esc leaves everything as it is.
#pragma once

#include "school_year/NuevoCurso.h"

#include <QDialog>

#include <array>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

class NewYearDialog : public QDialog
{
    Q_OBJECT
public:
    // The plan for the pupils ticked, against the grades as they are now.
    using Planner = std::function<NuevoCurso::Plan(const NuevoCurso::Repetidores& repiten)>;

    explicit NewYearDialog(Planner planner, QWidget* parent = nullptr);

    const NuevoCurso::Repetidores& repiten() const { return m_repiten; }

private:
    void showPlan();
    void ticked(int grado, QTableWidgetItem* item);

    Planner m_planner;
    NuevoCurso::Repetidores m_repiten;
    QLabel* m_years = nullptr;
    QLabel* m_refusal = nullptr;
    std::array<QTableWidget*, 6> m_grades{};
    QPushButton* m_accept = nullptr;
};
