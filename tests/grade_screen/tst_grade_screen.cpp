// The grade screen before any record or evaluation: its six instances, the keyboard,
// the sex choice and "Borrar".

#include "forms/Twips.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

// Drives Qt Test through the six grade screens, each test opening one with its own ProgramFixture
// and reaching controls by object name through the Gui helpers. A data-driven test checks each
// grade's title, size, label and colours. The others each use one grade to check a fresh screen's
// focus and tab order, the Return key, how the two options clear results and switch Command3 and
// Command4, what Command1 empties and keeps, geometry that would show a layout mistake, and
// accessible names.
class GradeScreenTest : public QObject
{
    Q_OBJECT

private:
    // Finds the push button by its Latin-1 object name and reports whether it is enabled, so
    // assertions can pass plain string literals.
    static bool enabled(QWidget* screen, const char* name)
    {
        return Gui::control<QPushButton>(screen, QString::fromLatin1(name))->isEnabled();
    }

private slots:
    // Runs once before the first test function, so preparePrograms has been called before any
    // ProgramFixture below is built.
    void initTestCase() { preparePrograms(); }

    // One row per grade. The first row names its screen in capitals and the rest in lower case,
    // and each string goes to showActive exactly as written.
    void eachGradeHasItsTitleSizeAndColours_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QSize>("client");
        QTest::newRow("1") << "PRIMERO"
                           << "KEVRA 1 PRIMER GRADO"
                           << "PRIMER GRADO" << QColor(192, 192, 192) << QSize(793, 539);
        QTest::newRow("2") << "segundo"
                           << "KEVRA 1 SEGUNDO GRADO"
                           << "SEGUNDO GRADO" << QColor(255, 192, 128) << QSize(796, 534);
        QTest::newRow("3") << "tercero"
                           << "KEVRA 1 TERCER GRADO"
                           << "TERCER GRADO" << QColor(192, 255, 192) << QSize(794, 535);
        QTest::newRow("4") << "cuarto"
                           << "KEVRA 1 CUARTO GRADO"
                           << "CUARTO GRADO" << QColor(192, 192, 192) << QSize(795, 540);
        QTest::newRow("5") << "quinto"
                           << "KEVRA 1 QUINTO GRADO"
                           << "QUINTO GRADO" << QColor(255, 192, 128) << QSize(795, 541);
        QTest::newRow("6") << "sexto"
                           << "KEVRA 1 SEXTO GRADO"
                           << "SEXTO GRADO" << QColor(192, 255, 255) << QSize(793, 537);
    }

    // Compares the title, the outer size and label8's text, then samples pixels. The point at (5,
    // 5) and the point 3 pixels inside each option's bottom-right corner must all equal the row's
    // background colour. A fresh screen must show text in Label28 and none in Label9.
    void eachGradeHasItsTitleSizeAndColours()
    {
        QFETCH(QString, screen);
        QFETCH(QString, title);
        QFETCH(QString, label);
        QFETCH(QColor, background);
        QFETCH(QSize, client);
        ProgramFixture program;
        QWidget* grade = program.showActive(screen);
        QCOMPARE(grade->windowTitle(), title);
        QCOMPARE(grade->size(), client);
        auto* gradeLabel = Gui::control<QLabel>(grade, QStringLiteral("label8"));
        QCOMPARE(gradeLabel->text(), label);
        // The grade title is centred on 6277.5 twips whatever its length.
        QVERIFY(qAbs(gradeLabel->geometry().center().x() - 418) <= 1);
        QCOMPARE(Gui::pixelAt(grade, QPoint(5, 5)), background);
        for (const char* option : {"Option1", "Option2"}) {
            auto* o = Gui::control<QRadioButton>(grade, QString::fromLatin1(option));
            QCOMPARE(Gui::pixelAt(grade, o->geometry().bottomRight() - QPoint(3, 3)), background);
        }
        QVERIFY(!Gui::control<QLabel>(grade, QStringLiteral("Label28"))->text().isEmpty());
        QVERIFY(Gui::control<QLabel>(grade, QStringLiteral("Label9"))->text().isEmpty());
    }

    void secondGradeOpensTopLeft()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("segundo"));
        // Only this grade's opening position is asserted.
        QCOMPARE(grade->geometry().topLeft(), QPoint(3, 22));
    }

    void focusStartsOnTheNameAndTabOrderCloses()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        // Focus must already be on the name field right after showActive, with no click or key
        // press.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtNombre"));
        const QStringList buttons{"cmdGuardarReg", "cmdRegSiguiente", "cmdRegAnterior", "cmdRegresar", "Command1",
                                  "Command3",      "Command4",        "Command2",       "cmdSalir"};
        // The whole tab order, positions 0 to 17.
        QStringList chain;
        // Walks the whole focus chain from the window back round to itself and keeps only widgets
        // that accept Tab focus. The result must match the entry fields, then both options, then
        // the nine buttons.
        for (QWidget* w = grade->nextInFocusChain(); w != grade; w = w->nextInFocusChain())
            if (w->focusPolicy() & Qt::TabFocus)
                chain << w->objectName();
        const QStringList options{"Option1", "Option2"};
        QCOMPARE(chain, Gui::EntryFields + options + buttons);

        // Tab visits the pair of options once, as the toolkit does for an exclusive pair,
        // and from the last button comes back to the name.
        const QStringList walk = Gui::EntryFields.mid(1) + QStringList{"Option1"} + buttons + QStringList{"txtNombre"};
        // Each Tab goes to whatever holds focus at that moment, so a wrong stop fails at that key
        // press and the walk goes no further.
        for (const QString& next : walk) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
    }

    void enterMovesDownTheEntriesAndNeverReachesThem()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("PRIMERO"));
        // One spy per entry field records returnPressed for the whole test, across every Return
        // press and the final Enter.
        QList<QSignalSpy*> spies;
        for (const QString& name : Gui::EntryFields)
            spies << new QSignalSpy(Gui::control<QLineEdit>(grade, name), &QLineEdit::returnPressed);
        // Return must move focus like Tab, down the entries and from the last one to Option1.
        for (const QString& next : Gui::EntryFields.mid(1) + QStringList{"Option1"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget()->objectName(), next);
        }
        // Key_Enter is sent straight to the name field, so both Return and Enter are checked
        // against the spies.
        QTest::keyClick(Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre")), Qt::Key_Enter);
        for (QSignalSpy* spy : spies)
            QCOMPARE(spy->count(), 0);
        qDeleteAll(spies);
        // Other keys reach the field untouched.
        auto* age = Gui::control<QLineEdit>(grade, QStringLiteral("txtedad"));
        // A digit typed into the age field must appear as typed, so only Return and Enter are held
        // back from the entries.
        QTest::keyClicks(age, QStringLiteral("9"));
        QCOMPARE(age->text(), QStringLiteral("9"));
    }

    void sexChoiceEmptiesResultsAndSwitchesTheButtons()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("tercero"));
        // On a fresh screen both buttons start enabled, before either option is clicked.
        QVERIFY(enabled(grade, "Command3"));
        QVERIFY(enabled(grade, "Command4"));

        // Results are filled first so the option click has something to empty.
        Gui::fillResults(grade, QStringLiteral("75"));
        Gui::click(grade, QStringLiteral("Option2"));
        for (const QString& cell : Gui::ResultCells)
            QVERIFY2(Gui::control<QLabel>(grade, cell)->text().isEmpty(), qPrintable(cell));
        QVERIFY(!enabled(grade, "Command3"));
        QVERIFY(enabled(grade, "Command4"));

        Gui::fillResults(grade, QStringLiteral("75"));
        Gui::click(grade, QStringLiteral("Option1"));
        // After Option1 only Label26 is checked for emptiness. The two buttons swap the other way,
        // and Option2 is unchecked, so the options stay exclusive.
        QVERIFY(Gui::control<QLabel>(grade, QStringLiteral("Label26"))->text().isEmpty());
        QVERIFY(enabled(grade, "Command3"));
        QVERIFY(!enabled(grade, "Command4"));
        QVERIFY(!Gui::control<QRadioButton>(grade, QStringLiteral("Option2"))->isChecked());
    }

    void borrarEmptiesEntriesAndEveryResult()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("quinto"));
        // Option2 is chosen first so the test can check that Command1 leaves the option and its
        // button states alone.
        Gui::click(grade, QStringLiteral("Option2"));
        for (const QString& name : Gui::EntryFields)
            Gui::control<QLineEdit>(grade, name)->setText(QStringLiteral("12"));
        Gui::fillResults(grade, QStringLiteral("75"));
        auto* number = Gui::control<QLabel>(grade, QStringLiteral("Label9"));
        // Label9 is given a value so the test can check that Command1 leaves it unchanged.
        number->setText(QStringLiteral("4"));
        Gui::click(grade, QStringLiteral("Command1"));
        for (const QString& name : Gui::EntryFields)
            QVERIFY(Gui::control<QLineEdit>(grade, name)->text().isEmpty());
        for (const QString& cell : Gui::ResultCells)
            QVERIFY2(Gui::control<QLabel>(grade, cell)->text().isEmpty(), qPrintable(cell));
        QVERIFY(Gui::control<QRadioButton>(grade, QStringLiteral("Option2"))->isChecked());
        QVERIFY(!enabled(grade, "Command3"));
        QVERIFY(enabled(grade, "Command4"));
        // Command1 empties entries and results but keeps Label9's "4", the checked Option2 and the
        // Command3/Command4 states.
        QCOMPARE(number->text(), QStringLiteral("4"));
    }

    void layoutIsRightWhereMistakesWouldShow()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("sexto"));
        auto* panel = Gui::control<QWidget>(grade, QStringLiteral("Frame1"));
        // The options stand beside "Sexo", outside the panel.
        for (const char* option : {"Option1", "Option2"}) {
            auto* o = Gui::control<QRadioButton>(grade, QString::fromLatin1(option));
            // The options must be children of the screen itself, not of Frame1, and their
            // rectangles must not touch the panel.
            QCOMPARE(o->parentWidget(), grade);
            QVERIFY(!o->geometry().intersects(panel->geometry()));
        }
        // The nine buttons lie in front of the panel, on it.
        for (QPushButton* b : grade->findChildren<QPushButton*>()) {
            // Each button's centre is mapped into screen coordinates. It must fall inside Frame1,
            // and childAt must return the button itself, so no other widget covers it.
            const QPoint c = b->mapTo(grade, b->rect().center());
            QVERIFY(panel->geometry().contains(c));
            QCOMPARE(grade->childAt(c), b);
        }
        // Between two buttons the panel shows blue.
        QCOMPARE(Gui::pixelAt(grade, QPoint(Twips::px(1750), Twips::px(7450))), QColor(0, 0, 255));
        // Each result row: level cell, then score cell, level on the capacity's line.
        const QList<std::pair<const char*, std::pair<const char*, const char*>>> rows{
            {"Label15", {"Label23", "Label11"}},
            {"Label16", {"Label24", "Label12"}},
            {"Label17", {"Label25", "Label13"}},
            {"Label18", {"Label26", "Label19"}}};
        // For each row the level cell must start right of 9000 twips and left of the score cell.
        // The two cell tops may differ by at most one pixel, and the score's top must lie within
        // the caption's vertical span.
        for (const auto& [caption, cells] : rows) {
            auto* level = Gui::control<QLabel>(grade, QString::fromLatin1(cells.first));
            auto* score = Gui::control<QLabel>(grade, QString::fromLatin1(cells.second));
            auto* name = Gui::control<QLabel>(grade, QString::fromLatin1(caption));
            QVERIFY(level->x() > Twips::px(9000) && level->x() < score->x());
            QVERIFY(qAbs(score->y() - level->y()) <= 1);
            QVERIFY(name->geometry().top() <= score->y() && score->y() < name->geometry().bottom());
        }
        // Dark blue ruling of the result panel at x 9000 between heading and body.
        const QColor rule = Gui::pixelAt(grade, QPoint(Twips::px(9000), Twips::px(2500)));
        QCOMPARE(rule, QColor(0, 0, 192));
    }

    void everyControlCanBeSpoken()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("PRIMERO"));
        // Two names are checked exactly. Every other button and result cell only needs a non-empty
        // accessible name.
        QCOMPARE(Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre"))->accessibleName(),
                 QStringLiteral("Nombre"));
        QCOMPARE(Gui::control<QLabel>(grade, QStringLiteral("Label11"))->accessibleName(),
                 QStringLiteral("RESISTENCIA puntaje"));
        for (QPushButton* b : grade->findChildren<QPushButton*>())
            QVERIFY2(!b->accessibleName().isEmpty(), qPrintable(b->objectName()));
        for (const QString& cell : Gui::ResultCells)
            QVERIFY(!Gui::control<QLabel>(grade, cell)->accessibleName().isEmpty());
    }
};

// QTEST_MAIN builds the application object and runs every private slot in order. The moc include
// is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(GradeScreenTest)
#include "tst_grade_screen.moc"
