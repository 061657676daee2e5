#pragma once
// The whole screen set as the program builds it, in a working directory of the test's own, with the program's
// ending replaced so that the test process survives "end program".

#include "app/ScreenSet.h"
#include "tests/support/WorkingDirectory.h"

#include <QString>
#include <QWidget>

#include <memory>

class ProgramFixture
{
public:
    // The program in a fresh working directory of its own, left and removed again when the fixture goes.
    ProgramFixture();
    // The program in a working directory the test entered first, to put grade files in place before a screen opens
    // them, or to share it between fixtures. The test keeps the directory.
    explicit ProgramFixture(const WorkingDirectory& directory);
    ~ProgramFixture();

    ScreenSet& screens() { return *m_screens; }
    bool ended() const { return m_screens->hasEnded(); }

    // Shows a screen as its button would and waits until it is on the display. Null when the screen cannot be made;
    // a screen that never reaches the display is only warned about.
    QWidget* show(const QString& name);
    // The same, and the screen is made the active window, as when the user clicks into it.
    QWidget* showActive(const QString& name);

private:
    // Made before the screens and removed after them, so that no screen outlives the directory it works in.
    std::unique_ptr<WorkingDirectory> m_directory;
    std::unique_ptr<ScreenSet> m_screens;
};

// Done once per test executable: the application set up as the program sets itself up, style and fonts included, and a
// state folder of the test's own.
void preparePrograms();
