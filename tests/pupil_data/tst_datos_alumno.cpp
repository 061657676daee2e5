// Everything kept about a pupil, for a family's request, read back from the CSV: the identity the school gave, the
// place of each school year and every evaluation of every year with its entries, scores and levels, and nothing of
// another pupil.
#include "pupil_data/DatosAlumno.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/WorkingDirectory.h"

#include <QTest>

#include <sys/stat.h>

using namespace ClassFixture;

// Exports one pupil's data from a history that also holds a second pupil, then checks the CSV's
// bytes, layout, content and file mode.
class DatosAlumnoTest : public QObject
{
    Q_OBJECT

private slots:
    void csvHoldsEveryEvaluationOfEveryYear()
    {
        WorkingDirectory folder;
        QVERIFY(folder.isValid());
        QVERIFY(ClassFixture::write());
        HistorialEvaluaciones history(HistorialEvaluaciones::nombreArchivo());
        // Here and below, std::nullopt means the call gave no failure message.
        QCOMPARE(history.abrir(), std::nullopt);
        const Pupil& pupil = pupils()[0];
        const Pupil& other = pupils()[1];
        // 3 March 2025 falls in school year 2024-2025 and 4 May 2026 in 2025-2026, the years that
        // the year lines and the evaluation rows are expected to show.
        const QDateTime lastYear(QDate(2025, 3, 3), QTime(10, 5));
        const QDateTime thisYear(QDate(2026, 5, 4), QTime(9, 30));
        // Last year's 50 m was slower: each year's test is a test of its own.
        const auto ofYear = [&](const Pupil& who, const QDateTime& when) {
            Pupil tested = who;
            if (when == lastYear)
                tested.entradas.velocidad = QStringLiteral("9.5");
            return tested;
        };
        // Each pupil gets one evaluation per year, so the history holds four, and the export must
        // pick out only the first pupil's two.
        for (const QDateTime& when : {lastYear, thisYear}) {
            QCOMPARE(history.anotar(evaluation(ofYear(pupil, when), when, Sexo::Hombre)), std::nullopt);
            QCOMPARE(history.anotar(evaluation(ofYear(other, when), when, Sexo::Mujer)), std::nullopt);
        }
        // Only the exported pupil gets an identity; these are the identifier and birth date
        // expected in the CSV's opening block, the date shown there as 09/07/2016.
        QCOMPARE(history.fijarIdentidad(Archivo, pupil.numero, pupil.nombre, QStringLiteral("ABCD123456"),
                                        QDate(2016, 7, 9)),
                 std::nullopt);

        // Built from the pupil's class-file fields, so entries such as age and squats come from
        // the record rather than from the history.
        const DatosAlumno::Registro registro{Archivo,
                                             pupil.numero,
                                             {pupil.nombre, pupil.edad, pupil.entradas.resistencia,
                                              pupil.entradas.velocidad, pupil.entradas.abdominales,
                                              pupil.entradas.lagartijas, pupil.entradas.sentadillas}};
        // alumnoEn is dereferenced unchecked, so the pupil must already be known to the history
        // from the evaluations written above.
        std::optional<DatosAlumno> datos =
            DatosAlumno::de(registro, &history, history.alumnoEn(Archivo, pupil.numero)->id);
        // As a Spanish teacher's program writes it: the decimal comma, and ";" between fields.
        const QLocale spain(QLocale::Spanish, QLocale::Spain);
        // Set before writing, because the locale decides the decimal separator of the shown
        // entries.
        datos->locale = spain;
        // The date given is written as yyyy-MM-dd after the pupil's name.
        QCOMPARE(datos->nombreArchivos(QDate(2026, 12, 13)),
                 QStringLiteral("Datos de %1 2026-12-13").arg(pupil.nombre));
        QCOMPARE(datos->escribirCsv(QStringLiteral("datos.csv")), std::nullopt);

        const QByteArray bytes = ::fileBytes(QStringLiteral("datos.csv"));
        // The file starts with the UTF-8 byte-order mark, which mid(3) drops before the text is
        // split on CRLF.
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
        // Name, sex, birth date and identifier come first, followed by one empty line.
        QCOMPARE(lines.mid(0, 5), (QStringList{QStringLiteral("Nombre;") + pupil.nombre, QStringLiteral("Sexo;Hombre"),
                                               QStringLiteral("Fecha de nacimiento;09/07/2016"),
                                               QStringLiteral("Identificador;ABCD123456"), QString()}));
        QVERIFY(lines.contains(QStringLiteral("Edad;") + pupil.edad));
        QVERIFY(lines.contains(QStringLiteral("Sentadillas;") + pupil.entradas.sentadillas));
        // Each year line holds the school year, the grade and the pupil's number in the class
        // file.
        QVERIFY(lines.contains(QStringLiteral("2024-2025;4º;%1").arg(pupil.numero)));
        QVERIFY(lines.contains(QStringLiteral("2025-2026;4º;%1").arg(pupil.numero)));

        const qsizetype heading = lines.indexOf(DatosAlumno::encabezadoEvaluaciones().join(u';'));
        QVERIFY(heading > 0);
        // Only rows containing ";" are kept, so blank trailing lines drop out; two rows means the
        // other pupil's evaluations were left out, and the loop expects them oldest first.
        const QStringList rows = lines.mid(heading + 1).filter(QStringLiteral(";"));
        QCOMPARE(rows.size(), 2);
        for (int i = 0; i < 2; ++i) {
            const QDateTime when = i == 0 ? lastYear : thisYear;
            // The expected evaluation is rebuilt with the same helper and the same per-year
            // change, so its average and level match what was stored.
            const HistorialEvaluaciones::Evaluacion expected = evaluation(ofYear(pupil, when), when, Sexo::Hombre);
            const QStringList fields = rows[i].split(u';');
            QCOMPARE(fields.size(), DatosAlumno::encabezadoEvaluaciones().size());
            QCOMPARE(fields[0], expected.fecha.toString(QStringLiteral("dd/MM/yyyy HH:mm")));
            QCOMPARE(fields[1], i == 0 ? QStringLiteral("2024-2025") : QStringLiteral("2025-2026"));
            QCOMPARE(fields[4], pupil.nombre);
            // The entries stored as typed, shown in the class table's format.
            QCOMPARE(fields[7], entradaMostrada(Entrada::Resistencia, expected.entradas.resistencia, spain));
            QCOMPARE(fields[8], entradaMostrada(Entrada::Velocidad, expected.entradas.velocidad, spain));
            // With the Spanish locale, the speed entry must carry a decimal comma; for last year's
            // row, 9.5 is shown as 9,5.
            QVERIFY2(fields[8].contains(u','), qPrintable(fields[8]));
            // Squats are compared as stored, not through the display formatting.
            QCOMPARE(fields[11], expected.entradas.sentadillas);
            QCOMPARE(fields[15], expected.celdas.promedio());
            QCOMPARE(fields[19], expected.celdas.nivelPromedio());
        }
        // The whole file is searched, opening block included, so no line may carry the other
        // pupil's name.
        QVERIFY(!QString::fromUtf8(bytes).contains(other.nombre));

        struct stat info
        {};
        QCOMPARE(::stat("datos.csv", &info), 0);
        // Masking with 0777 keeps only the permission bits, and 0600 means only the owner may read
        // or write the file.
        QCOMPARE(int(info.st_mode & 0777), 0600);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(DatosAlumnoTest)
#include "tst_datos_alumno.moc"
