/*
 * Creates the application, registers every screen in one ScreenSet, ties system endings to it, and
 * opens ENTRADA first.
 */
#include "app/ApplicationSetup.h"
#include "app/ScreenSet.h"
#include "app/Screens.h"
#include "app/SystemEnding.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    setUpApplication();

    ScreenSet screens;
    registerScreens(screens);
    SystemEnding systemEnding(screens);
    screens.show(QStringLiteral("ENTRADA"));
    return QApplication::exec();
}
