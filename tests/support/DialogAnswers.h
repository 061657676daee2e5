#pragma once
// The program's messages answered for a test: while one of these lives, no dialog opens. Every error's text and
// every question's text is kept, each question is answered as the test says, and each file to save or open is
// given the name the test set. When it goes, the real dialogs come back.

#include "forms/Dialogs.h"

#include <QString>
#include <QStringList>

#include <functional>

class DialogAnswers
{
public:
    DialogAnswers();
    ~DialogAnswers();

    // The hooks point at this object, so it stays where it was made.
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // "Sí" (true) or "No" (false) to every question from now on; "No" until told otherwise.
    void answerQuestions(bool yes);
    // Runs at each question, once its text is kept, while the question would be on the screen; returns the answer.
    void answerQuestions(std::function<bool()> answer);
    // The answer to every question about unsaved changes from now on; "No guardar" until told otherwise, as the
    // close box dropped them before there was a question. Those questions are kept among questions().
    void answerUnsavedChanges(Dialogs::UnsavedChoice choice);
    // The answer to every choice between two named buttons from now on; "Cancelar" until told otherwise. Those
    // questions are kept among questions(), their buttons' names in choiceButtons().
    void answerChoices(Dialogs::Choice choice);
    // The name every save-file dialog returns from now on; empty, as at first, is the dialog cancelled.
    void answerSaveFile(const QString& fileName);
    // The name every open-file dialog returns from now on; empty, as at first, is the dialog cancelled.
    void answerOpenFile(const QString& fileName);

    // The folder every folder dialog returns from now on; empty, as at first, is the dialog cancelled.
    void answerFolder(const QString& folder);
    // The button every message that something was saved is answered with from now on; "Aceptar" at first.
    void answerSaved(Dialogs::SavedAnswer answer);

    // Forgets what was shown and asked, and goes back to "No", "No guardar" and a cancelled save-file dialog.
    void clear();

    const QStringList& errors() const { return m_errors; }
    // The texts of the messages that said something went well, those that said where something was saved among them.
    const QStringList& informations() const { return m_informations; }
    // The folder each message that something was saved offered to open, one for each message.
    const QStringList& savedFolders() const { return m_savedFolders; }
    const QStringList& questions() const { return m_questions; }
    // The two buttons' names of each choice, "first|second".
    const QStringList& choiceButtons() const { return m_choiceButtons; }
    // The name each save-file dialog suggested, one for each dialog.
    const QStringList& suggestedFileNames() const { return m_suggestedFileNames; }
    // The folder each folder dialog suggested, one for each dialog.
    const QStringList& suggestedFolders() const { return m_suggestedFolders; }

private:
    QStringList m_errors;
    QStringList m_informations;
    QStringList m_questions;
    QStringList m_suggestedFileNames;
    QStringList m_choiceButtons;
    std::function<bool()> m_answer;
    Dialogs::UnsavedChoice m_unsavedChoice = Dialogs::UnsavedChoice::Drop;
    Dialogs::Choice m_choice = Dialogs::Choice::Cancel;
    QString m_saveFileName;
    QString m_openFileName;
    QStringList m_suggestedFolders;
    QString m_folder;
    QStringList m_savedFolders;
    Dialogs::SavedAnswer m_savedAnswer = Dialogs::SavedAnswer::Accept;
};
