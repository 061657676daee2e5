// "Guardar Registro" and "Salir" cut short by the process being killed (SIGKILL, which nothing can catch) at each
// point of a save under the rollback journal. Opened again, the grade file holds the old bytes of the region the
// save wrote or all of its new bytes, never part of each, and the journal is gone.

#include "records/LibroRegistros.h"

#include "tests/support/GradeFileBytes.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using Campo = RegistroAlumno::Campo;
using Textos = LibroRegistros::Textos;

namespace {

const QString GradeFileName = QStringLiteral("TERCERO.dat");
const QString JournalName = QStringLiteral("TERCERO.dat-journal");

Textos pupilTexts(const QString& name)
{
    Textos texts;
    texts[std::size_t(Campo::Nombre)] = name;
    texts[std::size_t(Campo::Edad)] = QStringLiteral("9");
    texts[std::size_t(Campo::Resistencia)] = QStringLiteral("2.05");
    return texts;
}

QByteArray recordBytes(const Textos& texts)
{
    return RegistroAlumno::desdeTextos(texts).aBytes();
}

QByteArray withRecord(QByteArray file, int number, const Textos& texts)
{
    return file.replace((number - 1) * RegistroAlumno::Longitud, RegistroAlumno::Longitud, recordBytes(texts));
}

// A whole grade written before, and bytes past record 150 that the record book keeps.
QByteArray previousFile()
{
    QByteArray bytes;
    for (int n = 1; n <= LibroRegistros::NumeroRegistros; ++n)
        bytes += recordBytes(pupilTexts(QStringLiteral("Alumno %1").arg(n)));
    return bytes + QByteArray("COLA\x81\xFF", 6);
}

} // namespace

class InterruptedSaveTest : public QObject
{
    Q_OBJECT

public:
    enum class KillPoint { JournalHalfWritten, JournalWritten, GradeFileHalfWritten, GradeFileWritten, JournalRemoved };
    Q_ENUM(KillPoint)
    enum class Action { GuardarRegistro, Salir };
    Q_ENUM(Action)

private slots:
    void init();
    void cleanup();
    void killedDuringASave_data();
    void killedDuringASave();
    void backupRestoredAfterACutSaveIsKept_data();
    void backupRestoredAfterACutSaveIsKept();

private:
    // Runs the two saves in a child killed at killPoint during the one of action.
    void killChild(Action action, KillPoint killPoint);

    std::unique_ptr<WorkingDirectory> m_work;
};

namespace {

// The file system as the save sees it, with the process killed at one chosen point once armed.
class KilledAt : public FileAccess
{
public:
    explicit KilledAt(InterruptedSaveTest::KillPoint killPoint) : m_killPoint(killPoint) {}
    void arm() { m_armed = true; }

    qint64 write(QFileDevice& file, const char* data, qint64 size) override
    {
        using K = InterruptedSaveTest::KillPoint;
        const bool journal = isJournal(file.fileName());
        if (m_armed && journal && m_killPoint == K::JournalHalfWritten) {
            FileAccess::write(file, data, size / 2);
            die();
        }
        if (m_armed && !journal && m_killPoint == K::JournalWritten)
            die();
        if (m_armed && !journal && m_killPoint == K::GradeFileHalfWritten) {
            FileAccess::write(file, data, size / 2);
            die();
        }
        return FileAccess::write(file, data, size);
    }
    bool remove(const QString& path) override
    {
        using K = InterruptedSaveTest::KillPoint;
        if (m_armed && isJournal(path) && m_killPoint == K::GradeFileWritten)
            die();
        const bool removed = FileAccess::remove(path);
        if (m_armed && isJournal(path) && m_killPoint == K::JournalRemoved)
            die();
        return removed;
    }

private:
    static bool isJournal(const QString& path) { return path.endsWith(QStringLiteral("-journal")); }
    [[noreturn]] static void die()
    {
        ::raise(SIGKILL);
        ::_exit(99); // not reached
    }

    InterruptedSaveTest::KillPoint m_killPoint;
    bool m_armed = false;
};

} // namespace

void InterruptedSaveTest::init()
{
    m_work = std::make_unique<WorkingDirectory>();
    QVERIFY(m_work->isValid());
}

void InterruptedSaveTest::cleanup()
{
    m_work.reset();
}

void InterruptedSaveTest::killedDuringASave_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<KillPoint>("killPoint");
    QTest::addColumn<QByteArray>("after");

    // Record 5 is saved with "Guardar Registro", then "Salir" at record 7 saves what is typed there.
    const QByteArray before = previousFile();
    const QByteArray savedBefore = withRecord(before, 5, pupilTexts(QStringLiteral("Guardado antes")));
    const QByteArray allNew = withRecord(savedBefore, 7, pupilTexts(QStringLiteral("Tecleado al salir")));
    const struct
    {
        Action action;
        const char* name;
        QByteArray old;
        QByteArray now;
    } actions[]{{Action::GuardarRegistro, "Guardar Registro", before, savedBefore},
                {Action::Salir, "Salir", savedBefore, allNew}};
    const struct
    {
        KillPoint killPoint;
        const char* name;
        bool saved;
    } points[]{{KillPoint::JournalHalfWritten, "journal half written", false},
               {KillPoint::JournalWritten, "journal written", false},
               {KillPoint::GradeFileHalfWritten, "grade file half written", false},
               {KillPoint::GradeFileWritten, "grade file written, journal not yet removed", false},
               {KillPoint::JournalRemoved, "journal just removed", true}};
    for (const auto& action : actions) {
        for (const auto& point : points) {
            QTest::addRow("%s, %s", action.name, point.name)
                << action.action << point.killPoint << (point.saved ? action.now : action.old);
        }
    }
}

void InterruptedSaveTest::killedDuringASave()
{
    QFETCH(Action, action);
    QFETCH(KillPoint, killPoint);
    QFETCH(QByteArray, after);

    killChild(action, killPoint);
    if (QTest::currentTestFailed())
        return;
    // The kill struck where it was meant to: the journal is there until the save removes it, and a grade file cut
    // short in the middle holds a mix until it is opened.
    QCOMPARE(QFileInfo::exists(JournalName), killPoint != KillPoint::JournalRemoved);
    if (killPoint == KillPoint::GradeFileHalfWritten)
        QVERIFY(fileBytes(GradeFileName) != after);

    LibroRegistros again(GradeFileName);
    QCOMPARE(again.cargar(), std::nullopt);
    QCOMPARE(again.tomarAvisos(), QStringList());
    QCOMPARE(fileBytes(GradeFileName), after);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{GradeFileName});
}

void InterruptedSaveTest::backupRestoredAfterACutSaveIsKept_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<KillPoint>("killPoint");
    QTest::addColumn<QByteArray>("backup");

    // Last week's copy: fewer pupils, and one of them written differently.
    const QByteArray lastWeek =
        withRecord(previousFile().first(40 * RegistroAlumno::Longitud), 5, pupilTexts(QStringLiteral("Semana pasada")));
    for (const KillPoint point :
         {KillPoint::JournalWritten, KillPoint::GradeFileHalfWritten, KillPoint::GradeFileWritten})
        for (const Action action : {Action::GuardarRegistro, Action::Salir})
            QTest::addRow("%s, %s", QMetaEnum::fromType<Action>().valueToKey(int(action)),
                          QMetaEnum::fromType<KillPoint>().valueToKey(int(point)))
                << action << point << lastWeek;
}

// The teacher copies last week's backup back over the grade file, as the README says, after a save was cut short:
// the journal of that save is no longer the file's, and the restored copy stays whole.
void InterruptedSaveTest::backupRestoredAfterACutSaveIsKept()
{
    QFETCH(Action, action);
    QFETCH(KillPoint, killPoint);
    QFETCH(QByteArray, backup);

    killChild(action, killPoint);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QFileInfo::exists(JournalName));
    // cp writes over the file in place, as writeFile does: the file keeps its identity, only its bytes tell.
    QVERIFY(writeFile(GradeFileName, backup));

    LibroRegistros again(GradeFileName);
    QCOMPARE(again.cargar(), std::nullopt);
    QCOMPARE(fileBytes(GradeFileName), backup);
    QCOMPARE(again.tomarAvisos().size(), 1);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{GradeFileName, JournalName + QStringLiteral(".descartado")}));
}

void InterruptedSaveTest::killChild(Action action, KillPoint killPoint)
{
    QVERIFY(writeFile(GradeFileName, previousFile()));
    // The program runs in a child, so that the kill ends it and not the test.
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        KilledAt access(killPoint);
        LibroRegistros libro(GradeFileName, access);
        bool ok = !libro.cargar();
        while (ok && libro.registroActual() < 5)
            ok = libro.registroSiguiente(libro.mostrarActual());
        libro.mostrarActual();
        libro.tomarDatos(pupilTexts(QStringLiteral("Guardado antes")));
        if (action == Action::GuardarRegistro)
            access.arm();
        ok = ok && !libro.guardarRegistro();
        while (ok && libro.registroActual() < 7)
            ok = libro.registroSiguiente(libro.mostrarActual());
        libro.mostrarActual();
        access.arm();
        ok = ok && !libro.salir(pupilTexts(QStringLiteral("Tecleado al salir")));
        // Only the kill may end the child; anything else is a fault the parent reports.
        ::_exit(ok ? 3 : 4);
    }

    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
             qPrintable(QStringLiteral("the child ended with status %1 instead of being killed").arg(status)));
}

QTEST_GUILESS_MAIN(InterruptedSaveTest)
#include "tst_interrupted_save.moc"
