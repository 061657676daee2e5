#pragma once
// The whole screen set as the program builds it, with the program's ending replaced so
// that the test process survives "end program".

#include "app/ScreenSet.h"

#include <QString>
#include <QWidget>

#include <memory>

class ProgramFixture
{
public:
    ProgramFixture();
    ~ProgramFixture();

    ScreenSet& screens() { return *m_screens; }
    bool ended() const { return m_ended; }

    // Shows a screen as its button would; fails the test if it cannot be made.
    QWidget* show(const QString& name);

    template <typename T> static T* control(QWidget* screen, const QString& name)
    {
        return screen ? screen->findChild<T*>(name) : nullptr;
    }

    // Top-level windows of the application with this object name that still exist.
    static int windowCount(const QString& name);

private:
    std::unique_ptr<ScreenSet> m_screens;
    bool m_ended = false;
};

// Done once per test executable: the style and fonts the program uses.
void preparePrograms();
