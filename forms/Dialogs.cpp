#include "forms/Dialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace Dialogs {

namespace {
ErrorHook& errorHook()
{
    static ErrorHook hook;
    return hook;
}
QuestionHook& questionHook()
{
    static QuestionHook hook;
    return hook;
}
UnsavedChangesHook& unsavedChangesHook()
{
    static UnsavedChangesHook hook;
    return hook;
}
SaveFileHook& saveFileHook()
{
    static SaveFileHook hook;
    return hook;
}
} // namespace

void showError(QWidget* parent, const QString& title, const QString& text)
{
    if (errorHook()) {
        errorHook()(title, text);
        return;
    }
    // The buttons' texts come from Qt's Spanish translation, which the application set-up installs.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void setErrorHook(ErrorHook hook)
{
    errorHook() = std::move(hook);
}

bool askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    if (questionHook())
        return questionHook()(title, text);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void setQuestionHook(QuestionHook hook)
{
    questionHook() = std::move(hook);
}

UnsavedChoice askUnsavedChanges(QWidget* parent, const QString& title, const QString& text)
{
    if (unsavedChangesHook())
        return unsavedChangesHook()(title, text);
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::NoButton, parent);
    QPushButton* save = box.addButton(QStringLiteral("&Guardar"), QMessageBox::AcceptRole);
    QPushButton* drop = box.addButton(QStringLiteral("&No guardar"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return UnsavedChoice::Save;
    if (box.clickedButton() == drop)
        return UnsavedChoice::Drop;
    return UnsavedChoice::Cancel;
}

void setUnsavedChangesHook(UnsavedChangesHook hook)
{
    unsavedChangesHook() = std::move(hook);
}

QString saveFileName(QWidget* parent, const QString& title, const QString& suggested, const QString& filter,
                     QString* selectedFilter)
{
    if (saveFileHook())
        return saveFileHook()(title, suggested);
    return QFileDialog::getSaveFileName(parent, title, suggested, filter, selectedFilter);
}

void setSaveFileHook(SaveFileHook hook)
{
    saveFileHook() = std::move(hook);
}

} // namespace Dialogs
