#pragma once
// The row a dialog of the program ends with: its accepting button, the default one so that Enter takes it, and
// «Cancelar», which Esc presses too; named cmdAceptar and cmdCancelar for the checks that drive the program.

#include <QString>

class QBoxLayout;
class QDialog;
class QPushButton;

namespace DialogButtons {

// Adds the row at the end of layout, wired to the dialog's accept and reject; returns the accepting button.
QPushButton* add(QDialog* dialog, QBoxLayout* layout, const QString& acceptText);

} // namespace DialogButtons
