#include "Fonts.h"
#include "ScreenSet.h"
#include "Screens.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Fusion draws buttons in their palette's colour, which the screens rely on.
    QApplication::setStyle(QStringLiteral("Fusion"));
    fonts::install();

    ScreenSet screens;
    registerScreens(screens);
    screens.show(QStringLiteral("ENTRADA"));
    return QApplication::exec();
}
