#pragma once
// ENTRADA, the start screen: the way into the grade menu, the two documents, or out.

#include "forms/Form.h"

class Navigation;

class StartScreen : public Form
{
    Q_OBJECT
public:
    explicit StartScreen(Navigation& navigation);
};
