// The class summary: pupils at each level of each capacity, for boys, girls and all, and the class means, from the
// fourth-grade fixture evaluated for the sexes the history remembers.

#include "results/ResultadosGrupo.h"
#include "results/ResumenGrupo.h"
#include "tests/support/ClassFixture.h"

#include <QTemporaryDir>
#include <QTest>

#include <numeric>

using namespace ClassFixture;
using Counts = std::array<int, ResumenGrupo::NumeroNiveles>;
using Reasons = std::array<int, ResumenGrupo::NumeroAusencias>;

// m_rows is filled once in initTestCase, and each test calls resumir on it afresh, so no test's
// summary depends on another test having run.
class ResumenGrupoTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        HistorialEvaluaciones history(m_dir.filePath(QStringLiteral("kevra1.sqlite")));
        QCOMPARE(history.abrir(), std::nullopt);
        // The sexes must be stored before calcular runs, because the rows are evaluated by the
        // sexes the history gives; aClassWithNobodyEvaluatedHasNoMeans shows the case without a
        // history.
        QVERIFY(rememberSexes(history, QDateTime(QDate(2026, 6, 1), QTime(10, 0))));
        m_rows = ResultadosGrupo::calcular(Grado, Archivo, records(), &history, QLocale::c());
        // José and Último (boys), María and Zoe (girls); Ana's sex is unknown and Luis's speed is no number.
        QCOMPARE(m_rows.size(), 6);
    }

    void pupilsAreCountedAtTheirLevels_data()
    {
        QTest::addColumn<Capacidad>("capacity");
        QTest::addColumn<Grupo>("group");
        QTest::addColumn<Counts>("counts"); // I, II, III, IV, SN
        // Each "all" row is the element-wise sum of the boys' and girls' rows, and each row adds
        // up to its group's evaluated pupils: endurance gives 1 + 1 = 2 boys, 2 girls and 4 in
        // all.
        QTest::newRow("endurance, boys") << Capacidad::Resistencia << Grupo::Hombres << Counts{1, 1, 0, 0, 0};
        QTest::newRow("endurance, girls") << Capacidad::Resistencia << Grupo::Mujeres << Counts{0, 1, 0, 1, 0};
        QTest::newRow("endurance, all") << Capacidad::Resistencia << Grupo::Todos << Counts{1, 2, 0, 1, 0};
        QTest::newRow("speed, boys") << Capacidad::Velocidad << Grupo::Hombres << Counts{1, 1, 0, 0, 0};
        QTest::newRow("speed, girls") << Capacidad::Velocidad << Grupo::Mujeres << Counts{1, 0, 1, 0, 0};
        QTest::newRow("speed, all") << Capacidad::Velocidad << Grupo::Todos << Counts{2, 1, 1, 0, 0};
        QTest::newRow("strength, boys") << Capacidad::Fuerza << Grupo::Hombres << Counts{1, 0, 1, 0, 0};
        // The girl in SN, the fifth column, is counted like a level and not as a missing score.
        QTest::newRow("strength, girls") << Capacidad::Fuerza << Grupo::Mujeres << Counts{0, 1, 0, 0, 1};
        QTest::newRow("strength, all") << Capacidad::Fuerza << Grupo::Todos << Counts{1, 1, 1, 0, 1};
        QTest::newRow("mean, boys") << Capacidad::Promedio << Grupo::Hombres << Counts{1, 0, 1, 0, 0};
        QTest::newRow("mean, girls") << Capacidad::Promedio << Grupo::Mujeres << Counts{0, 1, 0, 1, 0};
        QTest::newRow("mean, all") << Capacidad::Promedio << Grupo::Todos << Counts{1, 1, 1, 1, 0};
    }
    void pupilsAreCountedAtTheirLevels()
    {
        QFETCH(Capacidad, capacity);
        QFETCH(Grupo, group);
        QFETCH(Counts, counts);
        const ResumenGrupo summary = resumir(m_rows);
        for (int level = 0; level < ResumenGrupo::NumeroNiveles; ++level) {
            // Levels are compared one by one so that a failure names the level through textoNivel
            // and shows the actual and expected counts.
            QVERIFY2(summary.conteo(capacity, group, level) == counts[std::size_t(level)],
                     qPrintable(QStringLiteral("%1: %2 instead of %3")
                                    .arg(textoNivel(level))
                                    .arg(summary.conteo(capacity, group, level))
                                    .arg(counts[std::size_t(level)])));
        }
    }

    void onlyEvaluatedPupilsCount()
    {
        const ResumenGrupo summary = resumir(m_rows);
        // alumnos counts every row, evaluated or not, while evaluados is indexed by Grupo as boys,
        // girls, all; 2 + 2 = 4 leaves both rows excluded by initTestCase out of every group.
        QCOMPARE(summary.alumnos, 6);
        QCOMPARE(summary.evaluados, (std::array<int, 3>{2, 2, 4}));
    }

    void classMeansAreTheMeansOfTheScores()
    {
        const ResumenGrupo summary = resumir(m_rows);
        // Means are taken over pupils, not over groups: the endurance mean for all is (87.5·2 +
        // 50·2) / 4 = 68.75, which equals the mean of the group means only because both groups
        // hold two pupils.
        QCOMPARE(summary.media(Capacidad::Resistencia, Grupo::Hombres), 87.5);
        QCOMPARE(summary.media(Capacidad::Resistencia, Grupo::Mujeres), 50.0);
        QCOMPARE(summary.media(Capacidad::Resistencia, Grupo::Todos), 68.75);
        // The same holds for the overall mean: (83.5·2 + 56.5·2) / 4 = 70.0.
        QCOMPARE(summary.media(Capacidad::Promedio, Grupo::Hombres), 83.5);
        QCOMPARE(summary.media(Capacidad::Promedio, Grupo::Mujeres), 56.5);
        QCOMPARE(summary.media(Capacidad::Promedio, Grupo::Todos), 70.0);
    }

    void aClassWithNobodyEvaluatedHasNoMeans()
    {
        // Without a history and with a default QLocale, calcular evaluates nobody, yet all six
        // rows still count as pupils; media gives an empty optional rather than zero, and SN
        // (index 4) stays at 0.
        const ResumenGrupo summary = resumir(ResultadosGrupo::calcular(Grado, Archivo, records(), nullptr, {}));
        QCOMPARE(summary.alumnos, 6);
        QCOMPARE(summary.evaluados[std::size_t(Grupo::Todos)], 0);
        QCOMPARE(summary.media(Capacidad::Fuerza, Grupo::Todos), std::nullopt);
        QCOMPARE(summary.conteo(Capacidad::Fuerza, Grupo::Todos, 4), 0);
    }

    // Pupils who did not do a test count among the evaluated, under its reason, and out of that capacity's levels
    // and mean; a mean without a score counts under the reason of the first capacity without one.
    void testsNotDoneAreCountedByReason_data()
    {
        QTest::addColumn<Capacidad>("capacity");
        QTest::addColumn<Grupo>("group");
        QTest::addColumn<Reasons>("reasons"); // Aus., Les., Exe.
        QTest::newRow("endurance, boys") << Capacidad::Resistencia << Grupo::Hombres << Reasons{1, 0, 1};
        QTest::newRow("endurance, girls") << Capacidad::Resistencia << Grupo::Mujeres << Reasons{0, 0, 0};
        QTest::newRow("speed, boys") << Capacidad::Velocidad << Grupo::Hombres << Reasons{1, 0, 0};
        QTest::newRow("speed, girls") << Capacidad::Velocidad << Grupo::Mujeres << Reasons{0, 1, 0};
        QTest::newRow("speed, all") << Capacidad::Velocidad << Grupo::Todos << Reasons{1, 1, 0};
        QTest::newRow("strength, all") << Capacidad::Fuerza << Grupo::Todos << Reasons{1, 0, 1};
        QTest::newRow("mean, boys") << Capacidad::Promedio << Grupo::Hombres << Reasons{1, 0, 1};
        QTest::newRow("mean, all") << Capacidad::Promedio << Grupo::Todos << Reasons{1, 1, 1};
    }
    void testsNotDoneAreCountedByReason()
    {
        QFETCH(Capacidad, capacity);
        QFETCH(Grupo, group);
        QFETCH(Reasons, reasons);
        // The first pupil is absent everywhere, lower-case "aus" included; the second has LES in
        // the second entry; the third is exempt in the first and fourth entries; the fourth has
        // every entry.
        const std::pair<Sexo, EntradasPrueba> evaluated[] = {
            {Sexo::Hombre, {"AUS", "aus", "AUS", "", ""}},
            {Sexo::Mujer, {"1.5", "LES", "20", "22", "21"}},
            {Sexo::Hombre, {"EXE", "8.5", "20", "EXE", ""}},
            {Sexo::Mujer, {"1.5", "8.5", "20", "22", "21"}},
        };
        QList<ResultadoAlumno> rows;
        for (const auto& [sexo, entradas] : evaluated) {
            ResultadoAlumno row;
            row.sexo = sexo;
            row.entradas = entradas;
            const ResultadoEvaluar r =
                Evaluar(entradas, {}, normaPara(sexo, Grado), rangoConteoPara(sexo, Grado), QLocale::c());
            // Evaluar must not stop on any of these rows, or their reasons would never reach the
            // summary.
            QCOMPARE(r.paro, Entrada::Ninguna);
            row.fijarCeldas(r.celdas);
            rows << row;
        }
        const ResumenGrupo summary = resumir(rows);
        QCOMPARE(summary.evaluados, (std::array<int, 3>{2, 2, 4}));
        // conteo takes a reason's index from Ausencias in place of a level: for speed and all, the
        // absent boy and the injured girl give {1, 1, 0}.
        for (std::size_t i = 0; i < Ausencias.size(); ++i)
            QCOMPARE(summary.conteo(capacity, group, Ausencias[i]), reasons[i]);
        int levels = 0;
        for (int level = 0; level < ResumenGrupo::NumeroNiveles; ++level)
            levels += summary.conteo(capacity, group, level);
        const int inGroup = summary.evaluados[std::size_t(group)];
        // No evaluated pupil is lost between levels and reasons: for speed and all, 4 evaluated
        // minus 2 with a reason leaves 2 counted at levels, the third and fourth pupils.
        QCOMPARE(levels, inGroup - std::accumulate(reasons.begin(), reasons.end(), 0));
        // The girls' means are those of the pupil with every score; the boys have none in the mean.
        QCOMPARE(summary.media(Capacidad::Promedio, Grupo::Mujeres), 83.0);
        // Neither boy has a score in every capacity, so the boys' mean is empty rather than zero.
        QCOMPARE(summary.media(Capacidad::Promedio, Grupo::Hombres), std::nullopt);
        // Only the fourth pupil's speed counts for the girls, because the second's LES keeps her
        // out of that capacity's mean.
        QCOMPARE(summary.media(Capacidad::Velocidad, Grupo::Mujeres), 100.0);
    }

    void levelsAndCapacitiesAreNamed()
    {
        QCOMPARE(textoNivel(0), QStringLiteral("I"));
        // Index 4 is SN, the fifth column of the counts above.
        QCOMPARE(textoNivel(4), QStringLiteral("SN"));
        QCOMPARE(nombreCapacidad(Capacidad::Promedio), QStringLiteral("PROMEDIO"));
    }

private:
    // Holds kevra1.sqlite for the whole run, although the history is only read while initTestCase
    // calculates the rows.
    QTemporaryDir m_dir;
    QList<ResultadoAlumno> m_rows;
};

QTEST_GUILESS_MAIN(ResumenGrupoTest)
#include "tst_resumen_grupo.moc"
