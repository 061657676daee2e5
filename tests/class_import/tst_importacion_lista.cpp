// A class list taken into real grade files and a real history in a temporary folder: who is added, updated or left
// out, twins and the same child under two identifiers, the rows only the teacher can place, the pupils the list
// does not name, a name the grade file cannot hold, a grade that runs out of slots, a grade held by another copy of
// the program, and the copy made first.
#include "backup/CopiaSeguridad.h"
#include "class_import/ImportacionLista.h"
#include "class_lists/ListaClase.h"
#include "records/ArchivoGrado.h"
#include "results/HistorialEvaluaciones.h"
#include "tests/support/HeldGradeLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// QTest columns and QFETCH need these types registered as metatypes.
Q_DECLARE_METATYPE(ImportacionLista::Destino::Accion)
Q_DECLARE_METATYPE(ImportacionLista::Conocido)
Q_DECLARE_METATYPE(FilaLista)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

using Campo = RegistroAlumno::Campo;
using Accion = ImportacionLista::Destino::Accion;

// Fills only the name and the age. The tests use it both to seed grade files and to build the
// records they expect.
RegistroAlumno pupil(const QString& nombre, const QString& edad = {})
{
    RegistroAlumno registro;
    registro.llenarCampo(Campo::Nombre, nombre);
    registro.llenarCampo(Campo::Edad, edad);
    return registro;
}

// The static counter is incremented before use, so the first call gives fila 2 and every later row
// gets the next number, across all tests.
FilaLista row(const QString& nombre, int grado, const QString& identificador = {}, QDate nacimiento = {},
              std::optional<Sexo> sexo = {})
{
    // The counter is shared by every test function in the run.
    static int numero = 1;
    FilaLista fila;
    fila.fila = ++numero;
    fila.nombre = nombre;
    fila.grado = grado;
    fila.identificador = identificador;
    fila.fechaNacimiento = nacimiento;
    fila.sexo = sexo;
    return fila;
}

// Empty on success, so QCOMPARE against QString() shows any refusal text.
QString said(const std::optional<QString>& message)
{
    return message.value_or(QString());
}

// A file that cannot be opened reads as empty, which differs from any full grade file.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The working folder: the fourth grade with the pupils given, and the history beside it.
class Folder
{
public:
    // The given pupils fill slots 1, 2 and so on in order, and the rest stay blank. The folder is
    // valid only if the whole file, TamanoCompleto bytes, was written.
    explicit Folder(const QList<RegistroAlumno>& cuarto)
    {
        TablaRegistros tabla{};
        std::copy(cuarto.cbegin(), cuarto.cend(), tabla.begin());
        QFile file(grade());
        m_ok = m_dir.isValid() && file.open(QIODevice::WriteOnly) &&
               file.write(ArchivoGrado::bytesDe(tabla)) == ArchivoGrado::TamanoCompleto;
    }
    bool isValid() const { return m_ok; }
    QString path() const { return m_dir.path(); }
    // Defaults to the fourth grade's file; other names read files that an import creates, such as
    // quinto.dat.
    QString grade(const char* name = "cuarto.dat") const { return QDir(path()).filePath(QLatin1String(name)); }
    // The history file sits in the same folder as the grades.
    QString database() const { return QDir(path()).filePath(HistorialEvaluaciones::nombreArchivo()); }
    // Reads the table from disk each time, so it shows what an import actually wrote.
    TablaRegistros table() const { return ArchivoGrado::tablaDe(bytesOf(grade())); }
    // Lists the earlier-copies folder; when that folder does not exist, the list is empty.
    QStringList copies() const
    {
        return QDir(QDir(path()).filePath(QStringLiteral("Copias anteriores"))).entryList(QDir::Files);
    }

private:
    QTemporaryDir m_dir;
    bool m_ok = false;
};

} // namespace

class ImportacionListaTest : public QObject
{
    Q_OBJECT

private slots:
    // Against a fixed reference day: a birthday on that day counts the full year, a birthday the
    // next day counts one year less, an unknown date gives empty, and a date after the reference
    // day gives empty.
    void ageInWholeYears_data()
    {
        QTest::addColumn<QDate>("nacimiento");
        QTest::addColumn<QString>("edad");
        QTest::newRow("birthday today") << QDate(2016, 12, 14) << QStringLiteral("10");
        QTest::newRow("birthday tomorrow") << QDate(2016, 12, 15) << QStringLiteral("9");
        QTest::newRow("earlier month") << QDate(2017, 1, 3) << QStringLiteral("9");
        QTest::newRow("unknown") << QDate() << QString();
        QTest::newRow("not born yet") << QDate(2027, 1, 1) << QString();
    }
    void ageInWholeYears()
    {
        QFETCH(QDate, nacimiento);
        QFETCH(QString, edad);
        // The reference day is passed in, so the result does not depend on today.
        QCOMPARE(ImportacionLista::edadDe(nacimiento, QDate(2026, 12, 14)), edad);
    }

    // Every way a row goes, written to the grade file and the history, after a copy of the data as it was.
    void addsUpdatesAndSkips()
    {
        // Slot 1 holds Ana, slot 2 is blank and slot 3 holds Pedro with age 9.
        Folder folder(
            {pupil(QStringLiteral("GARCIA LOPEZ, ANA")), pupil({}), pupil(QStringLiteral("RUIZ, PEDRO"), "9")});
        QVERIFY(folder.isValid());
        // These bytes are compared later with the cuarto.dat inside the copy the import makes.
        const QByteArray before = bytesOf(folder.grade());
        {
            // This first history goes out of scope before the second one is opened on the same
            // file.
            HistorialEvaluaciones historial(folder.database());
            QCOMPARE(said(historial.abrir()), QString());
            // Pedro is known to the school by his identifier; the list spells his name otherwise.
            QCOMPARE(said(historial.fijarIdentidad(folder.grade(), 3, QStringLiteral("RUIZ, PEDRO"),
                                                   QStringLiteral("N-3"), {})),
                     QString());
        }

        // Grade 0 with a reason already set must come out Omitida, with that reason kept.
        FilaLista otherStage = row(QStringLiteral("SOLER, EVA"), 0);
        otherStage.motivoOmision = QStringLiteral("No es de Educación Primaria (1º ESO A).");
        // In order: Ana matches slot 1 despite the accents and case. Lucía goes into the blank
        // slot 2. Pedro matches slot 3 by N-3 despite the longer name. Eva is skipped. Lucía
        // again, by N-2, updates slot 2. The very long name is skipped. Joan goes into the fifth
        // grade's first slot.
        const QList<FilaLista> filas{
            row(QStringLiteral("García López, Ana"), 4, QStringLiteral("N-1"), QDate(2016, 3, 2), Sexo::Mujer),
            row(QStringLiteral("MARTÍNEZ PONS, LUCÍA"), 4, QStringLiteral("N-2"), QDate(2016, 5, 20), Sexo::Mujer),
            row(QStringLiteral("RUIZ SANZ, PEDRO JOSÉ"), 4, QStringLiteral("N-3"), QDate(2016, 1, 9), Sexo::Hombre),
            otherStage,
            row(QStringLiteral("MARTINEZ PONS, LUCIA"), 4, QStringLiteral("N-2")),
            row(QStringLiteral("DE LA FUENTE Y ALCÁNTARA-VILLALOBOS, MARÍA ÁNGELES"), 4),
            row(QStringLiteral("BLASCO, JOAN"), 5),
        };
        HistorialEvaluaciones historial(folder.database());
        QCOMPARE(said(historial.abrir()), QString());
        ImportacionLista::Resumen resumen;
        QCOMPARE(said(ImportacionLista::importar(filas, folder.path(), historial, resumen)), QString());

        // Omitted rows have slot 0.
        const QList<std::pair<Accion, int>> expected{
            {Accion::Actualizada, 1}, {Accion::Anadida, 2}, {Accion::Actualizada, 3}, {Accion::Omitida, 0},
            {Accion::Actualizada, 2}, {Accion::Omitida, 0}, {Accion::Anadida, 1}};
        QCOMPARE(resumen.plan.destinos.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QCOMPARE(resumen.plan.destinos[i].accion, expected[i].first);
            QCOMPARE(resumen.plan.destinos[i].numero, expected[i].second);
        }
        QCOMPARE(resumen.plan.destinos[3].motivoOmision, otherStage.motivoOmision);
        QVERIFY(resumen.plan.destinos[5].motivoOmision.contains(QStringLiteral("40 letras")));
        // The three updates are Ana, Pedro and the second Lucía row.
        QCOMPARE(resumen.plan.anadidos, 2);
        QCOMPARE(resumen.plan.actualizados, 3);
        QCOMPARE(resumen.plan.omitidos, 2);

        // The names already there stay as they are; a blank age takes the birth date's, a typed one stays.
        const int years = ImportacionLista::edadDe(QDate(2016, 3, 2), QDate::currentDate()).toInt();
        TablaRegistros expectedTable{};
        expectedTable[0] = pupil(QStringLiteral("GARCIA LOPEZ, ANA"), QString::number(years));
        expectedTable[1] = pupil(QStringLiteral("MARTÍNEZ PONS, LUCÍA"),
                                 ImportacionLista::edadDe(QDate(2016, 5, 20), QDate::currentDate()));
        expectedTable[2] = pupil(QStringLiteral("RUIZ, PEDRO"), "9");
        // The whole file is checked. Stored names stay as they were, Lucía keeps the first row's
        // accented spelling, Ana's blank age is filled and Pedro's typed 9 stays.
        QCOMPARE(bytesOf(folder.grade()), ArchivoGrado::bytesDe(expectedTable));
        QCOMPARE(folder.table()[3], RegistroAlumno());
        // quinto.dat is created, with Joan in its first slot and no age, because his row has no
        // birth date.
        QCOMPARE(ArchivoGrado::tablaDe(bytesOf(folder.grade("quinto.dat")))[0], pupil(QStringLiteral("BLASCO, JOAN")));

        struct Known
        {
            int numero;
            QString identificador;
            QDate nacimiento;
            std::optional<Sexo> sexo;
        };
        for (const Known& known :
             {Known{1, "N-1", QDate(2016, 3, 2), Sexo::Mujer}, Known{2, "N-2", QDate(2016, 5, 20), Sexo::Mujer},
              Known{3, "N-3", QDate(2016, 1, 9), Sexo::Hombre}}) {
            // Each of the three slots must now carry the row's identifier, birth date and sex.
            const auto alumno = historial.alumnoEn(folder.grade(), known.numero);
            QVERIFY(alumno);
            QCOMPARE(alumno->identificador, known.identificador);
            QCOMPARE(alumno->nacimiento, known.nacimiento);
            QCOMPARE(alumno->sexo, known.sexo);
        }

        // The data as it was, kept in one copy that the summary names.
        QCOMPARE(folder.copies().size(), 1);
        // The summary's path ends with the one file in the earlier-copies folder.
        QVERIFY(resumen.copia.endsWith(folder.copies().first()));
        CopiaSeguridad::Contenido contenido;
        // The copy opens without a password.
        QCOMPARE(said(CopiaSeguridad::leer(resumen.copia, {}, contenido)), QString());
        // found ends up true only if the cuarto.dat entry matches the bytes from before the
        // import.
        bool found = false;
        for (const auto& archivo : contenido.archivos)
            if (archivo.nombre == u"cuarto.dat")
                found = archivo.bytes == before;
        QVERIFY(found);
        const QString summary = ImportacionLista::textoResumen(resumen);
        QVERIFY2(summary.contains(QStringLiteral("Alumnos añadidos: 2. Actualizados: 3. No importados: 2.")),
                 qPrintable(summary));
        // The summary shows the copy's path with the platform's separators.
        QVERIFY2(summary.contains(QDir::toNativeSeparators(resumen.copia)), qPrintable(summary));
    }

    // The planning table: a grade with one pupil, as the grade file and the history know it, and one row of a list.
    void planFindsThePupilOrAnother_data()
    {
        // enGrado is the name in the first slot of the fourth grade. conocido is what the history
        // knows of that pupil, in the order identifier, sex and birth date.
        QTest::addColumn<QString>("enGrado");
        QTest::addColumn<ImportacionLista::Conocido>("conocido");
        QTest::addColumn<FilaLista>("fila");
        QTest::addColumn<Accion>("accion");
        QTest::addColumn<int>("numero");
        using C = ImportacionLista::Conocido;
        const QDate twins(2016, 10, 6);
        const QString mario = QStringLiteral("SÁNCHEZ GIL, MARIO");
        // Same surnames, a different given name and the other sex, with no identifiers: this is a
        // new pupil in slot 2.
        QTest::newRow("twin sister, no identifiers")
            << mario << C{{}, Sexo::Hombre, {}} << row(QStringLiteral("Sánchez Gil, María"), 4, {}, {}, Sexo::Mujer)
            << Accion::Anadida << 2;
        // Same sex and birth date, but the given names differ by one letter: still a new pupil.
        QTest::newRow("twin brother of one sex, near names")
            << mario << C{{}, Sexo::Hombre, twins}
            << row(QStringLiteral("Sánchez Gil, Marco"), 4, {}, twins, Sexo::Hombre) << Accion::Anadida << 2;
        // Same name, sex and birth date: the same pupil, so slot 1 is updated.
        QTest::newRow("the same boy") << mario << C{{}, Sexo::Hombre, twins}
                                      << row(QStringLiteral("Sánchez Gil, Mario"), 4, {}, twins, Sexo::Hombre)
                                      << Accion::Actualizada << 1;
        // Same name but the other sex: a new pupil.
        QTest::newRow("the same name, the other sex")
            << mario << C{{}, Sexo::Hombre, {}} << row(QStringLiteral("Sánchez Gil, Mario"), 4, {}, {}, Sexo::Mujer)
            << Accion::Anadida << 2;
        // The identifier changes form, but the name, sex and birth date agree: the same pupil.
        QTest::newRow("NIE last year, NIA now")
            << QStringLiteral("BENALI, YASMINA") << C{QStringLiteral("X1234567L"), Sexo::Mujer, twins}
            << row(QStringLiteral("Benali, Yasmina"), 4, QStringLiteral("10234567"), twins, Sexo::Mujer)
            << Accion::Actualizada << 1;
        // The identifier differs in its last two characters and the name agrees: the same pupil.
        QTest::newRow("a CURP reissued") << QStringLiteral("HERNÁNDEZ LÓPEZ, JUAN")
                                         << C{QStringLiteral("HELJ170503HDFRPN08"), Sexo::Hombre, {}}
                                         << row(QStringLiteral("Hernández López, Juan"), 4,
                                                QStringLiteral("HELJ170503HDFRPNA3"))
                                         << Accion::Actualizada << 1;
        // One letter is missing from a long given name: the same pupil; with short names one
        // letter apart, the next row adds a pupil.
        QTest::newRow("a slip in a long given name")
            << QStringLiteral("PÉREZ GIL, MAXIMILIANO") << C{} << row(QStringLiteral("Pérez Gil, Maximilano"), 4)
            << Accion::Actualizada << 1;
        QTest::newRow("short names one letter apart")
            << QStringLiteral("RUIZ SOLER, ANA") << C{} << row(QStringLiteral("Ruiz Soler, Ada"), 4) << Accion::Anadida
            << 2;
        // Same name and birth date under a different identifier: the plan cannot decide, so it
        // marks the row Dudosa and holds slot 1 as the candidate.
        QTest::newRow("another NIA, the same name and birth date")
            << QStringLiteral("PÉREZ, LUCÍA") << C{QStringLiteral("10234567"), Sexo::Mujer, twins}
            << row(QStringLiteral("Pérez, Lucía"), 4, QStringLiteral("10299999"), twins) << Accion::Dudosa << 1;
        // mismoAlumno set to true turns the doubt into an update; set to false, it turns into a
        // new slot.
        FilaLista same = row(QStringLiteral("Pérez, Lucía"), 4, QStringLiteral("10299999"), twins);
        same.mismoAlumno = true;
        QTest::newRow("another NIA, the teacher says the same pupil")
            << QStringLiteral("PÉREZ, LUCÍA") << C{QStringLiteral("10234567"), Sexo::Mujer, twins} << same
            << Accion::Actualizada << 1;
        FilaLista other = same;
        other.mismoAlumno = false;
        QTest::newRow("another NIA, the teacher says another pupil")
            << QStringLiteral("PÉREZ, LUCÍA") << C{QStringLiteral("10234567"), Sexo::Mujer, twins} << other
            << Accion::Anadida << 2;
    }
    void planFindsThePupilOrAnother()
    {
        QFETCH(QString, enGrado);
        QFETCH(ImportacionLista::Conocido, conocido);
        QFETCH(FilaLista, fila);
        QFETCH(Accion, accion);
        QFETCH(int, numero);
        // Index 3 is the fourth grade and index 0 its first slot; this matches numero 1 in the
        // expected results.
        std::array<TablaRegistros, 6> tablas{};
        tablas[3][0] = pupil(enGrado);
        ImportacionLista::Conocidos conocidos{};
        conocidos[3][0] = conocido;
        // planear only builds the plan; it writes no files.
        const ImportacionLista::Plan plan = ImportacionLista::planear({fila}, tablas, conocidos);
        QCOMPARE(plan.destinos.size(), 1);
        QCOMPARE(plan.destinos[0].accion, accion);
        QCOMPARE(plan.destinos[0].numero, numero);
        // Whether asked or answered, the row keeps the slot it may be.
        QCOMPARE(plan.destinos[0].dudoso, accion == Accion::Dudosa || fila.mismoAlumno ? 1 : 0);
        // Only a doubt with no answer is counted in dudosos.
        QCOMPARE(plan.dudosos, accion == Accion::Dudosa ? 1 : 0);
    }

    // Twins in a list without identifiers: María takes a slot of her own and Mario's sex stays his.
    void twinsStayTwoPupils()
    {
        Folder folder({pupil(QStringLiteral("Sánchez Gil, Mario"))});
        QVERIFY(folder.isValid());
        HistorialEvaluaciones historial(folder.database());
        QCOMPARE(said(historial.abrir()), QString());
        // The history records Mario as a boy, so the list's girl with the same surnames cannot be
        // matched to him.
        QCOMPARE(said(historial.fijarSexo(folder.grade(), 1, QStringLiteral("Sánchez Gil, Mario"), Sexo::Hombre)),
                 QString());
        const QList<FilaLista> filas{row(QStringLiteral("Sánchez Gil, Mario"), 4, {}, {}, Sexo::Hombre),
                                     row(QStringLiteral("Sánchez Gil, María"), 4, {}, {}, Sexo::Mujer)};
        ImportacionLista::Resumen resumen;
        QCOMPARE(said(ImportacionLista::importar(filas, folder.path(), historial, resumen)), QString());
        QCOMPARE(resumen.plan.actualizados, 1);
        QCOMPARE(resumen.plan.anadidos, 1);
        QCOMPARE(folder.table()[1].nombre(), QStringLiteral("Sánchez Gil, María"));
        const auto mario = historial.alumnoEn(folder.grade(), 1);
        const auto maria = historial.alumnoEn(folder.grade(), 2);
        QVERIFY(mario && maria);
        // The two twins must be separate pupils in the history.
        QVERIFY(mario->id != maria->id);
        QCOMPARE(mario->sexo, std::optional<Sexo>(Sexo::Hombre));
        QCOMPARE(maria->sexo, std::optional<Sexo>(Sexo::Mujer));
    }

    // The same name and birth date under another identifier: unanswered, nothing of it is written; answered, the
    // pupil keeps the slot and takes the new identifier, or another pupil takes a slot of its own.
    void theTeacherPlacesWhatOnlyTheTeacherKnows_data()
    {
        QTest::addColumn<std::optional<bool>>("answer");
        QTest::newRow("unanswered") << std::optional<bool>();
        QTest::newRow("the same pupil") << std::optional<bool>(true);
        QTest::newRow("another pupil") << std::optional<bool>(false);
    }
    void theTeacherPlacesWhatOnlyTheTeacherKnows()
    {
        QFETCH(std::optional<bool>, answer);
        const QDate born(2016, 4, 9);
        Folder folder({pupil(QStringLiteral("Pérez, Lucía"))});
        QVERIFY(folder.isValid());
        HistorialEvaluaciones historial(folder.database());
        QCOMPARE(said(historial.abrir()), QString());
        QCOMPARE(said(historial.fijarIdentidad(folder.grade(), 1, QStringLiteral("Pérez, Lucía"),
                                               QStringLiteral("10234567"), born)),
                 QString());
        // Lucía's history id is taken before the import; the first slot must keep it whatever the
        // answer.
        const qint64 lucia = historial.alumnoEn(folder.grade(), 1)->id;
        FilaLista fila = row(QStringLiteral("Pérez, Lucía"), 4, QStringLiteral("10299999"), born);
        fila.mismoAlumno = answer;
        ImportacionLista::Resumen resumen;
        QCOMPARE(said(ImportacionLista::importar({fila}, folder.path(), historial, resumen)), QString());

        const auto first = historial.alumnoEn(folder.grade(), 1);
        QVERIFY(first);
        QCOMPARE(first->id, lucia);
        // The new identifier replaces the old one only when the answer is the same pupil.
        QCOMPARE(first->identificador, answer == true ? QStringLiteral("10299999") : QStringLiteral("10234567"));
        // A second slot is filled only when the answer is another pupil.
        QCOMPARE(folder.table()[1].nombre(), answer == false ? QStringLiteral("Pérez, Lucía") : QString());
        if (answer == false) {
            const auto second = historial.alumnoEn(folder.grade(), 2);
            QVERIFY(second);
            QVERIFY(second->id != lucia);
            QCOMPARE(second->identificador, QStringLiteral("10299999"));
        }
        const QString summary = ImportacionLista::textoResumen(resumen);
        // The summary counts the unanswered doubt only when no answer was given.
        QCOMPARE(summary.contains(QStringLiteral("no se eligió si eran el mismo alumno: 1")), !answer.has_value());
        // With no answer nothing is written, not even the copy; either answer writes, so one copy
        // is made.
        QVERIFY(folder.copies().size() == (answer ? 1 : 0));
    }

    // The pupils of a grade the new list does not name are told by name, a long list cut with a count; they stay.
    void summaryNamesThePupilsMissingFromTheList_data()
    {
        QTest::addColumn<int>("missing");
        QTest::addColumn<QString>("said");
        QTest::newRow("two") << 2
                             << QStringLiteral("No están en la lista de CUARTO GRADO: Ruiz, Alumno 2; Ruiz, "
                                               "Alumno 3. Siguen en el grado; no se ha quitado a nadie.");
        QTest::newRow("eleven") << 11
                                << QStringLiteral("No están en la lista de CUARTO GRADO: Ruiz, Alumno 2; Ruiz, Alumno "
                                                  "3; Ruiz, Alumno 4; Ruiz, Alumno 5; Ruiz, Alumno 6; Ruiz, Alumno 7; "
                                                  "Ruiz, Alumno 8; Ruiz, Alumno 9 y 3 más.");
    }
    void summaryNamesThePupilsMissingFromTheList()
    {
        QFETCH(int, missing);
        QFETCH(QString, said);
        QList<RegistroAlumno> cuarto{pupil(QStringLiteral("Gómez, Ana"))};
        // The missing pupils fill slots 2 to missing + 1. For "eleven", that is Alumno 2 to Alumno
        // 12.
        for (int i = 2; i <= missing + 1; ++i)
            cuarto.append(pupil(QStringLiteral("Ruiz, Alumno %1").arg(i)));
        Folder folder(cuarto);
        QVERIFY(folder.isValid());
        // Ana is named, Eva is new and Joan goes to the fifth grade. quinto.dat had nobody before,
        // so nobody can be missing from it.
        const QList<FilaLista> filas{row(QStringLiteral("Gómez, Ana"), 4), row(QStringLiteral("Soler, Eva"), 4),
                                     row(QStringLiteral("Blasco, Joan"), 5)};
        HistorialEvaluaciones historial(folder.database());
        ImportacionLista::Resumen resumen;
        // The function is qualified with :: because the fetched QString named said hides it.
        QCOMPARE(::said(ImportacionLista::importar(filas, folder.path(), historial, resumen)), QString());
        QCOMPARE(resumen.plan.ausentes[3].size(), missing);
        // A grade the list takes nobody into is no grade it speaks of.
        QVERIFY(resumen.plan.ausentes[0].isEmpty());
        const QString summary = ImportacionLista::textoResumen(resumen);
        // Eleven names are cut to eight, Alumno 2 to 9, followed by "y 3 más".
        QVERIFY2(summary.contains(said), qPrintable(summary));
        QVERIFY2(!summary.contains(QStringLiteral("QUINTO")), qPrintable(summary));
        // Missing pupils stay in their slots.
        for (int i = 2; i <= missing + 1; ++i)
            QCOMPARE(folder.table()[std::size_t(i - 1)].nombre(), QStringLiteral("Ruiz, Alumno %1").arg(i));
    }

    // A name a grade file cannot hold: the nearest form it holds is what the row shows and what is stored; a name
    // in another script is left out with the reason.
    void namesAreStoredAsTheRowShowsThem()
    {
        // Starts from an all-blank cuarto.dat.
        Folder folder({});
        QVERIFY(folder.isValid());
        // The first row of cells is the header; the others give a name and a group.
        ListaClase lista = ListaClase::desdeCeldas({{QStringLiteral("Alumno"), QStringLiteral("Grupo")},
                                                    {QStringLiteral("Wałęsa Nowak, Łukasz"), QStringLiteral("4º A")},
                                                    {QStringLiteral("Ionescu, Ștefan"), QStringLiteral("4º A")},
                                                    {QStringLiteral("王, 小明"), QStringLiteral("4º A")},
                                                    {QStringLiteral("Núñez, José"), QStringLiteral("4º A")}});
        const QList<FilaLista>& filas = lista.filas();
        QCOMPARE(filas.size(), 4);
        // nombreEnLista keeps the spelling from the list only when the stored name differs from
        // it; an accented name the file can hold leaves it empty.
        QCOMPARE(filas[0].nombre, QStringLiteral("Walesa Nowak, Lukasz"));
        QCOMPARE(filas[0].nombreEnLista, QStringLiteral("Wałęsa Nowak, Łukasz"));
        QCOMPARE(filas[1].nombre, QStringLiteral("Ionescu, Stefan"));
        QVERIFY2(filas[2].motivoOmision.contains(QStringLiteral("otra escritura (王 小 明)")),
                 qPrintable(filas[2].motivoOmision));
        QCOMPARE(filas[3].nombre, QStringLiteral("Núñez, José"));
        QCOMPARE(filas[3].nombreEnLista, QString());

        HistorialEvaluaciones historial(folder.database());
        ImportacionLista::Resumen resumen;
        QCOMPARE(said(ImportacionLista::importar(filas, folder.path(), historial, resumen)), QString());
        // The three names fill slots 1 to 3 in row order; the skipped row takes no slot.
        QCOMPARE(resumen.plan.anadidos, 3);
        QCOMPARE(resumen.plan.omitidos, 1);
        const TablaRegistros table = folder.table();
        QCOMPARE(table[0].nombre(), filas[0].nombre);
        QCOMPARE(table[1].nombre(), filas[1].nombre);
        QCOMPARE(table[2].nombre(), filas[3].nombre);
        QCOMPARE(table[3].nombre(), QString());

        // The same list again finds them all.
        QCOMPARE(said(ImportacionLista::importar(filas, folder.path(), historial, resumen)), QString());
        QCOMPARE(resumen.plan.anadidos, 0);
        QCOMPARE(resumen.plan.actualizados, 3);
    }

    // A grade with two free slots takes two new pupils; the rest are refused and counted.
    void overTheSlotsRefusedInPart()
    {
        // The grade has 150 slots; slots 40 and 150 are blank and every other one holds a pupil.
        QList<RegistroAlumno> cuarto;
        for (int i = 1; i <= 150; ++i)
            cuarto.append(pupil(i == 40 || i == 150 ? QString() : QStringLiteral("ALUMNO %1").arg(i)));
        Folder folder(cuarto);
        QVERIFY(folder.isValid());
        QList<FilaLista> filas;
        for (const char* nombre : {"NUEVO, UNO", "NUEVO, DOS", "NUEVO, TRES", "NUEVO, CUATRO", "NUEVO, CINCO"})
            filas.append(row(QLatin1String(nombre), 4));
        HistorialEvaluaciones historial(folder.database());
        ImportacionLista::Resumen resumen;
        QCOMPARE(said(ImportacionLista::importar(filas, folder.path(), historial, resumen)), QString());

        // The first two new pupils take slot 40 and then slot 150, indexes 39 and 149. The other
        // three are refused, and the third row carries the reason.
        QCOMPARE(resumen.plan.anadidos, 2);
        QCOMPARE(resumen.plan.omitidos, 3);
        QCOMPARE(resumen.plan.sinSitio[3], 3);
        QCOMPARE(resumen.plan.destinos[2].motivoOmision,
                 QStringLiteral("No cabe: CUARTO GRADO ya tiene sus 150 alumnos."));
        QCOMPARE(folder.table()[39], pupil(QStringLiteral("NUEVO, UNO")));
        QCOMPARE(folder.table()[149], pupil(QStringLiteral("NUEVO, DOS")));
        const QString summary = ImportacionLista::textoResumen(resumen);
        QVERIFY2(summary.contains(QStringLiteral("No caben en CUARTO GRADO, que ya tiene 150 alumnos: 3.")),
                 qPrintable(summary));
    }

    // Another copy of the program with the grade open: nothing is written, not even the copy.
    void gradeOpenElsewhereRefused()
    {
        Folder folder({pupil(QStringLiteral("GARCIA LOPEZ, ANA"))});
        QVERIFY(folder.isValid());
        const QByteArray before = bytesOf(folder.grade());

        // Another process holds the fourth grade's lock; reason() explains a failure to take it.
        HeldGradeLock holder(folder.grade());
        QVERIFY2(holder.held(), qPrintable(holder.reason()));

        const QList<FilaLista> filas{row(QStringLiteral("BLASCO, JOAN"), 4)};
        HistorialEvaluaciones historial(folder.database());
        ImportacionLista::Resumen resumen;
        // The refusal names the grade and the holder's process id.
        const std::optional<QString> refusal = ImportacionLista::importar(filas, folder.path(), historial, resumen);
        QVERIFY(refusal);
        QVERIFY2(refusal->contains(QStringLiteral("CUARTO GRADO")), qPrintable(*refusal));
        QVERIFY2(refusal->contains(QString::number(holder.processId())), qPrintable(*refusal));
        QCOMPARE(bytesOf(folder.grade()), before);
        // The refusal happens before the copy would be made.
        QVERIFY(folder.copies().isEmpty());

        // Once the lock is released, the same rows import, and Joan takes the blank slot 2.
        QVERIFY(holder.release());
        QCOMPARE(said(ImportacionLista::importar(filas, folder.path(), historial, resumen)), QString());
        QCOMPARE(folder.table()[1], pupil(QStringLiteral("BLASCO, JOAN")));
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // When holdIfAsked gives an exit code, this run only serves as the lock holder and returns
    // before any test runs.
    if (const std::optional<int> held = HeldGradeLock::holdIfAsked(argc, argv))
        return *held;
    ImportacionListaTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_importacion_lista.moc"
