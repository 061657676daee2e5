#pragma once
// Tells the screen set how to build each of the program's screens.

class ScreenSet;

void registerScreens(ScreenSet& screens);
