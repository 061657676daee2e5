// The screen set as a user walks through it: one window of each screen, going back by
// showing, the close box, and the ways the program ends.

#include "tests/support/DialogAnswers.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

// Each test builds its own ProgramFixture, opens screens by name and presses their buttons by
// object name; the dialog answers kept in m_dialogs say yes to dropping unsaved changes, and the
// questions they answered can be counted.
class NavigationTest : public QObject
{
    Q_OBJECT

private:
    // Unsaved changes are dropped when asked, as the close box and "SALIR" did before they asked.
    DialogAnswers m_dialogs;

private slots:
    // The programs are prepared once, before any test opens a screen.
    void initTestCase() { preparePrograms(); }
    // Cleared before each test, so a count of questions covers only the test that reads it.
    void init() { m_dialogs.clear(); }

    void enterTwiceBringsTheSameMenu()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        Gui::click(start, "Command1");
        // Held as a QPointer so that a menu window deleted behind the test's back reads as null
        // instead of dangling.
        QPointer<QWidget> menu = program.screens().find(QStringLiteral("frmMenu"));
        QVERIFY(menu && menu->isVisible());
        // The second press must find the window the first one made, not open another beside it.
        Gui::click(start, "Command1");
        QCOMPARE(program.screens().find(QStringLiteral("frmMenu")), menu.data());
        QCOMPARE(Gui::windowCount(QStringLiteral("frmMenu")), 1);
        QVERIFY(start->isVisible());
    }

    void menuExitLeavesTheMenuOpen()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        Gui::click(start, "Command1");
        QPointer<QWidget> menu = program.screens().find(QStringLiteral("frmMenu"));
        // After this button the menu is still alive and shown, and ENTRADA is still the same
        // window, so pressing Command1 again finds this menu.
        Gui::click(menu, "Command7");
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        QVERIFY(start->isVisible());
        QCOMPARE(program.screens().find(QStringLiteral("ENTRADA")), start);
        Gui::click(start, "Command1");
        QCOMPARE(program.screens().find(QStringLiteral("frmMenu")), menu.data());
    }

    void reopenedGradeKeepsItsState()
    {
        ProgramFixture program;
        QWidget* menu = program.show(QStringLiteral("frmMenu"));
        Gui::click(menu, "Command3");
        QPointer<QWidget> third = program.screens().find(QStringLiteral("tercero"));
        QVERIFY(third);
        auto* name = Gui::control<QLineEdit>(third, QStringLiteral("txtNombre"));
        name->setText(QStringLiteral("Lucía"));
        // Going back leaves the grade window shown, with the text typed into it.
        Gui::click(third, "cmdRegresar");
        QVERIFY(third->isVisible());
        Gui::click(menu, "Command3");
        QCOMPARE(program.screens().find(QStringLiteral("tercero")), third.data());
        QCOMPARE(name->text(), QStringLiteral("Lucía"));
        QCOMPARE(Gui::windowCount(QStringLiteral("tercero")), 1);
    }

    void closeBoxDropsOnlyThatWindow()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        QWidget* menu = program.show(QStringLiteral("frmMenu"));
        Gui::click(menu, "Command2");
        QPointer<QWidget> second = program.screens().find(QStringLiteral("segundo"));
        Gui::control<QLineEdit>(second, QStringLiteral("txtNombre"))->setText(QStringLiteral("Pedro"));
        // close() succeeds after one question, which m_dialogs answers by dropping the typed name.
        QVERIFY(second->close());
        QCOMPARE(m_dialogs.questions().size(), 1);
        // The window is deleted later, not inside close(), so the test waits for the QPointer to
        // turn null.
        QTRY_VERIFY(!second);
        QVERIFY(start->isVisible());
        QVERIFY(menu->isVisible());
        QVERIFY(!program.ended());

        // Reopening after the close box gives a new window, so the name field starts empty.
        Gui::click(menu, "Command2");
        QWidget* again = program.screens().find(QStringLiteral("segundo"));
        QVERIFY(again);
        QVERIFY(Gui::control<QLineEdit>(again, QStringLiteral("txtNombre"))->text().isEmpty());
    }

    void programEndsWhenTheLastWindowCloses()
    {
        ProgramFixture program;
        QPointer<QWidget> start = program.show(QStringLiteral("ENTRADA"));
        QPointer<QWidget> menu = program.show(QStringLiteral("frmMenu"));
        bool quitTooEarly = false;
        // Turned on only around this exec() and off again after it, so other tests' closed windows
        // do not quit their event loop.
        QApplication::setQuitOnLastWindowClosed(true);
        // The menu closes first and the start screen 50 ms later; quitTooEarly is set when the
        // start screen was already destroyed by the time its own close came.
        QTimer::singleShot(0, menu, [&] {
            menu->close();
            QTimer::singleShot(50, start, [&] {
                quitTooEarly = !start;
                start->close();
            });
        });
        // A program that never quits ends the loop with 1 after 5 s, failing the compare instead
        // of hanging the run.
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        const int code = QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(code, 0);
        QVERIFY(!quitTooEarly);
        // Quitting because the last window closed leaves program.ended() false.
        QVERIFY(!program.ended());
    }

    void exitEndsWithGradesOpenOnceAsked()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        QWidget* menu = program.show(QStringLiteral("frmMenu"));
        Gui::click(menu, "Command5");
        QWidget* fifth = program.screens().find(QStringLiteral("quinto"));
        Gui::control<QLineEdit>(fifth, QStringLiteral("txtNombre"))->setText(QStringLiteral("sin guardar"));
        // With an unsaved grade open, this button asks one question and then ends the program,
        // hiding every window.
        Gui::click(start, "Command4");
        QCOMPARE(m_dialogs.questions().size(), 1);
        QVERIFY(program.ended());
        QVERIFY(!start->isVisible());
        QVERIFY(!fifth->isVisible());
        // Nothing opens once the program has ended.
        QCOMPARE(program.screens().show(QStringLiteral("sexto")), nullptr);
    }

    void startScreenFocusFollowsTabAndEnter()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        // Activating the window gives focus to its first button; without it focusWidget() could be
        // null.
        QApplication::setActiveWindow(start);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
        // Tab runs through the four buttons and wraps back to Command1.
        const QStringList order{"Command2", "Command3", "Command4", "Command1"};
        for (const QString& next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        // Enter moves the same way, and presses no button.
        for (const QString& next : order) {
            // Return moves the focus along the same order; afterwards no menu exists and the
            // program has not ended, so no button was pressed.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        QVERIFY(!program.screens().find(QStringLiteral("frmMenu")));
        QVERIFY(!program.ended());
    }

    void menuHasNoEnterRule()
    {
        ProgramFixture program;
        QWidget* menu = program.show(QStringLiteral("frmMenu"));
        QApplication::setActiveWindow(menu);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
        // On the menu, Return leaves the focus on Command1, while Tab still moves on to Command2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command2"));
    }
};

QTEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
