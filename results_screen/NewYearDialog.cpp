/*
 * Shows the planned new school year in six tabs, one table per grade, and plans it again each time
 * a «Repite» tick changes. The constructor builds the tables and shows the first plan. A tick goes
 * through ticked, which adds or removes the pupil's number in m_repiten for that grade and calls
 * showPlan. showPlan asks the planner for a fresh plan and rebuilds every table, with the table's
 * signals blocked so the rebuild does not loop back into ticked. The start button is enabled only
 * while the plan gives no refusal text.
 */
#include "results_screen/NewYearDialog.h"

#include "forms/DialogButtons.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The column order shared by all six tables; ColumnCount is used as the number of columns when
// each table is made.
enum Column { NumberColumn, NameColumn, RepeatColumn, WhereColumn, ColumnCount };

// The first matching case wins: a gradoDestino of 0 is read as leaving before numeroDestino is
// looked at. For example, a pupil of 3º with repite set and numeroDestino 5 reads «Se queda en 3º
// (número 5)».
QString whereTo(int grado, const NuevoCurso::Alumno& alumno)
{
    if (alumno.gradoDestino == 0)
        return QStringLiteral("Termina sexto: deja el colegio");
    if (alumno.numeroDestino == 0)
        return QStringLiteral("No cabe en %1º").arg(grado);
    if (alumno.repite)
        return QStringLiteral("Se queda en %1º (número %2)").arg(grado).arg(alumno.numeroDestino);
    return QStringLiteral("Pasa a %1º (número %2)").arg(alumno.gradoDestino).arg(alumno.numeroDestino);
}

} // namespace

NewYearDialog::NewYearDialog(Planner planner, QWidget* parent) : QDialog(parent), m_planner(std::move(planner))
{
    setObjectName(QStringLiteral("dlgNuevoCurso"));
    setWindowTitle(QStringLiteral("Nuevo curso"));

    auto* layout = new QVBoxLayout(this);
    m_years = new QLabel(this);
    m_years->setObjectName(QStringLiteral("lblCursos"));
    m_years->setWordWrap(true);
    layout->addWidget(m_years);

    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabGradosCurso"));
    for (int grado = 1; grado <= 6; ++grado) {
        auto* table = new QTableWidget(0, ColumnCount, tabs);
        table->setObjectName(QStringLiteral("tblGrado%1").arg(grado));
        table->setHorizontalHeaderLabels({QStringLiteral("Nº"), QStringLiteral("Alumno"), QStringLiteral("Repite"),
                                          QStringLiteral("En el nuevo curso")});
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setStretchLastSection(true);
        // Capturing grado lets each table report ticks for its own grade; itemChanged fires for
        // any column, and ticked filters out all but the «Repite» one.
        connect(table, &QTableWidget::itemChanged, this,
                [this, grado](QTableWidgetItem* item) { ticked(grado, item); });
        tabs->addTab(table, QStringLiteral("%1º").arg(grado));
        // m_grades runs from index 0 for 1º to index 5 for 6º, the same offset ticked and showPlan
        // use.
        m_grades[std::size_t(grado - 1)] = table;
    }
    layout->addWidget(tabs, 1);

    m_refusal = new QLabel(this);
    m_refusal->setObjectName(QStringLiteral("lblRechazo"));
    m_refusal->setWordWrap(true);
    QPalette red = m_refusal->palette();
    red.setColor(QPalette::WindowText, Qt::darkRed);
    m_refusal->setPalette(red);
    layout->addWidget(m_refusal);

    m_accept = DialogButtons::add(this, layout, QStringLiteral("&Empezar el nuevo curso"));

    resize(760, 560);
    // Fills the tables with the ticks m_repiten holds when the dialog is built.
    showPlan();
}

void NewYearDialog::ticked(int grado, QTableWidgetItem* item)
{
    if (item->column() != RepeatColumn)
        return;
    // The row is rebuilt on each plan, so the pupil is identified by the numero showPlan stored in
    // the item's UserRole, not by the row position.
    const int numero = item->data(Qt::UserRole).toInt();
    // A set, so ticking a number already present or unticking one that is absent leaves it
    // unchanged.
    QSet<int>& repiten = m_repiten[std::size_t(grado - 1)];
    if (item->checkState() == Qt::Checked)
        repiten.insert(numero);
    else
        repiten.remove(numero);
    // Plans again from scratch so that every row's destination follows the new ticks, not only the
    // ticked row.
    showPlan();
}

void NewYearDialog::showPlan()
{
    // Without a planner a default-constructed Plan is shown in its place.
    const NuevoCurso::Plan plan = m_planner ? m_planner(m_repiten) : NuevoCurso::Plan{};
    m_years->setText(QStringLiteral("Termina el curso %1 y empieza el %2. Cada alumno pasa al grado siguiente con su "
                                    "número; sus pruebas y resultados se vacían y su edad sube un año. Los de sexto "
                                    "dejan el colegio y primero empieza vacío. Marque «Repite» para que un alumno se "
                                    "quede en su grado. El curso %1 queda guardado tal como está, y antes se hace una "
                                    "copia de los datos.")
                         .arg(plan.cursoTerminado, plan.cursoNuevo));
    for (int grado = 1; grado <= 6; ++grado) {
        QTableWidget* table = m_grades[std::size_t(grado - 1)];
        // Creating items and setting their check states would emit itemChanged and call ticked,
        // and so showPlan, from inside this loop; the blocker silences the table until the end of
        // this iteration.
        const QSignalBlocker quiet(table);
        const QList<NuevoCurso::Alumno>& alumnos = plan.alumnos[std::size_t(grado - 1)];
        table->setRowCount(int(alumnos.size()));
        for (int row = 0; row < int(alumnos.size()); ++row) {
            const NuevoCurso::Alumno& alumno = alumnos[row];
            auto* repeat = new QTableWidgetItem;
            repeat->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
            repeat->setCheckState(alumno.repite ? Qt::Checked : Qt::Unchecked);
            repeat->setData(Qt::UserRole, alumno.numero);
            table->setItem(row, NumberColumn, new QTableWidgetItem(QString::number(alumno.numero)));
            table->setItem(row, NameColumn, new QTableWidgetItem(alumno.nombre));
            table->setItem(row, RepeatColumn, repeat);
            auto* where = new QTableWidgetItem(whereTo(grado, alumno));
            // Only the «No cabe» case of whereTo is painted red: a destination grade but no number
            // in it.
            if (alumno.gradoDestino != 0 && alumno.numeroDestino == 0)
                where->setForeground(Qt::darkRed);
            table->setItem(row, WhereColumn, where);
        }
        table->resizeColumnsToContents();
    }
    m_refusal->setText(plan.rechazo);
    m_refusal->setVisible(!plan.rechazo.isEmpty());
    // The start button follows the refusal text: any refusal disables it, and an empty one enables
    // it again.
    m_accept->setEnabled(plan.rechazo.isEmpty());
}
