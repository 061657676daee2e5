// A family's report written as the program writes it and read back from its PDF: what a family must find on it,
// and nothing of another pupil.

#include "family_report/FamilyReport.h"
#include "printing/PdfOffer.h"
#include "results/ResultadosGrupo.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/SheetPage.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QTest>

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

    void aTestNotDoneIsSaidAndTheMeanWaits()
    {
        WorkingDirectory directory;
        QVERIFY(ClassFixture::write());
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(history.abrir(), std::nullopt);
        ClassFixture::Pupil maria = ClassFixture::pupils()[1];
        maria.entradas.resistencia = QStringLiteral("LES");
        QCOMPARE(
            history.anotar(ClassFixture::evaluation(maria, QDateTime(QDate(2026, 11, 3), QTime(9, 0)), Sexo::Mujer)),
            std::nullopt);
        ResultadoAlumno alumno = row(history, maria.numero);
        // The class table shows the entries as the grade file holds them; the test's own are the injured ones.
        alumno.entradas = maria.entradas;
        alumno.fijarCeldas(ClassFixture::evaluated(maria, Sexo::Mujer).celdas);

        const QString text = reportText(FamilyReport::collect(alumno, QStringLiteral("4º"), &history, Centro,
                                                              HistorialEvaluaciones::Referencia::Anterior));
        for (const QString& part :
             {QStringLiteral("no la hizo (lesionado o lesionada)"),
              QStringLiteral("El día de la prueba no pudo hacer: resistencia (lesionado o lesionada)."),
              QStringLiteral("El promedio necesita el nivel de las tres capacidades."),
              QStringLiteral("Todavía no hay otra evaluación con la que compararla (la evaluación anterior)."),
              QStringLiteral("3 de noviembre de 2026"), QStringLiteral("niña")})
            QVERIFY(contains(text, part));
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
