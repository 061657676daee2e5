#include "Screens.h"

#include "GradeScreen.h"
#include "MenuScreen.h"
#include "ScreenSet.h"
#include "StartScreen.h"

void registerScreens(ScreenSet& screens)
{
    screens.add(QStringLiteral("ENTRADA"), [](ScreenSet& set) { return new StartScreen(set); });
    screens.add(QStringLiteral("frmMenu"), [](ScreenSet& set) { return new MenuScreen(set); });
    for (const GradoInstancia& grado : gradosInstancias)
        screens.add(QString::fromLatin1(grado.screen),
                    [&grado](ScreenSet& set) { return GradeScreen::create(grado, set); });
}
