#pragma once
// The application icon: a briefcase holding coloured letter blocks.

#include <QIcon>

QIcon appIcon();
