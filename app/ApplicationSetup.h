#pragma once
// The application as the screens are designed for: its desktop entry, the style that draws buttons in their own
// colours, Qt's own texts in Spanish, the screens' faces, and the C library's numbers in the "C" locale whatever the
// teacher's. The program and its tests set up the same way.

void setUpApplication();
