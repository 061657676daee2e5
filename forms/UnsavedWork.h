#pragma once
// A screen that can hold work not yet saved, which the program asks about before it ends (the last "Salir", the start
// screen's "SALIR", the desktop session's logout) and keeps when it is told to end at once.

class UnsavedWork
{
public:
    // With nothing unsaved, true at once. Otherwise asks whether to save, drop or keep it; false when the user
    // cancels or the save fails, and the screen stays as it was.
    virtual bool settleUnsavedWork() = 0;
    // Saves where nobody can be asked (a session ending without interaction); false when the save failed.
    virtual bool saveUnsavedWork() = 0;
    // Keeps the unsaved work where the next start finds it, without asking or saving.
    virtual void keepUnsavedWork() = 0;

protected:
    ~UnsavedWork() = default;
};
