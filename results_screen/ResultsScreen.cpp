/*
 * Shows one grade's class results. readClass takes the grade's table as the grade screen shows it,
 * or else from its file, or from an archived year's folder when m_curso names one. It computes
 * each pupil's results against the history and feeds them through a filter model into the table,
 * the summary chart and the pupil panel. reload then shares the height between table and chart and
 * fits the columns to the viewport. m_curso, m_history (which may be opened only after the first
 * paint) and the cached column measurements are shared by most methods. The menus, buttons and
 * shortcuts lead to the same slots, and the flows they start call reload when they change data.
 */
#include "results_screen/ResultsScreen.h"

#include "backup/CopiaSeguridad.h"
#include "class_import/ImportacionLista.h"
#include "class_lists/ListaClase.h"
#include "evaluation/Ausencia.h"
#include "forms/AppIcon.h"
#include "forms/Dialogs.h"
#include "forms/Fonts.h"
#include "forms/FormButton.h"
#include "forms/FormFrame.h"
#include "forms/Navigation.h"
#include "forms/Palette.h"
#include "printing/PrintDocument.h"
#include "printing/PrintOrOfferPdf.h"
#include "records/ArchivoGrado.h"
#include "records/SaveFolder.h"
#include "results/Columnas.h"
#include "results/HistorialEvaluaciones.h"
#include "results/NombreAlumno.h"
#include "results/ResultadosGrupo.h"
#include "results/ResumenGrupo.h"
#include "results_screen/CachingHeaderView.h"
#include "results_screen/ClassListDrawing.h"
#include "results_screen/FamilyReports.h"
#include "results_screen/ImportDialog.h"
#include "results_screen/PupilHistoryPanel.h"
#include "results_screen/ResultsMenuBar.h"
#include "results_screen/ResultsTableModel.h"
#include "results_screen/SchoolDataDialog.h"
#include "results_screen/SchoolYearFlow.h"
#include "results_screen/SummaryChart.h"
#include "results_screen/TextSizeDelegate.h"
#include "school_year/CursosArchivados.h"
#include "school_year/NuevoCurso.h"
#include "spreadsheet/ExportarTabla.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString Title = QStringLiteral("KEVRA 1 RESULTADOS");
// exportTable compares the filter the dialog hands back with these exact strings to choose a
// suffix. The dialog must therefore be given these same values.
const QString XlsxFilter = QStringLiteral("Libro de Excel (*.xlsx)");
const QString CsvFilter = QStringLiteral("Texto CSV separado por punto y coma (*.csv)");

// The window frame the window manager adds around the client area, a title bar and thin borders; known only once
// the window is shown, so this much is kept free before.
constexpr QMargins AssumedFrame(6, 32, 6, 6);
// The chart shows only while the table above it keeps this many pupils in view, or the whole class.
constexpr int RowsBeforeChart = 10;
// What the window asks for where the display has room: a large class at its ease, with the chart.
constexpr int LargeClass = 36;
// The smallest width asked of the display even for a narrow table; fitWithin still bounds it by
// the room available.
constexpr int EaseWidth = 1600;
// Each row's fixed height in pixels. tableHeightFor counts rows by it, and the constructor makes
// it the vertical header's section size.
constexpr int RowHeight = 22;

// Enter on a row opens it, as a double click does; the view would only move the current cell.
class EnterOpensRow : public QObject
{
public:
    // Parented to the view, so it is deleted along with it; the caller keeps no pointer.
    EnterOpensRow(QTableView* view, std::function<void(const QModelIndex&)> open)
        : QObject(view), m_view(view), m_open(std::move(open))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // While a cell is edited its editor has the keys, not the view.
        if (watched == m_view && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Without a current cell the key goes on to the view as usual.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_view->currentIndex().isValid()) {
                m_open(m_view->currentIndex());
                // Returning true swallows the key, so the view does not also move down a row.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QTableView* m_view;
    std::function<void(const QModelIndex&)> m_open;
};

// The table, with what its texts need of each column in reach of the screen's fitting of the columns.
class ResultsTable : public QTableView
{
public:
    using QTableView::QTableView;
    using QTableView::sizeHintForColumn;
};

// Every option button shares the font and a minimum size; only the face colour differs.
FormButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QColor& face)
{
    auto* button = new FormButton(caption, face, parent);
    button->setObjectName(name);
    button->setFont(Fonts::sansSerif(9.75, true));
    button->setMinimumSize(150, 34);
    return button;
}

} // namespace

ResultsScreen::ResultsScreen(Navigation& navigation, HistorialEvaluaciones* history, Grades grades)
    : Form(QStringLiteral("frmResultados"), Title, QSize(17700, 11400), Palette::LightOrange, Fonts::sansSerif(9.75)),
      m_navigation(navigation), m_history(history), m_grades(std::move(grades))
{
    setWindowIcon(appIcon());
    // Unlike the other screens it holds a table, so the teacher may make it as large as the display.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    // Small enough for a 1366x768 display at twice the scale.
    setMinimumSize(560, 300);
    // Lifts any upper bound on the size, so the maximise button and dragging can reach the whole
    // display.
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 10, 16, 12);
    layout->setSpacing(8);
    m_menuBar = new ResultsMenuBar(this);
    // Set as the layout's menu bar, it sits above all the rows and outside their margins.
    layout->setMenuBar(m_menuBar);

    auto* top = new QHBoxLayout;
    QLabel* heading = addLabel(this, QStringLiteral("Label1"), QStringLiteral("RESULTADOS DEL GRUPO"), QRect(),
                               Fonts::sansSerif(18, true), Qt::AlignLeft | Qt::AlignVCenter, Palette::Navy);
    top->addWidget(heading);
    top->addStretch();
    QLabel* yearLabel = addLabel(this, QStringLiteral("lblCurso"), QStringLiteral("Curs&o:"), QRect(),
                                 Fonts::sansSerif(9.75, true), Qt::AlignRight | Qt::AlignVCenter);
    m_year = new QComboBox(this);
    m_year->setObjectName(QStringLiteral("cmbCurso"));
    m_year->setToolTip(QStringLiteral("Los cursos terminados se ven tal como quedaron, sin poder cambiarlos"));
    yearLabel->setBuddy(m_year);
    top->addWidget(yearLabel);
    top->addWidget(m_year);
    top->addSpacing(16);
    QLabel* compareLabel = addLabel(this, QStringLiteral("lblComparar"), QStringLiteral("&Cambio respecto a:"), QRect(),
                                    Fonts::sansSerif(9.75, true), Qt::AlignRight | Qt::AlignVCenter);
    m_compare = new QComboBox(this);
    m_compare->setObjectName(QStringLiteral("cmbComparar"));
    // Each item carries its Referencia as an int, which the index-change handler turns back into
    // the enum.
    m_compare->addItem(QStringLiteral("la primera evaluación de este curso"),
                       int(HistorialEvaluaciones::Referencia::PrimeraDelCurso));
    m_compare->addItem(QStringLiteral("la evaluación anterior"), int(HistorialEvaluaciones::Referencia::Anterior));
    m_compare->addItem(QStringLiteral("la última evaluación del curso anterior"),
                       int(HistorialEvaluaciones::Referencia::UltimaDelCursoAnterior));
    compareLabel->setBuddy(m_compare);
    top->addWidget(compareLabel);
    top->addWidget(m_compare);
    top->addSpacing(16);
    m_count = addLabel(this, QStringLiteral("lblConteo"), QString(), QRect(), Fonts::sansSerif(12, true),
                       Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(m_count);
    layout->addLayout(top);
    m_pending = addLabel(this, QStringLiteral("lblPendientes"), QString(), QRect(), Fonts::sansSerif(9.75, true),
                         Qt::AlignRight | Qt::AlignVCenter);
    m_pending->setToolTip(QStringLiteral("KEVRA1 las guarda en cuanto el historial lo permita"));
    // Stays hidden until setPendingEvaluations is given a positive count.
    m_pending->hide();
    layout->addWidget(m_pending);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("tabGrados"));
    m_tabs->setFont(Fonts::sansSerif(12, true));
    m_tabs->setExpanding(false);
    for (const GradeTab& grade : m_grades.tabs) {
        // Tab i stands for m_grades.tabs[i]. shownTab, showGrado and the Alt shortcuts all index
        // both by the same number.
        const int tab = m_tabs->addTab(QStringLiteral("%1º").arg(grade.grado));
        m_tabs->setTabToolTip(tab, grade.label);
    }
    // The search beside the tabs: a row less above the table, a few more pupils on a small display.
    auto* tabRow = new QHBoxLayout;
    QLabel* searchLabel = addLabel(this, QStringLiteral("Label2"), QStringLiteral("&Buscar alumno:"), QRect(),
                                   Fonts::sansSerif(9.75, true), Qt::AlignLeft | Qt::AlignVCenter);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtBuscar"));
    m_search->setPlaceholderText(QStringLiteral("nombre, sin importar mayúsculas ni acentos"));
    m_search->setClearButtonEnabled(true);
    m_search->setMaximumWidth(360);
    searchLabel->setBuddy(m_search);
    tabRow->addWidget(m_tabs, 0, Qt::AlignBottom);
    tabRow->addSpacing(16);
    m_archived = addLabel(this, QStringLiteral("lblCursoGuardado"), QString(), QRect(), Fonts::sansSerif(9.75, true),
                          Qt::AlignLeft | Qt::AlignVCenter, Palette::Navy);
    // Shown only while an archived year is on view; refreshYears sets its text.
    m_archived->hide();
    tabRow->addWidget(m_archived);
    tabRow->addStretch();
    tabRow->addWidget(searchLabel);
    tabRow->addWidget(m_search, 1);
    layout->addLayout(tabRow);

    // A warning strip above the table, shown by tellMissingFile when a grade's file is gone but
    // the history knows its pupils.
    m_missing = new QFrame(this);
    m_missing->setObjectName(QStringLiteral("fraFaltaArchivo"));
    m_missing->setAutoFillBackground(true);
    QPalette warning = m_missing->palette();
    warning.setColor(QPalette::Window, QColor(255, 236, 179));
    m_missing->setPalette(warning);
    auto* missingRow = new QHBoxLayout(m_missing);
    missingRow->setContentsMargins(8, 4, 8, 4);
    m_missingText = addLabel(m_missing, QStringLiteral("lblFaltaArchivo"), QString(), QRect(),
                             Fonts::sansSerif(9.75, true), Qt::AlignLeft | Qt::AlignVCenter);
    m_missingText->setWordWrap(true);
    m_missingText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    missingRow->addWidget(m_missingText, 1);
    FormButton* restoreFile = makeButton(m_missing, QStringLiteral("cmdRecuperarArchivo"),
                                         QStringLiteral("Recuperar &de la copia"), Palette::Orange);
    restoreFile->setToolTip(QStringLiteral("Pone de nuevo el archivo del grado tal como lo guarda la copia"));
    connect(restoreFile, &QPushButton::clicked, this, &ResultsScreen::restoreMissingFile);
    missingRow->addWidget(restoreFile, 0, Qt::AlignVCenter);
    m_missing->hide();
    layout->addWidget(m_missing);

    m_model = new ResultsTableModel(this);
    m_filter = new ResultsFilterModel(this);
    // The view sees only filter indexes. Pupils are therefore found by NumeroRole, never by row
    // number, which changes with sorting and searching.
    m_filter->setSourceModel(m_model);
    m_table = new ResultsTable(this);
    m_table->setObjectName(QStringLiteral("tblAlumnos"));
    m_table->setHorizontalHeader(new CachingHeaderView(Qt::Horizontal, m_table));
    m_table->setItemDelegate(new TextSizeDelegate(m_table));
    // The fonts and the look first: each change after the model measures every heading again.
    m_table->setFont(Fonts::sansSerif(8.25));
    m_table->horizontalHeader()->setFont(Fonts::sansSerif(8.25, true));
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(RowHeight);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_table->horizontalHeader()->setMinimumHeight(40);
    m_table->setWordWrap(false);
    m_table->setAlternatingRowColors(false);
    m_table->setModel(m_filter);
    m_table->setSortingEnabled(true);
    // Starts in registration order, by the pupil's number.
    m_table->sortByColumn(int(Columna::Numero), Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    m_table->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // Column widths from the headings and the first rows: a full grade's every cell costs more than it tells.
    m_table->horizontalHeader()->setResizeContentsPrecision(40);
    // Viewport resizes reach eventFilter, which refits the columns when the width changes.
    m_table->viewport()->installEventFilter(this);

    m_pupilPanel = new PupilHistoryPanel(
        [this](const QString& archivo) {
            // Matches by file name alone and ignores case, so a copy in an archived year's folder
            // names the same grade. For example, an evaluation recorded in "CUARTO.DAT" shows "4º"
            // if the tab holding "cuarto.dat" is grade 4.
            for (const GradeTab& tab : m_grades.tabs)
                if (QFileInfo(tab.archivo).fileName().compare(QFileInfo(archivo).fileName(), Qt::CaseInsensitive) == 0)
                    return QStringLiteral("%1º").arg(tab.grado);
            // A file matching no tab is shown as it was recorded.
            return archivo;
        },
        this);
    // Made once and refilled by rowMenu each time it is asked for.
    m_rowMenu = new QMenu(this);
    m_rowMenu->setObjectName(QStringLiteral("mnuAlumno"));
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);

    m_chart = new SummaryChart(this);
    m_chart->setObjectName(QStringLiteral("grfResumen"));
    m_chart->setFont(Fonts::sansSerif(9, true));

    m_split = new QSplitter(Qt::Vertical, this);
    m_split->setObjectName(QStringLiteral("splResultados"));
    m_split->addWidget(m_table);
    // Below the table, the class's summary and the selected pupil's own record side by side.
    auto* below = new QSplitter(Qt::Horizontal, this);
    below->setObjectName(QStringLiteral("splAbajo"));
    below->addWidget(m_chart);
    below->addWidget(m_pupilPanel);
    // The chart's 32 column labels need about 900 px to stay apart; the record takes the rest.
    below->setStretchFactor(0, 7);
    below->setStretchFactor(1, 3);
    below->setSizes({7000, 3000}); // in proportion: the splitter scales them to its width
    m_split->addWidget(below);
    // The table cannot be dragged shut, but the pane below can, down to zero height; a zero height
    // is what "hidden" means elsewhere.
    m_split->setCollapsible(0, false);
    m_split->setCollapsible(1, true);
    // Extra window height goes to the table, not to the chart.
    m_split->setStretchFactor(0, 1);
    m_split->setStretchFactor(1, 0);
    m_split->setHandleWidth(7);
    // The chart may be dragged away whole, so the table alone sets how low the window may go.
    m_split->setMinimumHeight(tableHeightFor(3));
    // Once the teacher has dragged the bar, reload stops reassigning the heights.
    connect(m_split, &QSplitter::splitterMoved, this, [this] { m_splitChosen = true; });
    layout->addWidget(m_split, 1);

    FormFrame* options = addFrame(this, QStringLiteral("Frame1"), QStringLiteral("Opciones"), QRect(), Palette::Blue,
                                  Fonts::sansSerif(12, true));
    auto* buttons = new QHBoxLayout(options);
    // The top margin clears the frame's caption, one line of its font plus a little.
    buttons->setContentsMargins(12, QFontMetrics(options->font()).height() + 6, 12, 10);
    buttons->setSpacing(12);
    FormButton* exportButton =
        makeButton(options, QStringLiteral("cmdExportar"), QStringLiteral("&Exportar tabla"), Palette::Orange);
    FormButton* sheetsButton = makeButton(options, QStringLiteral("cmdImprimirHojas"),
                                          QStringLiteral("Imprimir &hojas"), Palette::BrightGreen);
    FormButton* listButton = makeButton(options, QStringLiteral("cmdImprimirLista"), QStringLiteral("Imprimir &lista"),
                                        Palette::BrightGreen);
    FormButton* importButton =
        makeButton(options, QStringLiteral("cmdImportar"), QStringLiteral("&Importar lista"), Palette::Orange);
    FormButton* newYearButton =
        makeButton(options, QStringLiteral("cmdNuevoCurso"), QStringLiteral("&Nuevo curso"), Palette::Orange);
    FormButton* backButton =
        makeButton(options, QStringLiteral("cmdRegresar"), QStringLiteral("&Regresar"), Palette::Orange);
    newYearButton->setToolTip(
        QStringLiteral("Cada grupo pasa al grado siguiente; el curso que termina queda guardado"));
    importButton->setToolTip(QStringLiteral("Toma los alumnos de una lista de clase del centro (.csv, .txt, .xls, "
                                            ".xlsx, .ods)"));
    exportButton->setToolTip(QStringLiteral("Guarda la tabla como hoja de cálculo (.xlsx) o como texto CSV"));
    sheetsButton->setToolTip(QStringLiteral("La hoja de evaluación de cada alumno evaluado, en un solo trabajo"));
    listButton->setToolTip(QStringLiteral("La tabla del grupo y el resumen, en hojas apaisadas"));
    buttons->addWidget(exportButton);
    buttons->addWidget(sheetsButton);
    buttons->addWidget(listButton);
    buttons->addWidget(importButton);
    buttons->addWidget(newYearButton);
    buttons->addStretch();
    buttons->addWidget(backButton);
    layout->addWidget(options);

    setTabOrder(m_tabs, m_search);
    setTabOrder(m_search, m_table);
    setTabOrder(m_table, exportButton);
    setTabOrder(exportButton, sheetsButton);
    setTabOrder(sheetsButton, listButton);
    setTabOrder(listButton, importButton);
    setTabOrder(importButton, newYearButton);
    setTabOrder(newYearButton, backButton);
    // refreshYears disables these while an archived year is shown, since they would write to the
    // current year.
    m_writers = {importButton, newYearButton};

    // Changing tab reloads; a QSignalBlocker suppresses this when the tab is turned quietly.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { reload(); });
    // The sort mark needs room beside the heading it moves to.
    connect(m_table->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this, [this] {
        // The cached widths are dropped so the next fit measures the columns afresh with the sort
        // mark on its new heading.
        m_cellWidths.clear();
        fitColumns();
    });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The search only filters rows already read; the count line adds how many were found.
        m_filter->setConsulta(text);
        updateCount();
    });
    // Queued, so storeSexo, which reloads and so replaces the model's pupils, runs only after the
    // model has finished handling the edit.
    connect(m_model, &ResultsTableModel::sexoEdited, this, &ResultsScreen::storeSexo, Qt::QueuedConnection);
    connect(m_table, &QAbstractItemView::doubleClicked, this, &ResultsScreen::openRow);
    // Keeps the pupil panel on the current row, however that row becomes current.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &ResultsScreen::showSelectedPupil);
    connect(m_compare, &QComboBox::currentIndexChanged, this, [this] {
        // A new reference changes every «Cambio» value, so the class is recomputed.
        m_referencia = HistorialEvaluaciones::Referencia(m_compare->currentData().toInt());
        reload();
    });
    new EnterOpensRow(m_table, [this](const QModelIndex& index) { openRow(index); });
    connect(exportButton, &QPushButton::clicked, this, &ResultsScreen::exportTable);
    connect(sheetsButton, &QPushButton::clicked, this, &ResultsScreen::printSheets);
    connect(listButton, &QPushButton::clicked, this, &ResultsScreen::printList);
    connect(importButton, &QPushButton::clicked, this, &ResultsScreen::importList);
    // The flow gets m_history as it is now, possibly still null; openHistory hands it over later
    // with setHistory. After a new year the years list is rebuilt before the grade is read again.
    m_schoolYear = new SchoolYearFlow(this, m_history, dataFolder(), m_grades.closeGradeScreens, [this] {
        refreshYears();
        reload();
    });
    connect(newYearButton, &QPushButton::clicked, m_schoolYear, &SchoolYearFlow::startNewYear);
    // activated fires only on the user's choice, so refreshYears setting the index does not come
    // back here.
    connect(m_year, &QComboBox::activated, this, [this] { showCurso(m_year->currentData().toString()); });
    connect(backButton, &QPushButton::clicked, this, [this] { m_navigation.show(QStringLiteral("frmMenu")); });
    // This must follow the creation of m_schoolYear, because two menu entries are connected
    // straight to it.
    connectMenuBar();
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        const QModelIndex current = m_table->currentIndex();
        const QModelIndex under = m_table->indexAt(pos);
        // The sort column is the current cell's column, not the one clicked. The pupil is the one
        // under the pointer, and 0 (no row entries) over empty space.
        showColumnMenu(current.isValid() ? current.column() : int(Columna::Numero),
                       m_table->viewport()->mapToGlobal(pos),
                       under.isValid() ? under.data(ResultsTableModel::NumeroRole).toInt() : 0);
    });
    connect(m_table->horizontalHeader(), &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QHeaderView* header = m_table->horizontalHeader();
        // logicalIndexAt gives -1 beyond the last heading, and then no menu opens.
        if (const int column = header->logicalIndexAt(pos); column >= 0)
            showColumnMenu(column, header->mapToGlobal(pos));
    });
    addShortcuts();

    // The class is read, and the window fitted to it, when the screen is first shown.
    turnToLastUsedGrade();
}

void ResultsScreen::connectMenuBar()
{
    // The buttons' own entries do what the buttons do.
    connect(m_menuBar->importar, &QAction::triggered, this, &ResultsScreen::importList);
    connect(m_menuBar->imprimirHojas, &QAction::triggered, this, &ResultsScreen::printSheets);
    connect(m_menuBar->imprimirLista, &QAction::triggered, this, &ResultsScreen::printList);
    connect(m_menuBar->salir, &QAction::triggered, this, [this] { m_navigation.show(QStringLiteral("frmMenu")); });
    connect(m_menuBar->datosCentro, &QAction::triggered, this, &ResultsScreen::editSchoolData);
    connect(m_menuBar->verHistorial, &QAction::triggered, this, &ResultsScreen::showPupilHistory);
    connect(m_menuBar->copiaSeguridad, &QAction::triggered, this, &ResultsScreen::makeBackup);
    connect(m_menuBar->restaurarCopia, &QAction::triggered, this, &ResultsScreen::restoreBackup);
    connect(m_menuBar->exportarAlumno, &QAction::triggered, this, &ResultsScreen::exportSelectedPupil);
    connect(m_menuBar->borrarAlumno, &QAction::triggered, this, &ResultsScreen::eraseSelectedPupil);
    connect(m_menuBar->nuevoCurso, &QAction::triggered, m_schoolYear, &SchoolYearFlow::startNewYear);
    connect(m_menuBar->quitarCursos, &QAction::triggered, m_schoolYear, &SchoolYearFlow::removeOldYears);
    connect(m_menuBar->informesFamilias, &QAction::triggered, this, &ResultsScreen::familyReports);
    // A second receiver of the same signal, beside showSelectedPupil: the Alumno menu follows
    // whether any row is current.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { m_menuBar->setPupilSelected(current.isValid()); });
}

void ResultsScreen::editSchoolData()
{
    // The centre's data is written into the history, so a missing, unavailable or read-only
    // history stops here before the dialog opens.
    if (!m_history || !m_history->disponible() || m_history->soloLectura()) {
        Dialogs::showError(this, Title,
                           QStringLiteral("Los datos del centro se guardan en el historial de evaluaciones, que no "
                                          "está disponible para escribir."));
        return;
    }
    auto* dialog = new SchoolDataDialog(m_history->datosCentro(), m_history->calendario(), this);
    // open() shows the dialog window-modal without blocking; WA_DeleteOnClose frees it once
    // closed, so the accepted handler may still use it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // A returned string means the write failed; the class is reloaded in either case.
        if (const std::optional<QString> failure = m_history->fijarDatosCentro(dialog->datos()))
            Dialogs::showError(this, Title, *failure);
        // Another start of the school year may move an evaluation into another year, and with it «Cambio».
        reload();
    });
    dialog->open();
}

void ResultsScreen::showPupilHistory()
{
    // The record sits below the table, beside the chart: both come back if the teacher had hidden them.
    if (m_split->sizes().value(1) == 0) {
        // shareHeight may still leave the chart at zero when the class needs the room, hence the
        // check that follows.
        shareHeight(true);
        // Asked for, it shows even where the table would rather keep the room.
        const QList<int> now = m_split->sizes();
        if (now.value(1) == 0) {
            const int want = m_chart->minimumSizeHint().height();
            // The table gives up exactly the chart's minimum height, never going below zero
            // itself.
            m_split->setSizes({std::max(0, now.value(0) - want), want});
        }
        m_splitChosen = true;
    }
    // The panel's table is found by object name; if it is absent, focus stays where it was.
    if (auto* history = m_pupilPanel->findChild<QWidget*>(QStringLiteral("tblHistorialAlumno")))
        history->setFocus(Qt::ShortcutFocusReason);
}

void ResultsScreen::addShortcuts()
{
    // Alt+1 to Alt+6 turn to a grade by its number, wherever its tab stands.
    for (qsizetype i = 0; i < m_grades.tabs.size(); ++i) {
        const int grado = m_grades.tabs[i].grado;
        // Key_0 plus the grade's number gives that digit's key; for example, grade 4 becomes
        // Alt+4. Only grades 0 to 9 map to a digit.
        auto* turn = new QShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + grado)), this);
        connect(turn, &QShortcut::activated, this, [this, i] { m_tabs->setCurrentIndex(int(i)); });
        // This replaces the constructor's tooltip with the label followed by the shortcut, such as
        // "… (Alt+4)".
        m_tabs->setTabToolTip(int(i), QStringLiteral("%1 (Alt+%2)").arg(m_grades.tabs[i].label).arg(grado));
    }
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), this);
    connect(find, &QShortcut::activated, this, [this] {
        m_search->setFocus(Qt::ShortcutFocusReason);
        m_search->selectAll();
    });
    // The menu key opens the table's menu where the platform says so; Shift+F10 does everywhere.
    auto* menu = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), m_table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(menu, &QShortcut::activated, this, [this] {
        const QModelIndex current = m_table->currentIndex();
        const QRect cell = m_table->visualRect(current);
        // With no current cell the menu opens at the viewport's origin and offers no row entries.
        showColumnMenu(current.isValid() ? current.column() : int(Columna::Numero),
                       m_table->viewport()->mapToGlobal(cell.isValid() ? cell.center() : QPoint()),
                       current.isValid() ? current.data(ResultsTableModel::NumeroRole).toInt() : 0);
    });
    // Ctrl+O works only in the table, like Shift+F10.
    auto* sort = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), m_table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(sort, &QShortcut::activated, this, [this] {
        const QModelIndex current = m_table->currentIndex();
        sortBy(current.isValid() ? current.column() : int(Columna::Numero));
    });
}

void ResultsScreen::sortBy(int column)
{
    const QHeaderView* header = m_table->horizontalHeader();
    // A second press on the column already sorted ascending turns it descending; any other case
    // sorts ascending. For example, column 3 ascending becomes descending, then ascending again,
    // while a press on column 5 starts ascending.
    const bool ascending =
        header->sortIndicatorSection() != column || header->sortIndicatorOrder() != Qt::AscendingOrder;
    m_table->sortByColumn(column, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
    // The current pupil stays in view after the rows move.
    m_table->scrollTo(m_table->currentIndex());
}

void ResultsScreen::showColumnMenu(int column, const QPoint& globalPos, int numero)
{
    const QString heading = encabezado(Columna(column));
    // A stack menu: exec blocks until a choice is made, and the menu is destroyed on return.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("mnuColumna"));
    QAction* ascending = menu.addAction(QStringLiteral("Ordenar por «%1», de menor a mayor").arg(heading));
    QAction* descending = menu.addAction(QStringLiteral("Ordenar por «%1», de mayor a menor").arg(heading));
    QAction* bySlot = menu.addAction(QStringLiteral("Volver al orden de registro"));
    menu.addSeparator();
    QAction* chart = menu.addAction(QStringLiteral("Mostrar el resumen"));
    chart->setCheckable(true);
    // The entry shows as checked while the lower pane has any height.
    chart->setChecked(m_split->sizes().value(1) > 0);
    if (numero > 0) {
        // The row's own entries after the column's: the same actions as rowMenu's, shared, not copied.
        menu.addSeparator();
        // addActions does not take the actions over; they stay owned by m_rowMenu and its submenu,
        // which rowMenu rebuilds each time.
        menu.addActions(rowMenu(numero)->actions());
    }
    const QAction* chosen = menu.exec(globalPos);
    if (chosen == ascending)
        m_table->sortByColumn(column, Qt::AscendingOrder);
    else if (chosen == descending)
        m_table->sortByColumn(column, Qt::DescendingOrder);
    else if (chosen == bySlot)
        m_table->sortByColumn(int(Columna::Numero), Qt::AscendingOrder);
    else if (chosen == chart) {
        // Showing or hiding the chart from here counts as the teacher's choice, so reload leaves
        // it as chosen.
        m_splitChosen = true;
        // isChecked already reflects the toggle, so it gives the wanted state.
        shareHeight(chart->isChecked());
    }
    m_table->scrollTo(m_table->currentIndex());
}

int ResultsScreen::tableHeightFor(int rows) const
{
    const int frame = 2 * m_table->frameWidth();
    // Before the first layout the header's hint can be smaller than its minimum of 40; the larger
    // value is used.
    const int header =
        std::max(m_table->horizontalHeader()->minimumHeight(), m_table->horizontalHeader()->sizeHint().height());
    // For example, with a frame width of 1, three rows need 2 + 40 + 3·22 = 108 pixels.
    return frame + header + rows * RowHeight;
}

void ResultsScreen::fitWithin(const QRect& available)
{
    // The frame as the window manager drew it, once the window is on show; until then, a frame as most draw it.
    QMargins frame(geometry().left() - frameGeometry().left(), geometry().top() - frameGeometry().top(),
                   frameGeometry().right() - geometry().right(), frameGeometry().bottom() - geometry().bottom());
    if (frame.isNull())
        frame = AssumedFrame;
    const QRect room = available.marginsRemoved(frame);

    // As large as a large class wants, every column at its ease and the chart below; no larger than the room.
    layout()->activate();
    // Measured without resizing the columns, which the header answers by measuring its headings again.
    int tableWidth = 2 * m_table->frameWidth() + m_table->verticalScrollBar()->sizeHint().width();
    for (const int width : columnWidthsFor(m_table->viewport()->width()))
        tableWidth += width;
    const QMargins margins = layout()->contentsMargins();
    // Everything in the window apart from the splitter: menu, heading rows, options frame and
    // spacing.
    const int around = height() - m_split->height();
    // At least LargeClass rows, so a class of 25 still asks for 36 rows of room.
    const int classHeight = tableHeightFor(std::max(m_filter->rowCount(), LargeClass));
    const QSize wanted(std::max(tableWidth + margins.left() + margins.right(), EaseWidth),
                       around + classHeight + m_split->handleWidth() + m_chart->sizeHint().height());
    // Bounded by the room first, then raised to the minimum; the minimum wins where the display is
    // smaller still.
    const QSize size = wanted.boundedTo(room.size()).expandedTo(minimumSize());

    QRect client(QPoint(), size);
    client.moveCenter(room.center());
    // Where the window cannot fit whole, its top left corner and title bar stay on the display.
    client.moveLeft(std::max(room.left(), std::min(client.left(), room.right() - size.width() + 1)));
    client.moveTop(std::max(room.top(), std::min(client.top(), room.bottom() - size.height() + 1)));
    setGeometry(client);
    // Laid out again so the splitter has its new height before shareHeight divides it.
    layout()->activate();
    shareHeight(true);
    fitColumns();
}

void ResultsScreen::shareHeight(bool chart)
{
    const QList<int> now = m_split->sizes();
    // The two panes' total height, which is all shareHeight redistributes.
    const int room = std::max(0, now.value(0) + now.value(1));
    int chartHeight = 0;
    if (chart) {
        // The whole class first, then the chart at its ease, but never less than it needs to be read.
        const int wholeClass = tableHeightFor(m_filter->rowCount());
        // For example, with a room of 600, a whole class of 400, a minimum of 150 and a hint of
        // 300, the chart gets 200. With a class of 550, it would still get 150.
        chartHeight = std::clamp(room - wholeClass, m_chart->minimumSizeHint().height(), m_chart->sizeHint().height());
        // If the chart would leave the table fewer than 10 rows, or fewer than the class has, the
        // chart is dropped instead.
        if (room - chartHeight < tableHeightFor(std::min(m_filter->rowCount(), RowsBeforeChart)))
            chartHeight = 0;
    }
    // A chart height of zero collapses the lower pane.
    m_split->setSizes({room - chartHeight, chartHeight});
}

QList<int> ResultsScreen::columnWidthsFor(int width)
{
    QHeaderView* header = m_table->horizontalHeader();
    const int columns = m_filter->columnCount();
    const QFontMetrics headingMetrics(header->font());
    // The style takes half the heading's height for the mark, with a margin either side.
    const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // For example, with the 40-pixel header and a margin of 4: 20 + 12 = 32 pixels for the mark.
    const int indicator = std::max(header->minimumHeight(), header->height()) / 2 + 3 * margin;
    QList<int> least(columns), ease(columns);
    int leastSum = 0, easeSum = 0;
    // Measurements are cached until the column count changes. readClass and a moved sort mark
    // clear the cache to force a new measurement.
    if (m_cellWidths.size() != columns) {
        m_cellWidths.resize(columns);
        m_headingWidths.resize(columns);
        m_headingHints.resize(columns);
        for (int column = 0; column < columns; ++column) {
            // The cast exposes the protected measurement; it reads only as many rows as the
            // header's resize precision allows.
            m_cellWidths[column] = static_cast<ResultsTable*>(m_table)->sizeHintForColumn(column);
            int heading = 0;
            // A heading may span several lines; its widest line counts.
            for (const QString& line : m_filter->headerData(column, Qt::Horizontal).toString().split(u'\n'))
                heading = std::max(heading, headingMetrics.horizontalAdvance(line));
            m_headingWidths[column] = heading + 2 * margin + 4;
            m_headingHints[column] = header->sectionSizeHint(column);
        }
    }
    for (int column = 0; column < columns; ++column) {
        // The texts, and the heading's lines; the sort mark needs room only beside the heading it marks.
        const int cells = m_cellWidths[column];
        const int heading = m_headingWidths[column];
        // A column's least width: its texts, or its heading plus the mark where the mark stands
        // now.
        least[column] = std::max(cells, heading + (header->sortIndicatorSection() == column ? indicator : 0));
        // A column's ease width also allows for the mark wherever it may move, and for the
        // header's own hint.
        ease[column] = std::max({cells, heading + indicator, m_headingHints[column]});
        leastSum += least[column];
        easeSum += ease[column];
    }
    // Room to spare goes to every column alike; short of room, every column gives up its ease alike, down to its
    // texts.
    QList<int> widths = ease;
    if (easeSum <= width) {
        for (int column = 0; column < columns; ++column)
            widths[column] += (width - easeSum) / columns;
        // For example, with 1000 pixels, an ease total of 900 and 8 columns, each column gains 12,
        // and the 4 left over go to the name.
        widths[int(Columna::Nombre)] += (width - easeSum) % columns;
    } else if (leastSum < width) {
        // For example, with 800 pixels, a least total of 600 and an ease total of 900, the share
        // is 2/3. A column with a least of 50 and an ease of 80 then gets 70.
        const double share = double(width - leastSum) / double(easeSum - leastSum);
        int given = 0;
        for (int column = 0; column < columns; ++column) {
            widths[column] = least[column] + int((ease[column] - least[column]) * share);
            given += widths[column];
        }
        // Rounding down loses a few pixels across columns; the name column takes them, so the
        // widths sum exactly to the room.
        widths[int(Columna::Nombre)] += width - given;
    } else {
        // With no room beyond the least widths, the table scrolls sideways rather than cutting
        // texts.
        widths = least;
    }
    return widths;
}

void ResultsScreen::fitColumns()
{
    // The width is remembered so that eventFilter refits only when the viewport's width actually
    // changes.
    m_fittedWidth = m_table->viewport()->width();
    const QList<int> widths = columnWidthsFor(m_fittedWidth);
    for (int column = 0; column < int(widths.size()); ++column)
        m_table->setColumnWidth(column, widths[column]);
}

bool ResultsScreen::eventFilter(QObject* watched, QEvent* event)
{
    // The first frame is on its way: the history's figures follow it.
    if (watched == this && event->type() == QEvent::Paint && m_historyAfterPaint) {
        // Cleared at once, so later paints do nothing here.
        m_historyAfterPaint = false;
        // A zero timer runs after the paint has finished, so the class is on screen before the
        // history is opened.
        QTimer::singleShot(0, this, [this] {
            if (!m_history) {
                openHistory();
                // Only a history actually obtained calls for a reload with its figures.
                if (m_history)
                    reload();
            }
        });
    }
    // A new width of the table: the columns fill it afresh. Before the first showing has read the class there is
    // nothing to fit; the showing fits the columns itself.
    if (watched == m_table->viewport() && event->type() == QEvent::Resize && m_shownBefore &&
        m_table->viewport()->width() != m_fittedWidth)
        fitColumns();
    return Form::eventFilter(watched, event);
}

int ResultsScreen::grado() const
{
    return shownTab().grado;
}

void ResultsScreen::showGrado(int grado)
{
    for (qsizetype i = 0; i < m_grades.tabs.size(); ++i)
        if (m_grades.tabs[i].grado == grado)
            m_tabs->setCurrentIndex(int(i));
}

const ResultsScreen::GradeTab& ResultsScreen::shownTab() const
{
    // Clamped so that an index of -1 falls to the first tab; at least one tab must exist.
    return m_grades.tabs[std::clamp<qsizetype>(m_tabs->currentIndex(), 0, m_grades.tabs.size() - 1)];
}

const QList<ResultadoAlumno>& ResultsScreen::alumnos() const
{
    return m_model->alumnos();
}

void ResultsScreen::openHistory()
{
    if (!m_history && m_grades.history) {
        // The factory is called once and then dropped, so the history is never opened twice.
        m_history = m_grades.history();
        m_grades.history = nullptr;
        if (m_schoolYear)
            m_schoolYear->setHistory(m_history);
    }
}

bool ResultsScreen::readClass()
{
    // While the history waits for the first paint it is not opened here, which would delay that
    // paint.
    if (!m_historyAfterPaint)
        openHistory();
    const GradeTab& grade = shownTab();
    const QString archivo = fileOf(grade);
    TablaRegistros registros{};
    // Only the current year may have a table open on a grade screen; an archived year is always
    // read from its folder.
    const std::optional<TablaRegistros> shown =
        m_curso.isEmpty() ? m_grades.tableAsShown(grade.grado) : std::optional<TablaRegistros>();
    if (shown) {
        registros = *shown;
    } else if (const auto failure = ArchivoGrado(archivo).leerTabla(registros)) {
        // Shown on the count line rather than in a dialog: it comes back with every reload.
        m_missing->hide();
        // On failure the model, summary and chart are emptied, so nothing from the previous grade
        // stays on view.
        m_model->setAlumnos({});
        m_resumen = ResumenGrupo{};
        m_chart->setResumen(m_resumen);
        m_count->setText(*failure);
        return false;
    }
    // An archived year's pupils are those who sat in its slots then.
    const QDate dia = !m_curso.isEmpty() && m_history ? m_history->diaDelCurso(m_curso) : QDate::currentDate();
    m_model->setAlumnos(
        ResultadosGrupo::calcular(grade.grado, archivo, registros, m_history, QLocale(), m_referencia, dia));
    // New pupils mean new text widths, so the column measurements are taken again.
    m_cellWidths.clear();
    m_resumen = resumir(m_model->alumnos());
    m_chart->setResumen(m_resumen);
    updateCount();
    // The panel follows the new data for whatever row is current.
    showSelectedPupil();
    tellMissingFile(grade, archivo, shown.has_value());
    return true;
}

void ResultsScreen::tellMissingFile(const GradeTab& grade, const QString& archivo, bool shown)
{
    // A grade never opened has no file yet and no pupils in the history either: only a file gone is told.
    const int known = !shown && m_curso.isEmpty() && !QFileInfo::exists(archivo) && m_history && m_history->disponible()
                          ? int(m_history->recuerdos(archivo, m_referencia, QDate::currentDate()).size())
                          : 0;
    if (known == 0) {
        m_missing->hide();
        return;
    }
    const QString name = QFileInfo(archivo).fileName();
    QString text = QStringLiteral("Falta el archivo %1; el historial conoce a %2 de este grado.")
                       .arg(name, known == 1 ? QStringLiteral("1 alumno") : QStringLiteral("%1 alumnos").arg(known));
    const std::optional<CopiaSeguridad::CopiaConGrado> copy = CopiaSeguridad::ultimaConGrado(dataFolder(), grade.grado);
    if (copy) {
        text +=
            QStringLiteral(" La última copia está en %1: «%2», del %3, con %4.")
                .arg(QLatin1String(CopiaSeguridad::CarpetaCopiasAnteriores), QFileInfo(copy->ruta).fileName(),
                     QLocale(QLocale::Spanish, QLocale::Spain)
                         .toString(copy->contenido.fecha.toLocalTime(), QStringLiteral("d 'de' MMMM 'de' yyyy")),
                     copy->alumnos == 1 ? QStringLiteral("1 alumno") : QStringLiteral("%1 alumnos").arg(copy->alumnos));
    } else {
        text += QStringLiteral(" No hay ninguna copia suya en %1: si tiene una copia de seguridad, restáurela con "
                               "Archivo › Restaurar copia.")
                    .arg(QLatin1String(CopiaSeguridad::CarpetaCopiasAnteriores));
    }
    m_missingText->setText(text);
    // The restore button shows only when a copy holding this grade exists.
    m_missing->findChild<QWidget*>(QStringLiteral("cmdRecuperarArchivo"))->setVisible(copy.has_value());
    m_missing->show();
}

void ResultsScreen::restoreMissingFile()
{
    const GradeTab& grade = shownTab();
    const QString archivo = fileOf(grade);
    const QString name = QFileInfo(archivo).fileName();
    const std::optional<CopiaSeguridad::CopiaConGrado> copy = CopiaSeguridad::ultimaConGrado(dataFolder(), grade.grado);
    // If the copy is gone or the file has come back meanwhile, a reload brings the strip up to
    // date, with no question asked.
    if (!copy || QFileInfo::exists(archivo)) {
        reload();
        return;
    }
    const QString when =
        QLocale(QLocale::Spanish, QLocale::Spain)
            .toString(copy->contenido.fecha.toLocalTime(), QStringLiteral("d 'de' MMMM 'de' yyyy, HH:mm"));
    const QString pupils =
        copy->alumnos == 1 ? QStringLiteral("1 alumno") : QStringLiteral("%1 alumnos").arg(copy->alumnos);
    if (!Dialogs::askYesNo(this, Title,
                           QStringLiteral("¿Recuperar %1 de la copia del %2? Vuelve con sus %3 tal como estaban "
                                          "entonces; los demás grados y el historial no cambian.")
                               .arg(name, when, pupils)))
        return;
    // A returned string is the failure to show; either way the reload below re-reads the grade and
    // updates the strip.
    if (const auto failure = CopiaSeguridad::restaurarGrado(copy->contenido, dataFolder(), grade.grado))
        Dialogs::showError(this, Title, *failure);
    else
        Dialogs::showInformation(
            this, Title, QStringLiteral("Se ha recuperado %1 con %2 de la copia del %3.").arg(name, pupils, when));
    reload();
}

void ResultsScreen::reload()
{
    // A failed read has already put its message on the count line; nothing is fitted.
    if (!readClass())
        return;
    // Until the teacher moves the bar, the chart gives way to a larger class.
    if (!m_splitChosen)
        shareHeight(true);
    fitColumns();
}

void ResultsScreen::gradeChanged(int grado)
{
    // A change to another grade needs nothing until its tab is shown.
    if (grado == this->grado())
        reload();
}

void ResultsScreen::setPendingEvaluations(int count)
{
    m_pending->setText(count == 1 ? QStringLiteral("1 evaluación sin guardar en el historial")
                                  : QStringLiteral("%1 evaluaciones sin guardar en el historial").arg(count));
    // A count of zero hides the line.
    m_pending->setVisible(count > 0);
}

void ResultsScreen::updateCount()
{
    const int evaluated = m_resumen.evaluados[std::size_t(Grupo::Todos)];
    // For example: "25 alumnos · 20 evaluados", and with a search under way " · 3 encontrados" is
    // added.
    QString text = QStringLiteral("%1 %2 · %3 %4")
                       .arg(m_resumen.alumnos)
                       .arg(m_resumen.alumnos == 1 ? QStringLiteral("alumno") : QStringLiteral("alumnos"))
                       .arg(evaluated)
                       .arg(evaluated == 1 ? QStringLiteral("evaluado") : QStringLiteral("evaluados"));
    if (!m_search->text().isEmpty())
        text += QStringLiteral(" · %1 %2")
                    .arg(m_filter->rowCount())
                    .arg(m_filter->rowCount() == 1 ? QStringLiteral("encontrado") : QStringLiteral("encontrados"));
    m_count->setText(text);
}

void ResultsScreen::storeSexo(int numero, const QString& nombre, std::optional<Sexo> sexo)
{
    if (!m_history) {
        Dialogs::showError(this, Title,
                           QStringLiteral("El sexo no se puede guardar: no hay base de datos de resultados."));
        return;
    }
    // A grade screen's callback, if given, stores it there; otherwise it goes straight to the
    // history.
    if (m_grades.fijarSexo)
        m_grades.fijarSexo(this, shownTab().archivo, numero, nombre, sexo);
    else if (const auto failure = m_history->fijarSexo(shownTab().archivo, numero, nombre, sexo))
        Dialogs::showError(this, Title, *failure);
    reload();
}

void ResultsScreen::openRow(const QModelIndex& index)
{
    // An archived year has no grade screen.
    if (!index.isValid() || !m_curso.isEmpty())
        return;
    // NumeroRole gives the pupil's number through the filter, whatever the row's place.
    m_grades.openPupil(grado(), index.data(ResultsTableModel::NumeroRole).toInt());
}

void ResultsScreen::showSelectedPupil()
{
    const QModelIndex current = m_table->currentIndex();
    // With no current row, numero 0 is looked for; if no pupil matches, the panel shows nobody.
    const int numero = current.isValid() ? current.data(ResultsTableModel::NumeroRole).toInt() : 0;
    for (const ResultadoAlumno& alumno : m_model->alumnos()) {
        if (alumno.numero == numero) {
            m_pupilPanel->showPupil(alumno.nombre,
                                    m_history && alumno.alumno != 0 ? m_history->evaluacionesDe(alumno.alumno)
                                                                    : QList<HistorialEvaluaciones::Evaluacion>(),
                                    alumno.nacimiento);
            return;
        }
    }
    m_pupilPanel->showPupil({}, {});
}

QMenu* ResultsScreen::rowMenu(int numero)
{
    // clear() leaves the submenus themselves behind.
    qDeleteAll(m_rowMenu->findChildren<QMenu*>(Qt::FindDirectChildrenOnly));
    m_rowMenu->clear();
    const auto row = std::find_if(m_model->alumnos().cbegin(), m_model->alumnos().cend(),
                                  [numero](const ResultadoAlumno& a) { return a.numero == numero; });
    QMenu* join = m_rowMenu->addMenu(QStringLiteral("Unir con otro alumno"));
    join->setObjectName(QStringLiteral("mnuUnir"));
    if (!m_curso.isEmpty()) {
        join->setEnabled(false);
        join->setToolTip(QStringLiteral("Un curso guardado no se cambia"));
        return m_rowMenu;
    }
    // With no history, no such row, or a pupil the history has not stored, the entry is disabled
    // with a reason.
    if (!m_history || row == m_model->alumnos().cend() || row->alumno == 0) {
        join->setEnabled(false);
        join->setToolTip(QStringLiteral("KEVRA1 aún no tiene guardado nada de %1")
                             .arg(segunSexo(row == m_model->alumnos().cend() ? std::nullopt : row->sexo,
                                            QStringLiteral("este alumno"), QStringLiteral("esta alumna"))));
        return m_rowMenu;
    }
    // The names most alike first, and only a handful: the one the teacher means is among them.
    constexpr int Shown = 15;
    const QString folded = NombreAlumno::plegado(row->nombre);
    QList<std::pair<int, HistorialEvaluaciones::Alumno>> others;
    for (const HistorialEvaluaciones::Alumno& other : m_history->alumnos())
        if (other.id != row->alumno)
            others.append({NombreAlumno::distancia(folded, NombreAlumno::plegado(other.nombre)), other});
    // stable_sort keeps the history's own order among equal distances.
    std::stable_sort(others.begin(), others.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (qsizetype i = 0; i < std::min<qsizetype>(Shown, others.size()); ++i) {
        const HistorialEvaluaciones::Alumno other = others[i].second;
        const QString where =
            other.archivo.isEmpty()
                ? QString()
                : QStringLiteral(" (%1, %2, registro %3)").arg(other.curso, other.archivo).arg(other.numero);
        // Copied into the action, so the join still knows the pupil after a reload has replaced
        // the model's list.
        const ResultadoAlumno queda = *row;
        join->addAction(other.nombre.trimmed() + where, this, [this, queda, other] { joinPupils(queda, other); });
    }
    // A history holding nobody else leaves the submenu disabled.
    join->setEnabled(!join->isEmpty());
    return m_rowMenu;
}

void ResultsScreen::joinPupils(const ResultadoAlumno& queda, const HistorialEvaluaciones::Alumno& seVa)
{
    const QString question =
        QStringLiteral("¿Son %1 y %2 el mismo alumno?\nSi responde que sí, quedan como un solo alumno, %1, con las "
                       "evaluaciones de los dos. Esto no se puede deshacer.")
            .arg(queda.nombre.trimmed(), seVa.nombre.trimmed());
    if (!Dialogs::askYesNo(this, Title, question))
        return;
    // As with sexo, a grade screen's callback, when given, does the join; otherwise the history
    // does it directly.
    if (m_grades.unir)
        m_grades.unir(this, queda.alumno, seVa.id);
    else if (const auto failure = m_history->unir(queda.alumno, seVa.id))
        Dialogs::showError(this, Title, *failure);
    reload();
}

void ResultsScreen::makeBackup()
{
    backupFlow().makeCopy();
}

void ResultsScreen::restoreBackup()
{
    backupFlow().restoreCopy();
}

void ResultsScreen::exportSelectedPupil()
{
    if (const auto pupil = selectedPupil())
        pupilDataFlow().exportData(*pupil);
}

void ResultsScreen::eraseSelectedPupil()
{
    if (const auto pupil = selectedPupil())
        pupilDataFlow().erase(*pupil);
}

BackupFlow ResultsScreen::backupFlow()
{
    QMap<int, QString> names;
    for (const GradeTab& tab : std::as_const(m_grades.tabs))
        names.insert(tab.grado, tab.label);
    // A fresh flow on each call, given the grade names by number and a reload for when it has
    // changed data.
    return BackupFlow(this, dataFolder(), names, m_grades.closeGradeScreens, [this] { reload(); });
}

PupilDataFlow ResultsScreen::pupilDataFlow()
{
    return PupilDataFlow(this, m_history, dataFolder(), m_grades.closeGradeScreens, [this] { reload(); });
}

std::optional<PupilDataFlow::Pupil> ResultsScreen::selectedPupil()
{
    const QModelIndex current = m_table->currentIndex();
    const int numero = current.isValid() ? current.data(ResultsTableModel::NumeroRole).toInt() : 0;
    for (const ResultadoAlumno& alumno : m_model->alumnos())
        if (alumno.numero == numero && !alumno.nombre.trimmed().isEmpty())
            return PupilDataFlow::Pupil{alumno, shownTab().archivo, shownTab().label};
    Dialogs::showError(this, QStringLiteral("Alumno"), QStringLiteral("Elija primero un alumno en la tabla."));
    return std::nullopt;
}

QString ResultsScreen::dataFolder() const
{
    // All grades' files share one folder, that of the first tab. With no tabs, the relative name
    // resolves against the working directory.
    return QFileInfo(m_grades.tabs.isEmpty() ? QStringLiteral("cuarto.dat") : m_grades.tabs.first().archivo)
        .absolutePath();
}

QString ResultsScreen::fileOf(const GradeTab& tab) const
{
    if (m_curso.isEmpty())
        return tab.archivo;
    // An archived year keeps each grade's file under the same name in that year's folder.
    return QDir(NuevoCurso::carpetaDelCurso(dataFolder(), m_curso)).filePath(QFileInfo(tab.archivo).fileName());
}

void ResultsScreen::refreshYears()
{
    // Quiet while the list is rebuilt, so clearing and refilling it sends no index changes.
    const QSignalBlocker quiet(m_year);
    m_year->clear();
    m_year->addItem(QStringLiteral("Curso actual"), QString());
    for (const QString& curso : CursosArchivados::lista(dataFolder()))
        m_year->addItem(curso, curso);
    // A year removed meanwhile gives way to the current one; the caller reads the grade afresh.
    const int shown = m_year->findData(m_curso);
    // A year no longer listed falls back to the current one, index 0.
    if (shown < 0)
        m_curso.clear();
    m_year->setCurrentIndex(std::max(shown, 0));
    // An archived year is read-only in the model and in every action that writes.
    m_model->setReadOnly(!m_curso.isEmpty());
    for (QWidget* writer : std::as_const(m_writers))
        writer->setEnabled(m_curso.isEmpty());
    for (QAction* writer : {m_menuBar->importar, m_menuBar->nuevoCurso})
        writer->setEnabled(m_curso.isEmpty());
    m_archived->setText(QStringLiteral("Curso %1, terminado: solo se puede consultar").arg(m_curso));
    m_archived->setVisible(!m_curso.isEmpty());
    // The first showing sizes the list to the years it finds; from then on it follows them. Asked for sooner, the
    // following costs the first frame the making of the list's popup.
    if (m_shownBefore && m_year->sizeAdjustPolicy() != QComboBox::AdjustToContents)
        m_year->setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void ResultsScreen::showCurso(const QString& curso)
{
    // An unknown year is ignored, leaving the current choice.
    if (m_year->findData(curso) < 0)
        return;
    m_curso = curso;
    refreshYears();
    reload();
}

void ResultsScreen::importList()
{
    const QString fileName = Dialogs::openFileName(
        this, QStringLiteral("Importar lista de clase"), QDir::homePath(),
        QStringLiteral("Listas de clase (*.csv *.txt *.xls *.xlsx *.ods);;Todos los archivos (*)"));
    // Cancelled: nothing is read.
    if (fileName.isEmpty())
        return;
    ListaClase lista = ListaClase::leer(fileName);
    if (!lista.error().isEmpty()) {
        Dialogs::showError(this, Title, lista.error());
        return;
    }
    const QString folder = dataFolder();
    // The dialog asks for a plan with each change of rows, against the data folder and the history
    // as it is then.
    auto* dialog = new ImportDialog(
        std::move(lista), fileName,
        [this, folder](const QList<FilaLista>& filas) { return ImportacionLista::planear(filas, folder, m_history); },
        this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::accepted, this, [this, dialog] { writeImport(dialog->filas()); });
    dialog->open();
}

void ResultsScreen::writeImport(QList<FilaLista> filas)
{
    // A grade open on its screen holds its lock and its own table: the teacher settles its changes first, then the
    // screen takes the list's rows and saves them as its "Salir" does, so nothing it shows is written over later.
    ImportacionLista::GradosAbiertos open;
    for (const GradeTab& tab : m_grades.tabs) {
        const bool listed = std::any_of(filas.cbegin(), filas.cend(), [&tab](const FilaLista& fila) {
            return !fila.omitida() && fila.grado == tab.grado;
        });
        // Grades are skipped when no row of the list is for them, when their number is outside 1
        // to 6 (the slots of open), or when no grade screen holds them open.
        if (!listed || tab.grado < 1 || tab.grado > 6 || !m_grades.tableAsShown || !m_grades.tableAsShown(tab.grado))
            continue;
        // If the teacher does not settle a grade's unsaved changes, the whole import stops before
        // anything is written.
        if (!m_grades.settleUnsaved || !m_grades.saveTable || !m_grades.settleUnsaved(tab.grado))
            return;
        const std::optional<TablaRegistros> shown = m_grades.tableAsShown(tab.grado);
        if (!shown)
            continue; // closed meanwhile: its file is all there is
        // Slot grado − 1: grade 4 goes in slot 3. The import then writes that grade through the
        // grade screen's own save.
        open[std::size_t(tab.grado - 1)] =
            ImportacionLista::GradoAbierto{*shown, [this, grado = tab.grado](const TablaRegistros& tabla) {
                                               return m_grades.saveTable(grado, tabla);
                                           }};
    }
    const QString folder = dataFolder();
    std::optional<HistorialEvaluaciones> own;
    HistorialEvaluaciones* history = m_history;
    // With no history open, a temporary one is opened in the data folder for this import; it is
    // closed when the function returns.
    if (!history)
        history = &own.emplace(QDir(folder).filePath(HistorialEvaluaciones::nombreArchivo()));
    ImportacionLista::Resumen resumen;
    if (const auto failure = ImportacionLista::importar(filas, folder, *history, resumen, open))
        Dialogs::showError(this, Title, *failure);
    else
        Dialogs::showInformation(this, Title, ImportacionLista::textoResumen(resumen));
    reload();
}

void ResultsScreen::exportTable()
{
    const QString grade = shownTab().label;
    QString filter = XlsxFilter;
    QString fileName = Dialogs::saveFileName(this, QStringLiteral("Exportar la tabla de %1").arg(grade),
                                             SaveFolder::filePath(grade + QStringLiteral(".xlsx")),
                                             XlsxFilter + QStringLiteral(";;") + CsvFilter, &filter);
    if (fileName.isEmpty())
        return;
    QString suffix = QFileInfo(fileName).suffix().toLower();
    // An unknown suffix is added rather than replaced. With the CSV filter, "clase" becomes
    // "clase.csv", while "clase.txt" with the xlsx filter becomes "clase.txt.xlsx".
    if (suffix != QLatin1String("xlsx") && suffix != QLatin1String("csv")) {
        suffix = filter == CsvFilter ? QStringLiteral("csv") : QStringLiteral("xlsx");
        fileName += QLatin1Char('.') + suffix;
    }
    const auto failure =
        suffix == QLatin1String("csv")
            ? ExportarTabla::csv(fileName, m_model->alumnos(), QLocale())
            : ExportarTabla::xlsx(fileName, QStringLiteral("Resultados %1").arg(grade), m_model->alumnos());
    if (failure) {
        Dialogs::showError(this, Title, *failure);
        return;
    }
    Dialogs::showSaved(
        this, Title, QStringLiteral("Se guardó la tabla de %1 en «%2».").arg(grade, QDir::toNativeSeparators(fileName)),
        QFileInfo(fileName).absolutePath());
}

void ResultsScreen::printSheets()
{
    const GradeTab& grade = shownTab();
    const PrintDocument document{.pages = m_grades.sheets(grade.grado, m_model->alumnos()),
                                 .name = grade.label + QStringLiteral(" - hojas de evaluación"),
                                 .what = QStringLiteral("las hojas de evaluación"),
                                 .plural = true};
    // No evaluated pupil means no pages, and the teacher is told instead of getting an empty print
    // job.
    if (document.pages.isEmpty()) {
        Dialogs::showError(
            this, Title,
            QStringLiteral("En %1 no hay ningún alumno evaluado: no hay hojas que imprimir.").arg(grade.label));
        return;
    }
    printThroughDialog(*this, document);
}

void ResultsScreen::printList()
{
    const QString grade = shownTab().label;
    const PrintDocument document{
        .pages = ClassListDrawing::pages(grade, QDate::currentDate(), m_model->alumnos(), m_resumen),
        .name = grade + QStringLiteral(" - lista del grupo"),
        .orientation = QPageLayout::Landscape,
        .what = QStringLiteral("la lista del grupo")};
    // The list is drawn for today's date with the summary already computed.
    printThroughDialog(*this, document);
}

void ResultsScreen::familyReports()
{
    const GradeTab& grade = shownTab();
    QSet<int> selected;
    // Selected rows are turned into pupil numbers, which do not depend on sort or search.
    for (const QModelIndex& index : m_table->selectionModel()->selectedRows())
        selected.insert(index.data(ResultsTableModel::NumeroRole).toInt());
    FamilyReports::start(*this,
                         {.grado = grade.grado,
                          .label = grade.label,
                          .alumnos = m_model->alumnos(),
                          .selected = selected,
                          .history = m_history,
                          .centro = m_history && m_history->disponible() ? m_history->datosCentro() : DatosCentro(),
                          .referencia = m_referencia});
}

void ResultsScreen::turnToLastUsedGrade()
{
    const int last = m_grades.lastUsed ? m_grades.lastUsed() : 0;
    // Quietly: the caller reads the grade once it is turned to.
    const QSignalBlocker quiet(m_tabs);
    // Turned to the first tab before anything else, so a grade that no tab holds (0 without the
    // callback) leaves the first grade shown.
    m_tabs->setCurrentIndex(0);
    showGrado(last);
}

void ResultsScreen::showEvent(QShowEvent* event)
{
    // Brought back from the menu: the grade used meanwhile, read afresh. The first showing is on the grade the
    // screen was made on.
    if (!event->spontaneous()) {
        if (m_shownBefore)
            turnToLastUsedGrade();
        refreshYears();
        // Opening and checking the history takes longer than the table: the teacher sees the class first.
        if (!m_shownBefore && !m_history && m_grades.history) {
            m_historyAfterPaint = true;
            installEventFilter(this);
        }
        // The first showing fits the window to the class, and with it the columns and the chart.
        const QScreen* display = m_shownBefore ? nullptr : screen();
        if (display)
            readClass();
        else
            reload();
        // Showing also activates the window; this flag stops that activation from reading the
        // class a second time.
        m_justShown = true;
        if (display)
            fitWithin(display->availableGeometry());
    }
    // Set after the block, so a first showing that is spontaneous still counts as the first.
    m_shownBefore = true;
    Form::showEvent(event);
}

void ResultsScreen::changeEvent(QEvent* event)
{
    // Back from a grade screen, the grade may have been saved or opened meanwhile.
    if (event->type() == QEvent::ActivationChange) {
        // The first activation after a showing is skipped, and the flag is cleared on any
        // activation change.
        if (isActiveWindow() && !m_justShown)
            reload();
        m_justShown = false;
    }
    Form::changeEvent(event);
}
