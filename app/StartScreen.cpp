/*
 * Builds the start window from form helpers: two title labels, two pictures, a frame holding three
 * buttons, a fourth button owned by the window, and a version line. Every widget is placed with a
 * twip rectangle and given a form-style object name. The four buttons do no work themselves. Each
 * click asks the shared Navigation to show another screen by name, or to quit.
 */
#include "app/StartScreen.h"

#include "forms/AppIcon.h"
#include "forms/Fonts.h"
#include "forms/FormButton.h"
#include "forms/FormFrame.h"
#include "forms/Navigation.h"
#include "forms/Palette.h"
#include "forms/PictureBox.h"
#include "forms/Twips.h"

#include <QLabel>

StartScreen::StartScreen(Navigation& navigation)
    : Form(QStringLiteral("ENTRADA"), QStringLiteral("KEVRA1 EDUC. FISICA PARA PRIMARIA"), QSize(12015, 8340),
           Palette::LightOrange, Fonts::sansSerif(13.5, true))
{
    setWindowIcon(appIcon());

    QLabel* name = addLabel(this, QStringLiteral("Label1"), QStringLiteral("EVALUACIÓN DE LA APTITUD FÍSICA"),
                            twipRect(1440, 120, 10575, 495), Fonts::courierNew(24, true));
    // adjustSize replaces the width and height given above with the text's own size, so the
    // rectangle only fixes where the title starts.
    name->adjustSize();
    addLabel(this, QStringLiteral("Label2"), QStringLiteral("KEVRA1 PARA PRIMARIAS"), twipRect(2760, 600, 6165, 555),
             Fonts::sansSerif(24, true), Qt::AlignHCenter | Qt::AlignTop, Palette::Navy);

    auto* school = new PictureBox(QStringLiteral(":/pictures/escuela.svg"), true, this);
    school->setObjectName(QStringLiteral("Image1"));
    school->setGeometry(Twips::rect(360, 1200, 3765, 6705));
    auto* pupils = new PictureBox(QStringLiteral(":/pictures/alumnos.svg"), true, this);
    pupils->setObjectName(QStringLiteral("Image2"));
    pupils->setGeometry(Twips::rect(4080, 1200, 7560, 5355));

    // Children of the frame are placed relative to it. With the frame at 4080, 6360, the buttons'
    // top of 600 is 6960 in the window, the same row as FORMATO. In window terms ENTRAR spans 4440
    // to 5775 and METODOLOGIA starts at 7680, which leaves FORMATO (6000 to 7455) in the gap
    // between them.
    FormFrame* frame = addFrame(this, QStringLiteral("Frame1"), QStringLiteral("KEVRA1"),
                                twipRect(4080, 6360, 7575, 1575), Palette::Orange, Fonts::sansSerif(13.5, true));
    const QFont buttonFont = Fonts::sansSerif(9.75, true);
    FormButton* enter = addButton(frame, QStringLiteral("Command1"), QStringLiteral("&ENTRAR"),
                                  twipRect(360, 600, 1335, 495), Palette::Green, buttonFont);
    enter->setToolTip(QStringLiteral("ENTRAR"));
    FormButton* method = addButton(frame, QStringLiteral("Command3"), QStringLiteral("&METODOLOGIA"),
                                   twipRect(3600, 600, 1815, 495), Palette::Green, buttonFont);
    method->setToolTip(QStringLiteral("METODOLOGIA"));
    FormButton* quit = addButton(frame, QStringLiteral("Command4"), QStringLiteral("&SALIR"),
                                 twipRect(5640, 600, 1455, 495), Palette::Red, buttonFont);
    quit->setToolTip(QStringLiteral("SALIR"));
    // FORMATO belongs to the window itself and lies over the box, in the same row.
    FormButton* format = addButton(this, QStringLiteral("Command2"), QStringLiteral("&FORMATO"),
                                   twipRect(6000, 6960, 1455, 495), Palette::Green, buttonFont);
    format->setToolTip(QStringLiteral("Formatos"));
    // FORMATO is a sibling of the frame and lies inside the frame's area, so raising it keeps it
    // above the frame.
    format->raise();

    QLabel* version = addLabel(this, QStringLiteral("Label3"), QStringLiteral("Versión 1.0 · © 2026 Equipo KEVRA1"),
                               twipRect(360, 7920, 5895, 300), Fonts::sansSerif(12, true), Qt::AlignLeft | Qt::AlignTop,
                               Palette::Navy);
    version->adjustSize();

    // The tab order follows the buttons' left-to-right window positions (4440, 6000, 7680, 9720)
    // rather than which parent holds them.
    setTabOrder(enter, format);
    setTabOrder(format, method);
    setTabOrder(method, quit);
    enter->setFocus();

    // The lambdas reach Navigation through the reference, so it must outlive this form while its
    // buttons can be clicked.
    connect(enter, &QPushButton::clicked, this, [&navigation] { navigation.show(QStringLiteral("frmMenu")); });
    connect(format, &QPushButton::clicked, this, [&navigation] { navigation.show(QStringLiteral("frmFormato")); });
    connect(method, &QPushButton::clicked, this, [&navigation] { navigation.show(QStringLiteral("metodologia")); });
    connect(quit, &QPushButton::clicked, this, [&navigation] { navigation.quit(); });

    setEnterAsTab(true);
    centreOnDisplay();
}
