// The pupil behind a grade screen's record: the sex that follows the pupil from record to record, a known pupil
// scored with the other sex's norms, and a name saved over a known pupil's, corrected or someone else's.

#include "results/HistorialEvaluaciones.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace ClassFixture;

namespace {

const QDateTime March(QDate(2026, 3, 2), QTime(10, 0));

// The class's grade file and known sexes, and one evaluation of José's, in the working directory.
bool writeClass()
{
    if (!ClassFixture::write())
        return false;
    HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
    return !history.abrir() && !history.anotar(evaluation(pupils()[0], March, Sexo::Hombre));
}

std::optional<HistorialEvaluaciones::Alumno> pupilIn(int numero)
{
    HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
    if (history.abrir())
        return std::nullopt;
    return history.alumnoEn(Archivo, numero);
}

// Which sex the screen has chosen: "Hombre", "Mujer" or "" for none, and which evaluation buttons it enabled.
QString shownSex(QWidget* grade)
{
    if (Gui::control<QRadioButton>(grade, QStringLiteral("Option1"))->isChecked())
        return QStringLiteral("Hombre");
    if (Gui::control<QRadioButton>(grade, QStringLiteral("Option2"))->isChecked())
        return QStringLiteral("Mujer");
    return {};
}
QString enabledButtons(QWidget* grade)
{
    QString enabled;
    for (const char* name : {"Command3", "Command4"})
        if (Gui::control<QPushButton>(grade, QString::fromLatin1(name))->isEnabled())
            enabled += QLatin1String(name);
    return enabled;
}

} // namespace

Q_DECLARE_METATYPE(Dialogs::Choice)

class GradePupilsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { preparePrograms(); }
    void init() { m_dialogs.clear(); }

    void theSexFollowsTheKnownPupilAndStaysForAnUnknownOne()
    {
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QVERIFY(writeClass());
        ProgramFixture program(directory);
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        // José, then María, Ana (sex not known: María's choice stays), and back.
        struct Step
        {
            const char* button;
            int slot;
            const char* sex;
            const char* buttons;
        };
        const Step steps[] = {
            {nullptr, 1, "Hombre", "Command3"},          {"cmdRegSiguiente", 2, "Mujer", "Command4"},
            {"cmdRegSiguiente", 3, "Mujer", "Command4"}, {"cmdRegAnterior", 2, "Mujer", "Command4"},
            {"cmdRegAnterior", 1, "Hombre", "Command3"}, {"cmdRegSiguiente", 2, "Mujer", "Command4"},
        };
        for (const Step& step : steps) {
            if (step.button)
                Gui::click(grade, QString::fromLatin1(step.button));
            QCOMPARE(Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre"))->text(),
                     pupils()[step.slot - 1].nombre);
            QCOMPARE(shownSex(grade), QString::fromLatin1(step.sex));
            QCOMPARE(enabledButtons(grade), QString::fromLatin1(step.buttons));
        }
        // A girl evaluated, then a step to the known boy: "Hombre", and "Procesar" scores him with the boys' norms.
        Gui::click(grade, QStringLiteral("Command4"));
        QVERIFY(!Gui::resultsEmpty(grade));
        Gui::click(grade, QStringLiteral("cmdRegAnterior"));
        QCOMPARE(shownSex(grade), QStringLiteral("Hombre"));
        QVERIFY(Gui::resultsEmpty(grade));
        Gui::click(grade, QStringLiteral("Command3"));
        const CeldasResultado boys = evaluated(pupils()[0], Sexo::Hombre).celdas;
        QCOMPARE(Gui::resultTexts(grade), (QStringList{boys.label11, boys.label23, boys.label12, boys.label24,
                                                       boys.label13, boys.label25, boys.label19, boys.label26}));
        QVERIFY(m_dialogs.questions().isEmpty());
    }

    void scoringAKnownPupilWithTheOtherSexAsksOnce_data()
    {
        QTest::addColumn<bool>("change");
        QTest::newRow("change the stored sex") << true;
        QTest::newRow("keep the stored sex") << false;
    }
    void scoringAKnownPupilWithTheOtherSexAsksOnce()
    {
        QFETCH(bool, change);
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QVERIFY(writeClass());
        {
            ProgramFixture program(directory);
            QWidget* grade = program.showActive(QStringLiteral("cuarto"));
            m_dialogs.answerQuestions(change);
            Gui::click(grade, QStringLiteral("Option2"));
            Gui::click(grade, QStringLiteral("Command4"));
            Gui::click(grade, QStringLiteral("Command4"));
            QCOMPARE(m_dialogs.questions().size(), 1);
            QVERIFY2(m_dialogs.questions()[0].contains(QStringLiteral("José Núñez")),
                     qPrintable(m_dialogs.questions()[0]));
            QCOMPARE(Gui::resultTexts(grade)[6], evaluated(pupils()[0], Sexo::Mujer).celdas.label19);
        }
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(history.abrir(), std::nullopt);
        const auto jose = history.alumnoEn(Archivo, 1);
        QVERIFY(jose);
        QCOMPARE(jose->sexo, change ? Sexo::Mujer : Sexo::Hombre);
        const QList<HistorialEvaluaciones::Evaluacion> all = history.evaluacionesDe(jose->id);
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.back().sexo, Sexo::Mujer);
    }

    void aSavedNameKeepsThePupilOrAsks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Dialogs::Choice>("answer");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("samePupil");
        QTest::newRow("case and accents") << QStringLiteral("JOSE NUNEZ") << Dialogs::Choice::Cancel << 0 << true;
        QTest::newRow("one letter") << QStringLiteral("José Núñes") << Dialogs::Choice::Cancel << 0 << true;
        QTest::newRow("corrected") << QStringLiteral("Pepe Gil") << Dialogs::Choice::First << 1 << true;
        QTest::newRow("another pupil") << QStringLiteral("Pepe Gil") << Dialogs::Choice::Second << 1 << false;
    }
    void aSavedNameKeepsThePupilOrAsks()
    {
        QFETCH(QString, name);
        QFETCH(Dialogs::Choice, answer);
        QFETCH(int, questions);
        QFETCH(bool, samePupil);
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QVERIFY(writeClass());
        const qint64 jose = pupilIn(1)->id;
        qint64 now = 0;
        {
            ProgramFixture program(directory);
            QWidget* grade = program.showActive(QStringLiteral("cuarto"));
            m_dialogs.answerChoices(answer);
            Gui::type(grade, QStringLiteral("txtNombre"), name);
            Gui::click(grade, QStringLiteral("cmdGuardarReg"));
            const auto saved = pupilIn(1);
            QVERIFY(saved);
            now = saved->id;
            QCOMPARE(saved->nombre, name);
            QCOMPARE(now == jose, samePupil);
            QCOMPARE(saved->sexo, samePupil ? std::optional(Sexo::Hombre) : std::nullopt);
            // Saved again, and evaluated: asked no more, and the evaluation is the slot's pupil's.
            Gui::click(grade, QStringLiteral("cmdGuardarReg"));
            Gui::click(grade, QStringLiteral("Command3"));
            QCOMPARE(m_dialogs.questions().size(), questions);
            if (questions)
                QCOMPARE(m_dialogs.choiceButtons(), QStringList{QStringLiteral("Nombre corregido|Otro alumno")});
        }
        QCOMPARE(pupilIn(1)->id, now);
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(history.abrir(), std::nullopt);
        // José keeps his evaluation either way.
        QCOMPARE(history.evaluacionesDe(jose).size(), samePupil ? 2 : 1);
        QCOMPARE(history.evaluacionesDe(now).size(), samePupil ? 2 : 1);
    }

private:
    DialogAnswers m_dialogs;
};

QTEST_MAIN(GradePupilsTest)
#include "tst_grade_pupils.moc"
