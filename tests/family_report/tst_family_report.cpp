// A family's report written as the program writes it and read back from its PDF: what a family must find on it,
// and nothing of another pupil.

#include "family_report/FamilyReport.h"
#include "printing/PdfOffer.h"
#include "results/ResultadosGrupo.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/SheetPage.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>

namespace {

const QDate Today(2026, 12, 13);
const DatosCentro Centro{QStringLiteral("CEIP Los Almendros"), QStringLiteral("Villanueva del Río"),
                         QStringLiteral("Marta Ferrándiz Soler")};

// The class table's row of the slot on Today, the history beside the grade file.
ResultadoAlumno row(const HistorialEvaluaciones& history, int numero)
{
    for (const ResultadoAlumno& alumno :
         ResultadosGrupo::calcular(ClassFixture::Grado, ClassFixture::Archivo, ClassFixture::records(), &history,
                                   QLocale::c(), HistorialEvaluaciones::Referencia::PrimeraDelCurso, Today))
        if (alumno.numero == numero)
            return alumno;
    return {};
}

// The pupil's report written to a PDF in the working directory, and its text with the blanks made single.
QString reportText(const FamilyReport::Content& content)
{
    const PrintDocument document{
        .pages = {FamilyReport::page(content)}, .name = content.alumno.nombre, .what = QStringLiteral("el informe")};
    const QString file = QDir::current().filePath(QStringLiteral("informe.pdf"));
    if (const std::optional<QString> failed = PdfOffer::save(file, QPageLayout(), document))
        return *failed;
    const SheetPage page(file);
    return page.pages() == 1 ? page.text().simplified() : QStringLiteral("pages: %1").arg(page.pages());
}

bool contains(const QString& text, const QString& part)
{
    if (text.contains(part))
        return true;
    qWarning().noquote() << part << "missing from:\n" << text;
    return false;
}

} // namespace

class FamilyReportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString missing = SheetPage::missingTools();
        if (!missing.isEmpty())
            QFAIL(qPrintable(missing));
    }

    void aPupilWithTwoEvaluations()
    {
        WorkingDirectory directory;
        QVERIFY(ClassFixture::write());
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(history.abrir(), std::nullopt);
        // José was slower and weaker in October than he is now.
        ClassFixture::Pupil jose = ClassFixture::pupils()[0];
        ClassFixture::Pupil october = jose;
        october.entradas = {QStringLiteral("2.40"), QStringLiteral("10.5"), QStringLiteral("8"), QStringLiteral("9"),
                            QStringLiteral("10")};
        QCOMPARE(history.anotar(
                     ClassFixture::evaluation(october, QDateTime(QDate(2026, 10, 5), QTime(10, 0)), Sexo::Hombre)),
                 std::nullopt);
        QCOMPARE(
            history.anotar(ClassFixture::evaluation(jose, QDateTime(QDate(2026, 12, 10), QTime(11, 30)), Sexo::Hombre)),
            std::nullopt);
        // Another pupil's evaluation must stay off José's chart and page.
        QCOMPARE(history.anotar(ClassFixture::evaluation(ClassFixture::pupils()[1],
                                                         QDateTime(QDate(2026, 12, 10), QTime(11, 40)), Sexo::Mujer)),
                 std::nullopt);

        const ResultadoAlumno alumno = row(history, jose.numero);
        QVERIFY(alumno.evaluado());
        QVERIFY(alumno.cambioPromedio && *alumno.cambioPromedio > 0);
        const FamilyReport::Content content = FamilyReport::collect(alumno, QStringLiteral("4º"), &history, Centro,
                                                                    HistorialEvaluaciones::Referencia::PrimeraDelCurso);
        QCOMPARE(content.promedios.size(), 2);
        const QString text = reportText(content);

        for (const QString& part :
             {Centro.centro, Centro.localidad, Centro.docente, QStringLiteral("2026-2027"), jose.nombre,
              QStringLiteral("4º"), QStringLiteral("9 años"), QStringLiteral("niño"),
              // the test's date, not the day the report is made
              QStringLiteral("10 de diciembre de 2026"), QStringLiteral("1 min 50 s"), QStringLiteral("8.5 s"),
              QStringLiteral("20 repeticiones"), QStringLiteral("22 repeticiones"), QStringLiteral("21 repeticiones"),
              QStringLiteral("Desde la primera evaluación de este curso, su promedio ha subido "
                             "%1 puntos.")
                  .arg(*alumno.cambioPromedio),
              QStringLiteral("05/10/2026"), QStringLiteral("10/12/2026")})
            QVERIFY(contains(text, part));
        for (Capacidad capacidad :
             {Capacidad::Resistencia, Capacidad::Velocidad, Capacidad::Fuerza, Capacidad::Promedio}) {
            const QString nivel = alumno.celdas->nivel(capacidad);
            QVERIFY2(!FamilyReport::levelMeaning(nivel).isEmpty(), qPrintable(nivel));
            QVERIFY(contains(text, FamilyReport::levelMeaning(nivel)));
        }
        QVERIFY(!text.contains(QStringLiteral("no pudo hacer")));
        for (const ClassFixture::Pupil& other : ClassFixture::pupils()) {
            if (other.numero == jose.numero)
                continue;
            for (const QString& word : other.nombre.split(QLatin1Char(' ')))
                QVERIFY2(!text.contains(word), qPrintable(word));
        }
    }

    // A girl born in December and tested on 10 December is still 8 on her report, one born in October already 9,
    // whatever age the record kept from the September list; without a birth date the record's stays.
    void theAgeIsTheOneOnTheDayOfTheTest_data()
    {
        QTest::addColumn<QDate>("born");
        QTest::addColumn<QString>("age");
        QTest::newRow("born 20 December") << QDate(2017, 12, 20) << QStringLiteral("8 años");
        QTest::newRow("born 6 October") << QDate(2017, 10, 6) << QStringLiteral("9 años");
        QTest::newRow("birth date not known") << QDate() << QStringLiteral("10 años");
    }
    void theAgeIsTheOneOnTheDayOfTheTest()
    {
        QFETCH(QDate, born);
        QFETCH(QString, age);
        WorkingDirectory directory;
        QVERIFY(ClassFixture::write());
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(history.abrir(), std::nullopt);
        // María's record says 10.
        const ClassFixture::Pupil& maria = ClassFixture::pupils()[1];
        QCOMPARE(
            history.anotar(ClassFixture::evaluation(maria, QDateTime(QDate(2026, 12, 10), QTime(9, 0)), Sexo::Mujer)),
            std::nullopt);
        if (born.isValid())
            QCOMPARE(history.fijarIdentidad(ClassFixture::Archivo, maria.numero, maria.nombre, {}, born), std::nullopt);
        const QString text =
            reportText(FamilyReport::collect(row(history, maria.numero), QStringLiteral("4º"), &history, Centro,
                                             HistorialEvaluaciones::Referencia::PrimeraDelCurso));
        for (const char* other : {"8 años", "9 años", "10 años"})
            QCOMPARE(text.contains(QString::fromUtf8(other)), age == QString::fromUtf8(other));
        QVERIFY(contains(text, QStringLiteral("10 de diciembre de 2026")));
    }

    // The reason a test was not done is said in the pupil's own words: a girl is "lesionada", a boy "exento"; both
    // forms only where the sex is not known.
    void aTestNotDoneIsSaidAndTheMeanWaits_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("sexKnown");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("wrong");
        QTest::newRow("an injured girl") << 2 << true << QStringLiteral("LES") << QStringLiteral("lesionada")
                                         << QStringLiteral("lesionado");
        QTest::newRow("an exempted boy") << 1 << true << QStringLiteral("EXE") << QStringLiteral("exento")
                                         << QStringLiteral("exenta");
        QTest::newRow("an absent girl") << 2 << true << QStringLiteral("AUS") << QStringLiteral("ausente")
                                        << QStringLiteral("ausenta");
        QTest::newRow("sex not known") << 2 << false << QStringLiteral("LES") << QStringLiteral("lesionado o lesionada")
                                       << QStringLiteral("(lesionada)");
    }
    void aTestNotDoneIsSaidAndTheMeanWaits()
    {
        QFETCH(int, slot);
        QFETCH(bool, sexKnown);
        QFETCH(QString, code);
        QFETCH(QString, word);
        QFETCH(QString, wrong);
        WorkingDirectory directory;
        QVERIFY(ClassFixture::write());
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(history.abrir(), std::nullopt);
        ClassFixture::Pupil pupil = ClassFixture::pupils()[slot - 1];
        QVERIFY(pupil.sexo);
        pupil.entradas.resistencia = code;
        QCOMPARE(
            history.anotar(ClassFixture::evaluation(pupil, QDateTime(QDate(2026, 11, 3), QTime(9, 0)), *pupil.sexo)),
            std::nullopt);
        ResultadoAlumno alumno = row(history, pupil.numero);
        // The class table shows the entries as the grade file holds them; the test's own are the ones not done,
        // shown as typed.
        alumno.entradas = pupil.entradas;
        alumno.mostradas = pupil.entradas;
        alumno.fijarCeldas(ClassFixture::evaluated(pupil, *pupil.sexo).celdas);
        if (!sexKnown)
            alumno.sexo.reset();

        const QString text = reportText(FamilyReport::collect(alumno, QStringLiteral("4º"), &history, Centro,
                                                              HistorialEvaluaciones::Referencia::Anterior));
        for (const QString& part :
             {QStringLiteral("no la hizo (%1)").arg(word),
              QStringLiteral("Sin nivel: no hizo la prueba (%1).").arg(word),
              QStringLiteral("El día de la prueba no pudo hacer: resistencia (%1).").arg(word),
              QStringLiteral("El promedio necesita el nivel de las tres capacidades."),
              QStringLiteral("Todavía no hay otra evaluación con la que compararla (la evaluación anterior)."),
              QStringLiteral("3 de noviembre de 2026")})
            QVERIFY(contains(text, part));
        QVERIFY2(!text.contains(wrong), qPrintable(text));
    }

    // The Mexican class: slower in its first test on 24 August, as the new school year began, than in December.
    void theChangeIsCountedFromTheStartOfTheSchoolsYear_data()
    {
        QTest::addColumn<QString>("start"); // as "Datos del centro" keeps it; empty for the C locale's
        QTest::addColumn<QDate>("opened");  // the day "Nuevo curso" opened 2026-2027, invalid for none
        QTest::addColumn<bool>("sameYear"); // whether 24 August is of the December test's school year
        QTest::newRow("México, the year opened on 24 August") << "08-31 lunes" << QDate(2026, 8, 24) << true;
        QTest::newRow("México, the last Monday of August alone") << "08-31 lunes" << QDate() << false;
        QTest::newRow("a start set on 24 August") << "08-24" << QDate() << true;
        QTest::newRow("1 September") << "" << QDate() << false;
    }
    void theChangeIsCountedFromTheStartOfTheSchoolsYear()
    {
        QFETCH(QString, start);
        QFETCH(QDate, opened);
        QFETCH(bool, sameYear);
        WorkingDirectory directory;
        QVERIFY(ClassFixture::write(QDateTime(QDate(2026, 5, 4), QTime(9, 0))));
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(history.abrir(), std::nullopt);
        DatosCentro datos = Centro;
        datos.inicioCurso = InicioCurso::deTexto(start);
        QCOMPARE(history.fijarDatosCentro(datos), std::nullopt);
        if (opened.isValid())
            QCOMPARE(history.empezarCurso({}, {}, QStringLiteral("2025-2026"), QStringLiteral("2026-2027"), opened),
                     std::nullopt);
        const ClassFixture::Pupil jose = ClassFixture::pupils()[0];
        ClassFixture::Pupil august = jose;
        august.entradas = {QStringLiteral("2.0"), QStringLiteral("9.5"), QStringLiteral("15"), QStringLiteral("18"),
                           QStringLiteral("16")};
        QCOMPARE(
            history.anotar(ClassFixture::evaluation(august, QDateTime(QDate(2026, 8, 24), QTime(10, 0)), Sexo::Hombre)),
            std::nullopt);
        QCOMPARE(
            history.anotar(ClassFixture::evaluation(jose, QDateTime(QDate(2026, 12, 10), QTime(11, 30)), Sexo::Hombre)),
            std::nullopt);

        const ResultadoAlumno alumno = row(history, jose.numero);
        const int then = ClassFixture::evaluated(august, Sexo::Hombre).celdas.label19.toInt();
        const int now = ClassFixture::evaluated(jose, Sexo::Hombre).celdas.label19.toInt();
        QVERIFY(now > then);
        QCOMPARE(alumno.cambioPromedio, sameYear ? std::optional<int>(now - then) : std::nullopt);
        const FamilyReport::Content content = FamilyReport::collect(alumno, QStringLiteral("4º"), &history, Centro,
                                                                    HistorialEvaluaciones::Referencia::PrimeraDelCurso);
        QCOMPARE(content.curso, QStringLiteral("2026-2027"));
        QCOMPARE(content.promedios.size(), 2);
        const QString text = reportText(content);
        QVERIFY(contains(text, QStringLiteral("Curso 2026-2027")));
        // Two points on the chart: never "no other evaluation" above them.
        QVERIFY(!text.contains(QStringLiteral("Todavía no hay otra evaluación")));
        QVERIFY(contains(text, sameYear ? QStringLiteral("Desde la primera evaluación de este curso, su promedio ha "
                                                         "subido %1 puntos.")
                                              .arg(now - then)
                                        : QStringLiteral("Es su primera evaluación de este curso: todavía no hay otra "
                                                         "de este curso con la que compararla.")));
    }

    // Absent from the 400 m in October, the pupil has no mean then; December is compared in speed and strength.
    void aMissingMeanIsComparedInTheCapacitiesDoneBothTimes()
    {
        WorkingDirectory directory;
        QVERIFY(ClassFixture::write());
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(history.abrir(), std::nullopt);
        const ClassFixture::Pupil jose = ClassFixture::pupils()[0];
        ClassFixture::Pupil october = jose;
        october.entradas = {QStringLiteral("AUS"), QStringLiteral("9.5"), QStringLiteral("15"), QStringLiteral("18"),
                            QStringLiteral("16")};
        QCOMPARE(history.anotar(
                     ClassFixture::evaluation(october, QDateTime(QDate(2026, 10, 5), QTime(10, 0)), Sexo::Hombre)),
                 std::nullopt);
        QCOMPARE(
            history.anotar(ClassFixture::evaluation(jose, QDateTime(QDate(2026, 12, 10), QTime(11, 30)), Sexo::Hombre)),
            std::nullopt);
        const ResultadoAlumno alumno = row(history, jose.numero);
        QVERIFY(alumno.cambioPromedio && *alumno.cambioPromedio > 0);
        QCOMPARE(alumno.capacidadesCambio, (QList<Capacidad>{Capacidad::Velocidad, Capacidad::Fuerza}));
        for (const auto referencia :
             {HistorialEvaluaciones::Referencia::PrimeraDelCurso, HistorialEvaluaciones::Referencia::Anterior}) {
            const FamilyReport::Content content =
                FamilyReport::collect(alumno, QStringLiteral("4º"), &history, Centro, referencia);
            const QString text = reportText(content);
            QVERIFY(contains(text, QStringLiteral("Desde %1, su puntaje medio en velocidad y fuerza, las capacidades "
                                                  "calificadas las dos veces, ha subido %2 puntos.")
                                       .arg(content.referencia)
                                       .arg(*alumno.cambioPromedio)));
        }
    }

    void aReportWithoutSchoolDataLeavesItOut()
    {
        WorkingDirectory directory;
        QVERIFY(ClassFixture::write());
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(history.abrir(), std::nullopt);
        QCOMPARE(history.anotar(ClassFixture::evaluation(ClassFixture::pupils()[0],
                                                         QDateTime(QDate(2027, 3, 1), QTime(9, 0)), Sexo::Hombre)),
                 std::nullopt);
        const QString text =
            reportText(FamilyReport::collect(row(history, 1), QStringLiteral("4º"), &history, DatosCentro(),
                                             HistorialEvaluaciones::Referencia::PrimeraDelCurso));
        QVERIFY(contains(text, QStringLiteral("Curso 2026-2027")));
        QVERIFY(!text.contains(QStringLiteral("Docente")));
    }

    // No text of the chart is crossed by a line of its grid: not the word that there is nothing to draw, nor the
    // value over a point, wherever the point falls between two lines.
    void chartTextsStayOffTheGrid_data()
    {
        QTest::addColumn<QList<int>>("means");
        QTest::newRow("no mean yet") << QList<int>{};
        QTest::newRow("just under a line") << QList<int>{70, 45, 20};
        QTest::newRow("on the lines") << QList<int>{0, 25, 50, 75, 100};
        QTest::newRow("just over a line") << QList<int>{77, 52, 27, 3};
    }
    void chartTextsStayOffTheGrid()
    {
        QFETCH(QList<int>, means);
        FamilyReport::Content content{.centro = Centro,
                                      .grado = QStringLiteral("4º"),
                                      .alumno = {},
                                      .fecha = Today,
                                      .curso = QStringLiteral("2026-2027"),
                                      .referencia = QStringLiteral("la evaluación anterior"),
                                      .promedios = {}};
        content.alumno.nombre = QStringLiteral("Ana Gómez");
        for (qsizetype i = 0; i < means.size(); ++i)
            content.promedios.append({Today.addMonths(int(i - means.size())), means[i]});
        const SheetDrawing::Sheet sheet = FamilyReport::page(content);
        QImage page(sheet.size.toSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            SheetDrawing::play(sheet, painter, QRectF(QPointF(), sheet.size));
        }
        // The grid's lines are the rows of the page's lower half drawn mostly in light grey (a thin line drawn
        // smooth greys one or two rows); text is any neutral grey or black darker than them, the blue of the line
        // and the points aside.
        const auto isLine = [](QRgb pixel) {
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            return std::max({r, g, b}) - std::min({r, g, b}) < 12 && r >= 0x90 && r < 0xF8;
        };
        const auto isText = [](QRgb pixel) {
            const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            return std::max({r, g, b}) - std::min({r, g, b}) < 12 && r < 0x90;
        };
        int gridLines = 0;
        for (int y = page.height() / 2; y < page.height(); ++y) {
            // The line is the row's longest run of its grey, gaps of a few pixels (where text lies over it) bridged;
            // the axis's numbers, right of the margin in a column of their own, are no part of it.
            constexpr int AxisNumbers = 36 + 38;
            int left = -1, right = -1, runLeft = -1, last = -10, grey = 0;
            for (int x = AxisNumbers; x < page.width(); ++x) {
                if (!isLine(page.pixel(x, y)))
                    continue;
                ++grey;
                if (x - last > 24)
                    runLeft = x;
                last = x;
                if (right - left < x - runLeft) {
                    left = runLeft;
                    right = x;
                }
            }
            if (grey < page.width() / 2)
                continue;
            ++gridLines;
            for (int x = left; x <= right; ++x)
                QVERIFY2(!isText(page.pixel(x, y)),
                         qPrintable(QStringLiteral("text across the line at %1,%2").arg(x).arg(y)));
        }
        // At least the four lines above the bottom one, and the chart's heading's rule.
        QVERIFY2(gridLines >= 5, qPrintable(QString::number(gridLines)));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("grado");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("file");
        QTest::newRow("as written") << QStringLiteral("4º") << QStringLiteral("Núñez Peña, Juan")
                                    << QStringLiteral("4º - Núñez Peña, Juan.pdf");
        QTest::newRow("blanks") << QStringLiteral("1º") << QStringLiteral("  Ana   Gómez ")
                                << QStringLiteral("1º - Ana Gómez.pdf");
        QTest::newRow("slashes and marks") << QStringLiteral("2º") << QStringLiteral("Ortega/Ruiz: \"Leo\"?*")
                                           << QStringLiteral("2º - Ortega-Ruiz- -Leo---.pdf");
        QTest::newRow("dots alone") << QStringLiteral("6º") << QStringLiteral("..")
                                    << QStringLiteral("6º - Alumno.pdf");
        QTest::newRow("a leading dot") << QStringLiteral("3º") << QStringLiteral(".Eva")
                                       << QStringLiteral("3º - Eva.pdf");
    }

    void fileNames()
    {
        QFETCH(QString, grado);
        QFETCH(QString, nombre);
        QFETCH(QString, file);
        QCOMPARE(FamilyReport::fileName(grado, nombre), file);
    }
};

QTEST_MAIN(FamilyReportTest)
#include "tst_family_report.moc"
