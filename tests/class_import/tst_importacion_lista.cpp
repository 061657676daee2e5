// A class list taken into real grade files and a real history in a temporary folder: who is added, updated or left
// out, a grade that runs out of slots, a grade held by another copy of the program, and the copy made first.
#include "backup/CopiaSeguridad.h"
#include "class_import/ImportacionLista.h"
#include "records/ArchivoGrado.h"
#include "results/HistorialEvaluaciones.h"
#include "tests/support/HeldGradeLock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Campo = RegistroAlumno::Campo;
using Accion = ImportacionLista::Destino::Accion;

RegistroAlumno pupil(const QString& nombre, const QString& edad = {})
{
    RegistroAlumno registro;
    registro.llenarCampo(Campo::Nombre, nombre);
    registro.llenarCampo(Campo::Edad, edad);
    return registro;
}

FilaLista row(const QString& nombre, int grado, const QString& identificador = {}, QDate nacimiento = {},
              std::optional<Sexo> sexo = {})
{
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

QString said(const std::optional<QString>& message)
{
    return message.value_or(QString());
}

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The working folder: the fourth grade with the pupils given, and the history beside it.
class Folder
{
public:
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
    QString grade(const char* name = "cuarto.dat") const { return QDir(path()).filePath(QLatin1String(name)); }
    QString database() const { return QDir(path()).filePath(HistorialEvaluaciones::nombreArchivo()); }
    TablaRegistros table() const { return ArchivoGrado::tablaDe(bytesOf(grade())); }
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
        QCOMPARE(ImportacionLista::edadDe(nacimiento, QDate(2026, 12, 14)), edad);
    }

    // Every way a row goes, written to the grade file and the history, after a copy of the data as it was.
    void addsUpdatesAndSkips()
    {
        Folder folder(
            {pupil(QStringLiteral("GARCIA LOPEZ, ANA")), pupil({}), pupil(QStringLiteral("RUIZ, PEDRO"), "9")});
        QVERIFY(folder.isValid());
        const QByteArray before = bytesOf(folder.grade());
        {
            HistorialEvaluaciones historial(folder.database());
            QCOMPARE(said(historial.abrir()), QString());
            // Pedro is known to the school by his identifier; the list spells his name otherwise.
            QCOMPARE(said(historial.fijarIdentidad(folder.grade(), 3, QStringLiteral("RUIZ, PEDRO"),
                                                   QStringLiteral("N-3"), {})),
                     QString());
        }

        FilaLista otherStage = row(QStringLiteral("SOLER, EVA"), 0);
        otherStage.motivoOmision = QStringLiteral("No es de Educación Primaria (1º ESO A).");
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
        QCOMPARE(bytesOf(folder.grade()), ArchivoGrado::bytesDe(expectedTable));
        QCOMPARE(folder.table()[3], RegistroAlumno());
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
            const auto alumno = historial.alumnoEn(folder.grade(), known.numero);
            QVERIFY(alumno);
            QCOMPARE(alumno->identificador, known.identificador);
            QCOMPARE(alumno->nacimiento, known.nacimiento);
            QCOMPARE(alumno->sexo, known.sexo);
        }

        // The data as it was, kept in one copy that the summary names.
        QCOMPARE(folder.copies().size(), 1);
        QVERIFY(resumen.copia.endsWith(folder.copies().first()));
        CopiaSeguridad::Contenido contenido;
        QCOMPARE(said(CopiaSeguridad::leer(resumen.copia, {}, contenido)), QString());
        bool found = false;
        for (const auto& archivo : contenido.archivos)
            if (archivo.nombre == u"cuarto.dat")
                found = archivo.bytes == before;
        QVERIFY(found);
        const QString summary = ImportacionLista::textoResumen(resumen);
        QVERIFY2(summary.contains(QStringLiteral("Alumnos añadidos: 2. Actualizados: 3. No importados: 2.")),
                 qPrintable(summary));
        QVERIFY2(summary.contains(QDir::toNativeSeparators(resumen.copia)), qPrintable(summary));
    }

    // A grade with two free slots takes two new pupils; the rest are refused and counted.
    void overTheSlotsRefusedInPart()
    {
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

        HeldGradeLock holder(folder.grade());
        QVERIFY2(holder.held(), qPrintable(holder.reason()));

        const QList<FilaLista> filas{row(QStringLiteral("BLASCO, JOAN"), 4)};
        HistorialEvaluaciones historial(folder.database());
        ImportacionLista::Resumen resumen;
        const std::optional<QString> refusal = ImportacionLista::importar(filas, folder.path(), historial, resumen);
        QVERIFY(refusal);
        QVERIFY2(refusal->contains(QStringLiteral("CUARTO GRADO")), qPrintable(*refusal));
        QVERIFY2(refusal->contains(QString::number(holder.processId())), qPrintable(*refusal));
        QCOMPARE(bytesOf(folder.grade()), before);
        QVERIFY(folder.copies().isEmpty());

        QVERIFY(holder.release());
        QCOMPARE(said(ImportacionLista::importar(filas, folder.path(), historial, resumen)), QString());
        QCOMPARE(folder.table()[1], pupil(QStringLiteral("BLASCO, JOAN")));
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (const std::optional<int> held = HeldGradeLock::holdIfAsked(argc, argv))
        return *held;
    ImportacionListaTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_importacion_lista.moc"
