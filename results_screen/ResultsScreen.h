#pragma once
// frmResultados, the whole class of a grade at a glance: one tab per grade, the table of its pupils with their
// results, a search by name, the summary chart, the export to a spreadsheet and the printing of every pupil's sheet
// or of the class list, the import of a class list from the school, and the new school year. It reads the grade files
// and writes them only to import a list or start a new year, through their locks and journal; when a grade's screen is
// open it shows that screen's own table, unsaved edits included, and follows it. A finished year archived by the new
// year can be chosen and is shown read-only.
//
// It knows no grade screen. The program gives it the grades as they are: their tabs (number, name and file, taken by
// the program from the grade table, so both screens name a grade alike), a grade's table as its open screen shows it,
// the way to open a pupil there and the sheets of a class; and it tells the screen when a grade changed.

#include "class_lists/FilaLista.h"
#include "forms/Form.h"
#include "printing/SheetDrawing.h"
#include "records/TablaRegistros.h"
#include "results/HistorialEvaluaciones.h"
#include "results/ResultadoAlumno.h"
#include "results/ResumenGrupo.h"
#include "results_screen/BackupFlow.h"
#include "results_screen/PupilDataFlow.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Navigation;
class PupilHistoryPanel;
class QComboBox;
class QLabel;
class QMenu;
class QLineEdit;
class QModelIndex;
class QSplitter;
class QTabBar;
class QTableView;
class ResultsFilterModel;
class ResultsMenuBar;
class ResultsTableModel;
class SummaryChart;

class ResultsScreen : public Form
{
    Q_OBJECT
public:
    // A grade as its tab shows it.
    struct GradeTab
    {
        int grado;       // 1 to 6
        QString label;   // "CUARTO GRADO"
        QString archivo; // its grade file in the working directory
    };

    // What the screen knows of the grades only through the program.
    struct Grades
    {
        // One a tab, in the tabs' order.
        QList<GradeTab> tabs;
        // The grade's table as its open screen shows it, unsaved edits and the entry fields included; nothing when
        // that screen is not open.
        std::function<std::optional<TablaRegistros>(int grado)> tableAsShown;
        // Shows the grade's screen on the pupil in slot numero (1 to 150).
        std::function<void(int grado, int numero)> openPupil;
        // The evaluation sheet of every evaluated pupil, in the order of alumnos: the pages "Imprimir hojas" prints.
        std::function<QList<SheetDrawing::Sheet>(int grado, const QList<ResultadoAlumno>& alumnos)> sheets;
        // The grade whose screen was used last, or 0; the screen turns to it each time it is shown.
        std::function<int()> lastUsed;
        // Stores a pupil's sex typed into the table, telling asking of a failure as the program tells the history's
        // failures (once for each cause, the write kept and tried again); unset, the screen writes and tells itself.
        std::function<void(QWidget* asking, const QString& archivo, int numero, const QString& nombre,
                           std::optional<Sexo> sexo)>
            fijarSexo;
        // Asks the grade's open screen about its unsaved changes: saved or dropped (true), or the teacher cancels.
        std::function<bool(int grado)> settleUnsaved;
        // The grade's open screen takes the table as its changes and saves it as its "Salir" does; the Spanish
        // message of a failure, or nothing.
        std::function<std::optional<QString>(int grado, const TablaRegistros& tabla)> saveTable;
        // Joins two pupils the teacher says are one, as fijarSexo writes; unset, the screen writes and tells itself.
        std::function<void(QWidget* asking, qint64 queda, qint64 seVa)> unir;
        // Asks the open grade screens closed, each settling its unsaved work, before their files are replaced or
        // changed (a restore, an erase, the new school year); false when the teacher keeps one open. Unset, nothing
        // is open to close.
        std::function<bool(QWidget* asking)> closeGradeScreens;
        // Opens the history, for a screen made without one: the first showing paints the table first and fills in
        // what the history knows right after. Null when it cannot be opened.
        std::function<HistorialEvaluaciones*()> history;
    };

    // history may be null: the screen then knows no sex and no dates, unless grades.history opens it.
    ResultsScreen(Navigation& navigation, HistorialEvaluaciones* history, Grades grades);

    // The grade on show, 1 to 6.
    int grado() const;
    void showGrado(int grado);
    // Reads the grade on show afresh: from its open screen, else from its file. Showing the screen reads it, and so
    // does activating it later.
    void reload();
    // The grade's table or its history changed: read afresh when it is the grade on show.
    void gradeChanged(int grado);

    const QList<ResultadoAlumno>& alumnos() const;

    // The school year on show: empty for the current one, else an archived year ("2025-2026"), shown read-only.
    QString curso() const { return m_curso; }
    void showCurso(const QString& curso);

    // How many evaluations wait to be written to the history; a mark says so while there are some.
    void setPendingEvaluations(int count);

    // "Copia de seguridad", "Restaurar copia"; "Exportar sus datos" and "Borrar sus datos" of the selected pupil.
    void makeBackup();
    void restoreBackup();
    void exportSelectedPupil();
    void eraseSelectedPupil();

    // The menu of a row of the class table (the slot numero): joining its pupil with another the history knows.
    // Built afresh for each row; its "Unir con" lists the pupils whose names are most alike first.
    QMenu* rowMenu(int numero);

    // Sizes and places the window inside available, a display's area free of panels, in the display's own pixels:
    // as wide as the whole table where it can be, frame included. The table gets the room before the chart, which
    // shows only while the table keeps a fair number of rows in view. Showing the screen the first time does this
    // for the display it opens on.
    void fitWithin(const QRect& available);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const GradeTab& shownTab() const;
    void turnToLastUsedGrade();
    void updateCount();
    void storeSexo(int numero, const QString& nombre, std::optional<Sexo> sexo);
    void openRow(const QModelIndex& index);
    void showSelectedPupil();
    void joinPupils(const ResultadoAlumno& queda, const HistorialEvaluaciones::Alumno& seVa);
    void exportTable();
    // "Importar lista": a class list chosen, shown in dlgImportar, then written into the grades it names.
    void importList();
    // By value: settling an open grade screen may let the preview that held the rows go.
    void writeImport(QList<FilaLista> filas);
    // Where the grade files and the history lie.
    QString dataFolder() const;
    // The grade file on show: the grade's own, or its archived year's.
    QString fileOf(const GradeTab& tab) const;
    // The year chooser's entries, read again from the archive.
    void refreshYears();
    void printSheets();
    void printList();
    BackupFlow backupFlow();
    PupilDataFlow pupilDataFlow();
    std::optional<PupilDataFlow::Pupil> selectedPupil();
    // "Informes para las familias" for the grade on show (FamilyReports).
    void familyReports();
    void addShortcuts();
    void connectMenuBar();
    // "Datos del centro": the school and the teacher, kept in the history.
    void editSchoolData();
    // "Ver historial": the selected pupil's record beside the chart, shown and in focus.
    void showPupilHistory();
    // The context menu of the table's column (the current cell's, or the heading's under the pointer): sorting by it,
    // and showing or hiding the chart.
    // The table's menu: sorting by the column, the chart; and, on a pupil's row (numero above 0), the row's entries.
    void showColumnMenu(int column, const QPoint& globalPos, int numero = 0);
    // Sorts by the column, from least to most, or the other way when it is sorted that way already.
    void sortBy(int column);
    // Takes the history from grades.history, once, when the screen was made without it.
    void openHistory();
    // Reads the shown grade into the table, its count and its chart, without fitting them; false when the grade
    // file could not be read (the count line says why).
    bool readClass();
    // Says at once when the grade file on show has gone while the history knows pupils of that grade, and where
    // the last copy of it is; hides the word otherwise.
    void tellMissingFile(const GradeTab& grade, const QString& archivo, bool shown);
    // "Recuperar de la copia": the gone grade file put back from the last copy of earlier data that holds it.
    void restoreMissingFile();
    // The columns as wide as their texts, then widened to fill the table or narrowed as far as their texts allow.
    void fitColumns();
    // The columns' widths that fill this width: at their ease where it allows, down to their texts where not.
    QList<int> columnWidthsFor(int width);
    // The table's height that shows this many rows in full.
    int tableHeightFor(int rows) const;
    // Shares the height between table and chart as fitWithin does, or gives the table all of it.
    void shareHeight(bool chart);

    Navigation& m_navigation;
    HistorialEvaluaciones* m_history;
    Grades m_grades;
    // The grade on show, summed up for the count line and the printed list.
    ResumenGrupo m_resumen;
    bool m_shownBefore = false;
    // Read on showing: the activation that follows has nothing new to read.
    bool m_justShown = false;

    ResultsMenuBar* m_menuBar = nullptr;
    QTabBar* m_tabs = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_pending = nullptr;
    QLineEdit* m_search = nullptr;
    QTableView* m_table = nullptr;
    // The table above, the chart below: the teacher may shrink the chart or hide it.
    QSplitter* m_split = nullptr;
    ResultsTableModel* m_model = nullptr;
    ResultsFilterModel* m_filter = nullptr;
    SummaryChart* m_chart = nullptr;
    QComboBox* m_compare = nullptr;
    QComboBox* m_year = nullptr;
    QLabel* m_archived = nullptr;
    // The word that the grade file on show has gone, and the way back.
    QWidget* m_missing = nullptr;
    QLabel* m_missingText = nullptr;
    QString m_curso;
    // What writes, disabled while an archived year is on show.
    QList<QWidget*> m_writers;
    class SchoolYearFlow* m_schoolYear = nullptr;
    HistorialEvaluaciones::Referencia m_referencia = HistorialEvaluaciones::Referencia::PrimeraDelCurso;
    PupilHistoryPanel* m_pupilPanel = nullptr;
    QMenu* m_rowMenu = nullptr;

    // The teacher moved the bar between table and chart, or hid or showed the chart: her share stays.
    bool m_splitChosen = false;
    // The table's width fitColumns last filled: a resize that keeps it asks for no new widths.
    int m_fittedWidth = -1;
    // The widths the cells' texts and the headings need, measured once for each reading or sort: every fitting after
    // that only shares out the room.
    QList<int> m_cellWidths, m_headingWidths, m_headingHints;
    // The first showing paints before the history is opened; its first paint opens it.
    bool m_historyAfterPaint = false;
};
