// The class table's columns as the screen and the spreadsheet read them: headings, values for sorting and export,
// texts as shown, and the colours of the levels.

#include "results/Columnas.h"

#include <QTest>

#include <set>

namespace {

// A pupil with every entry read as a number and all eight result cells filled, so each column has
// something to show; the 400 m entry is typed "1.50" while its number is 1.5, which tells the
// shown text from the sorting value.
ResultadoAlumno evaluatedPupil()
{
    ResultadoAlumno pupil;
    pupil.numero = 17;
    pupil.nombre = QStringLiteral("José Núñez");
    pupil.edad = QStringLiteral("9");
    pupil.entradas = {"1.50", "8.5", "20", "22", "21"};
    // The age comes first, then the five tests in the order of the entries, as the age and test
    // columns read them back.
    pupil.numeros = {9, 1.5, 8.5, 20, 22, 21};
    pupil.sexo = Sexo::Hombre;
    // The four scores for endurance, speed, strength and the mean, then their four levels in the
    // same order, as the data rows below read them.
    pupil.fijarCeldas(CeldasResultado{"75", "75", "50", "67", "II", "II", "III", "III"});
    pupil.ultimaEvaluacion = QDateTime(QDate(2026, 6, 1), QTime(11, 30));
    pupil.cambioPromedio = 34;
    return pupil;
}

// A pupil whose evaluation stopped at the speed entry with a reason: no cells are set, the age is
// a word, one entry is empty, and the numbers are empty wherever the text is no number.
ResultadoAlumno refusedPupil()
{
    ResultadoAlumno pupil;
    pupil.numero = 4;
    pupil.nombre = QStringLiteral("Luis Ortega");
    pupil.edad = QStringLiteral("diez");
    pupil.entradas = {"1.8", "rápido", "12", "", "10"};
    pupil.numeros = {{}, 1.8, {}, 12, {}, 10};
    pupil.sexo = Sexo::Mujer;
    pupil.paro = Entrada::Velocidad;
    pupil.motivo = QStringLiteral("Escriba un número");
    return pupil;
}

double grey(quint32 rgb)
{
    // The 0.299, 0.587 and 0.114 luma weights on the red, green and blue bytes of a 0xRRGGBB
    // value; white, 0xFFFFFF, gives 255.
    return 0.299 * ((rgb >> 16) & 0xFF) + 0.587 * ((rgb >> 8) & 0xFF) + 0.114 * (rgb & 0xFF);
}

} // namespace

class ColumnasTest : public QObject
{
    Q_OBJECT

private slots:
    void everyColumnHasItsOwnHeading()
    {
        std::set<QString> headings;
        for (const Columna columna : Columnas) {
            QVERIFY(!encabezado(columna).isEmpty());
            headings.insert(encabezado(columna));
        }
        // A set keeps each heading once, so its size reaches NumeroColumnas only if no two columns
        // share a heading.
        QCOMPARE(int(headings.size()), NumeroColumnas);
        QCOMPARE(encabezado(Columna::UltimaEvaluacion), QStringLiteral("Última evaluación"));
    }

    void anEvaluatedPupilReads_data()
    {
        QTest::addColumn<Columna>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        const auto row = [](const char* name, Columna c, QVariant v, const QString& t) {
            QTest::newRow(name) << c << v << t;
        };
        row("slot", Columna::Numero, 17, QStringLiteral("17"));
        row("name", Columna::Nombre, QStringLiteral("José Núñez"), QStringLiteral("José Núñez"));
        row("age", Columna::Edad, 9, QStringLiteral("9"));
        row("sex", Columna::Sexo, QStringLiteral("H"), QStringLiteral("H"));
        row("400 m as typed, valued as read", Columna::Resistencia, 1.5, QStringLiteral("1.50"));
        row("50 m", Columna::Velocidad, 8.5, QStringLiteral("8.5"));
        row("push-ups", Columna::Lagartijas, 20, QStringLiteral("20"));
        row("sit-ups", Columna::Abdominales, 22, QStringLiteral("22"));
        row("squats", Columna::Sentadillas, 21, QStringLiteral("21"));
        row("endurance score", Columna::PuntajeResistencia, 75, QStringLiteral("75"));
        row("endurance level", Columna::NivelResistencia, QStringLiteral("II"), QStringLiteral("II"));
        row("speed score", Columna::PuntajeVelocidad, 75, QStringLiteral("75"));
        row("speed level", Columna::NivelVelocidad, QStringLiteral("II"), QStringLiteral("II"));
        row("strength score", Columna::PuntajeFuerza, 50, QStringLiteral("50"));
        row("strength level", Columna::NivelFuerza, QStringLiteral("III"), QStringLiteral("III"));
        row("mean", Columna::Promedio, 67, QStringLiteral("67"));
        row("mean level", Columna::NivelPromedio, QStringLiteral("III"), QStringLiteral("III"));
        // The value keeps the whole date and time, while the text shows only the day.
        row("last evaluation", Columna::UltimaEvaluacion, QDateTime(QDate(2026, 6, 1), QTime(11, 30)),
            QStringLiteral("01/06/2026"));
        row("change", Columna::Cambio, 34, QStringLiteral("▲ 34"));
    }
    void anEvaluatedPupilReads()
    {
        QFETCH(Columna, column);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        const ResultadoAlumno pupil = evaluatedPupil();
        QCOMPARE(valor(pupil, column), value);
        // Equal variants can still hold different types, so the type is checked as well: a score
        // must come back as an int and a level as a string.
        QCOMPARE(valor(pupil, column).typeId(), value.typeId());
        QCOMPARE(texto(pupil, column), text);
    }

    void aPupilNotEvaluatedHasNoResults()
    {
        const ResultadoAlumno pupil = refusedPupil();
        // Result columns of every kind are checked: scores, levels, the mean, the last evaluation
        // and the change.
        for (const Columna columna : {Columna::PuntajeResistencia, Columna::NivelResistencia, Columna::Promedio,
                                      Columna::NivelPromedio, Columna::UltimaEvaluacion, Columna::Cambio}) {
            QVERIFY(valor(pupil, columna).isNull());
            QVERIFY(texto(pupil, columna).isEmpty());
            QCOMPARE(nivel(pupil, columna), std::nullopt);
        }
        // What is no number stays text; an empty entry is empty.
        QCOMPARE(valor(pupil, Columna::Edad), QVariant(QStringLiteral("diez")));
        QCOMPARE(valor(pupil, Columna::Velocidad), QVariant(QStringLiteral("rápido")));
        QVERIFY(valor(pupil, Columna::Abdominales).isNull());
        QCOMPARE(valor(pupil, Columna::Sentadillas), QVariant(10));
        // The Sexo column still reads the stored sex, Mujer as "M", though nothing was evaluated.
        QCOMPARE(texto(pupil, Columna::Sexo), QStringLiteral("M"));
    }

    void changeShowsItsDirection_data()
    {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("text");
        QTest::newRow("up") << 8 << QStringLiteral("▲ 8");
        // The arrow gives the sign and the text the size alone: -15 reads "▼ 15", while the value
        // checked below keeps -15.
        QTest::newRow("down") << -15 << QStringLiteral("▼ 15");
        QTest::newRow("same") << 0 << QStringLiteral("= 0");
    }
    void changeShowsItsDirection()
    {
        QFETCH(int, change);
        QFETCH(QString, text);
        ResultadoAlumno pupil = evaluatedPupil();
        pupil.cambioPromedio = change;
        QCOMPARE(texto(pupil, Columna::Cambio), text);
        QCOMPARE(valor(pupil, Columna::Cambio), QVariant(change));
    }

    void onlyLevelColumnsHaveLevels()
    {
        const ResultadoAlumno pupil = evaluatedPupil();
        int levels = 0;
        for (const Columna columna : Columnas) {
            // A level exists exactly for the columns esNivel names, and the count below proves
            // there are four of them.
            QCOMPARE(nivel(pupil, columna).has_value(), esNivel(columna));
            levels += esNivel(columna) ? 1 : 0;
        }
        QCOMPARE(levels, 4);
        QCOMPARE(nivel(pupil, Columna::NivelFuerza), QStringLiteral("III"));
    }

    // Printed in grey, each level must still be told from the next, and black text read on all of them.
    void levelColoursStayApartInGrey()
    {
        const QStringList levels{"I", "II", "III", "IV", "SN"};
        // 256 lies above any grey, which tops out at 255, so the first level meets the same
        // spacing rule: 15 apart means its grey must be 241 or darker.
        double previous = 256;
        for (const QString& level : levels) {
            const quint32 colour = colorNivel(level);
            // Each level must be at least 15 grey steps darker than the one before, in the order
            // I, II, III, IV, SN.
            QVERIFY2(previous - grey(colour) >= 15, qPrintable(level));
            // Yet none may fall below 128, half the scale, so black text stays readable on every
            // level.
            QVERIFY2(grey(colour) >= 128, qPrintable(level));
            previous = grey(colour);
        }
        // A text that is no level, and the empty text, get white.
        QCOMPARE(colorNivel(u"V"), 0xFFFFFFu);
        QCOMPARE(colorNivel(u""), 0xFFFFFFu);
    }
};

QTEST_GUILESS_MAIN(ColumnasTest)
#include "tst_columnas.moc"
