#pragma once
// metodologia: the test methodology as a document icon, opened in the word processor by a
// double click; SALIR brings the start screen forward and leaves this screen open behind it.

#include "forms/Form.h"

class Navigation;

class MetodologiaScreen : public Form
{
    Q_OBJECT
public:
    explicit MetodologiaScreen(Navigation& navigation);
};
