// The class table of a grade: which slots become rows, the results Evaluar gives for each pupil's remembered sex,
// and the change since the reference evaluation the teacher picks, capacity by capacity where a test was not done.

#include "evaluation/Ausencia.h"
#include "results/Columnas.h"
#include "results/HistorialEvaluaciones.h"
#include "results/ResultadosGrupo.h"
#include "tests/support/ClassFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace ClassFixture;

namespace {

// Tests how ResultadosGrupo::calcular turns the fixture's slot records into the rows of a grade's
// class table. Each test gets a HistorialEvaluaciones opened in a fresh temporary file. The test
// writes history through anotar, fijarSexo, fijarIdentidad or the fixture's rememberSexes, then
// calls calcular. The history supplies each row's remembered sex, birth date and past evaluations;
// without a history or a match, nothing is evaluated. Rows are checked against Evaluar run with
// the pupil's own norm, against mean changes worked out from stored evaluations, and against the
// age on the day of the test. The two June times fall on one day, so same-day evaluations can be
// told from earlier terms.
const QDateTime March(QDate(2026, 3, 2), QTime(10, 0));
const QDateTime JuneEarly(QDate(2026, 6, 1), QTime(9, 0));
const QDateTime JuneLate(QDate(2026, 6, 1), QTime(11, 30));

// Finds the fixture pupil for a slot number. qFatal stops the whole run if a test names a slot the
// fixture lacks.
const Pupil& pupilAt(int slot)
{
    for (const Pupil& pupil : pupils()) {
        if (pupil.numero == slot)
            return pupil;
    }
    qFatal("no pupil at slot %d", slot);
}

// José's entries of an earlier term: a lower mean (33) than his present one (67).
Pupil joseEarlier()
{
    Pupil earlier = pupilAt(1);
    // The five entries are, in order, the 400 m, 50 m and three strength counts, matching the
    // EntradasPrueba field order used elsewhere.
    earlier.entradas = {"2.0", "9.5", "15", "18", "16"};
    return earlier;
}

} // namespace

Q_DECLARE_METATYPE(HistorialEvaluaciones::Referencia)

class ResultadosGrupoTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test, so each test starts from an empty history file. QCOMPARE against
    // std::nullopt asserts that abrir reported no error.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_history = std::make_unique<HistorialEvaluaciones>(m_dir.filePath(QStringLiteral("kevra1.sqlite")));
        QCOMPARE(m_history->abrir(), std::nullopt);
    }
    // The history is released before its directory is removed. The directory is then remade
    // because the QTemporaryDir path must exist again for the next init.
    void cleanup()
    {
        m_history.reset();
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    // Without a history, the rows are exactly the fixture slots 1, 2, 3, 4, 7 and 150, in
    // ascending slot order, each copying name, age and the five entries from its record.
    void rowsAreTheSlotsThatShowSomethingInSlotOrder()
    {
        const QList<ResultadoAlumno> rows = ResultadosGrupo::calcular(Grado, Archivo, records(), nullptr, QLocale::c());
        QList<int> numbers;
        for (const ResultadoAlumno& row : rows)
            numbers << row.numero;
        QCOMPARE(numbers, (QList<int>{1, 2, 3, 4, 7, 150}));
        for (const ResultadoAlumno& row : rows) {
            const Pupil& pupil = pupilAt(row.numero);
            QCOMPARE(row.nombre, pupil.nombre);
            QCOMPARE(row.edad, pupil.edad);
            QCOMPARE(row.entradas.resistencia, pupil.entradas.resistencia);
            QCOMPARE(row.entradas.velocidad, pupil.entradas.velocidad);
            QCOMPARE(row.entradas.lagartijas, pupil.entradas.lagartijas);
            QCOMPARE(row.entradas.abdominales, pupil.entradas.abdominales);
            QCOMPARE(row.entradas.sentadillas, pupil.entradas.sentadillas);
            // Without a history no sex is known, so nothing is evaluated.
            QCOMPARE(row.sexo, std::nullopt);
            QVERIFY(!row.evaluado());
            QVERIFY(!row.ultimaEvaluacion.isValid());
        }
    }

    // One data row per fixture pupil, named after the pupil, so a failure points at the pupil
    // whose result differs.
    void resultsAreEvaluarsForTheRememberedSex_data()
    {
        QTest::addColumn<int>("slot");
        for (const Pupil& pupil : pupils())
            QTest::addRow("%s", pupil.nombre.toUtf8().constData()) << pupil.numero;
    }
    void resultsAreEvaluarsForTheRememberedSex()
    {
        QFETCH(int, slot);
        // rememberSexes stores each pupil's sex with an evaluation at JuneLate, which the test
        // expects back as ultimaEvaluacion.
        QVERIFY(rememberSexes(*m_history, JuneLate));
        const Pupil& pupil = pupilAt(slot);
        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(Grado, Archivo, records(), m_history.get(), QLocale::c());
        const auto row = std::find_if(rows.cbegin(), rows.cend(), [&](const auto& r) { return r.numero == slot; });
        QVERIFY(row != rows.cend());
        QCOMPARE(row->sexo, pupil.sexo);
        // A pupil with no remembered sex has no norm to apply, so the row must be unevaluated and
        // carry no stop.
        if (!pupil.sexo) {
            QVERIFY(!row->evaluado());
            QCOMPARE(row->paro, Entrada::Ninguna);
            return;
        }
        // The expected result is computed independently by Evaluar with the norm and count range
        // for this sex and the grade. A stop from Evaluar must reappear as the row's paro and
        // motivo, with no cells.
        const ResultadoEvaluar expected = Evaluar(pupil.entradas, {}, normaPara(*pupil.sexo, Grado),
                                                  rangoConteoPara(*pupil.sexo, Grado), QLocale::c());
        QCOMPARE(row->paro, expected.paro);
        QCOMPARE(row->motivo, expected.motivo);
        if (expected.paro == Entrada::Ninguna) {
            QVERIFY(row->evaluado());
            QCOMPARE(*row->celdas, expected.celdas);
            QCOMPARE(row->ultimaEvaluacion, JuneLate);
        } else {
            QVERIFY(!row->evaluado());
        }
    }

    // The same entries give a boy and a girl different results: the rows must use each pupil's own norm row.
    void boysAndGirlsAreScoredWithTheirOwnNorms()
    {
        QVERIFY(rememberSexes(*m_history, JuneLate));
        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(Grado, Archivo, records(), m_history.get(), QLocale::c());
        // Slot 1, a boy, and slot 2, a girl, get different cells because each is scored with their
        // own sex's norm row.
        QCOMPARE(rows.at(0).nombre, QStringLiteral("José Núñez"));
        QCOMPARE(*rows.at(0).celdas, (CeldasResultado{"75", "75", "50", "67", "II", "II", "III", "III"}));
        QCOMPARE(rows.at(1).nombre, QStringLiteral("María Pérez"));
        QCOMPARE(*rows.at(1).celdas, (CeldasResultado{"75", "100", "75", "83", "II", "I", "II", "II"}));
        // The fourth row, slot 4, stops at the 50 m with the message asking for a number.
        QCOMPARE(rows.at(3).paro, Entrada::Velocidad);
        QCOMPARE(rows.at(3).motivo, QStringLiteral("Escriba un número"));
    }

    // A row with a code is evaluated like the grade screen's: the reason in its cells, no number for that
    // capacity's score nor for the mean, and so no change of the mean; an entry beyond the bounds is refused.
    void testsNotDoneAndImpossibleEntries_data()
    {
        // The cells column is compared only when stop is Ninguna; refused rows carry empty cells.
        QTest::addColumn<EntradasPrueba>("entradas");
        QTest::addColumn<Entrada>("stop");
        QTest::addColumn<CeldasResultado>("cells"); // when evaluated
        // A code's label replaces that capacity's score and level, and the mean cell shows "—"
        // because one capacity is missing.
        QTest::newRow("AUS in the 400 m") << EntradasPrueba{"AUS", "8.5", "20", "22", "21"} << Entrada::Ninguna
                                          << CeldasResultado{"Aus.", "75", "50", "—", "Aus.", "II", "III", "—"};
        QTest::newRow("les in the 50 m") << EntradasPrueba{"1.5", "les", "20", "22", "21"} << Entrada::Ninguna
                                         << CeldasResultado{"75", "Les.", "50", "—", "II", "Les.", "III", "—"};
        // A code in one strength count with the other two counts empty marks the whole strength
        // capacity.
        QTest::newRow("EXE in one count") << EntradasPrueba{"1.5", "8.5", "", "EXE", ""} << Entrada::Ninguna
                                          << CeldasResultado{"75", "75", "Exe.", "—", "II", "II", "Exe.", "—"};
        // 152 in the 400 m lies outside the accepted bounds, so the row stops at Resistencia
        // instead of being evaluated.
        QTest::newRow("152 in the 400 m")
            << EntradasPrueba{"152", "8.5", "20", "22", "21"} << Entrada::Resistencia << CeldasResultado{};
        QTest::newRow("200 sit-ups") << EntradasPrueba{"1.5", "8.5", "20", "200", "21"} << Entrada::Abdominales
                                     << CeldasResultado{};
    }
    void testsNotDoneAndImpossibleEntries()
    {
        QFETCH(EntradasPrueba, entradas);
        QFETCH(Entrada, stop);
        QFETCH(CeldasResultado, cells);
        Pupil jose = pupilAt(1);
        // The March evaluation makes the history know this pupil at slot 1 as a boy; the records
        // then hold the entries of this data row.
        QCOMPARE(m_history->anotar(evaluation(jose, March, Sexo::Hombre)), std::nullopt);
        jose.entradas = entradas;
        TablaRegistros registros{};
        registros[0] = record(jose);

        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(Grado, Archivo, registros, m_history.get(), QLocale::c());
        QCOMPARE(rows.size(), 1);
        const ResultadoAlumno& row = rows[0];
        QCOMPARE(row.entradas.resistencia, entradas.resistencia);
        QCOMPARE(row.paro, stop);
        QCOMPARE(row.evaluado(), stop == Entrada::Ninguna);
        if (!row.evaluado())
            return;
        QCOMPARE(*row.celdas, cells);
        // A capacity has a numeric score only when its cell is neither an absence label nor
        // SinPromedio. For example, with AUS in the 400 m, Resistencia and Promedio have no
        // number, while Velocidad and Fuerza do.
        for (const Capacidad capacidad :
             {Capacidad::Resistencia, Capacidad::Velocidad, Capacidad::Fuerza, Capacidad::Promedio})
            QCOMPARE(row.puntaje(capacidad).has_value(),
                     !ausenciaDeCelda(cells.puntaje(capacidad)) && cells.puntaje(capacidad) != SinPromedio);
        // With a capacity missing from the present row, the test expects no mean change against
        // the March evaluation.
        QCOMPARE(row.cambioPromedio, std::nullopt);
    }

    // A test not yet done is left empty: the row is not evaluated, but no entry of it is marked as a slip, so that a
    // class not yet evaluated does not look like a class of errors. A slip typed beside empty fields still is one.
    void emptyEntriesAreNoSlips_data()
    {
        QTest::addColumn<EntradasPrueba>("entradas");
        QTest::addColumn<Entrada>("stop");
        // Empty or blank entries count as a test not yet done: no stop and no message, even though
        // the row is not evaluated.
        QTest::newRow("nothing done yet") << EntradasPrueba{} << Entrada::Ninguna;
        QTest::newRow("blanks only") << EntradasPrueba{"  ", " ", "", "", ""} << Entrada::Ninguna;
        QTest::newRow("400 m still to run") << EntradasPrueba{"", "8.5", "20", "22", "21"} << Entrada::Ninguna;
        QTest::newRow("one count still to do") << EntradasPrueba{"1.5", "8.5", "20", "", "21"} << Entrada::Ninguna;
        // With the C locale, "8,5s" is a slip in the 50 m. The empty fields beside it do not hide
        // it, and motivo must then be non-empty.
        QTest::newRow("a slip beside empty fields") << EntradasPrueba{"1.5", "8,5s", "", "", ""} << Entrada::Velocidad;
    }
    void emptyEntriesAreNoSlips()
    {
        QFETCH(EntradasPrueba, entradas);
        QFETCH(Entrada, stop);
        Pupil ana = pupilAt(1);
        // Storing a sex for slot 1 under its record name is enough for the row to be recognised
        // and evaluated.
        QCOMPARE(m_history->fijarSexo(Archivo, ana.numero, ana.nombre, Sexo::Mujer), std::nullopt);
        ana.entradas = entradas;
        TablaRegistros registros{};
        registros[0] = record(ana);

        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(Grado, Archivo, registros, m_history.get(), QLocale::c());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].sexo, Sexo::Mujer);
        QVERIFY(!rows[0].evaluado());
        QCOMPARE(rows[0].paro, stop);
        QCOMPARE(rows[0].motivo.isEmpty(), stop == Entrada::Ninguna);
    }

    void entriesAreReadWithTheGivenLocale()
    {
        TablaRegistros registros{};
        Pupil pupil = pupilAt(1);
        // Decimal commas parse only because calcular is given a Spanish locale; the numeros fields
        // carry the parsed values.
        pupil.entradas = {"1,5", "8,5", "20", "22", "21"};
        registros[0] = record(pupil);
        QCOMPARE(m_history->fijarSexo(Archivo, 1, pupil.nombre, Sexo::Hombre), std::nullopt);
        const QLocale spain(QLocale::Spanish, QLocale::Spain);
        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(Grado, Archivo, registros, m_history.get(), spain);
        QCOMPARE(rows.size(), 1);
        QVERIFY(rows[0].evaluado());
        // The entries give mean 67 once the commas parse as 1.5 and 8.5.
        QCOMPARE(rows[0].celdas->label19, QStringLiteral("67"));
        QCOMPARE(rows[0].numeros.resistencia, QVariant(1.5));
        QCOMPARE(rows[0].numeros.lagartijas, QVariant(20));
    }

    void aSlotHoldingAnotherNameRemembersNothing()
    {
        // Sexes are remembered under the fixture names. Slot 1 then holds a different name, so the
        // history must not lend that sex to the newcomer.
        QVERIFY(rememberSexes(*m_history, JuneLate));
        TablaRegistros registros = records();
        Pupil other = pupilAt(1);
        other.nombre = QStringLiteral("Pedro Sanz");
        registros[0] = record(other);
        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(Grado, Archivo, registros, m_history.get(), QLocale::c());
        QCOMPARE(rows[0].nombre, QStringLiteral("Pedro Sanz"));
        QCOMPARE(rows[0].sexo, std::nullopt);
        QVERIFY(!rows[0].evaluado());
        QVERIFY(!rows[0].ultimaEvaluacion.isValid());
        QCOMPARE(rows[0].cambioPromedio, std::nullopt);
        // The same pupil in another grade's file is someone else too.
        const QList<ResultadoAlumno> elsewhere =
            ResultadosGrupo::calcular(Grado, QStringLiteral("quinto.dat"), records(), m_history.get(), QLocale::c());
        QCOMPARE(elsewhere[0].sexo, std::nullopt);
    }

    void changeIsMeasuredFromTheLatestEvaluationOnAnEarlierDay_data()
    {
        QTest::addColumn<QList<QDateTime>>("presentDates");
        QTest::addColumn<bool>("earlierTerm");
        QTest::addColumn<std::optional<int>>("change");
        QTest::addColumn<QString>("shown");
        // The March term has mean 33 and June has 67, so the change is 67 − 33 = 34.
        QTest::newRow("another day") << QList<QDateTime>{JuneLate} << true << std::optional<int>(34)
                                     << QStringLiteral("▲ 34");
        // The only other evaluation is on the same day, so there is no earlier term and no change.
        QTest::newRow("same day only") << QList<QDateTime>{JuneEarly, JuneLate} << false << std::optional<int>()
                                       << QString();
        // The evaluation earlier the same day is no earlier term; the one before it is.
        QTest::newRow("earlier day behind the same day")
            << QList<QDateTime>{JuneEarly, JuneLate} << true << std::optional<int>(34) << QStringLiteral("▲ 34");
    }
    void changeIsMeasuredFromTheLatestEvaluationOnAnEarlierDay()
    {
        QFETCH(QList<QDateTime>, presentDates);
        QFETCH(bool, earlierTerm);
        QFETCH(std::optional<int>, change);
        const Pupil& jose = pupilAt(1);
        // The earlier term is stored at March under the lower-mean entries.
        if (earlierTerm)
            QCOMPARE(m_history->anotar(evaluation(joseEarlier(), March, Sexo::Hombre)), std::nullopt);
        // Earlier the same day, other entries, which the later ones correct.
        for (qsizetype i = 0; i < presentDates.size(); ++i) {
            // Every evaluation except the last one that day has a 50 m of 9.5. The last one uses
            // the fixture entries, which the present records also hold.
            Pupil tested = jose;
            if (i + 1 < presentDates.size())
                tested.entradas.velocidad = QStringLiteral("9.5");
            QCOMPARE(m_history->anotar(evaluation(tested, presentDates[i], Sexo::Hombre)), std::nullopt);
        }

        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(Grado, Archivo, records(), m_history.get(), QLocale::c());
        QCOMPARE(rows[0].ultimaEvaluacion, JuneLate);
        QCOMPARE(rows[0].cambioPromedio, change);
        // The earlier mean is what Evaluar gave then: the change is now minus then.
        if (change) {
            // Recomputes the earlier mean from the stored evaluation's own cells. This checks that
            // the change is the present mean minus that one: 67 − 33.
            const QString then = evaluation(joseEarlier(), March, Sexo::Hombre).celdas.label19;
            QCOMPARE(*change, rows[0].celdas->label19.toInt() - then.toInt());
        }
    }

    void changeIsMeasuredFromTheReferenceChosen_data()
    {
        using R = HistorialEvaluaciones::Referencia;
        QTest::addColumn<R>("referencia");
        QTest::addColumn<std::optional<int>>("change");
        // Last school year 67; this one 33 in the autumn, 100 in the spring, and 67 a week later.
        QTest::newRow("first of this school year") << R::PrimeraDelCurso << std::optional<int>(67 - 33);
        QTest::newRow("previous evaluation") << R::Anterior << std::optional<int>(67 - 100);
        QTest::newRow("last of the previous school year") << R::UltimaDelCursoAnterior << std::optional<int>(0);
    }
    void changeIsMeasuredFromTheReferenceChosen()
    {
        QFETCH(HistorialEvaluaciones::Referencia, referencia);
        QFETCH(std::optional<int>, change);
        Pupil better = pupilAt(1);
        better.entradas = {"1.2", "7.9", "30", "31", "29"};
        // Stored in date order across two school years. The present records for slot 1 match the
        // last evaluation, whose mean is 67.
        const QList<std::pair<Pupil, QDateTime>> evaluations{
            {pupilAt(1), QDateTime(QDate(2025, 5, 5), QTime(10, 0))},
            {joseEarlier(), QDateTime(QDate(2025, 10, 6), QTime(10, 0))},
            {better, QDateTime(QDate(2026, 3, 2), QTime(10, 0))},
            {pupilAt(1), QDateTime(QDate(2026, 3, 9), QTime(10, 0))}};
        for (const auto& [pupil, when] : evaluations)
            QCOMPARE(m_history->anotar(evaluation(pupil, when, Sexo::Hombre)), std::nullopt);
        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(Grado, Archivo, records(), m_history.get(), QLocale::c(), referencia);
        QCOMPARE(rows[0].cambioPromedio, change);
    }

    void aMissingMeanIsComparedCapacityByCapacity_data()
    {
        QTest::addColumn<EntradasPrueba>("then");
        QTest::addColumn<EntradasPrueba>("now");
        QTest::addColumn<std::optional<int>>("change");
        QTest::addColumn<QList<Capacidad>>("compared");
        QTest::addColumn<QString>("shown");
        // José's scores: 75, 75 and 50 (mean 67); Último's: 100 in all three.
        const EntradasPrueba jose = pupilAt(1).entradas;
        const EntradasPrueba best = pupilAt(150).entradas;
        // Copies the entries with one field, chosen by pointer to member, replaced by a code.
        const auto with = [](EntradasPrueba entradas, QString EntradasPrueba::*field, const char* code) {
            entradas.*field = QString::fromLatin1(code);
            return entradas;
        };
        // A code in one of the strength counts stands for the three.
        const auto strength = [](EntradasPrueba entradas, const char* code) {
            entradas.lagartijas = QString::fromLatin1(code);
            entradas.abdominales = QStringLiteral("");
            entradas.sentadillas = QStringLiteral("");
            return entradas;
        };
        using C = Capacidad;
        // Both means exist, so the plain difference is used: 67 − 100 = −33. No capacity list is
        // given, and the text shows a down arrow.
        QTest::newRow("both means") << best << jose << std::optional<int>(67 - 100) << QList<C>() << "▼ 33";
        // Only resistencia and velocidad are scored both times. Their mean then is (75 + 75) / 2 =
        // 75 and now 100, so +25, with the capacities named in the text.
        QTest::newRow("strength exempt then")
            << strength(jose, "EXE") << best << std::optional<int>(25) << QList<C>{C::Resistencia, C::Velocidad}
            << "▲ 25 (resistencia y velocidad)";
        QTest::newRow("strength exempt now")
            << best << strength(jose, "exe") << std::optional<int>(-25) << QList<C>{C::Resistencia, C::Velocidad}
            << "▼ 25 (resistencia y velocidad)";
        // Only fuerza is scored both times: 50 then and 100 now, so +50.
        QTest::newRow("absent and injured then")
            << with(with(jose, &EntradasPrueba::resistencia, "AUS"), &EntradasPrueba::velocidad, "LES") << best
            << std::optional<int>(50) << QList<C>{C::Fuerza} << "▲ 50 (fuerza)";
        // The only capacity scored both times is velocidad, 75 then and 75 now. The change is 0,
        // shown with "=".
        QTest::newRow("another test missed each time")
            << with(jose, &EntradasPrueba::resistencia, "AUS") << strength(jose, "EXE") << std::optional<int>(0)
            << QList<C>{C::Velocidad} << "= 0 (velocidad)";
        // No capacity is scored in both evaluations, so there is no change and the cell is empty.
        QTest::newRow("nothing scored both times")
            << with(with(jose, &EntradasPrueba::resistencia, "AUS"), &EntradasPrueba::velocidad, "LES")
            << strength(jose, "EXE") << std::optional<int>() << QList<C>() << "";
    }
    void aMissingMeanIsComparedCapacityByCapacity()
    {
        QFETCH(EntradasPrueba, then);
        QFETCH(EntradasPrueba, now);
        QFETCH(std::optional<int>, change);
        QFETCH(QList<Capacidad>, compared);
        QFETCH(QString, shown);
        Pupil before = pupilAt(1);
        before.entradas = then;
        Pupil after = pupilAt(1);
        after.entradas = now;
        // Both evaluations are stored, at March and JuneLate. The present record matches the later
        // one.
        QCOMPARE(m_history->anotar(evaluation(before, March, Sexo::Hombre)), std::nullopt);
        QCOMPARE(m_history->anotar(evaluation(after, JuneLate, Sexo::Hombre)), std::nullopt);
        TablaRegistros registros{};
        registros[0] = record(after);
        // With only two evaluations, the first of the year and the previous one are both March, so
        // each reference must give the same result.
        for (const auto referencia :
             {HistorialEvaluaciones::Referencia::PrimeraDelCurso, HistorialEvaluaciones::Referencia::Anterior}) {
            const QList<ResultadoAlumno> rows =
                ResultadosGrupo::calcular(Grado, Archivo, registros, m_history.get(), QLocale::c(), referencia);
            QCOMPARE(rows[0].cambioPromedio, change);
            QCOMPARE(rows[0].capacidadesCambio, compared);
            QCOMPARE(texto(rows[0], Columna::Cambio), shown);
            // Sorted by the points alone.
            QCOMPARE(valor(rows[0], Columna::Cambio), change ? QVariant(*change) : QVariant());
        }
    }

    void aCorrectedSpellingKeepsThePupilsRow()
    {
        QVERIFY(rememberSexes(*m_history, JuneLate));
        TablaRegistros registros = records();
        Pupil corrected = pupilAt(1);
        // Upper case, lost accents and one changed letter still fall within the name tolerance.
        // The row keeps the remembered sex, last evaluation and a non-zero pupil id.
        corrected.nombre = QStringLiteral("JOSE NUNES");
        registros[0] = record(corrected);
        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(Grado, Archivo, registros, m_history.get(), QLocale::c());
        QCOMPARE(rows[0].sexo, Sexo::Hombre);
        QCOMPARE(rows[0].ultimaEvaluacion, JuneLate);
        QVERIFY(rows[0].alumno != 0);
    }

    void aDropIsAChangeDown()
    {
        Pupil better = pupilAt(1);
        better.entradas = {"1.2", "7.9", "30", "31", "29"};
        // Better entries (mean 100) in March, then the fixture entries (67) in June, so the change
        // is 67 − 100 = −33.
        QCOMPARE(m_history->anotar(evaluation(better, March, Sexo::Hombre)), std::nullopt);
        QCOMPARE(m_history->anotar(evaluation(pupilAt(1), JuneLate, Sexo::Hombre)), std::nullopt);
        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(Grado, Archivo, records(), m_history.get(), QLocale::c());
        QCOMPARE(rows[0].cambioPromedio, std::optional<int>(67 - 100));
    }

    // Where the birth date is known, the age the table, its export, the sheets and the reports give is the pupil's
    // on the day of the test, which the record's, written at the import, is not after a birthday; before any test,
    // today's. Without a birth date, or with one after the test, the record's stays.
    void theAgeIsThePupilsOnTheDayOfTheTest_data()
    {
        QTest::addColumn<QDate>("born");       // invalid: not known
        QTest::addColumn<QDateTime>("tested"); // invalid: never evaluated
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("age");
        const QDate october6(2017, 10, 6);
        const QDate december20(2017, 12, 20);
        const QDate february29(2016, 2, 29);
        const QDateTime december(QDate(2026, 12, 10), QTime(10, 0));
        const QDateTime may(QDate(2027, 5, 20), QTime(10, 0));
        const QDate june(2027, 6, 20);
        const auto at = [](int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(10, 0)); };
        // Born on 6 October 2017 and tested on 10 December 2026 means 9; tested on 20 May 2027,
        // still 9, because the next birthday is not reached.
        QTest::newRow("6 October, tested in December") << october6 << december << june << "9";
        QTest::newRow("6 October, tested in May") << october6 << may << june << "9";
        // Born on 20 December 2017 and tested on 10 December 2026 means 8, since the birthday has
        // not come yet. On 20 May 2027 the age is 9.
        QTest::newRow("20 December, tested in December") << december20 << december << june << "8";
        QTest::newRow("20 December, tested in May") << december20 << may << june << "9";
        QTest::newRow("tested on the birthday") << QDate(2017, 12, 10) << december << june << "9";
        // Born on 29 February 2016: on 28 February 2027 the age is still 10, and on 1 March it is
        // 11. In a non-leap year the birthday counts as reached only from 1 March.
        QTest::newRow("29 February, on 28 February") << february29 << at(2027, 2, 28) << june << "10";
        QTest::newRow("29 February, on 1 March") << february29 << at(2027, 3, 1) << june << "11";
        QTest::newRow("29 February, in a leap year") << february29 << at(2028, 2, 29) << QDate(2028, 3, 10) << "12";
        // Without an evaluation the age is taken on today's date: 9 on 2 November 2026, and 8 on
        // 20 September, before the October birthday.
        QTest::newRow("not tested yet, after the birthday") << october6 << QDateTime() << QDate(2026, 11, 2) << "9";
        QTest::newRow("not tested yet, before it") << october6 << QDateTime() << QDate(2026, 9, 20) << "8";
        // Without a birth date, or with one after the test, the record's "7" stays.
        QTest::newRow("birth date not known") << QDate() << december << june << "7";
        QTest::newRow("born after the test") << QDate(2027, 1, 4) << december << june << "7";
    }
    void theAgeIsThePupilsOnTheDayOfTheTest()
    {
        QFETCH(QDate, born);
        QFETCH(QDateTime, tested);
        QFETCH(QDate, today);
        QFETCH(QString, age);
        // The record says 7, as an import years ago left it.
        Pupil jose = pupilAt(1);
        jose.edad = QStringLiteral("7");
        TablaRegistros registros = records();
        registros[0] = record(jose);
        // The birth date is stored under the record's slot and name, stamped at 08:00 on today's
        // date.
        if (born.isValid())
            QCOMPARE(m_history->fijarIdentidad(Archivo, 1, jose.nombre, {}, born, QDateTime(today, QTime(8, 0))),
                     std::nullopt);
        if (tested.isValid())
            QCOMPARE(m_history->anotar(evaluation(jose, tested, Sexo::Hombre)), std::nullopt);

        // Passing today explicitly keeps the untested rows independent of the real date.
        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(Grado, Archivo, registros, m_history.get(), QLocale::c(),
                                      HistorialEvaluaciones::Referencia::PrimeraDelCurso, today);
        QCOMPARE(rows[0].nombre, jose.nombre);
        QCOMPARE(rows[0].ultimaEvaluacion, tested);
        QCOMPARE(rows[0].edad, age);
        QCOMPARE(rows[0].numeros.edad, QVariant(age.toInt()));
        // The row's age changes, but edadRegistro keeps the value written in the record.
        QCOMPARE(rows[0].edadRegistro, QStringLiteral("7"));
        // The sheets of the class print the age the row gives.
        QCOMPARE(RegistroAlumno::desdeTextos(rows[0].textos()).textoVisible(RegistroAlumno::Campo::Edad), age);
    }

private:
    QTemporaryDir m_dir;
    // Owned so that cleanup can destroy the history before deleting its file's directory.
    std::unique_ptr<HistorialEvaluaciones> m_history;
};

QTEST_GUILESS_MAIN(ResultadosGrupoTest)
#include "tst_resultados_grupo.moc"
