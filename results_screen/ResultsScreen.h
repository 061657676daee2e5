#pragma once
// frmResultados, the whole class of a grade at a glance: one tab per grade, the table of its pupils with their
// results, a search by name, the summary chart, the export to a spreadsheet and the printing of every pupil's sheet
// or of the class list. It reads the grade files and never writes them; when a grade's screen is open it shows that
// screen's own table, unsaved edits included, and follows it.

#include "forms/Form.h"
#include "grade_screen/GradeInstance.h"
#include "results/ResultadoAlumno.h"

#include <QPointer>

#include <functional>
#include <optional>

class GradeScreen;
class HistorialEvaluaciones;
class Navigation;
class QLabel;
class QLineEdit;
class QModelIndex;
class QTabBar;
class QTableView;
class ResultsFilterModel;
class ResultsTableModel;
class SummaryChart;

class ResultsScreen : public Form
{
    Q_OBJECT
public:
    // history may be null: the screen then knows no sex and no dates. lastUsedGrade names the grade (1 to 6) whose
    // screen was used last, or 0; the screen turns to it each time it is shown.
    ResultsScreen(Navigation& navigation, HistorialEvaluaciones* history, std::function<int()> lastUsedGrade);

    // The grade on show, 1 to 6.
    int grado() const;
    void showGrado(int grado);
    // Reads the grade on show afresh: from its open screen, else from its file. Showing the screen reads it, and so
    // does activating it later.
    void reload();

    const QList<ResultadoAlumno>& alumnos() const;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const GradeInstance& instance() const;
    void turnToLastUsedGrade();
    // The open screen of the grade on show, followed for its changes; nullptr when it is not open.
    GradeScreen* openGradeScreen();
    void updateCount();
    void storeSexo(int numero, const QString& nombre, std::optional<Sexo> sexo);
    void openRow(const QModelIndex& index);
    void exportTable();
    void printSheets();
    void printList();

    Navigation& m_navigation;
    HistorialEvaluaciones* m_history;
    std::function<int()> m_lastUsedGrade;
    QPointer<GradeScreen> m_followed;
    bool m_shownBefore = false;
    // Read on showing: the activation that follows has nothing new to read.
    bool m_justShown = false;

    QTabBar* m_tabs = nullptr;
    QLabel* m_count = nullptr;
    QLineEdit* m_search = nullptr;
    QTableView* m_table = nullptr;
    ResultsTableModel* m_model = nullptr;
    ResultsFilterModel* m_filter = nullptr;
    SummaryChart* m_chart = nullptr;
};
