/*
 * Builds the family-reports dialog from two exclusive radio pairs. One pair chooses who gets a
 * report: all evaluated pupils or the selected rows. The other chooses what happens to the
 * reports: print them, or save one PDF per pupil. The caller reads selectedOnly() and toPdf()
 * after accept. The counts passed in both label the choices and decide whether Accept can be
 * pressed.
 */
#include "results_screen/ReportsDialog.h"

#include "forms/DialogButtons.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

ReportsDialog::ReportsDialog(const QString& gradeLabel, int evaluated, int selected, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgInformes"));
    setWindowTitle(QStringLiteral("Informes para las familias"));
    // Wide enough for the introduction to take two lines.
    setMinimumWidth(440);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("Un informe de una página para la familia de cada alumno de %1, con sus resultados, sus "
                       "niveles y cómo ha cambiado.")
            .arg(gradeLabel),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* pupils = new QGroupBox(QStringLiteral("Alumnos"), this);
    auto* pupilsLayout = new QVBoxLayout(pupils);
    auto* all = new QRadioButton(QStringLiteral("Todos los alumnos &evaluados (%1)").arg(evaluated), pupils);
    all->setObjectName(QStringLiteral("optEvaluados"));
    m_selected = new QRadioButton(QStringLiteral("Los alumnos &seleccionados en la tabla (%1)").arg(selected), pupils);
    m_selected->setObjectName(QStringLiteral("optSeleccionados"));
    // Without a selection the second choice cannot be picked at all.
    m_selected->setEnabled(selected > 0);
    // "All evaluated" is checked first, so a fresh dialog's Accept depends on evaluated alone.
    all->setChecked(true);
    pupilsLayout->addWidget(all);
    pupilsLayout->addWidget(m_selected);
    layout->addWidget(pupils);

    auto* output = new QGroupBox(QStringLiteral("Qué hacer con ellos"), this);
    auto* outputLayout = new QVBoxLayout(output);
    auto* print = new QRadioButton(QStringLiteral("&Imprimirlos"), output);
    print->setObjectName(QStringLiteral("optImprimir"));
    m_pdf = new QRadioButton(QStringLiteral("Guardar un &PDF de cada alumno en una carpeta"), output);
    m_pdf->setObjectName(QStringLiteral("optPdf"));
    // Printing is the choice preselected.
    print->setChecked(true);
    outputLayout->addWidget(print);
    outputLayout->addWidget(m_pdf);
    layout->addWidget(output);

    QPushButton* accept = DialogButtons::add(this, layout, QStringLiteral("Aceptar"));

    // Nothing to report on: the dialog still says so, but cannot be taken.
    const auto update = [this, all, accept, evaluated, selected] {
        // Example: evaluated 0 and selected 3 leaves Accept disabled until the teacher switches to
        // the selected rows.
        accept->setEnabled(all->isChecked() ? evaluated > 0 : selected > 0);
    };
    // The two buttons are exclusive in one group, so toggling either one fires the first button's
    // toggled; one connection covers both.
    connect(all, &QRadioButton::toggled, this, update);
    // Run once now, since no toggle has fired for the initial check.
    update();
}

bool ReportsDialog::selectedOnly() const
{
    return m_selected->isChecked();
}

bool ReportsDialog::toPdf() const
{
    return m_pdf->isChecked();
}
