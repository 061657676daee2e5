/*
 * Each colour is an inline constexpr RGB value, so every file that includes this header shares one
 * definition. The values can also be used in constant expressions.
 */
#pragma once
// The colours the screens are designed in.

#include <QColor>

namespace Palette {

inline constexpr QColor Black{0, 0, 0};
inline constexpr QColor LightOrange{255, 192, 128};
inline constexpr QColor Orange{255, 128, 0};
inline constexpr QColor Navy{0, 0, 128};
inline constexpr QColor DarkBlue{0, 0, 192};
inline constexpr QColor Blue{0, 0, 255};
inline constexpr QColor Red{255, 0, 0};
inline constexpr QColor Green{0, 128, 0};
inline constexpr QColor BrightGreen{0, 192, 0};
inline constexpr QColor White{255, 255, 255};
inline constexpr QColor LightGrey{192, 192, 192};
inline constexpr QColor LightGreen{192, 255, 192};
inline constexpr QColor LightCyan{192, 255, 255};

} // namespace Palette
