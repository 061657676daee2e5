/*
 * Asks for a password either to seal a new copy, typed twice and allowed to be empty, or to open a
 * sealed copy, typed once and not empty. ask is the entry point: when a hook is installed its
 * answer is returned and no dialog is shown; otherwise the dialog runs modally. accept checks the
 * fields and keeps the dialog open with a red message until they pass. Cancelling gives no value
 * at all, which differs from the empty string that means no password when sealing.
 */
#include "results_screen/PasswordDialog.h"

#include "forms/DialogButtons.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Function-local static shared by ask and setHook; it starts empty, so the real dialog is used
// until a hook is set.
PasswordDialog::Hook& installedHook()
{
    static PasswordDialog::Hook hook;
    return hook;
}

QLabel* wrapped(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

PasswordDialog::PasswordDialog(Purpose purpose, bool removable, QWidget* parent) : QDialog(parent), m_purpose(purpose)
{
    setObjectName(QStringLiteral("dlgContrasena"));
    setWindowTitle(QStringLiteral("Contraseña de la copia"));
    auto* layout = new QVBoxLayout(this);
    if (purpose == Purpose::Seal) {
        layout->addWidget(wrapped(QStringLiteral("Con una contraseña, nadie que no la sepa podrá leer los datos de los "
                                                 "alumnos de esta copia. Déjela en blanco para guardarla sin "
                                                 "contraseña. Si la olvida, la copia no se podrá restaurar."),
                                  this));
        if (removable) {
            QLabel* advice = wrapped(QStringLiteral("La copia va a una memoria USB o un disco extraíble, que se pierde "
                                                    "con facilidad: le recomendamos mucho ponerle una contraseña."),
                                     this);
            advice->setObjectName(QStringLiteral("lblExtraible"));
            QFont bold = advice->font();
            bold.setBold(true);
            advice->setFont(bold);
            layout->addWidget(advice);
        }
    } else {
        layout->addWidget(
            wrapped(QStringLiteral("Esta copia está protegida. Escriba la contraseña con la que se hizo."), this));
    }

    auto* form = new QFormLayout;
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("txtContrasena"));
    m_password->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("&Contraseña:"), m_password);
    // m_repeat exists only when sealing and stays null when opening; accept relies on that null to
    // skip the comparison.
    if (purpose == Purpose::Seal) {
        m_repeat = new QLineEdit(this);
        m_repeat->setObjectName(QStringLiteral("txtRepetir"));
        m_repeat->setEchoMode(QLineEdit::Password);
        form->addRow(QStringLiteral("&Repítala:"), m_repeat);
    }
    layout->addLayout(form);

    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("lblProblema"));
    // Hidden until accept finds a problem, so a first-time dialog shows no empty red line.
    m_problem->setStyleSheet(QStringLiteral("color: #a00000"));
    m_problem->hide();
    layout->addWidget(m_problem);

    DialogButtons::add(this, layout, QStringLiteral("Aceptar"));
    m_password->setFocus();
}

QString PasswordDialog::password() const
{
    return m_password->text();
}

// Open rejects an empty password; Seal rejects two different texts, while two empty fields pass as
// no password. For example, sealing with «abc» and «abd» shows the mismatch message and the dialog
// stays open; only when problem stays empty does QDialog::accept close it.
void PasswordDialog::accept()
{
    QString problem;
    if (m_purpose == Purpose::Open && m_password->text().isEmpty())
        problem = QStringLiteral("Escriba la contraseña de la copia.");
    else if (m_repeat && m_password->text() != m_repeat->text())
        problem = QStringLiteral("Las dos contraseñas no son iguales. Escríbalas otra vez.");
    if (problem.isEmpty()) {
        QDialog::accept();
        return;
    }
    m_problem->setText(problem);
    m_problem->show();
    // Selecting the text lets the teacher simply type over the rejected password.
    m_password->selectAll();
    m_password->setFocus();
}

std::optional<QString> PasswordDialog::ask(QWidget* parent, Purpose purpose, bool removable)
{
    // A non-empty hook answers in the dialog's place, and its result is returned unchanged; the
    // parent is not used.
    if (installedHook())
        return installedHook()(purpose, removable);
    PasswordDialog dialog(purpose, removable, parent);
    // Esc or any other rejection gives nullopt, so the caller can tell a cancel from an empty
    // password.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.password();
}

void PasswordDialog::setHook(Hook hook)
{
    // Assigning an empty function makes the hook test in ask false again, bringing the real dialog
    // back.
    installedHook() = std::move(hook);
}
