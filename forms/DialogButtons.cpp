/*
 * Builds a dialog's closing button row in one call and adds it to the end of the given layout,
 * returning the accepting button.
 */
#include "forms/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

QPushButton* DialogButtons::add(QDialog* dialog, QBoxLayout* layout, const QString& acceptText)
{
    auto* buttons = new QDialogButtonBox(dialog);
    QPushButton* accept = buttons->addButton(acceptText, QDialogButtonBox::AcceptRole);
    accept->setObjectName(QStringLiteral("cmdAceptar"));
    // Marked as the dialog's default, so Enter presses it unless another push button holds the
    // focus.
    accept->setDefault(true);
    accept->setAutoDefault(true);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancelar"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return accept;
}
