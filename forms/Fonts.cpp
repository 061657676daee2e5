#include "forms/Fonts.h"

#include <QStringList>
#include <cmath>

#include <mutex>

namespace Fonts {

namespace {

QFont make(const QString& family, double points, bool bold, bool italic)
{
    install();
    QFont font(family);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace

void install()
{
    static std::once_flag once;
    std::call_once(once, [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   QStringList{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   QStringList{QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")});
    });
}

QFont sansSerif(double points, bool bold, bool italic)
{
    return make(QStringLiteral("MS Sans Serif"), points, bold, italic);
}

QFont courierNew(double points, bool bold)
{
    return make(QStringLiteral("Courier New"), points, bold, false);
}

} // namespace Fonts
