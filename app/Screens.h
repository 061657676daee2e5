#pragma once
// Tells the screen set how to build each of the program's screens, and ties the screens together: a screen never
// knows another, and what one must hear of another goes through here.

#include "results_screen/ResultsScreen.h"

#include <functional>

class Navigation;
class ScreenSet;

void registerScreens(ScreenSet& screens);

// The grades as the results screen sees them: their tabs from the grade table, and their open screens, opened pupils
// and sheets through the screens that navigation shows; lastUsed names the grade whose screen was used last, or 0.
ResultsScreen::Grades resultsScreenGrades(Navigation& navigation, std::function<int()> lastUsed);
