#pragma once
// Every message the program shows goes through here, so that tests can answer them
// without a dialog ever blocking.

#include <QString>

#include <functional>

class QWidget;

namespace dialogs {

// An error message with one "Aceptar" button.
void showError(QWidget* parent, const QString& title, const QString& text);

// Tests route the messages to a function of their own; an empty function restores the dialog.
using ErrorHook = std::function<void(const QString& title, const QString& text)>;
void setErrorHook(ErrorHook hook);

} // namespace dialogs
