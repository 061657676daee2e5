#include "forms/Fonts.h"

#include <cmath>

namespace Fonts {

namespace {

QFont make(const QString& family, double points, bool bold, bool italic)
{
    QFont font(family);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

QFont sansSerif(double points, bool bold, bool italic)
{
    // Metric-compatible with MS Sans Serif, in which the screens were designed.
    return make(QStringLiteral("Liberation Sans"), points, bold, italic);
}

QFont courierNew(double points, bool bold)
{
    // Metric-compatible with Courier New.
    return make(QStringLiteral("Liberation Mono"), points, bold, false);
}

} // namespace Fonts
