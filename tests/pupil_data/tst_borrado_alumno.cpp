// A pupil erased from the grade file, the history and, when asked, the archived years: only that pupil's slot goes,
// the archive's read-only files keep their mode, and a grade held by another copy of the program (a second process
// the test starts) or a slot that holds someone else now leaves everything as it was.
#include "backup/CopiaSeguridad.h"
#include "pupil_data/BorradoAlumno.h"
#include "records/ArchivoGrado.h"
#include "records/GradeFileLock.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/WorkingDirectory.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <iostream>
#include <string>
#include <sys/stat.h>

using namespace ClassFixture;

namespace {

// The two evaluation dates are a year apart, so each pupil ends up with evaluations in two school
// years.
const QDateTime LastYear(QDate(2025, 3, 3), QTime(10, 0));
const QDateTime ThisYear(QDate(2026, 3, 2), QTime(10, 0));
const QString Archived = QStringLiteral("Cursos/2024-2025");
// The second copy of this executable is started with this flag followed by a grade file path. It
// then only holds that file's lock.
const QString HoldGrade = QStringLiteral("--hold-grade");

// The other copy of the program: holds the grade file's lock until a line comes on its input.
int holdGrade(const QString& gradeFile)
{
    // If the lock is not taken, the copy exits with 1, prints nothing, and the parent's wait for
    // "held" fails.
    GradeFileLock lock(gradeFile);
    if (lock.acquire() != GradeFileLock::Outcome::Locked)
        return 1;
    // "held" tells the parent the lock is taken, so its erase attempt runs against a held grade.
    std::cout << "held" << std::endl;
    std::string line;
    // The copy blocks here until the parent writes a line, then returns and ends.
    std::getline(std::cin, line);
    return 0;
}

int modeOf(const QString& path)
{
    struct stat info
    {};
    // Only the permission bits are kept, 07777 covering the special bits as well, so the result
    // compares directly with values such as 0400. A failed stat gives -1.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The bytes with one slot blank.
QByteArray withBlankSlot(const QByteArray& bytes, int numero)
{
    // Pupil numbers start at 1, so slot numero is entry numero - 1. Blanking it means replacing it
    // with a default RegistroAlumno, and all other slots keep their bytes.
    TablaRegistros tabla = ArchivoGrado::tablaDe(bytes);
    tabla[std::size_t(numero - 1)] = RegistroAlumno{};
    return ArchivoGrado::bytesDe(tabla);
}

} // namespace

class BorradoAlumnoTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WorkingDirectory> m_folder;
    std::unique_ptr<HistorialEvaluaciones> m_history;
    qint64 m_jose = 0;
    // These refer to the fixture's first and second pupil. The first is the one erased, and the
    // second must come through untouched.
    const Pupil& m_pupil = pupils()[0];
    const Pupil& m_other = pupils()[1];

    // The history id is filled in only after init has recorded the evaluations.
    BorradoAlumno::Alumno jose() const
    {
        return {m_pupil.nombre, Archivo, m_pupil.numero, QStringLiteral("CUARTO GRADO"), m_jose};
    }

private slots:
    // The class in its grade file, two school years of evaluations of two pupils, and last year archived read-only.
    void init()
    {
        // Later paths are relative, such as Archivo and Archived, and they resolve inside this
        // folder.
        m_folder = std::make_unique<WorkingDirectory>();
        QVERIFY(m_folder->isValid());
        QVERIFY(ClassFixture::write());
        m_history = std::make_unique<HistorialEvaluaciones>(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(m_history->abrir(), std::nullopt);
        for (const QDateTime& when : {LastYear, ThisYear}) {
            // Last year's 50 m was slower: each year's test is a test of its own.
            Pupil pupil = m_pupil;
            Pupil other = m_other;
            // For last year the speed entry is changed, so the two years' records differ.
            if (when == LastYear)
                pupil.entradas.velocidad = other.entradas.velocidad = QStringLiteral("9.5");
            QCOMPARE(m_history->anotar(evaluation(pupil, when, Sexo::Hombre)), std::nullopt);
            QCOMPARE(m_history->anotar(evaluation(other, when, Sexo::Mujer)), std::nullopt);
        }
        // The id is taken after both years are recorded, so it is the id of the one pupil all of
        // those evaluations belong to.
        m_jose = m_history->alumnoEn(Archivo, m_pupil.numero)->id;
        QVERIFY(QDir().mkpath(Archived));
        QVERIFY(writeFile(Archived + u'/' + Archivo, ClassFixture::fileBytes()));
        // The archived grade file is left readable by its owner only, mode 0400, which the erase
        // test expects to find again afterwards.
        QVERIFY(QFile::setPermissions(Archived + u'/' + Archivo, QFileDevice::ReadOwner));
    }
    void cleanup()
    {
        // One row leaves the archive folder at 0500. Without write permission back on it, its
        // entries could not be removed when the folder goes.
        QFile::setPermissions(Archived, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // The history is closed before the folder holding its file is removed.
        m_history.reset();
        m_folder.reset();
    }

    void erasesThePupilEverywhereAsked_data()
    {
        QTest::addColumn<bool>("alsoArchived");
        QTest::addColumn<int>("archiveFolderMode");
        QTest::newRow("grade and history") << false << 0700;
        QTest::newRow("archived years too") << true << 0700;
        // A folder at 0500 still gets the pupil's slot blanked, and the folder must end up at 0500
        // again.
        QTest::newRow("archived years in a read-only folder") << true << 0500;
    }
    void erasesThePupilEverywhereAsked()
    {
        QFETCH(bool, alsoArchived);
        QFETCH(int, archiveFolderMode);
        QCOMPARE(::chmod(QFile::encodeName(Archived).constData(), mode_t(archiveFolderMode)), 0);
        const QByteArray archivedBefore = ::fileBytes(Archived + u'/' + Archivo);
        // The places are counted before erasing, to be compared with what the erase reports.
        const int places = int(m_history->plazasDe(m_jose).size());
        QVERIFY(places >= 2);

        BorradoAlumno borrado(QDir::currentPath(), m_history.get());
        BorradoAlumno::Borrado hecho;
        QCOMPARE(borrado.borrar(jose(), alsoArchived, hecho), std::nullopt);

        // The whole grade file must equal the fixture with only this pupil's slot blank, so
        // nothing else in it moved.
        QCOMPARE(::fileBytes(Archivo), withBlankSlot(ClassFixture::fileBytes(), m_pupil.numero));
        QVERIFY(!m_history->alumno(m_jose));
        QVERIFY(m_history->evaluacionesDe(m_jose).isEmpty());
        QVERIFY(m_history->plazasDe(m_jose).isEmpty());
        // The other pupil keeps both years' evaluations.
        QCOMPARE(m_history->evaluaciones(Archivo, m_other.numero, m_other.nombre).size(), 2);
        // A history opened afresh finds nothing of the pupil either: it is gone from the file, not only from memory.
        HistorialEvaluaciones reopened(HistorialEvaluaciones::nombreArchivo());
        QCOMPARE(reopened.abrir(), std::nullopt);
        for (const HistorialEvaluaciones::Alumno& alumno : reopened.alumnos())
            QVERIFY(alumno.nombre != m_pupil.nombre);

        QCOMPARE(::fileBytes(Archived + u'/' + Archivo),
                 alsoArchived ? withBlankSlot(archivedBefore, m_pupil.numero) : archivedBefore);
        // The file goes back to 0400 and the folder to its row's mode. Listing hidden files too
        // shows no helper file was left beside the grade file.
        QCOMPARE(modeOf(Archived + u'/' + Archivo), 0400);
        QCOMPARE(modeOf(Archived), archiveFolderMode);
        QCOMPARE(QDir(Archived).entryList(QDir::Files | QDir::Hidden), QStringList{Archivo});

        QCOMPARE(hecho.registro, true);
        QCOMPARE(hecho.evaluaciones, 2);
        QCOMPARE(hecho.plazas, places);
        QCOMPARE(hecho.cursos, alsoArchived ? QStringList{QStringLiteral("2024-2025")} : QStringList{});
        // With archived years the summary reads ", <places> y su registro en los cursos archivados
        // 2024-2025". Without them it reads " y <places>".
        const QString placesText = QStringLiteral("su identidad con los %1 cursos en que ha estado").arg(places);
        QCOMPARE(BorradoAlumno::resumen(jose(), hecho),
                 QStringLiteral("Se han borrado los datos de %1: su registro en el CUARTO GRADO, 2 evaluaciones del "
                                "historial%2.")
                     .arg(m_pupil.nombre, alsoArchived ? QStringLiteral(", %1 y su registro en los cursos archivados "
                                                                        "2024-2025")
                                                             .arg(placesText)
                                                       : QStringLiteral(" y ") + placesText));
    }

    // Another window holding the grade, or a slot that holds another pupil by now: nothing changes anywhere.
    void refusesWithNothingChanged_data()
    {
        QTest::addColumn<bool>("gradeHeld");
        QTest::addColumn<QString>("nameShown");
        QTest::addColumn<QString>("said");
        QTest::newRow("grade open in another copy")
            << true << m_pupil.nombre
            << QStringLiteral("ya está abierto en otra ventana de KEVRA1 en este mismo equipo");
        // The slot still holds the fixture pupil, but the name shown is someone else's, so the
        // erase must see that the slot is no longer that person's.
        QTest::newRow("slot holds another pupil")
            << false << QStringLiteral("Pérez Gil, Marta") << QStringLiteral("ya no es de Pérez Gil, Marta");
    }
    void refusesWithNothingChanged()
    {
        QFETCH(bool, gradeHeld);
        QFETCH(QString, nameShown);
        QFETCH(QString, said);
        QProcess holder;
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        if (gradeHeld) {
            // The holder gets the grade file's absolute path. The test waits for its "held" line,
            // so the lock is surely taken before borrar runs.
            holder.start(QCoreApplication::applicationFilePath(), {HoldGrade, QDir::current().filePath(Archivo)});
            QVERIFY(holder.waitForReadyRead(10000));
            QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
        }
        const QByteArray gradeBefore = ::fileBytes(Archivo);
        const QByteArray archivedBefore = ::fileBytes(Archived + u'/' + Archivo);

        BorradoAlumno::Alumno alumno = jose();
        alumno.nombre = nameShown;
        BorradoAlumno::Borrado hecho;
        // Archived years are asked for too, so a refusal must also leave the archive alone.
        const std::optional<QString> fallo =
            BorradoAlumno(QDir::currentPath(), m_history.get()).borrar(alumno, true, hecho);

        QVERIFY(fallo);
        QVERIFY2(fallo->startsWith(QStringLiteral("No se ha borrado nada")) && fallo->contains(said),
                 qPrintable(*fallo));
        QCOMPARE(::fileBytes(Archivo), gradeBefore);
        QCOMPARE(::fileBytes(Archived + u'/' + Archivo), archivedBefore);
        QCOMPARE(m_history->evaluacionesDe(m_jose).size(), 2);
        // registro stays false: no part of the erase is reported as done.
        QCOMPARE(hecho.registro, false);
        if (gradeHeld) {
            // The newline lets the holder return, and the test waits for it to end before the
            // folder is cleaned up.
            holder.write("\n");
            QVERIFY(holder.waitForFinished(10000));
        }
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The holder mode is chosen before any test setup, and the application object is already made
    // for either mode.
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == HoldGrade)
        return holdGrade(QString::fromLocal8Bit(argv[2]));
    BorradoAlumnoTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_borrado_alumno.moc"
