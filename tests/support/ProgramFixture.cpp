#include "tests/support/ProgramFixture.h"

#include "app/ApplicationSetup.h"
#include "app/Screens.h"

#include <QApplication>
#include <QTest>

ProgramFixture::ProgramFixture() : m_screens(std::make_unique<ScreenSet>())
{
    registerScreens(*m_screens);
    m_screens->setEndProgram([this] { m_ended = true; });
}

ProgramFixture::~ProgramFixture() = default;

QWidget* ProgramFixture::show(const QString& name)
{
    QWidget* screen = m_screens->show(name);
    if (screen && !QTest::qWaitForWindowExposed(screen))
        qWarning("%s was not exposed", qPrintable(name));
    return screen;
}

int ProgramFixture::windowCount(const QString& name)
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            ++count;
    return count;
}

void preparePrograms()
{
    setUpApplication();
    QApplication::setQuitOnLastWindowClosed(false);
}
