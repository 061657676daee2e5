// "Salir" cut short by the process being killed (SIGKILL, which nothing can catch) at each point of the save. The
// grade file afterwards holds its old bytes, with the record saved earlier by "Guardar Registro", or all of its
// new bytes; never part of each, and no half-written copy is left beside it.

#include "records/LibroRegistros.h"

#include "tests/support/GradeFileBytes.h"

#include <QDir>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using Campo = RegistroAlumno::Campo;
using Textos = LibroRegistros::Textos;

namespace {

const QString GradeFileName = QStringLiteral("TERCERO.dat");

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
    RegistroAlumno registro;
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        registro.llenarCampo(Campo(i), texts[std::size_t(i)]);
    return registro.aBytes();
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
    enum class KillPoint { CopyJustOpened, CopyHalfWritten, CopyWrittenFileNotReplaced, FileJustReplaced };
    Q_ENUM(KillPoint)

private slots:
    void init();
    void cleanup();
    void killedDuringSalir_data();
    void killedDuringSalir();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_previousDir;
};

namespace {

// The file system as the save sees it, with the process killed at one chosen point of writing the new copy.
class KilledAt : public FileAccess
{
public:
    explicit KilledAt(InterruptedSaveTest::KillPoint killPoint) : m_killPoint(killPoint) {}

    bool open(QFileDevice& file, QIODevice::OpenMode mode) override
    {
        const bool opened = FileAccess::open(file, mode);
        if (isCopy(file) && m_killPoint == InterruptedSaveTest::KillPoint::CopyJustOpened)
            die();
        return opened;
    }
    qint64 write(QFileDevice& file, const char* data, qint64 size) override
    {
        if (isCopy(file) && m_killPoint == InterruptedSaveTest::KillPoint::CopyHalfWritten) {
            FileAccess::write(file, data, size / 2);
            die();
        }
        return FileAccess::write(file, data, size);
    }
    bool commit(QSaveFile& file) override
    {
        if (m_killPoint == InterruptedSaveTest::KillPoint::CopyWrittenFileNotReplaced)
            die();
        const bool committed = FileAccess::commit(file);
        if (m_killPoint == InterruptedSaveTest::KillPoint::FileJustReplaced)
            die();
        return committed;
    }

private:
    static bool isCopy(QFileDevice& file) { return qobject_cast<QSaveFile*>(&file) != nullptr; }
    [[noreturn]] static void die()
    {
        ::raise(SIGKILL);
        ::_exit(99); // not reached
    }

    InterruptedSaveTest::KillPoint m_killPoint;
};

} // namespace

void InterruptedSaveTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previousDir = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void InterruptedSaveTest::cleanup()
{
    QDir::setCurrent(m_previousDir);
    m_dir.reset();
}

void InterruptedSaveTest::killedDuringSalir_data()
{
    QTest::addColumn<KillPoint>("killPoint");
    QTest::addColumn<QByteArray>("after");

    const QByteArray before = previousFile();
    const QByteArray savedBefore = withRecord(before, 5, pupilTexts(QStringLiteral("Guardado antes")));
    const QByteArray allNew = withRecord(savedBefore, 7, pupilTexts(QStringLiteral("Tecleado al salir")));
    QTest::newRow("copy just opened") << KillPoint::CopyJustOpened << savedBefore;
    QTest::newRow("copy half written") << KillPoint::CopyHalfWritten << savedBefore;
    QTest::newRow("copy written, file not yet replaced") << KillPoint::CopyWrittenFileNotReplaced << savedBefore;
    QTest::newRow("file just replaced") << KillPoint::FileJustReplaced << allNew;
}

void InterruptedSaveTest::killedDuringSalir()
{
    QFETCH(KillPoint, killPoint);
    QFETCH(QByteArray, after);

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
        ok = ok && !libro.guardarRegistro();
        while (ok && libro.registroActual() < 7)
            ok = libro.registroSiguiente(libro.mostrarActual());
        libro.mostrarActual();
        ok = ok && !libro.salir(pupilTexts(QStringLiteral("Tecleado al salir")));
        // Only the kill may end the child; anything else is a fault the parent reports.
        ::_exit(ok ? 3 : 4);
    }

    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
             qPrintable(QStringLiteral("the child ended with status %1 instead of being killed").arg(status)));
    QCOMPARE(fileBytes(GradeFileName), after);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{GradeFileName});
}

QTEST_GUILESS_MAIN(InterruptedSaveTest)
#include "tst_interrupted_save.moc"
