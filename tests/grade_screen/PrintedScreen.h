#pragma once
// A grade screen after "IMPRIMIR": printing hides the working controls and whitens the window for the page, and the
// screen has to come back exactly as the teacher left it.

#include "grade_screen/GradeScreenLayout.h"
#include "tests/support/Gui.h"

#include <QColor>
#include <QImage>
#include <QTest>
#include <QWidget>

namespace PrintedScreen {

// Whether every working control shows again and the window and its option buttons have their own colour back. What
// is not back fails the test with its own message; the result is returned too, for the question hook, which runs
// inside the click and cannot end the test itself.
inline bool restored(QWidget* screen, const QColor& background)
{
    [&] {
        for (const char* name : GradeScreenLayout::HiddenOnSheet)
            QVERIFY2(Gui::control<QWidget>(screen, QString::fromLatin1(name))->isVisible(), name);
        const QImage grab = screen->grab().toImage();
        QCOMPARE(grab.pixelColor(3, 3), background);
        for (const char* name : {"Option1", "Option2"}) {
            const QRect option = Gui::control<QWidget>(screen, QString::fromLatin1(name))->geometry();
            QCOMPARE(grab.pixelColor(option.topRight() + QPoint(-3, 3)), background);
        }
    }();
    return !QTest::currentTestFailed();
}

} // namespace PrintedScreen
