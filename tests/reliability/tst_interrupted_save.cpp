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

const QString Archivo = QStringLiteral("TERCERO.dat");

Textos alumno(const QString& nombre)
{
    Textos textos;
    textos[std::size_t(Campo::Nombre)] = nombre;
    textos[std::size_t(Campo::Edad)] = QStringLiteral("9");
    textos[std::size_t(Campo::Resistencia)] = QStringLiteral("2.05");
    return textos;
}

QByteArray registroDe(const Textos& textos)
{
    RegistroAlumno registro;
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        registro.llenarCampo(Campo(i), textos[std::size_t(i)]);
    return registro.aBytes();
}

QByteArray conRegistro(QByteArray archivo, int numero, const Textos& textos)
{
    return archivo.replace((numero - 1) * RegistroAlumno::Longitud, RegistroAlumno::Longitud, registroDe(textos));
}

// A whole grade written before, and bytes past record 150 that the record book keeps.
QByteArray archivoAnterior()
{
    QByteArray bytes;
    for (int n = 1; n <= LibroRegistros::NumeroRegistros; ++n)
        bytes += registroDe(alumno(QStringLiteral("Alumno %1").arg(n)));
    return bytes + QByteArray("COLA\x81\xFF", 6);
}

} // namespace

class InterruptedSaveTest : public QObject
{
    Q_OBJECT

public:
    enum class Punto { AlAbrirLaCopia, CopiaAMedias, CopiaEscritaSinReemplazar, TrasReemplazar };
    Q_ENUM(Punto)

private slots:
    void init();
    void cleanup();
    void killedDuringSalir_data();
    void killedDuringSalir();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_anterior;
};

namespace {

// The file system as the save sees it, with the process killed at one chosen point of writing the new copy.
class MuereEn : public FileAccess
{
public:
    explicit MuereEn(InterruptedSaveTest::Punto punto) : m_punto(punto) {}

    bool open(QFileDevice& file, QIODevice::OpenMode mode) override
    {
        const bool abierto = FileAccess::open(file, mode);
        if (copia(file) && m_punto == InterruptedSaveTest::Punto::AlAbrirLaCopia)
            morir();
        return abierto;
    }
    qint64 write(QFileDevice& file, const char* data, qint64 size) override
    {
        if (copia(file) && m_punto == InterruptedSaveTest::Punto::CopiaAMedias) {
            FileAccess::write(file, data, size / 2);
            morir();
        }
        return FileAccess::write(file, data, size);
    }
    bool commit(QSaveFile& file) override
    {
        if (m_punto == InterruptedSaveTest::Punto::CopiaEscritaSinReemplazar)
            morir();
        const bool hecho = FileAccess::commit(file);
        if (m_punto == InterruptedSaveTest::Punto::TrasReemplazar)
            morir();
        return hecho;
    }

private:
    static bool copia(QFileDevice& file) { return qobject_cast<QSaveFile*>(&file) != nullptr; }
    [[noreturn]] static void morir()
    {
        ::raise(SIGKILL);
        ::_exit(99); // not reached
    }

    InterruptedSaveTest::Punto m_punto;
};

} // namespace

void InterruptedSaveTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_anterior = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void InterruptedSaveTest::cleanup()
{
    QDir::setCurrent(m_anterior);
    m_dir.reset();
}

void InterruptedSaveTest::killedDuringSalir_data()
{
    QTest::addColumn<Punto>("punto");
    QTest::addColumn<QByteArray>("despues");

    const QByteArray antes = archivoAnterior();
    const QByteArray guardadoAntes = conRegistro(antes, 5, alumno(QStringLiteral("Guardado antes")));
    const QByteArray todoNuevo = conRegistro(guardadoAntes, 7, alumno(QStringLiteral("Tecleado al salir")));
    QTest::newRow("copy just opened") << Punto::AlAbrirLaCopia << guardadoAntes;
    QTest::newRow("copy half written") << Punto::CopiaAMedias << guardadoAntes;
    QTest::newRow("copy written, file not yet replaced") << Punto::CopiaEscritaSinReemplazar << guardadoAntes;
    QTest::newRow("file just replaced") << Punto::TrasReemplazar << todoNuevo;
}

void InterruptedSaveTest::killedDuringSalir()
{
    QFETCH(Punto, punto);
    QFETCH(QByteArray, despues);

    QVERIFY(writeFile(Archivo, archivoAnterior()));
    // The program runs in a child, so that the kill ends it and not the test.
    const pid_t hijo = ::fork();
    QVERIFY(hijo >= 0);
    if (hijo == 0) {
        MuereEn acceso(punto);
        LibroRegistros libro(Archivo, acceso);
        bool bien = !libro.cargar();
        while (bien && libro.registroActual() < 5)
            bien = libro.registroSiguiente(libro.mostrarActual());
        libro.mostrarActual();
        libro.tomarDatos(alumno(QStringLiteral("Guardado antes")));
        bien = bien && !libro.guardarRegistro();
        while (bien && libro.registroActual() < 7)
            bien = libro.registroSiguiente(libro.mostrarActual());
        libro.mostrarActual();
        bien = bien && !libro.salir(alumno(QStringLiteral("Tecleado al salir")));
        // Only the kill may end the child; anything else is a fault the parent reports.
        ::_exit(bien ? 3 : 4);
    }

    int estado = 0;
    QCOMPARE(::waitpid(hijo, &estado, 0), hijo);
    QVERIFY2(WIFSIGNALED(estado) && WTERMSIG(estado) == SIGKILL,
             qPrintable(QStringLiteral("the child ended with status %1 instead of being killed").arg(estado)));
    QCOMPARE(fileBytes(Archivo), despues);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System), QStringList{Archivo});
}

QTEST_GUILESS_MAIN(InterruptedSaveTest)
#include "tst_interrupted_save.moc"
