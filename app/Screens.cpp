#include "Screens.h"

#include "FormatoScreen.h"
#include "GradeScreen.h"
#include "MenuScreen.h"
#include "MetodologiaScreen.h"
#include "ScreenSet.h"
#include "StartScreen.h"

void registerScreens(ScreenSet& screens)
{
    screens.add(QStringLiteral("ENTRADA"), [](ScreenSet& set) { return new StartScreen(set); });
    screens.add(QStringLiteral("frmMenu"), [](ScreenSet& set) { return new MenuScreen(set); });
    screens.add(QStringLiteral("metodologia"), [](ScreenSet& set) { return new MetodologiaScreen(set); });
    screens.add(QStringLiteral("frmFormato"), [](ScreenSet& set) { return new FormatoScreen(set); });
    for (const GradoInstancia& grado : gradosInstancias)
        screens.add(QString::fromLatin1(grado.screen),
                    [&grado](ScreenSet& set) { return GradeScreen::create(grado, set); });
}
