#pragma once
// The application as the screens are designed for: its desktop entry, the style that draws buttons in their own
// colours, and the screens' faces. The program and its tests set up the same way.

void setUpApplication();
