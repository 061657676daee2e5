/*
 * Builds the METODOLOGIA screen in twips with the application's icon, a centred title, a
 * DocumentContainer for the methodology document, a wrapped hint and a SALIR button. The button
 * only asks Navigation for ENTRADA and does not hide this screen. Navigation is captured by
 * reference, so it must outlive this screen.
 */
#include "docs/MetodologiaScreen.h"

#include "docs/DocumentContainer.h"
#include "forms/AppIcon.h"
#include "forms/Fonts.h"
#include "forms/FormButton.h"
#include "forms/Navigation.h"
#include "forms/Palette.h"
#include "forms/Twips.h"

#include <QLabel>

MetodologiaScreen::MetodologiaScreen(Navigation& navigation)
    : Form(QStringLiteral("metodologia"), QStringLiteral("KEVRA 1 METODOLOGIA"), QSize(4680, 3195), Palette::Orange,
           Fonts::sansSerif(8.25))
{
    setWindowIcon(appIcon());

    addLabel(this, QStringLiteral("Label1"), QStringLiteral("METODOLOGIA"), twipRect(405, 120, 3765, 555),
             Fonts::sansSerif(24, true), Qt::AlignHCenter | Qt::AlignTop);

    auto* document =
        new DocumentContainer(QStringLiteral(":/documents/metodologia.doc"), QStringLiteral("Metodología"), this);
    document->setObjectName(QStringLiteral("OLE1"));
    document->setGeometry(Twips::rect(1440, 840, 1695, 615));

    QLabel* hint =
        addLabel(this, QStringLiteral("Label2"),
                 QStringLiteral("Dar dos clicks con el mouse sobre el icono documento para ver las "
                                "indicaciones sobre la metodologia"),
                 twipRect(240, 1680, 4095, 735), Fonts::sansSerif(9.75, true), Qt::AlignHCenter | Qt::AlignTop);
    // Word wrap lets the long hint break across the label's 4095-twip width instead of running
    // past it.
    hint->setWordWrap(true);

    FormButton* quit = addButton(this, QStringLiteral("Command1"), QStringLiteral("SALIR"),
                                 twipRect(1680, 2520, 1335, 495), Palette::Red, font());
    connect(quit, &QPushButton::clicked, this, [&navigation] { navigation.show(QStringLiteral("ENTRADA")); });

    placeClientAt(4980, 3105);
}
