#pragma once
// The faces the screens are designed in, mapped to free fonts of the same metrics.

#include <QFont>

namespace Fonts {

// Registers the substitutes (Liberation Sans for "MS Sans Serif", Liberation Mono for
// "Courier New"); safe to call more than once.
void install();

// Sizes are in points as the designs give them; the font is sized in pixels at 96 dots
// per inch so that text keeps its proportion to the twip geometry on every display.
QFont sansSerif(double points, bool bold = false, bool italic = false);
QFont courierNew(double points, bool bold = false);

} // namespace Fonts
