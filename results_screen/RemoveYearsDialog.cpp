/*
 * Builds the dialog that asks how many recent school years to keep. It lists the archived years
 * passed in, offers a spin box that starts at six, and has accept and cancel buttons. After the
 * dialog is accepted, the caller reads yearsKept(); the dialog itself removes nothing.
 */
#include "results_screen/RemoveYearsDialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// What the teacher is offered first: enough for a pupil's whole primary school.
constexpr int YearsKeptFirst = 6;

} // namespace

RemoveYearsDialog::RemoveYearsDialog(const QStringList& archived, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgQuitarCursos"));
    setWindowTitle(QStringLiteral("Quitar cursos antiguos"));

    auto* layout = new QVBoxLayout(this);
    // With no archived years, the label says there is none instead of showing an empty list.
    auto* saved = new QLabel(archived.isEmpty()
                                 ? QStringLiteral("No hay ningún curso guardado.")
                                 : QStringLiteral("Cursos guardados: %1.").arg(archived.join(QStringLiteral(", "))),
                             this);
    saved->setObjectName(QStringLiteral("lblCursosGuardados"));
    saved->setWordWrap(true);
    layout->addWidget(saved);

    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Conservar los cursos de los últimos"), this);
    m_years = new QSpinBox(this);
    m_years->setObjectName(QStringLiteral("spnCursos"));
    // At least one year is always kept, so the current one can never be asked away; the most is
    // 30.
    m_years->setRange(1, 30);
    m_years->setValue(YearsKeptFirst);
    m_years->setSuffix(QStringLiteral(" años"));
    // The buddy makes the label's Alt+C move focus to the spin box.
    label->setBuddy(m_years);
    row->addWidget(label);
    row->addWidget(m_years);
    row->addStretch();
    layout->addLayout(row);
    auto* note = new QLabel(QStringLiteral("Se quitan los archivos de los cursos más antiguos. Las evaluaciones del "
                                           "historial no se borran."),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* accept = buttons->addButton(QStringLiteral("&Quitar los más antiguos"), QDialogButtonBox::AcceptRole);
    accept->setObjectName(QStringLiteral("cmdAceptar"));
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    // Default and auto-default let Enter accept from the spin box, which the header's Enter
    // behaviour relies on.
    accept->setDefault(true);
    accept->setAutoDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Focus starts in the spin box, so the teacher can type a number and press Enter.
    m_years->setFocus();
}

int RemoveYearsDialog::yearsKept() const
{
    return m_years->value();
}
