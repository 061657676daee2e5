/*
 * Puts every message box and file prompt of the program behind a replaceable hook. Each ask or
 * show function first looks in its hook slot; when a function is installed there it answers at
 * once and no window opens, otherwise a modal QMessageBox or QFileDialog is built on the stack,
 * run with exec and read back. Slots are function-local statics, one for each hook type through
 * installed, and the folder hook has a slot of its own. Setting an empty function empties the slot
 * again, which brings the dialog back. showSaved alone goes on after its answer, handing the
 * folder to DocumentOpener and reporting failure through showError.
 */
#include "forms/Dialogs.h"

#include "forms/DocumentOpener.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace Dialogs {

namespace {
// Each kind of hook has a type of its own, so one slot per type holds it.
template <typename Hook> Hook& installed()
{
    // One instance per template argument, empty until its setter runs and kept for the whole
    // program.
    static Hook slot;
    return slot;
}
} // namespace

void showError(QWidget* parent, const QString& title, const QString& text)
{
    // An empty std::function tests false, so only an installed hook bypasses the box.
    if (installed<ErrorHook>()) {
        installed<ErrorHook>()(title, text);
        return;
    }
    // The buttons' texts come from Qt's Spanish translation, which the application set-up installs.
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void setErrorHook(ErrorHook hook)
{
    installed<ErrorHook>() = std::move(hook);
}

void showInformation(QWidget* parent, const QString& title, const QString& text)
{
    if (installed<InformationHook>()) {
        // The hook gets the text alone; the title is dropped.
        installed<InformationHook>()(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.exec();
}

void setInformationHook(InformationHook hook)
{
    installed<InformationHook>() = std::move(hook);
}

void showSaved(QWidget* parent, const QString& title, const QString& text, const QString& folder)
{
    SavedAnswer answer = SavedAnswer::Accept;
    if (installed<SavedHook>()) {
        answer = installed<SavedHook>()(text, folder);
    } else {
        QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, parent);
        box.setObjectName(QStringLiteral("dlgGuardado"));
        QPushButton* open = box.addButton(QStringLiteral("Abrir &carpeta"), QMessageBox::ActionRole);
        open->setObjectName(QStringLiteral("cmdAbrirCarpeta"));
        QPushButton* ok = box.addButton(QStringLiteral("Aceptar"), QMessageBox::AcceptRole);
        ok->setObjectName(QStringLiteral("cmdAceptar"));
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
        box.exec();
        // Escape presses Aceptar, so only the folder button yields OpenFolder; any other way out
        // keeps Accept.
        if (box.clickedButton() == open)
            answer = SavedAnswer::OpenFolder;
    }
    // An OpenFolder answer from a hook takes this same path as a click on the button.
    if (answer != SavedAnswer::OpenFolder)
        return;
    // The file manager shows the folder; the file itself would open in whatever program takes its type.
    if (DocumentOpener::open(QUrl::fromLocalFile(folder), QStringLiteral("inode/directory")) !=
        DocumentOpener::Outcome::Opened)
        showError(parent, title,
                  QStringLiteral("No se ha podido abrir la carpeta «%1»: este escritorio no tiene un programa que "
                                 "muestre carpetas. Ábrala desde el gestor de archivos.")
                      .arg(QDir::toNativeSeparators(folder)));
}

void setSavedHook(SavedHook hook)
{
    installed<SavedHook>() = std::move(hook);
}

bool askYesNo(QWidget* parent, const QString& title, const QString& text)
{
    if (installed<QuestionHook>())
        return installed<QuestionHook>()(title, text);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Any answer but Yes, Escape included, returns false.
    return box.exec() == QMessageBox::Yes;
}

void setQuestionHook(QuestionHook hook)
{
    installed<QuestionHook>() = std::move(hook);
}

UnsavedChoice askUnsavedChanges(QWidget* parent, const QString& title, const QString& text)
{
    if (installed<UnsavedChangesHook>())
        return installed<UnsavedChangesHook>()(title, text);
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
    // Cancelar, Escape and the close box all end here, as no other button was clicked.
    return UnsavedChoice::Cancel;
}

void setUnsavedChangesHook(UnsavedChangesHook hook)
{
    installed<UnsavedChangesHook>() = std::move(hook);
}

Choice askChoice(QWidget* parent, const QString& title, const QString& text, const QString& first,
                 const QString& second)
{
    if (installed<ChoiceHook>())
        return installed<ChoiceHook>()(title, text, first, second);
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton* firstButton = box.addButton(first, QMessageBox::AcceptRole);
    // Both choices share AcceptRole; only the pointer comparisons below tell them apart.
    QPushButton* secondButton = box.addButton(second, QMessageBox::AcceptRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancelar"), QMessageBox::RejectRole);
    // Cancelar is also the default button, which Enter presses unless a choice button holds the
    // focus.
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == firstButton)
        return Choice::First;
    if (box.clickedButton() == secondButton)
        return Choice::Second;
    return Choice::Cancel;
}

void setChoiceHook(ChoiceHook hook)
{
    installed<ChoiceHook>() = std::move(hook);
}

QString saveFileName(QWidget* parent, const QString& title, const QString& suggested, const QString& filter,
                     QString* selectedFilter)
{
    if (installed<SaveFileHook>())
        return installed<SaveFileHook>()(title, suggested);
    return QFileDialog::getSaveFileName(parent, title, suggested, filter, selectedFilter);
}

void setSaveFileHook(SaveFileHook hook)
{
    installed<SaveFileHook>() = std::move(hook);
}

QString openFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    // The hook is told only the title; folder and filter stay with the real dialog.
    if (installed<OpenFileHook>())
        return installed<OpenFileHook>()(title);
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

void setOpenFileHook(OpenFileHook hook)
{
    installed<OpenFileHook>() = std::move(hook);
}

namespace {
// FolderHook is the same std::function type as SaveFileHook, so installed<FolderHook> would share
// that slot and each setter would overwrite the other.
FolderHook& folderHook()
{
    static FolderHook hook;
    return hook;
}
} // namespace

QString folderName(QWidget* parent, const QString& title, const QString& suggested)
{
    if (folderHook())
        return folderHook()(title, suggested);
    // A save dialog, not a folder one: Qt's folder dialog takes only folders that exist, and the suggestion is new.
    const QFileInfo info(suggested);
    // Opens in the suggestion's parent folder with its last part as the name: Docs/Informes starts
    // in Docs with Informes filled in.
    QFileDialog dialog(parent, title, info.path());
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The single pattern * lists every entry, folders and files alike.
    dialog.setNameFilter(QStringLiteral("Carpetas (*)"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Carpeta:"));
    dialog.setLabelText(QFileDialog::Accept, QStringLiteral("&Guardar aquí"));
    dialog.selectFile(info.fileName());
    // An existing folder of that name is written into, not replaced.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Cancelling, or accepting with nothing chosen, gives the empty string callers read as
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

void setFolderHook(FolderHook hook)
{
    folderHook() = std::move(hook);
}

} // namespace Dialogs
