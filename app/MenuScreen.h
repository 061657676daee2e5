#pragma once
// frmMenu, the grade menu: one button for each of the six grades, one for the results of
// the whole class, and the way back.

#include "forms/Form.h"

class Navigation;

class MenuScreen : public Form
{
    Q_OBJECT
public:
    explicit MenuScreen(Navigation& navigation);
};
