// The pupil behind a grade screen's record: the sex that follows the pupil from record to record, a known pupil
// scored with the other sex's norms, and a name saved over a known pupil's, corrected or someone else's.

#include "results/HistorialEvaluaciones.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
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

// Every evaluation row the history holds, a pupil's or not.
int storedEvaluations()
{
    int rows = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        db.setDatabaseName(HistorialEvaluaciones::nombreArchivo());
        QSqlQuery query(db);
        if (db.open() && query.exec(QStringLiteral("SELECT count(*) FROM evaluaciones")) && query.next())
            rows = query.value(0).toInt();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return rows;
}

QList<HistorialEvaluaciones::Evaluacion> evaluationsOf(qint64 alumno)
{
    HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
    if (history.abrir())
        return {};
    return history.evaluacionesDe(alumno);
}

// The age a record of the grade file holds.
QByteArray storedAge(int numero)
{
    return fileBytes(Archivo).mid((numero - 1) * 77 + 40, 5).replace('\0', ' ').trimmed();
}

QString shownAge(QWidget* grade)
{
    return Gui::control<QLineEdit>(grade, QStringLiteral("txtedad"))->text();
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
        // A known pupil's results show with the pupil; Ana's sex is not known, and nothing is scored for her.
        struct Step
        {
            const char* button;
            int slot;
            const char* sex;
            const char* buttons;
            bool results;
        };
        const Step steps[] = {
            {nullptr, 1, "Hombre", "Command3", true},           {"cmdRegSiguiente", 2, "Mujer", "Command4", true},
            {"cmdRegSiguiente", 3, "Mujer", "Command4", false}, {"cmdRegAnterior", 2, "Mujer", "Command4", true},
            {"cmdRegAnterior", 1, "Hombre", "Command3", true},  {"cmdRegSiguiente", 2, "Mujer", "Command4", true},
        };
        for (const Step& step : steps) {
            if (step.button)
                Gui::click(grade, QString::fromLatin1(step.button));
            QCOMPARE(Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre"))->text(),
                     pupils()[step.slot - 1].nombre);
            QCOMPARE(shownSex(grade), QString::fromLatin1(step.sex));
            QCOMPARE(enabledButtons(grade), QString::fromLatin1(step.buttons));
            QCOMPARE(!Gui::resultsEmpty(grade), step.results);
        }
        // A girl evaluated, then a step to the known boy: "Hombre", his results by the boys' norms, and "Procesar"
        // scores him with them too.
        Gui::click(grade, QStringLiteral("Command4"));
        QVERIFY(!Gui::resultsEmpty(grade));
        Gui::click(grade, QStringLiteral("cmdRegAnterior"));
        QCOMPARE(shownSex(grade), QStringLiteral("Hombre"));
        const CeldasResultado boys = evaluated(pupils()[0], Sexo::Hombre).celdas;
        const QStringList boysCells{boys.label11, boys.label23, boys.label12, boys.label24,
                                    boys.label13, boys.label25, boys.label19, boys.label26};
        QCOMPARE(Gui::resultTexts(grade), boysCells);
        Gui::click(grade, QStringLiteral("Command3"));
        QCOMPARE(Gui::resultTexts(grade), boysCells);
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
        // The second "Datos" is the same test again.
        const QList<HistorialEvaluaciones::Evaluacion> all = history.evaluacionesDe(jose->id);
        QCOMPARE(all.size(), 2);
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
            // Saved again, and evaluated with a new 50 m: asked no more, and the evaluation is the slot's pupil's.
            Gui::click(grade, QStringLiteral("cmdGuardarReg"));
            Gui::type(grade, QStringLiteral("txtvelocidad"), QStringLiteral("9.5"));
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

    // Showing a pupil (the opening, the steps) and evaluating the same entries again record nothing; a correction
    // the same day takes the place of the day's evaluation, and dropping the record unsaved gives that one back.
    void anEvaluationIsRecordedOnce()
    {
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QVERIFY(writeClass());
        const qint64 jose = pupilIn(1)->id;
        {
            ProgramFixture program(directory);
            QPointer<QWidget> grade = program.showActive(QStringLiteral("cuarto"));
            Gui::click(grade, QStringLiteral("cmdRegSiguiente"));
            Gui::click(grade, QStringLiteral("cmdRegAnterior"));
            Gui::click(grade, QStringLiteral("Command3"));
            Gui::click(grade, QStringLiteral("Command3"));
            QCOMPARE(evaluationsOf(jose).size(), 1);
            QCOMPARE(evaluationsOf(jose)[0].fecha, March);

            Gui::type(grade, QStringLiteral("txtvelocidad"), QStringLiteral("9.5"));
            Gui::click(grade, QStringLiteral("Command3"));
            Gui::click(grade, QStringLiteral("cmdGuardarReg"));
            for (const char* velocidad : {"10.5", "11.5"}) {
                Gui::type(grade, QStringLiteral("txtvelocidad"), QString::fromLatin1(velocidad));
                Gui::click(grade, QStringLiteral("Command3"));
            }
            QCOMPARE(evaluationsOf(jose).size(), 2);
            QCOMPARE(evaluationsOf(jose).back().entradas.velocidad, QStringLiteral("11.5"));
            m_dialogs.answerUnsavedChanges(Dialogs::UnsavedChoice::Drop);
            QVERIFY(grade->close());
        }
        const QList<HistorialEvaluaciones::Evaluacion> kept = evaluationsOf(jose);
        QCOMPARE(kept.size(), 2);
        QCOMPARE(kept[0].fecha, March);
        QCOMPARE(kept[1].entradas.velocidad, QStringLiteral("9.5"));
        QCOMPARE(storedEvaluations(), 2);
    }

    void aSlotWithoutANameIsNotRecorded()
    {
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QVERIFY(writeClass());
        ProgramFixture program(directory);
        QWidget* grade = program.showActive(QStringLiteral("cuarto"));
        for (int step = 0; step < 4; ++step)
            Gui::click(grade, QStringLiteral("cmdRegSiguiente"));
        QCOMPARE(Gui::control<QLabel>(grade, QStringLiteral("Label9"))->text(), QStringLiteral("5"));
        QCOMPARE(Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre"))->text(), QString());
        const EntradasPrueba& entries = pupils()[0].entradas;
        Gui::type(grade, QStringLiteral("txtresistencia"), entries.resistencia);
        Gui::type(grade, QStringLiteral("txtvelocidad"), entries.velocidad);
        Gui::type(grade, QStringLiteral("txtlagartijas"), entries.lagartijas);
        Gui::type(grade, QStringLiteral("txtabdominales"), entries.abdominales);
        Gui::type(grade, QStringLiteral("txtsentadillas"), entries.sentadillas);
        Gui::click(grade, QStringLiteral("Option1"));
        Gui::click(grade, QStringLiteral("Command3"));
        Gui::click(grade, QStringLiteral("Command3"));
        // The results show; the history has only José's evaluation of March.
        QCOMPARE(Gui::resultTexts(grade)[6], evaluated(pupils()[0], Sexo::Hombre).celdas.label19);
        QCOMPARE(storedEvaluations(), 1);
    }

    // Where the history knows the birth date, the pupil shown gets today's age in place of a stale one, saved as any
    // change; an age already right, or a pupil without a birth date, changes nothing and leaves nothing unsaved.
    void theAgeShownIsTodaysFromTheBirthDate()
    {
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QVERIFY(writeClass());
        const QDate today = QDate::currentDate();
        {
            HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
            QCOMPARE(history.abrir(), std::nullopt);
            // José's record says 9, and he turned 11 three days ago; María's says 10, as it should.
            QCOMPARE(history.fijarIdentidad(Archivo, 1, pupils()[0].nombre, {}, today.addYears(-11).addDays(-3)),
                     std::nullopt);
            QCOMPARE(history.fijarIdentidad(Archivo, 2, pupils()[1].nombre, {}, today.addYears(-10).addDays(-3)),
                     std::nullopt);
        }
        {
            ProgramFixture program(directory);
            QPointer<QWidget> grade = program.showActive(QStringLiteral("cuarto"));
            QCOMPARE(shownAge(grade), QStringLiteral("11"));
            const char* const ages[] = {"10", "9", "10", "11"};
            const char* const steps[] = {"cmdRegSiguiente", "cmdRegSiguiente", "cmdRegAnterior", "cmdRegAnterior"};
            for (int i = 0; i < 4; ++i) {
                Gui::click(grade, QString::fromLatin1(steps[i]));
                QCOMPARE(shownAge(grade), QString::fromLatin1(ages[i]));
            }
            m_dialogs.answerUnsavedChanges(Dialogs::UnsavedChoice::Save);
            QVERIFY(grade->close());
            QCOMPARE(m_dialogs.questions().size(), 1);
        }
        QCOMPARE(storedAge(1), QByteArray("11"));
        QCOMPARE(storedAge(2), QByteArray("10"));
        QCOMPARE(storedAge(3), QByteArray("9"));
        m_dialogs.clear();
        {
            ProgramFixture program(directory);
            QPointer<QWidget> grade = program.showActive(QStringLiteral("cuarto"));
            Gui::click(grade, QStringLiteral("cmdRegSiguiente"));
            Gui::click(grade, QStringLiteral("cmdRegAnterior"));
            QVERIFY(grade->close());
            QCOMPARE(m_dialogs.questions(), QStringList());
        }
    }

private:
    DialogAnswers m_dialogs;
};

QTEST_MAIN(GradePupilsTest)
#include "tst_grade_pupils.moc"
