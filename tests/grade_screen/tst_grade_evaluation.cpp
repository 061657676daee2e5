// "Procesar" and "Datos" on the grade screens: the cells they fill, the focus, and how a
// stopped evaluation shows the entry that stopped it, and for how long.

#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Each test builds its own ProgramFixture and shows one grade screen by name, then drives the
// controls by objectName through the Gui helpers; apart from the process-wide default locale, no
// state passes between tests.
class GradeEvaluationTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // preparePrograms runs once, before any ProgramFixture below is built.
        preparePrograms();
        // Times are typed with a point whatever the locale; run the screens under a Spanish one.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    }

    void evaluationFillsTheCells_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("entries");  // resistencia, velocidad, lagartijas, abdominales, sentadillas
        QTest::addColumn<QStringList>("expected"); // in the order of Gui::ResultCells
        // The expected texts come in score and level pairs in Gui::ResultCells order; the two
        // PRIMERO rows use the same entries and differ only in the button, giving 25 IV against 15
        // SN for the first pair.
        QTest::newRow("third grade boy") << "tercero"
                                         << "Command3" << QStringList{"1.55", "9.0", "20", "25", "18"}
                                         << QStringList{"75", "II", "75", "II", "75", "II", "75", "II"};
        QTest::newRow("first grade girl") << "PRIMERO"
                                          << "Command4" << QStringList{"3.3", "10", "25", "25", "25"}
                                          << QStringList{"25", "IV", "100", "I", "100", "I", "75", "II"};
        QTest::newRow("first grade boy, same entries") << "PRIMERO"
                                                       << "Command3" << QStringList{"3.3", "10", "25", "25", "25"}
                                                       << QStringList{"15", "SN", "75", "II", "100", "I", "63", "III"};
        // These entries give 15 and SN in all four pairs.
        QTest::newRow("fourth grade boy in the old gap") << "cuarto"
                                                         << "Command3" << QStringList{"2.15", "12.05", "15", "14", "14"}
                                                         << QStringList{"15", "SN", "15", "SN", "15", "SN", "15", "SN"};
        // Commas as decimal separators, under the Spanish default locale, must evaluate just as
        // points do in the other rows.
        QTest::newRow("sixth grade girl, comma decimals")
            << "sexto"
            << "Command4" << QStringList{"1,2", "8,8", "10", "10", "10"}
            << QStringList{"100", "I", "75", "II", "15", "SN", "63", "III"};
    }

    // No sex option is clicked here: pressing Command3 or Command4 alone has to evaluate.
    void evaluationFillsTheCells()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expected);
        ProgramFixture program;
        QWidget* grade = program.showActive(screen);
        // The five test results, after name and age.
        const QStringList fields = Gui::EntryFields.mid(2);
        // entries[i] goes with fields[i], so each row needs one entry for each of the five test
        // fields, in the column's stated order.
        for (int i = 0; i < fields.size(); ++i)
            Gui::type(grade, fields[i], entries[i]);
        Gui::click(grade, button);
        // resultTexts gives the cells in the same order as expected, so a failure reports the
        // index of the first cell that differs.
        QCOMPARE(Gui::resultTexts(grade), expected);
        // Whatever the results, focus has to end on txtNombre.
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtNombre"));
    }

    void impossibleEntriesAndTestsNotDone_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("entries");  // resistencia, velocidad, lagartijas, abdominales, sentadillas
        QTest::addColumn<QStringList>("expected"); // in the order of Gui::ResultCells
        QTest::addColumn<QString>("marked");       // the field that stopped the run, if any
        QTest::addColumn<QString>("reason");
        // Eight empty texts are what the cells should show when the first test field stops the
        // run.
        const QStringList none(8, QString());
        // The reason quotes the entry 152 as 1.52, outside 1.00 to 9.59; this is the first field,
        // so no cell is filled.
        QTest::newRow("152 in the 400 m")
            << "tercero"
            << "Command3" << QStringList{"152", "9.0", "20", "25", "18"} << none << "txtresistencia"
            << "El tiempo de 400 m va de 1.00 a 9.59 (minutos.segundos). ¿1.52?";
        // The run stops at the second field: the first pair keeps 25 and IV, every later cell is
        // emptied, and the reason quotes 94 as 9.4.
        QTest::newRow("94 in the 50 m, girl") << "PRIMERO"
                                              << "Command4" << QStringList{"3.3", "94", "25", "25", "25"}
                                              << QStringList{"25", "IV", "", "", "", "", "", ""} << "txtvelocidad"
                                              << "El tiempo de 50 m va de 5.0 a 30.0 segundos. ¿9.4?";
        // 200 sit-ups stop the run at txtabdominales after two pairs are filled, with the
        // whole-number range message.
        QTest::newRow("200 sit-ups") << "tercero"
                                     << "Command3" << QStringList{"1.55", "9.0", "20", "200", "18"}
                                     << QStringList{"75", "II", "75", "II", "", "", "", ""} << "txtabdominales"
                                     << "Escriba un número entero de 0 a 150";
        // A code is not a stop: AUS fills its own pair with Aus., the rest evaluate, the last pair
        // shows dashes, and no field is marked.
        QTest::newRow("AUS in the 400 m") << "tercero"
                                          << "Command3" << QStringList{"AUS", "9.0", "20", "25", "18"}
                                          << QStringList{"Aus.", "Aus.", "75", "II", "75", "II", "—", "—"} << ""
                                          << "";
        // A lower-case code counts, and here the two empty fields after it do not stop the run;
        // the pair is Les. and the last pair is dashes.
        QTest::newRow("les in push-ups, girl") << "tercero"
                                               << "Command4" << QStringList{"1.55", "9.0", "les", "", ""}
                                               << QStringList{"75", "II", "75", "II", "Les.", "Les.", "—", "—"} << ""
                                               << "";
        // A lower-case exe counts like EXE; with every test exempt, six cells read Exe. and the
        // last pair shows dashes.
        QTest::newRow("EXE in every test")
            << "sexto"
            << "Command3" << QStringList{"EXE", "exe", "EXE", "EXE", "EXE"}
            << QStringList{"Exe.", "Exe.", "Exe.", "Exe.", "Exe.", "Exe.", "—", "—"} << ""
            << "";
    }

    // Unlike evaluationFillsTheCells, this test clicks the matching sex option first and fills
    // every cell with a stale word, so an emptied cell shows that the stop cleared it rather than
    // it never having been filled.
    void impossibleEntriesAndTestsNotDone()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expected);
        QFETCH(QString, marked);
        QFETCH(QString, reason);
        ProgramFixture program;
        QWidget* grade = program.showActive(screen);
        // Command3 goes with Option1 and Command4 with Option2.
        Gui::click(grade, button == u"Command3" ? QStringLiteral("Option1") : QStringLiteral("Option2"));
        const QStringList fields = Gui::EntryFields.mid(2);
        for (int i = 0; i < fields.size(); ++i)
            Gui::type(grade, fields[i], entries[i]);
        // viejo in every cell must be replaced, either by a result or by an empty text after the
        // stop.
        Gui::fillResults(grade, QStringLiteral("viejo"));
        Gui::click(grade, button);

        QCOMPARE(Gui::resultTexts(grade), expected);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtNombre"));
        // Every field keeps its text exactly, with a code in its typed case; only the marked
        // field's tooltip holds the reason, and the others still carry the codes hint.
        for (int i = 0; i < fields.size(); ++i) {
            auto* field = Gui::control<QLineEdit>(grade, fields[i]);
            // Fields keep what was typed, a code in the case it was typed.
            QCOMPARE(field->text(), entries[i]);
            // When marked is empty no field name matches it, so all five fields are checked for
            // the hint.
            if (fields[i] == marked)
                QCOMPARE(field->toolTip(), reason);
            else
                QVERIFY2(field->toolTip().contains(QStringLiteral("AUS ausente, LES lesionado, EXE exento")),
                         qPrintable(field->toolTip()));
        }
        // A reason's word in a level cell ends before its score cell begins.
        for (const auto& [level, score] :
             {std::pair("Label23", "Label11"), std::pair("Label24", "Label12"), std::pair("Label25", "Label13")}) {
            const QRect levelCell = Gui::control<QLabel>(grade, QString::fromLatin1(level))->geometry();
            // QRect::right is the last pixel column inside the cell, so a level cell that ends one
            // pixel before the score label's x still passes.
            QVERIFY2(levelCell.right() < Gui::control<QLabel>(grade, QString::fromLatin1(score))->x(), level);
        }
    }

    // One screen goes through a sequence: a full run, a stop on a count out of range, an edit that
    // clears the mark, an empty first field, and a rerun that gets past it; each step starts from
    // the state the step before left.
    void stoppedRunMarksTheEntryAndEmptiesTheRest()
    {
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("tercero"));
        // An unmarked field's tooltip is its hint, what to type in it.
        QHash<QString, QString> hints;
        // The hints are read before any evaluation, so the later checks compare against tooltips
        // no run has touched.
        for (const QString& field : Gui::EntryFields)
            hints[field] = Gui::control<QLineEdit>(grade, field)->toolTip();
        Gui::click(grade, QStringLiteral("Option2"));
        Gui::type(grade, QStringLiteral("txtresistencia"), QStringLiteral("1.5"));
        Gui::type(grade, QStringLiteral("txtvelocidad"), QStringLiteral("9.5"));
        Gui::type(grade, QStringLiteral("txtlagartijas"), QStringLiteral("20"));
        Gui::type(grade, QStringLiteral("txtabdominales"), QStringLiteral("20"));
        Gui::type(grade, QStringLiteral("txtsentadillas"), QStringLiteral("20"));
        auto* datosButton = Gui::control<QPushButton>(grade, QStringLiteral("Command4"));
        // A real mouse click on the button, which is kept for the three reruns below.
        QTest::mouseClick(datosButton, Qt::LeftButton);
        // With all five entries valid, the four pairs are filled and the last is 83 and II.
        QCOMPARE(Gui::resultTexts(grade), (QStringList{"100", "I", "75", "II", "75", "II", "83", "II"}));

        // 40000 squats are more than any child does.
        auto* squats = Gui::control<QLineEdit>(grade, QStringLiteral("txtsentadillas"));
        // The normal base colour is kept so that the mark can be detected as any change of colour,
        // whatever colour it is.
        const QColor normal = squats->palette().color(QPalette::Base);
        Gui::type(grade, QStringLiteral("txtsentadillas"), QStringLiteral("40000"));
        QTest::mouseClick(datosButton, Qt::LeftButton);
        // The first two pairs survive the stop, and every cell from the squats' pair on is
        // emptied.
        QCOMPARE(Gui::resultTexts(grade), (QStringList{"100", "I", "75", "II", "", "", "", ""}));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtNombre"));
        QCOMPARE(squats->toolTip(), QStringLiteral("Escriba un número entero de 0 a 150"));
        // The stopped field's base colour has to differ from its normal one.
        QVERIFY(squats->palette().color(QPalette::Base) != normal);
        // Only the stopped field is marked: each of the other four still shows the hint saved
        // before any run.
        for (const char* other : {"txtresistencia", "txtvelocidad", "txtlagartijas", "txtabdominales"})
            QCOMPARE(Gui::control<QLineEdit>(grade, QString::fromLatin1(other))->toolTip(), hints[other]);

        // Editing the field takes the mark away.
        Gui::type(grade, QStringLiteral("txtsentadillas"), QStringLiteral("4"));
        // Typing in the field, with no new evaluation, is enough to bring back both its hint and
        // its base colour.
        QCOMPARE(squats->toolTip(), hints["txtsentadillas"]);
        QCOMPARE(squats->palette().color(QPalette::Base), normal);

        // An empty endurance entry stops at once: every cell is emptied, the field marked.
        auto* endurance = Gui::control<QLineEdit>(grade, QStringLiteral("txtresistencia"));
        endurance->clear();
        QTest::mouseClick(datosButton, Qt::LeftButton);
        // With the first field empty, the run stops before any cell is filled, so even the pairs
        // filled a moment ago are emptied.
        QCOMPARE(Gui::resultTexts(grade), QStringList(8, QString()));
        // An empty entry gets this reason, not the range message a number would get.
        QCOMPARE(endurance->toolTip(), QStringLiteral("Escriba un número"));
        // The next evaluation that gets past it takes the mark away too.
        endurance->blockSignals(true);
        endurance->setText(QStringLiteral("1.5"));
        endurance->blockSignals(false);
        QTest::mouseClick(datosButton, Qt::LeftButton);
        QCOMPARE(endurance->toolTip(), hints["txtresistencia"]);
        // The run gets past the mended field: its hint is back and Label11 shows 100.
        QCOMPARE(Gui::control<QLabel>(grade, QStringLiteral("Label11"))->text(), QStringLiteral("100"));
    }

    // Each row is a button pressed after the field is marked; each has to take the mark away
    // without any text being typed.
    void markGoesWithTheEntries_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Registro Siguiente") << "cmdRegSiguiente";
        // Pressing Registro Anterior at record 1 still has to clear the mark.
        QTest::newRow("Registro Anterior at record 1") << "cmdRegAnterior";
        QTest::newRow("Borrar") << "Command1";
        QTest::newRow("the other sex") << "Option1";
        // Both option clicks count: the sex not chosen and the one already chosen.
        QTest::newRow("the same sex again") << "Option2";
    }

    void markGoesWithTheEntries()
    {
        QFETCH(QString, button);
        ProgramFixture program;
        QWidget* grade = program.showActive(QStringLiteral("tercero"));
        auto* endurance = Gui::control<QLineEdit>(grade, QStringLiteral("txtresistencia"));
        const QColor normal = endurance->palette().color(QPalette::Base);
        // Read before the first run, so the check after the button compares against a tooltip no
        // run has changed.
        const QString hint = endurance->toolTip();
        // An empty endurance entry stops the evaluation and is marked; nothing edits it afterwards.
        Gui::click(grade, QStringLiteral("Option2"));
        // Option2 and then Command4 with the endurance field empty: the run stops at once and
        // marks it.
        Gui::click(grade, QStringLiteral("Command4"));
        QVERIFY(endurance->toolTip() != hint);
        QVERIFY(endurance->palette().color(QPalette::Base) != normal);

        Gui::click(grade, button);
        // The text is still empty, so no text change can be what removed the mark.
        QVERIFY(endurance->text().isEmpty());
        QCOMPARE(endurance->toolTip(), hint);
        // Besides the tooltip and the colour, the accessible description must also be empty after
        // the button.
        QVERIFY(endurance->accessibleDescription().isEmpty());
        QCOMPARE(endurance->palette().color(QPalette::Base), normal);
    }
};

// QTEST_MAIN runs the slots in declaration order, and initTestCase comes before all of them.
QTEST_MAIN(GradeEvaluationTest)
#include "tst_grade_evaluation.moc"
