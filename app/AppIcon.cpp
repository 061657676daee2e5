#include "AppIcon.h"

QIcon appIcon()
{
    // QIcon renders the drawing only when a size is asked for.
    static const QIcon icon(QStringLiteral(":/pictures/icon.svg"));
    return icon;
}
