#pragma once
// frmFormato: the blank recording sheet as a document icon, opened in the word processor by a
// double click; SALIR brings the start screen forward and hides this screen.

#include "forms/Form.h"

class Navigation;

class FormatoScreen : public Form
{
    Q_OBJECT
public:
    explicit FormatoScreen(Navigation& navigation);
};
