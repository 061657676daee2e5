/*
 * Routes every Dialogs hook to this object while it lives. Each hook records the texts it is given
 * and returns the answer last set by an answer method, or the default set by clear(). The
 * destructor resets every hook to an empty function, and clear() wipes what was recorded and
 * restores the default answers.
 */
#include "tests/support/DialogAnswers.h"

#include "forms/Dialogs.h"

#include <utility>

DialogAnswers::DialogAnswers()
{
    // Runs before the hooks are set, so m_answer is never an empty std::function when a question
    // arrives.
    clear();
    Dialogs::setErrorHook([this](const QString&, const QString& text) { m_errors << text; });
    Dialogs::setInformationHook([this](const QString& text) { m_informations << text; });
    // A saved message's text goes into m_informations with the other information texts, and its
    // folder into m_savedFolders.
    Dialogs::setSavedHook([this](const QString& text, const QString& folder) {
        m_informations << text;
        m_savedFolders << folder;
        return m_savedAnswer;
    });
    Dialogs::setOpenFileHook([this](const QString&) { return m_openFileName; });
    Dialogs::setFolderHook([this](const QString&, const QString& suggested) {
        m_suggestedFolders << suggested;
        return m_folder;
    });
    Dialogs::setQuestionHook([this](const QString&, const QString& text) {
        m_questions << text;
        // The text is recorded before m_answer runs, so a custom answer can already see it in
        // questions().
        return m_answer();
    });
    Dialogs::setUnsavedChangesHook([this](const QString&, const QString& text) {
        m_questions << text;
        return m_unsavedChoice;
    });
    Dialogs::setChoiceHook([this](const QString&, const QString& text, const QString& first, const QString& second) {
        m_questions << text;
        // The two button names are joined with a bar, so "A" and "B" are recorded as "A|B".
        m_choiceButtons << first + QLatin1Char('|') + second;
        return m_choice;
    });
    Dialogs::setSaveFileHook([this](const QString&, const QString& suggested) {
        m_suggestedFileNames << suggested;
        return m_saveFileName;
    });
}

DialogAnswers::~DialogAnswers()
{
    // Every hook captured this, so each is emptied before the object goes away.
    Dialogs::setErrorHook({});
    Dialogs::setInformationHook({});
    Dialogs::setSavedHook({});
    Dialogs::setOpenFileHook({});
    Dialogs::setQuestionHook({});
    Dialogs::setUnsavedChangesHook({});
    Dialogs::setChoiceHook({});
    Dialogs::setSaveFileHook({});
    Dialogs::setFolderHook({});
}

void DialogAnswers::answerQuestions(bool yes)
{
    m_answer = [yes] { return yes; };
}

void DialogAnswers::answerQuestions(std::function<bool()> answer)
{
    // Passing an empty function would make the next question throw std::bad_function_call.
    m_answer = std::move(answer);
}

void DialogAnswers::answerUnsavedChanges(Dialogs::UnsavedChoice choice)
{
    m_unsavedChoice = choice;
}

void DialogAnswers::answerChoices(Dialogs::Choice choice)
{
    m_choice = choice;
}

void DialogAnswers::answerSaveFile(const QString& fileName)
{
    m_saveFileName = fileName;
}

void DialogAnswers::answerOpenFile(const QString& fileName)
{
    m_openFileName = fileName;
}

void DialogAnswers::answerFolder(const QString& folder)
{
    m_folder = folder;
}

void DialogAnswers::answerSaved(Dialogs::SavedAnswer answer)
{
    m_savedAnswer = answer;
}

// Besides forgetting the recorded texts, this sets the choice answer to Cancel, the saved answer
// to Accept and the returned folder and file names to empty.
void DialogAnswers::clear()
{
    m_savedFolders.clear();
    m_savedAnswer = Dialogs::SavedAnswer::Accept;
    m_suggestedFolders.clear();
    m_folder.clear();
    m_errors.clear();
    m_informations.clear();
    m_openFileName.clear();
    m_questions.clear();
    m_suggestedFileNames.clear();
    m_choiceButtons.clear();
    m_choice = Dialogs::Choice::Cancel;
    answerQuestions(false);
    m_unsavedChoice = Dialogs::UnsavedChoice::Drop;
    m_saveFileName.clear();
}
