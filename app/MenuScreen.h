#pragma once
// frmMenu, the grade menu: one button for each of the six grades, and the way back.

#include "Form.h"

class ScreenSet;

class MenuScreen : public Form
{
    Q_OBJECT
public:
    explicit MenuScreen(ScreenSet& screens);
};
