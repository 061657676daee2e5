#pragma once
// What a screen may ask of the program around it: to show another screen by its name, or to end. The program's
// screen set answers, so a screen needs to know no other screen.

#include <QString>

class QWidget;

class Navigation
{
public:
    // Shows the screen (creating it first if needed) as a modeless window in front; nullptr when it could not be
    // made or the program has ended.
    virtual QWidget* show(const QString& name) = 0;
    // The screen of that name when it is open now, without making or showing it; else nullptr.
    virtual QWidget* find(const QString& name) const = 0;
    // Ends the program at once: no screen is asked, nothing more is saved.
    virtual void endProgram() = 0;
    // Whether the program has been told to end: a question a system ending interrupted is no answer.
    virtual bool hasEnded() const = 0;
    // Ends the program once every open screen has settled its unsaved work (UnsavedWork); when one is cancelled,
    // the program goes on.
    virtual void quit() = 0;

protected:
    ~Navigation() = default;
};
