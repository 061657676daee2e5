// The start screen and the grade menu as the user sees them: window frames, captions,
// access keys, and the colours where a mistake would show.

#include "forms/Twips.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// Finds the named child anywhere under screen and maps that child's own centre into screen's
// coordinates, so the point can go straight to childAt or Gui::pixelAt on the screen. The lookup
// result is used unchecked, so the name must exist under screen.
QPoint centreOf(QWidget* screen, const QString& name)
{
    auto* w = screen->findChild<QWidget*>(name);
    return w->mapTo(screen, w->rect().center());
}

} // namespace

// Each test builds its own ProgramFixture and shows one screen by its object name, so no window
// state carries over from one test into the next.
class ShellScreensTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt calls initTestCase once before the first test, so preparePrograms runs a single time for
    // the whole class.
    void initTestCase() { preparePrograms(); }

    // One row per window: the object name passed to show, the expected window title, and the
    // expected size.
    void windowsHaveTheirTitleSizeAndFrame_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QSize>("client");
        QTest::newRow("start") << "ENTRADA"
                               << "KEVRA1 EDUC. FISICA PARA PRIMARIA" << QSize(801, 556);
        QTest::newRow("menu") << "frmMenu"
                              << "KEVRA 1 PRIMARIA" << QSize(312, 260);
    }

    void windowsHaveTheirTitleSizeAndFrame()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(QSize, client);
        ProgramFixture program;
        QWidget* screen = program.show(name);
        QCOMPARE(screen->windowTitle(), title);
        QCOMPARE(screen->size(), client);
        // Equal minimum and maximum sizes mean the window cannot be resized. Together with the
        // flag checks below, the frame offers only a close box.
        QCOMPARE(screen->minimumSize(), screen->maximumSize());
        const Qt::WindowFlags flags = screen->windowFlags();
        QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!screen->windowIcon().isNull());
    }

    // One row per start-screen button: SALIR expects a red face and the other three expect green.
    // A tip may differ from its caption, as "Formatos" does for FORMATO.
    void startScreenButtonsShowCaptionTipAndColour_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QColor>("face");
        QTest::newRow("ENTRAR") << "Command1"
                                << "&ENTRAR"
                                << "ENTRAR" << QColor(0, 128, 0);
        QTest::newRow("FORMATO") << "Command2"
                                 << "&FORMATO"
                                 << "Formatos" << QColor(0, 128, 0);
        QTest::newRow("METODOLOGIA") << "Command3"
                                     << "&METODOLOGIA"
                                     << "METODOLOGIA" << QColor(0, 128, 0);
        QTest::newRow("SALIR") << "Command4"
                               << "&SALIR"
                               << "SALIR" << QColor(255, 0, 0);
    }

    // The caption keeps its '&', which makes the letter after it the button's access key.
    void startScreenButtonsShowCaptionTipAndColour()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, tip);
        QFETCH(QColor, face);
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        auto* button = Gui::control<QPushButton>(start, name);
        QCOMPARE(button->text(), caption);
        QCOMPARE(button->toolTip(), tip);
        // The face shows its colour in the middle of the button, beside the caption.
        const QPoint inside = button->mapTo(start, QPoint(4, button->height() / 2));
        const QColor seen = Gui::pixelAt(start, inside);
        // Each channel may differ by less than 40 from the expected face, which allows for
        // shading. For example, a seen (10, 150, 5) against green (0, 128, 0) differs by 10, 22
        // and 5 and passes. On failure the message shows the seen colour's name.
        QVERIFY2(qAbs(seen.red() - face.red()) < 40 && qAbs(seen.green() - face.green()) < 40 &&
                     qAbs(seen.blue() - face.blue()) < 40,
                 qPrintable(seen.name()));
    }

    void startScreenButtonsFormOneRowInTheOrangeBox()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        auto* frame = Gui::control<QWidget>(start, QStringLiteral("Frame1"));
        // -1 marks "no button yet": any first left edge of 0 or more beats previousRight, and top
        // < 0 accepts the first button's top.
        int previousRight = -1;
        int top = -1;
        for (const char* name : {"Command1", "Command2", "Command3", "Command4"}) {
            const QPoint c = centreOf(start, QString::fromLatin1(name));
            // The centre must lie inside the frame, and the widget found at that point must be the
            // button itself, so nothing covers it.
            QVERIFY(frame->geometry().contains(c));
            QCOMPARE(start->childAt(c)->objectName(), QString::fromLatin1(name));
            // The rectangle is the button's top-left mapped into start plus its size. Requiring
            // each left edge to exceed the previous right edge keeps the order Command1 to
            // Command4 with no overlap, and equal tops keep all four in one row.
            const QRect r(start->findChild<QWidget*>(QString::fromLatin1(name))->mapTo(start, QPoint()),
                          start->findChild<QWidget*>(QString::fromLatin1(name))->size());
            QVERIFY(r.left() > previousRight);
            QVERIFY(top < 0 || r.top() == top);
            previousRight = r.right();
            top = r.top();
        }
        // Between the buttons the box shows orange, around it the screen light orange.
        QCOMPARE(Gui::pixelAt(start, QPoint(Twips::px(4080 + 1800), Twips::px(6360 + 1300))), QColor(255, 128, 0));
        QCOMPARE(Gui::pixelAt(start, QPoint(5, 5)), QColor(255, 192, 128));
    }

    void startScreenOpensCentred()
    {
        ProgramFixture program;
        QWidget* start = program.show(QStringLiteral("ENTRADA"));
        // availableGeometry leaves out the screen areas the system reserves, so this is the centre
        // of the usable desktop. The window may be off by at most 2 pixels in x and y together.
        const QPoint display = QGuiApplication::primaryScreen()->availableGeometry().center();
        QVERIFY((start->geometry().center() - display).manhattanLength() <= 2);
    }

    void menuOpensInPlaceWithItsCaptionsAndColours()
    {
        ProgramFixture program;
        QWidget* menu = program.show(QStringLiteral("frmMenu"));
        // The menu opens at a fixed position rather than centred.
        QCOMPARE(menu->geometry().topLeft(), QPoint(379, 160));
        const QStringList captions{"PRIMERO", "SEGUNDO", "TERCERO", "CUARTO", "QUINTO", "SEXTO", "SALIR"};
        // Buttons Command1 to Command7 carry the captions in list order; i + 1 maps index 0 to
        // Command1.
        for (int i = 0; i < captions.size(); ++i) {
            auto* b = Gui::control<QPushButton>(menu, QStringLiteral("Command%1").arg(i + 1));
            QCOMPARE(b->text(), captions[i]);
        }
        QCOMPARE(Gui::control<QLabel>(menu, QStringLiteral("Label1"))->text(), QStringLiteral("MENU"));
        QCOMPARE(Gui::control<QLabel>(menu, QStringLiteral("Label2"))->text(),
                 QStringLiteral("QUE GRADO DESEA EVALUAR"));
        // White band at the top, blue below, white faces on the grade buttons.
        QCOMPARE(Gui::pixelAt(menu, QPoint(20, 30)), QColor(255, 255, 255));
        QCOMPARE(Gui::pixelAt(menu, QPoint(120, 225)), QColor(0, 0, 255));
        // Sampled 30 pixels left of Command4's centre, which lands on the face beside the caption.
        // A lightness above 200 accepts near-white as well as white.
        const QColor face = Gui::pixelAt(menu, centreOf(menu, QStringLiteral("Command4")) + QPoint(-30, 0));
        QVERIFY2(face.lightness() > 200, qPrintable(face.name()));
    }

    void menuResultsButtonSpansBothColumnsAboveSalir()
    {
        ProgramFixture program;
        QWidget* menu = program.show(QStringLiteral("frmMenu"));
        auto* results = Gui::control<QPushButton>(menu, QStringLiteral("cmdResultados"));
        QVERIFY(results);
        QCOMPARE(results->text(), QStringLiteral("RESULTADOS DEL GRUPO"));
        // Both buttons share the same left edge and size. The results button runs from 3000 to
        // 3375 twips, which leaves 75 twips above Command7 at 3450.
        QCOMPARE(results->geometry(), Twips::rect(1920, 3000, 2655, 375));
        QCOMPARE(Gui::control<QWidget>(menu, QStringLiteral("Command7"))->geometry(),
                 Twips::rect(1920, 3450, 2655, 375));
        // Left of the caption.
        const QColor face = Gui::pixelAt(menu, results->geometry().topLeft() + QPoint(8, results->height() / 2));
        QVERIFY2(face.lightness() > 200, qPrintable(face.name()));

        // Tab runs down the grades, then to the results, then to SALIR.
        QApplication::setActiveWindow(menu);
        menu->findChild<QWidget*>(QStringLiteral("Command6"))->setFocus();
        for (const char* next : {"cmdResultados", "Command7"}) {
            // Each Tab goes to whichever widget holds focus at that moment. The focus is then
            // checked against the order Command6, then cmdResultados, then Command7.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(next));
        }
    }
};

// Creates the application object and runs every private slot of the class as a test, with its
// _data slot supplying the rows.
QTEST_MAIN(ShellScreensTest)
#include "tst_shell_screens.moc"
