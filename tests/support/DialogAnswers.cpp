#include "tests/support/DialogAnswers.h"

#include "forms/Dialogs.h"

#include <utility>

DialogAnswers::DialogAnswers()
{
    clear();
    Dialogs::setErrorHook([this](const QString&, const QString& text) { m_errors << text; });
    Dialogs::setQuestionHook([this](const QString&, const QString& text) {
        m_questions << text;
        return m_answer();
    });
    Dialogs::setUnsavedChangesHook([this](const QString&, const QString& text) {
        m_questions << text;
        return m_unsavedChoice;
    });
    Dialogs::setSaveFileHook([this](const QString&, const QString& suggested) {
        m_suggestedFileNames << suggested;
        return m_saveFileName;
    });
}

DialogAnswers::~DialogAnswers()
{
    Dialogs::setErrorHook({});
    Dialogs::setQuestionHook({});
    Dialogs::setUnsavedChangesHook({});
    Dialogs::setSaveFileHook({});
}

void DialogAnswers::answerQuestions(bool yes)
{
    m_answer = [yes] { return yes; };
}

void DialogAnswers::answerQuestions(std::function<bool()> answer)
{
    m_answer = std::move(answer);
}

void DialogAnswers::answerUnsavedChanges(Dialogs::UnsavedChoice choice)
{
    m_unsavedChoice = choice;
}

void DialogAnswers::answerSaveFile(const QString& fileName)
{
    m_saveFileName = fileName;
}

void DialogAnswers::clear()
{
    m_errors.clear();
    m_questions.clear();
    m_suggestedFileNames.clear();
    answerQuestions(false);
    m_unsavedChoice = Dialogs::UnsavedChoice::Drop;
    m_saveFileName.clear();
}
