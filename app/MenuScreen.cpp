/*
 * Builds the grade menu: a white title band, a bordered picture, one button per entry of
 * GradeInstances, then "RESULTADOS DEL GRUPO" and "SALIR". Every button only asks the navigation
 * to show a screen by name, so the menu holds no screen itself. Tab order runs through the grade
 * buttons in table order, then results, then back, and focus starts on the first grade's button.
 */
#include "app/MenuScreen.h"

#include "forms/AppIcon.h"
#include "forms/Fonts.h"
#include "forms/FormButton.h"
#include "forms/FormFrame.h"
#include "forms/Navigation.h"
#include "forms/Palette.h"
#include "forms/PictureBox.h"
#include "forms/Twips.h"
#include "grade_screen/GradeInstance.h"

#include <QLabel>

namespace {

// The grade buttons stand in two columns of three, grades one to three on the left.
QRect gradeButtonTwips(int grado)
{
    // For grado 5: column (4 / 3) = 1 and row (4 % 3) = 1, so the button's top-left lands at
    // (3360, 1800) twips. Grades 4 to 6 form the right column.
    const int column = (grado - 1) / 3;
    const int row = (grado - 1) % 3;
    return twipRect(1920 + 1440 * column, 1200 + 600 * row, 1215, 495);
}

} // namespace

MenuScreen::MenuScreen(Navigation& navigation)
    : Form(QStringLiteral("frmMenu"), QStringLiteral("KEVRA 1 PRIMARIA"), QSize(4680, 3900), Palette::Blue,
           Fonts::sansSerif(8.25))
{
    setWindowIcon(appIcon());

    FormFrame* band = addFrame(this, QStringLiteral("Frame1"), QString(), twipRect(0, 0, 4695, 975), Palette::White,
                               Fonts::sansSerif(8.25));
    addLabel(band, QStringLiteral("Label1"), QStringLiteral("MENU"), twipRect(1560, 120, 1515, 555),
             Fonts::sansSerif(24, true), Qt::AlignHCenter | Qt::AlignTop);
    addLabel(band, QStringLiteral("Label2"), QStringLiteral("QUE GRADO DESEA EVALUAR"), twipRect(960, 600, 2805, 195),
             Fonts::sansSerif(8.25, true, true), Qt::AlignLeft | Qt::AlignTop, Palette::DarkBlue);

    auto* picture = new PictureBox(QStringLiteral(":/pictures/abdominales.svg"), true, this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(Twips::rect(120, 1200, 1695, 2175));

    const QFont buttonFont = Fonts::sansSerif(8.25, true);
    QWidget* previous = nullptr;
    for (const GradeInstance& instance : GradeInstances) {
        FormButton* button =
            addButton(this, QStringLiteral("Command%1").arg(instance.grado), QString::fromLatin1(instance.menuButton),
                      gradeButtonTwips(instance.grado), Palette::White, buttonFont);
        // Copied out of the instance so the lambda holds its own screen name.
        const QString screen = QString::fromLatin1(instance.screen);
        // Navigation is captured by reference, so it must outlive this menu.
        connect(button, &QPushButton::clicked, this, [&navigation, screen] { navigation.show(screen); });
        // The first button has no predecessor; each later one is chained after the one before.
        if (previous)
            setTabOrder(previous, button);
        previous = button;
    }
    // The whole class of a grade, across both columns, and below it the way back.
    FormButton* results = addButton(this, QStringLiteral("cmdResultados"), QStringLiteral("RESULTADOS DEL GRUPO"),
                                    twipRect(1920, 3000, 2655, 375), Palette::White, buttonFont);
    connect(results, &QPushButton::clicked, this, [&navigation] { navigation.show(QStringLiteral("frmResultados")); });
    setTabOrder(previous, results);
    FormButton* back = addButton(this, QStringLiteral("Command7"), QStringLiteral("SALIR"),
                                 twipRect(1920, 3450, 2655, 375), Palette::Red, buttonFont);
    setTabOrder(results, back);
    connect(back, &QPushButton::clicked, this, [&navigation] { navigation.show(QStringLiteral("ENTRADA")); });

    // Looked up by the object name built in the loop, "Command" followed by grade 1.
    findChild<QWidget*>(QStringLiteral("Command1"))->setFocus();
    placeClientAt(5685, 2400);
}
