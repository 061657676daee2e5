/*
 * Named RGB colours for the screens. They are constexpr QColor values, and inline, so each name
 * has one definition however many sources include the header.
 */
#pragma once
// The colours the screens are designed in.

#include <QColor>

namespace colours {

inline constexpr QColor black{0, 0, 0};
inline constexpr QColor lightOrange{255, 192, 128};
inline constexpr QColor orange{255, 128, 0};
inline constexpr QColor navy{0, 0, 128};
inline constexpr QColor darkBlue{0, 0, 192};
inline constexpr QColor blue{0, 0, 255};
inline constexpr QColor red{255, 0, 0};
inline constexpr QColor green{0, 128, 0};
inline constexpr QColor brightGreen{0, 192, 0};
inline constexpr QColor white{255, 255, 255};
inline constexpr QColor lightGrey{192, 192, 192};
inline constexpr QColor lightGreen{192, 255, 192};
inline constexpr QColor lightCyan{192, 255, 255};

} // namespace colours
