/*
 * Shows each error as a modal critical box with its Ok button relabelled "Aceptar", unless a hook
 * set by setErrorHook takes the message instead.
 */
#include "Dialogs.h"

#include <QMessageBox>
#include <QPushButton>

namespace dialogs {

namespace {
ErrorHook& errorHook()
{
    // Built on first use; it stays empty until setErrorHook stores a function.
    static ErrorHook hook;
    return hook;
}
} // namespace

void showError(QWidget* parent, const QString& title, const QString& text)
{
    if (errorHook()) {
        errorHook()(title, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    box.exec();
}

void setErrorHook(ErrorHook hook)
{
    errorHook() = std::move(hook);
}

} // namespace dialogs
