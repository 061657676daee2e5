#pragma once
// The program's screens handled as a user handles them, for the tests: controls found by their object names,
// buttons clicked, text typed key by key, the pixels on the display, and a grade screen's entry fields and result
// cells.

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace Gui {

// A grade screen's entry fields in the screen's order: name, age, then the five test results.
extern const QStringList EntryFields;
// A grade screen's result cells row by row, as the screen lines them up: each capacity's score, then its level.
extern const QStringList ResultCells;

template <typename T> T* control(QWidget* screen, const QString& name)
{
    return screen ? screen->findChild<T*>(name) : nullptr;
}

// Top-level windows of the application with this object name that still exist.
int windowCount(const QString& name);

// A left click in the middle of the button; the test fails when the screen has no such button.
void click(QWidget* screen, const QString& button);
// Replaces the field's text as typed, key by key. QTest's own keyClicks knows only ASCII; this takes any text.
void type(QWidget* screen, const QString& field, const QString& text);
// The colour the screen shows at a point given in its own coordinates.
QColor pixelAt(QWidget* screen, QPoint point);

QStringList resultTexts(QWidget* screen);
bool resultsEmpty(QWidget* screen);
// Every result cell shows this text, as if an evaluation had filled them.
void fillResults(QWidget* screen, const QString& text);

} // namespace Gui
