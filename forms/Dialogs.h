#pragma once
// Every message the program shows goes through here, so that tests can answer them
// without a dialog ever blocking.

#include <QString>

#include <functional>

class QWidget;

namespace Dialogs {

// An error message with one "Aceptar" button.
void showError(QWidget* parent, const QString& title, const QString& text);

// Tests route the messages to a function of their own; an empty function restores the dialog.
using ErrorHook = std::function<void(const QString& title, const QString& text)>;
void setErrorHook(ErrorHook hook);

// A message that something went well, with one "Aceptar" button.
void showInformation(QWidget* parent, const QString& title, const QString& text);
// The text alone: a hook's type is its slot, and the error hook's type is taken.
using InformationHook = std::function<void(const QString& text)>;
void setInformationHook(InformationHook hook);

// That something was saved, and where: the text names the file, and the buttons are "Abrir carpeta", which shows
// folder on the desktop (through DocumentOpener, so that tests launch nothing), and "Aceptar", which Enter and Escape
// press.
enum class SavedAnswer { Accept, OpenFolder };
void showSaved(QWidget* parent, const QString& title, const QString& text, const QString& folder);
// Answers in place of the teacher; "Abrir carpeta" then still goes to the document opener.
using SavedHook = std::function<SavedAnswer(const QString& text, const QString& folder)>;
void setSavedHook(SavedHook hook);

// A question with the buttons "Sí" and "No"; true when the answer is "Sí".
bool askYesNo(QWidget* parent, const QString& title, const QString& text);
using QuestionHook = std::function<bool(const QString& title, const QString& text)>;
void setQuestionHook(QuestionHook hook);

// Whether work not yet saved is saved, dropped, or kept with the window open: the buttons "Guardar", "No guardar"
// and "Cancelar". Escape and the close box cancel.
enum class UnsavedChoice { Save, Drop, Cancel };
UnsavedChoice askUnsavedChanges(QWidget* parent, const QString& title, const QString& text);
using UnsavedChangesHook = std::function<UnsavedChoice(const QString& title, const QString& text)>;
void setUnsavedChangesHook(UnsavedChangesHook hook);

// A choice between two things the buttons name, or neither: the buttons first, second and "Cancelar". Escape and the
// close box cancel.
enum class Choice { First, Second, Cancel };
Choice askChoice(QWidget* parent, const QString& title, const QString& text, const QString& first,
                 const QString& second);
using ChoiceHook =
    std::function<Choice(const QString& title, const QString& text, const QString& first, const QString& second)>;
void setChoiceHook(ChoiceHook hook);

// Asks for the name of a file to write, starting from a suggested path; empty when cancelled. filter may offer
// several kinds of file (";;" between them); selectedFilter, when given, gets the one the user chose, and is left
// as it is when a test answers.
QString saveFileName(QWidget* parent, const QString& title, const QString& suggested, const QString& filter,
                     QString* selectedFilter = nullptr);
using SaveFileHook = std::function<QString(const QString& title, const QString& suggested)>;
void setSaveFileHook(SaveFileHook hook);

// Asks for an existing file to read, starting in folder; empty when cancelled. filter as for saveFileName.
QString openFileName(QWidget* parent, const QString& title, const QString& folder, const QString& filter);
using OpenFileHook = std::function<QString(const QString& title)>;
void setOpenFileHook(OpenFileHook hook);

// Asks for a folder to write into, starting from a suggested new folder that need not exist yet; empty when
// cancelled. The caller makes the folder.
QString folderName(QWidget* parent, const QString& title, const QString& suggested);
// Its type is the save-file hook's; it is kept in a slot of its own.
using FolderHook = std::function<QString(const QString& title, const QString& suggested)>;
void setFolderHook(FolderHook hook);

} // namespace Dialogs
