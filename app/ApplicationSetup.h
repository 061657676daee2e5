#pragma once
// The application as the screens are designed for: its desktop entry, the style that draws buttons in their own
// colours, Qt's own texts in Spanish, and the screens' faces. The program and its tests set up the same way.

void setUpApplication();
