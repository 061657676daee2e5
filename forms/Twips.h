#pragma once
// The screens are laid out in twips, as their designs give them: 1440 to the inch,
// 15 to the pixel at 96 dots per inch. Qt's high-DPI scaling takes it from there.

#include <QRect>
#include <QSize>
#include <cmath>

namespace Twips {

constexpr int PerPixel = 15;

constexpr int px(double twips)
{
    // Half a pixel rounds away from zero, so 6277.5 twips centre at pixel 418.5 -> 419.
    return static_cast<int>(twips / PerPixel + (twips >= 0 ? 0.5 : -0.5));
}

constexpr QRect rect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// A design rectangle, as the screens' tables give it in twips.
constexpr QRect rect(QRect twips)
{
    return rect(twips.x(), twips.y(), twips.width(), twips.height());
}

constexpr QSize size(int width, int height)
{
    return QSize(px(width), px(height));
}

constexpr QPoint point(int x, int y)
{
    return QPoint(px(x), px(y));
}

} // namespace Twips
