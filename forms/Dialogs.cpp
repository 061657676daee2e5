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
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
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
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
    box.button(QMessageBox::No)->setText(QStringLiteral("No"));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void setQuestionHook(QuestionHook hook)
{
    questionHook() = std::move(hook);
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
