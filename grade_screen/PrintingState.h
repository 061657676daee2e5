#pragma once
// A grade screen held as its printed sheet shows it: no control focused, the working controls hidden and the
// background white. Everything comes back when the state ends, whatever happened in between.

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <vector>

class Form;

class PrintingState
{
public:
    explicit PrintingState(Form& screen);
    ~PrintingState();

    PrintingState(const PrintingState&) = delete;
    PrintingState& operator=(const PrintingState&) = delete;

private:
    void setBackgrounds(const QColor& colour);

    Form& m_screen;
    // The screen's own background, which comes back at the end.
    QColor m_ownColour;
    QPointer<QWidget> m_focus;
    std::vector<QPointer<QWidget>> m_hidden;
};
