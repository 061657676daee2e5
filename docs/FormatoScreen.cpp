/*
 * Builds the frmFormato screen from twip positions: a welcome title, a DocumentContainer icon for
 * the format document, a hint and a SALIR button. The button asks Navigation for the ENTRADA
 * screen and then hides this one. The lambda holds navigation by reference, so the Navigation
 * object must outlive this screen.
 */
#include "docs/FormatoScreen.h"

#include "docs/DocumentContainer.h"
#include "forms/Fonts.h"
#include "forms/FormButton.h"
#include "forms/Navigation.h"
#include "forms/Palette.h"
#include "forms/Twips.h"

#include <QLabel>

FormatoScreen::FormatoScreen(Navigation& navigation)
    : Form(QStringLiteral("frmFormato"), QStringLiteral("Kevra Formatos"), QSize(4680, 3195), Palette::Blue,
           Fonts::sansSerif(8.25))
{
    // No icon of its own: the window shows whatever the desktop gives the application.
    QLabel* welcome = addLabel(this, QStringLiteral("Label1"), QStringLiteral("BIENVENIDO"),
                               twipRect(840, 240, 3120, 555), Fonts::sansSerif(24, true));
    // The title is resized to fit its text, so its size comes from the 24-point font rather than
    // from the given rectangle.
    welcome->adjustSize();

    auto* document = new DocumentContainer(QStringLiteral(":/documents/formato.doc"), QStringLiteral("Formato"), this);
    document->setObjectName(QStringLiteral("OLE1"));
    document->setGeometry(Twips::rect(1680, 960, 1335, 615));

    QLabel* hint = addLabel(this, QStringLiteral("Label2"),
                            QStringLiteral("Dar dos clicks sobre el icono de arriba para ver el formato"),
                            twipRect(600, 1800, 3615, 735), Fonts::sansSerif(12, true));
    hint->setWordWrap(true);

    FormButton* quit = addButton(this, QStringLiteral("Command1"), QStringLiteral("SALIR"),
                                 twipRect(1680, 2640, 1335, 375), Palette::Red, font());
    connect(quit, &QPushButton::clicked, this, [this, &navigation] {
        navigation.show(QStringLiteral("ENTRADA"));
        hide();
    });

    placeClientAt(4980, 3105);
}
