#pragma once
// A grade screen held as its printed sheet shows it: no control focused, the controls the layout leaves off the
// sheet hidden, no placeholder in the entry fields and the background white. Everything comes back when the state
// ends, whatever happened in between.

#include <QColor>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

#include <utility>
#include <vector>

class GradeForm;

class PrintingState
{
public:
    explicit PrintingState(GradeForm& screen);
    ~PrintingState();

    PrintingState(const PrintingState&) = delete;
    PrintingState& operator=(const PrintingState&) = delete;

private:
    void setBackgrounds(const QColor& colour);

    GradeForm& m_screen;
    // The screen's own background, which comes back at the end.
    QColor m_ownColour;
    QPointer<QWidget> m_focus;
    std::vector<QPointer<QWidget>> m_hidden;
    // The fields whose placeholder was taken away, with the layout's placeholder that comes back.
    std::vector<std::pair<QPointer<QLineEdit>, const char*>> m_withoutPlaceholder;
};
