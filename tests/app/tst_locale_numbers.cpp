// Numbers through every path of the program under the teachers' locales, each in the real file it ends in: what the
// teacher types and reads follows the locale (a comma in Spain, a point in Mexico), in one format whatever was typed,
// on the class table, the sheets and the reports and in the CSV; the .xlsx and the history hold the same numbers in
// every locale. The C library's locale is set from each locale as Qt sets it from the environment, and the program's
// set-up keeps its numbers "C".

#include "app/ApplicationSetup.h"
#include "family_report/FamilyReport.h"
#include "grade_screen/ClassSheets.h"
#include "grade_screen/GradeInstance.h"
#include "printing/PdfOffer.h"
#include "pupil_data/DatosAlumno.h"
#include "results/Columnas.h"
#include "results/ResultadosGrupo.h"
#include "spreadsheet/ExportarTabla.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/SheetPage.h"
#include "tests/support/WorkingDirectory.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTest>

#include <clocale>

namespace {

const QDateTime Evaluated(QDate(2026, 10, 20), QTime(10, 0));

// José, with the 400 m and the 50 m as typed; María beside him typed her 50 m with the point in any locale.
TablaRegistros typedClass(const QString& typed400, const QString& typed50)
{
    QList<ClassFixture::Pupil> pupils{ClassFixture::pupils()[0], ClassFixture::pupils()[1]};
    pupils[0].entradas.resistencia = typed400;
    pupils[0].entradas.velocidad = typed50;
    pupils[1].entradas.velocidad = QStringLiteral("10.1");
    TablaRegistros registros{};
    for (const ClassFixture::Pupil& pupil : pupils)
        registros[std::size_t(pupil.numero - 1)] = ClassFixture::record(pupil);
    return registros;
}

// The text of a PDF the program writes, the blanks made single.
QString pdfText(const QList<SheetDrawing::Sheet>& pages, const QString& file)
{
    const PrintDocument document{.pages = pages, .name = QStringLiteral("prueba"), .what = QStringLiteral("la hoja")};
    if (const std::optional<QString> failed = PdfOffer::save(file, QPageLayout(), document))
        return *failed;
    return SheetPage(file).text().simplified();
}

// A line of a CSV split into its fields at separator, a quoted field whole.
QStringList csvFields(const QString& line, QChar separator)
{
    QStringList fields(1);
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"' && quoted && i + 1 < line.size() && line[i + 1] == u'"')
            fields.back() += line[++i];
        else if (c == u'"')
            quoted = !quoted;
        else if (c == separator && !quoted)
            fields.append(QString());
        else
            fields.back() += c;
    }
    return fields;
}

// A cell of the first sheet as openpyxl reads it: its value and Python's type.
QString xlsxCell(const QString& file, int row, int column)
{
    QProcess python;
    python.start(QStringLiteral(PYTHON),
                 {QStringLiteral("-c"),
                  QStringLiteral("import sys, openpyxl\n"
                                 "v = openpyxl.load_workbook(sys.argv[1]).worksheets[0].cell(int(sys.argv[2]), "
                                 "int(sys.argv[3])).value\n"
                                 "print(type(v).__name__, v)"),
                  file, QString::number(row), QString::number(column)});
    if (!python.waitForFinished(60000) || python.exitCode() != 0)
        return QString::fromUtf8(python.readAllStandardError());
    return QString::fromUtf8(python.readAllStandardOutput()).trimmed();
}

} // namespace

class LocaleNumbersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        preparePrograms();
        const QString missing = SheetPage::missingTools();
        if (!missing.isEmpty())
            QFAIL(qPrintable(missing));
    }

    void cleanup()
    {
        std::setlocale(LC_ALL, "C.UTF-8");
        setUpApplication();
        QLocale::setDefault(QLocale::c());
    }

    void numbersFollowTheLocaleOnEveryPath_data()
    {
        QTest::addColumn<QByteArray>("locale");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("typed400");
        QTest::addColumn<QString>("typed50");
        QTest::addColumn<QString>("shown400"); // as the table, the sheet and the CSV show José's times
        QTest::addColumn<QString>("shown50");
        QTest::addColumn<QString>("marias50"); // María's "10.1"

        const struct
        {
            const char* locale;
            const char *typed400, *typed50, *shown400, *shown50, *marias50;
        } locales[] = {
            {"es_ES.UTF-8", "1,4", "8,7", "1,40", "8,7", "10,1"},
            {"es_MX.UTF-8", "1.4", "8.70", "1.40", "8.7", "10.1"},
            {"C.UTF-8", "1.4", "8.7", "1.40", "8.7", "10.1"},
        };
        for (const auto& l : locales)
            for (const char* path : {"typed entry", "class table", "sheet", "report", "CSV", "xlsx", "history"})
                QTest::addRow("%s, %s", l.locale, path)
                    << QByteArray(l.locale) << QString::fromLatin1(path) << QString::fromUtf8(l.typed400)
                    << QString::fromUtf8(l.typed50) << QString::fromUtf8(l.shown400) << QString::fromUtf8(l.shown50)
                    << QString::fromUtf8(l.marias50);
    }
    void numbersFollowTheLocaleOnEveryPath()
    {
        QFETCH(QByteArray, locale);
        QFETCH(QString, path);
        QFETCH(QString, typed400);
        QFETCH(QString, typed50);
        QFETCH(QString, shown400);
        QFETCH(QString, shown50);
        QFETCH(QString, marias50);
        if (!std::setlocale(LC_ALL, locale.constData()))
            QSKIP(qPrintable(QStringLiteral("The locale %1 is not generated on this system (scripts/setup.sh test "
                                            "generates it): localedef -i %2 -f UTF-8 %1")
                                 .arg(QString::fromLatin1(locale), QString::fromLatin1(locale.split('.').front()))));
        // As at start-up: the environment's locale, then the program's set-up.
        setUpApplication();
        QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
        QLocale::setDefault(QLocale(QString::fromLatin1(locale)));

        WorkingDirectory directory;
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(history.abrir(), std::nullopt);
        QVERIFY(ClassFixture::rememberSexes(history, Evaluated));
        const TablaRegistros registros = typedClass(typed400, typed50);
        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(ClassFixture::Grado, ClassFixture::Archivo, registros, &history, QLocale());
        QCOMPARE(rows.size(), 2);
        const ResultadoAlumno& jose = rows[0];
        QVERIFY2(jose.evaluado(), qPrintable(jose.motivo));
        // What C's point gives, the same in every locale.
        const ResultadoEvaluar expected =
            Evaluar({"1.4", "8.7", jose.entradas.lagartijas, jose.entradas.abdominales, jose.entradas.sentadillas}, {},
                    normaPara(Sexo::Hombre, ClassFixture::Grado), rangoConteoPara(Sexo::Hombre, ClassFixture::Grado),
                    QLocale::c());

        if (path == u"typed entry") {
            QCOMPARE(*jose.celdas, expected.celdas);
            QCOMPARE(jose.numeros.velocidad.toDouble(), 8.7);
        } else if (path == u"class table") {
            QCOMPARE(texto(jose, Columna::Resistencia), shown400);
            QCOMPARE(texto(jose, Columna::Velocidad), shown50);
            QCOMPARE(texto(rows[1], Columna::Velocidad), marias50);
        } else if (path == u"sheet") {
            const QString text = pdfText(
                ClassSheets::capture(GradeInstances[ClassFixture::Grado - 1], rows, QStringLiteral("20/10/2026")),
                QStringLiteral("hojas.pdf"));
            QVERIFY2(text.contains(shown400) && text.contains(shown50) && text.contains(marias50), qPrintable(text));
            QVERIFY2(typed50 == shown50 || !text.contains(typed50), qPrintable(text));
        } else if (path == u"report") {
            const QString maria =
                pdfText({FamilyReport::page(FamilyReport::collect(rows[1], QStringLiteral("4º"), &history, {}, {}))},
                        QStringLiteral("maria.pdf"));
            const QString text =
                pdfText({FamilyReport::page(FamilyReport::collect(jose, QStringLiteral("4º"), &history, {}, {}))},
                        QStringLiteral("jose.pdf"));
            QVERIFY2(text.contains(QStringLiteral("1 min 40 s")), qPrintable(text));
            QVERIFY2(text.contains(shown50 + QStringLiteral(" s")), qPrintable(text));
            QVERIFY2(maria.contains(marias50 + QStringLiteral(" s")), qPrintable(maria));
        } else if (path == u"CSV") {
            QCOMPARE(ExportarTabla::csv(QStringLiteral("tabla.csv"), rows, QLocale()), std::nullopt);
            const QStringList lines =
                QString::fromUtf8(fileBytes(QStringLiteral("tabla.csv")).mid(3)).split(QStringLiteral("\r\n"));
            // A field separator that does not clash with the decimal one.
            const QChar separator = QLocale().decimalPoint() == u"," ? u';' : u',';
            const QStringList heading = csvFields(lines[0], separator);
            const QStringList fields = csvFields(lines[1], separator);
            QCOMPARE(fields.size(), heading.size());
            QCOMPARE(fields[heading.indexOf(QStringLiteral("50 m"))], shown50);
            QCOMPARE(fields[heading.indexOf(QStringLiteral("400 m"))], QStringLiteral("1:40"));
            QCOMPARE(csvFields(lines[2], separator)[heading.indexOf(QStringLiteral("50 m"))], marias50);
        } else if (path == u"xlsx") {
            QCOMPARE(ExportarTabla::xlsx(QStringLiteral("tabla.xlsx"), QStringLiteral("4º"), rows), std::nullopt);
            // Columns: Nº, Nombre, Edad, Sexo, 400 m, 400 m as typed, 50 m.
            QCOMPARE(xlsxCell(QStringLiteral("tabla.xlsx"), 2, 5), QStringLiteral("timedelta 0:01:40"));
            QCOMPARE(xlsxCell(QStringLiteral("tabla.xlsx"), 2, 7), QStringLiteral("float 8.7"));
            QCOMPARE(xlsxCell(QStringLiteral("tabla.xlsx"), 3, 7), QStringLiteral("float 10.1"));
        } else if (path == u"history") {
            HistorialEvaluaciones::Evaluacion e =
                ClassFixture::evaluation(ClassFixture::pupils()[0], Evaluated.addDays(1), Sexo::Hombre);
            e.entradas = jose.entradas;
            e.celdas = *jose.celdas;
            QCOMPARE(history.anotar(e), std::nullopt);
            // Stored as typed, scored alike in every locale, shown in the locale's one format.
            const QList<HistorialEvaluaciones::Evaluacion> stored = history.evaluacionesDe(jose.alumno);
            QVERIFY(!stored.isEmpty());
            QCOMPARE(stored.back().entradas.velocidad, typed50);
            QCOMPARE(stored.back().celdas, expected.celdas);
            DatosAlumno datos;
            datos.locale = QLocale();
            const QStringList row = datos.filaEvaluacion(stored.back());
            QVERIFY2(row.contains(shown400) && row.contains(shown50), qPrintable(row.join(u'|')));
        }
    }
};

QTEST_MAIN(LocaleNumbersTest)
#include "tst_locale_numbers.moc"
