#pragma once
// The faces the screens are designed in, as the free fonts of the same metrics that the program depends on.

#include <QFont>

namespace Fonts {

// Sizes are in points as the designs give them; the font is sized in pixels at 96 dots
// per inch so that text keeps its proportion to the twip geometry on every display.
// The faces are asked for by their installed names: a name fontconfig has to find a
// substitute for costs a sorted search of every font at each new size.
QFont sansSerif(double points, bool bold = false, bool italic = false);
QFont courierNew(double points, bool bold = false);

} // namespace Fonts
