#include "MenuScreen.h"

#include "AppIcon.h"
#include "Fonts.h"
#include "FormButton.h"
#include "FormFrame.h"
#include "Palette.h"
#include "PictureBox.h"
#include "ScreenSet.h"
#include "Twips.h"

#include <QLabel>

#include <array>

namespace {

struct GradeButton
{
    const char* name;
    const char* caption;
    const char* screen;
    QRect geometry;
};

constexpr std::array<GradeButton, 6> gradeButtons{{
    {"Command1", "PRIMERO", "PRIMERO", tw(1920, 1200, 1215, 495)},
    {"Command2", "SEGUNDO", "segundo", tw(1920, 1800, 1215, 495)},
    {"Command3", "TERCERO", "tercero", tw(1920, 2400, 1215, 495)},
    {"Command4", "CUARTO", "cuarto", tw(3360, 1200, 1215, 495)},
    {"Command5", "QUINTO", "quinto", tw(3360, 1800, 1215, 495)},
    {"Command6", "SEXTO", "sexto", tw(3360, 2400, 1215, 495)},
}};

} // namespace

MenuScreen::MenuScreen(ScreenSet& screens)
    : Form(QStringLiteral("frmMenu"), QStringLiteral("KEVRA 1 PRIMARIA"), QSize(4680, 3450), colours::blue,
           fonts::sansSerif(8.25))
{
    setWindowIcon(appIcon());

    FormFrame* band = addFrame(this, QStringLiteral("Frame1"), QString(), tw(0, 0, 4695, 975), colours::white,
                               fonts::sansSerif(8.25));
    addLabel(band, QStringLiteral("Label1"), QStringLiteral("MENU"), tw(1560, 120, 1515, 555),
             fonts::sansSerif(24, true), Qt::AlignHCenter | Qt::AlignTop);
    addLabel(band, QStringLiteral("Label2"), QStringLiteral("QUE GRADO DESEA EVALUAR"), tw(960, 600, 2805, 195),
             fonts::sansSerif(8.25, true, true), Qt::AlignLeft | Qt::AlignTop, colours::darkBlue);

    auto* picture = new PictureBox(QStringLiteral(":/pictures/abdominales.svg"), true, this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setGeometry(twips::rect(120, 1200, 1695, 2175));

    const QFont buttonFont = fonts::sansSerif(8.25, true);
    QWidget* previous = nullptr;
    for (const GradeButton& grade : gradeButtons) {
        FormButton* button = addButton(this, QString::fromLatin1(grade.name), QString::fromLatin1(grade.caption),
                                       grade.geometry, colours::white, buttonFont);
        const QString screen = QString::fromLatin1(grade.screen);
        connect(button, &QPushButton::clicked, &screens, [&screens, screen] { screens.show(screen); });
        if (previous)
            setTabOrder(previous, button);
        previous = button;
    }
    FormButton* back = addButton(this, QStringLiteral("Command7"), QStringLiteral("SALIR"), tw(1920, 3000, 2655, 375),
                                 colours::red, buttonFont);
    setTabOrder(previous, back);
    connect(back, &QPushButton::clicked, &screens, [&screens] { screens.show(QStringLiteral("ENTRADA")); });

    findChild<QWidget*>(QStringLiteral("Command1"))->setFocus();
    placeClientAt(5685, 2400);
}
