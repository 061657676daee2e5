/*
 * Drives and reads program screens by widget object name through control<T>. EntryFields names the
 * entry fields, and ResultCells names the result labels in the order resultTexts() returns them.
 * click() and type() fail the running test when the named widget is not found.
 */
#include "tests/support/Gui.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace Gui {

const QStringList EntryFields{"txtNombre",     "txtedad",        "txtresistencia", "txtvelocidad",
                              "txtlagartijas", "txtabdominales", "txtsentadillas"};
const QStringList ResultCells{"Label11", "Label23", "Label12", "Label24", "Label13", "Label25", "Label19", "Label26"};

int windowCount(const QString& name)
{
    int count = 0;
    // Hidden top-level widgets are counted too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            ++count;
    return count;
}

void click(QWidget* screen, const QString& button)
{
    auto* b = control<QAbstractButton>(screen, button);
    // On failure, QVERIFY2 records the button name and returns from this function.
    QVERIFY2(b, qPrintable(button));
    QTest::mouseClick(b, Qt::LeftButton);
}

void type(QWidget* screen, const QString& field, const QString& text)
{
    auto* edit = control<QLineEdit>(screen, field);
    QVERIFY2(edit, qPrintable(field));
    edit->setFocus();
    // Selecting everything first makes the first typed character replace the old text.
    edit->selectAll();
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

QColor pixelAt(QWidget* screen, QPoint point)
{
    // The point is in logical pixels and is scaled to the grabbed image, so (10, 5) at a ratio of
    // 2 reads (20, 10).
    return screen->grab().toImage().pixelColor(point * screen->devicePixelRatioF());
}

QStringList resultTexts(QWidget* screen)
{
    QStringList texts;
    for (const QString& cell : ResultCells)
        texts << control<QLabel>(screen, cell)->text();
    return texts;
}

bool resultsEmpty(QWidget* screen)
{
    // True only when all eight result labels are empty.
    for (const QString& text : resultTexts(screen))
        if (!text.isEmpty())
            return false;
    return true;
}

void fillResults(QWidget* screen, const QString& text)
{
    for (const QString& cell : ResultCells)
        control<QLabel>(screen, cell)->setText(text);
}

} // namespace Gui
