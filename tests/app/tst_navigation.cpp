// The screen set as a user walks through it: one window of each screen, going back by
// showing, the close box, and the ways the program ends.

#include "tests/support/ProgramFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

class NavigationTest : public QObject
{
    Q_OBJECT

private:
    static void click(QWidget* screen, const char* button)
    {
        auto* b = ProgramFixture::control<QPushButton>(screen, QString::fromLatin1(button));
        QVERIFY2(b, button);
        QTest::mouseClick(b, Qt::LeftButton);
    }

private slots:
    void initTestCase() { preparePrograms(); }

    void enterTwiceBringsTheSameMenu()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        click(start, "Command1");
        QPointer<QWidget> menu = program.screens().find(QStringLiteral("frmMenu"));
        QVERIFY(menu && menu->isVisible());
        click(start, "Command1");
        QCOMPARE(program.screens().find(QStringLiteral("frmMenu")), menu.data());
        QCOMPARE(ProgramFixture::windowCount(QStringLiteral("frmMenu")), 1);
        QVERIFY(start->isVisible());
    }

    void menuExitLeavesTheMenuOpen()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        click(start, "Command1");
        QPointer<QWidget> menu = program.screens().find(QStringLiteral("frmMenu"));
        click(menu, "Command7");
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        QVERIFY(start->isVisible());
        QCOMPARE(program.screens().find(QStringLiteral("ENTRADA")), start);
        click(start, "Command1");
        QCOMPARE(program.screens().find(QStringLiteral("frmMenu")), menu.data());
    }

    void reopenedGradeKeepsItsState()
    {
        ProgramFixture program;
        QWidget* menu = program.show(QStringLiteral("frmMenu"));
        click(menu, "Command3");
        QPointer<QWidget> third = program.screens().find(QStringLiteral("tercero"));
        QVERIFY(third);
        auto* name = ProgramFixture::control<QLineEdit>(third, QStringLiteral("txtNombre"));
        name->setText(QStringLiteral("Lucía"));
        click(third, "cmdRegresar");
        QVERIFY(third->isVisible());
        click(menu, "Command3");
        QCOMPARE(program.screens().find(QStringLiteral("tercero")), third.data());
        QCOMPARE(name->text(), QStringLiteral("Lucía"));
        QCOMPARE(ProgramFixture::windowCount(QStringLiteral("tercero")), 1);
    }

    void closeBoxDropsOnlyThatWindow()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        QWidget* menu = program.show(QStringLiteral("frmMenu"));
        click(menu, "Command2");
        QPointer<QWidget> second = program.screens().find(QStringLiteral("segundo"));
        ProgramFixture::control<QLineEdit>(second, QStringLiteral("txtNombre"))->setText(QStringLiteral("Pedro"));
        QVERIFY(second->close());
        QTRY_VERIFY(!second);
        QVERIFY(start->isVisible());
        QVERIFY(menu->isVisible());
        QVERIFY(!program.ended());

        click(menu, "Command2");
        QWidget* again = program.screens().find(QStringLiteral("segundo"));
        QVERIFY(again);
        QVERIFY(ProgramFixture::control<QLineEdit>(again, QStringLiteral("txtNombre"))->text().isEmpty());
    }

    void programEndsWhenTheLastWindowCloses()
    {
        ProgramFixture program;
        QPointer<QWidget> start = program.show(QStringLiteral("ENTRADA"));
        QPointer<QWidget> menu = program.show(QStringLiteral("frmMenu"));
        bool quitTooEarly = false;
        QApplication::setQuitOnLastWindowClosed(true);
        QTimer::singleShot(0, menu, [&] {
            menu->close();
            QTimer::singleShot(50, start, [&] {
                quitTooEarly = !start;
                start->close();
            });
        });
        QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(1); });
        const int code = QApplication::exec();
        QApplication::setQuitOnLastWindowClosed(false);
        QCOMPARE(code, 0);
        QVERIFY(!quitTooEarly);
        QVERIFY(!program.ended());
    }

    void exitEndsAtOnceWithGradesOpen()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        QWidget* menu = program.show(QStringLiteral("frmMenu"));
        click(menu, "Command5");
        QWidget* fifth = program.screens().find(QStringLiteral("quinto"));
        ProgramFixture::control<QLineEdit>(fifth, QStringLiteral("txtNombre"))->setText(QStringLiteral("sin guardar"));
        click(start, "Command4");
        QVERIFY(program.ended());
        QVERIFY(!start->isVisible());
        QVERIFY(!fifth->isVisible());
        // Nothing opens once the program has ended.
        QCOMPARE(program.screens().show(QStringLiteral("sexto")), nullptr);
    }

    void startScreenFocusAndTabOrder()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        QApplication::setActiveWindow(start);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
        const QStringList order{"Command2", "Command3", "Command4", "Command1"};
        for (const QString& next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        // Enter moves the same way, and presses no button.
        for (const QString& next : order) {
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
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command1"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Command2"));
    }
};

QTEST_MAIN(NavigationTest)
#include "tst_navigation.moc"
