#include "tests/support/ProgramFixture.h"

#include "app/ApplicationSetup.h"
#include "app/Screens.h"
#include "forms/Form.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The set only notes that it has ended, which ended() reads, and the test's process goes on.
std::unique_ptr<ScreenSet> programScreens()
{
    auto screens = std::make_unique<ScreenSet>();
    registerScreens(*screens);
    screens->setEndProgram([] {});
    return screens;
}

} // namespace

ProgramFixture::ProgramFixture() : m_directory(std::make_unique<WorkingDirectory>())
{
    // Running in the build folder instead would mix grade files of tests that run at the same time.
    if (!m_directory->isValid())
        qFatal("cannot make a working directory for the program");
    m_screens = programScreens();
}

ProgramFixture::ProgramFixture(const WorkingDirectory& directory)
{
    if (!directory.isValid() || QDir::current() != QDir(directory.path()))
        qFatal("the program must run in the working directory the test prepared");
    m_screens = programScreens();
}

ProgramFixture::~ProgramFixture() = default;

QWidget* ProgramFixture::show(const QString& name)
{
    QWidget* screen = m_screens->show(name);
    if (screen && !QTest::qWaitForWindowExposed(screen))
        qWarning("%s was not exposed", qPrintable(name));
    return screen;
}

QWidget* ProgramFixture::showActive(const QString& name)
{
    QWidget* screen = show(name);
    if (screen)
        QApplication::setActiveWindow(screen);
    return screen;
}

void preparePrograms()
{
    // Changes a grade's folder does not take go to the user's state folder: a test's never reaches the real one.
    static QTemporaryDir stateHome;
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateHome.path()));
    // Nor does what the program suggests saving in the documents folder: a home of the tests' own holds it.
    static QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path()));
    setUpApplication();
    QApplication::setQuitOnLastWindowClosed(false);
    // The offscreen display is narrower than the start screen. The tests see the screens as designed, on a display
    // that has the same centre and room around it, unless a test gives a display of its own.
    Form::setAvailableArea([](const QWidget&) {
        return QGuiApplication::primaryScreen()->availableGeometry().adjusted(-400, -400, 400, 400);
    });
}
