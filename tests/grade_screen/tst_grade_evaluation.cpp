// "Procesar" and "Datos" on the grade screens: the cells they fill, the focus, and how a
// stopped evaluation shows the entry that stopped it.

#include "tests/support/ProgramFixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

const QStringList cells{"Label11", "Label23", "Label12", "Label24", "Label13", "Label25", "Label19", "Label26"};

} // namespace

class GradeEvaluationTest : public QObject
{
    Q_OBJECT

private:
    static void type(QWidget* screen, const QString& field, const QString& text)
    {
        auto* edit = ProgramFixture::control<QLineEdit>(screen, field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    static QStringList cellTexts(QWidget* screen)
    {
        QStringList texts;
        for (const QString& cell : cells)
            texts << ProgramFixture::control<QLabel>(screen, cell)->text();
        return texts;
    }

private slots:
    void initTestCase()
    {
        preparePrograms();
        // Times are typed with a point whatever the locale; run the screens under a Spanish one.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    }

    void evaluationFillsTheCells_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QStringList>("entries");  // resistencia, velocidad, lagartijas, abdominales, sentadillas
        QTest::addColumn<QStringList>("expected"); // in the order of `cells`
        QTest::newRow("third grade boy") << "tercero"
                                         << "Command3" << QStringList{"1.55", "9.0", "20", "25", "18"}
                                         << QStringList{"75", "II", "75", "II", "75", "II", "75", "II"};
        QTest::newRow("first grade girl") << "PRIMERO"
                                          << "Command4" << QStringList{"3.3", "10", "25", "25", "25"}
                                          << QStringList{"25", "IV", "100", "I", "100", "I", "75", "II"};
        QTest::newRow("first grade boy, same entries") << "PRIMERO"
                                                       << "Command3" << QStringList{"3.3", "10", "25", "25", "25"}
                                                       << QStringList{"15", "SN", "75", "II", "100", "I", "63", "III"};
        QTest::newRow("fourth grade boy in the old gap") << "cuarto"
                                                         << "Command3" << QStringList{"2.15", "12.05", "15", "14", "14"}
                                                         << QStringList{"15", "SN", "15", "SN", "15", "SN", "15", "SN"};
        QTest::newRow("sixth grade girl, comma decimals")
            << "sexto"
            << "Command4" << QStringList{"1,2", "8,8", "10", "10", "10"}
            << QStringList{"100", "I", "75", "II", "15", "SN", "63", "III"};
    }

    void evaluationFillsTheCells()
    {
        QFETCH(QString, screen);
        QFETCH(QString, button);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expected);
        ProgramFixture program;
        QWidget* grade = program.show(screen);
        QApplication::setActiveWindow(grade);
        const QStringList fields{"txtresistencia", "txtvelocidad", "txtlagartijas", "txtabdominales", "txtsentadillas"};
        for (int i = 0; i < fields.size(); ++i)
            type(grade, fields[i], entries[i]);
        QTest::mouseClick(ProgramFixture::control<QPushButton>(grade, button), Qt::LeftButton);
        QCOMPARE(cellTexts(grade), expected);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtNombre"));
    }

    void stoppedRunMarksTheEntryAndEmptiesTheRest()
    {
        ProgramFixture program;
        QWidget* grade = program.show(QStringLiteral("tercero"));
        QApplication::setActiveWindow(grade);
        QTest::mouseClick(ProgramFixture::control<QRadioButton>(grade, QStringLiteral("Option2")), Qt::LeftButton);
        type(grade, QStringLiteral("txtresistencia"), QStringLiteral("1.5"));
        type(grade, QStringLiteral("txtvelocidad"), QStringLiteral("9.5"));
        type(grade, QStringLiteral("txtlagartijas"), QStringLiteral("20"));
        type(grade, QStringLiteral("txtabdominales"), QStringLiteral("20"));
        type(grade, QStringLiteral("txtsentadillas"), QStringLiteral("20"));
        auto* datos = ProgramFixture::control<QPushButton>(grade, QStringLiteral("Command4"));
        QTest::mouseClick(datos, Qt::LeftButton);
        QCOMPARE(cellTexts(grade), (QStringList{"100", "I", "75", "II", "75", "II", "83", "II"}));

        // 40000 squats do not fit the 16-bit count of the third-grade girls.
        auto* squats = ProgramFixture::control<QLineEdit>(grade, QStringLiteral("txtsentadillas"));
        const QColor normal = squats->palette().color(QPalette::Base);
        type(grade, QStringLiteral("txtsentadillas"), QStringLiteral("40000"));
        QTest::mouseClick(datos, Qt::LeftButton);
        QCOMPARE(cellTexts(grade), (QStringList{"100", "I", "75", "II", "", "", "", ""}));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("txtNombre"));
        QVERIFY(!squats->toolTip().isEmpty());
        QVERIFY(squats->palette().color(QPalette::Base) != normal);
        for (const char* other : {"txtresistencia", "txtvelocidad", "txtlagartijas", "txtabdominales"})
            QVERIFY(ProgramFixture::control<QLineEdit>(grade, QString::fromLatin1(other))->toolTip().isEmpty());

        // Editing the field takes the mark away.
        type(grade, QStringLiteral("txtsentadillas"), QStringLiteral("4"));
        QVERIFY(squats->toolTip().isEmpty());
        QCOMPARE(squats->palette().color(QPalette::Base), normal);

        // An empty endurance entry stops at once: every cell is emptied, the field marked.
        auto* endurance = ProgramFixture::control<QLineEdit>(grade, QStringLiteral("txtresistencia"));
        endurance->clear();
        QTest::mouseClick(datos, Qt::LeftButton);
        QCOMPARE(cellTexts(grade), QStringList(8, QString()));
        QVERIFY(!endurance->toolTip().isEmpty());
        // The next evaluation that gets past it takes the mark away too.
        endurance->blockSignals(true);
        endurance->setText(QStringLiteral("1.5"));
        endurance->blockSignals(false);
        QTest::mouseClick(datos, Qt::LeftButton);
        QVERIFY(endurance->toolTip().isEmpty());
        QCOMPARE(ProgramFixture::control<QLabel>(grade, QStringLiteral("Label11"))->text(), QStringLiteral("100"));
    }
};

QTEST_MAIN(GradeEvaluationTest)
#include "tst_grade_evaluation.moc"
