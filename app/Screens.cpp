#include "app/Screens.h"

#include "app/MenuScreen.h"
#include "app/ScreenSet.h"
#include "app/StartScreen.h"
#include "docs/FormatoScreen.h"
#include "docs/MetodologiaScreen.h"
#include "grade_screen/GradeScreen.h"

void registerScreens(ScreenSet& screens)
{
    screens.add(QStringLiteral("ENTRADA"), [](ScreenSet& set) { return new StartScreen(set); });
    screens.add(QStringLiteral("frmMenu"), [](ScreenSet& set) { return new MenuScreen(set); });
    screens.add(QStringLiteral("metodologia"), [](ScreenSet& set) { return new MetodologiaScreen(set); });
    screens.add(QStringLiteral("frmFormato"), [](ScreenSet& set) { return new FormatoScreen(set); });
    for (const GradeInstance& grado : GradeInstances)
        screens.add(QString::fromLatin1(grado.screen),
                    [&grado](ScreenSet& set) { return GradeScreen::create(grado, set); });
}
