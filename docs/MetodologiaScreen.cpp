#include "MetodologiaScreen.h"

#include "AppIcon.h"
#include "DocumentContainer.h"
#include "Fonts.h"
#include "FormButton.h"
#include "Palette.h"
#include "ScreenSet.h"
#include "Twips.h"

#include <QLabel>

MetodologiaScreen::MetodologiaScreen(ScreenSet& screens)
    : Form(QStringLiteral("metodologia"), QStringLiteral("KEVRA 1 METODOLOGIA"), QSize(4680, 3195), colours::orange,
           fonts::sansSerif(8.25))
{
    setWindowIcon(appIcon());

    addLabel(this, QStringLiteral("Label1"), QStringLiteral("METODOLOGIA"), tw(405, 120, 3765, 555),
             fonts::sansSerif(24, true), Qt::AlignHCenter | Qt::AlignTop);

    auto* document =
        new DocumentContainer(QStringLiteral(":/documents/metodologia.doc"), QStringLiteral("Metodología"), this);
    document->setObjectName(QStringLiteral("OLE1"));
    document->setGeometry(twips::rect(1440, 840, 1695, 615));

    QLabel* hint = addLabel(this, QStringLiteral("Label2"),
                            QStringLiteral("Dar dos clicks con el mouse sobre el icono documento para ver las "
                                           "indicaciones sobre la metodologia"),
                            tw(240, 1680, 4095, 735), fonts::sansSerif(9.75, true), Qt::AlignHCenter | Qt::AlignTop);
    hint->setWordWrap(true);

    FormButton* quit = addButton(this, QStringLiteral("Command1"), QStringLiteral("SALIR"), tw(1680, 2520, 1335, 495),
                                 colours::red, font());
    connect(quit, &QPushButton::clicked, &screens, [&screens] { screens.show(QStringLiteral("ENTRADA")); });

    placeClientAt(4980, 3105);
}
