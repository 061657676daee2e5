#pragma once
// ENTRADA, the start screen: the way into the grade menu, the two documents, or out.

#include "Form.h"

class ScreenSet;

class StartScreen : public Form
{
    Q_OBJECT
public:
    explicit StartScreen(ScreenSet& screens);
};
