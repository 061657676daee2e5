#include "records/LibroRegistros.h"

#include "tests/support/GradeFileBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <memory>
#include <optional>

using Campo = RegistroAlumno::Campo;
using Textos = LibroRegistros::Textos;
using namespace Qt::StringLiterals;

namespace {

const QString Tercero = u"TERCERO.dat"_s;

Textos textos(const QString& nombre, const QString& edad = {})
{
    Textos t;
    t[std::size_t(Campo::Nombre)] = nombre;
    t[std::size_t(Campo::Edad)] = edad;
    return t;
}

QByteArray registroDe(const Textos& t)
{
    RegistroAlumno registro;
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        registro.llenarCampo(Campo(i), t[std::size_t(i)]);
    return registro.aBytes();
}

QByteArray fixture(const char* nombre)
{
    return fileBytes(QFINDTESTDATA(QStringLiteral("data/") + QLatin1StringView(nombre)));
}

// Moves to record numero the way the screen does: each step takes back what the previous record showed.
void irA(LibroRegistros& libro, int numero)
{
    while (libro.registroActual() < numero)
        QVERIFY(libro.registroSiguiente(libro.mostrarActual()));
    while (libro.registroActual() > numero)
        QVERIFY(libro.registroAnterior(libro.mostrarActual()));
}

// Makes one chosen file-system call fail with a chosen error, as a full disk or a failing drive would.
class AccesoConFallo : public FileAccess
{
public:
    enum class Llamada { Read, Write, Sync, Commit };
    AccesoConFallo(Llamada llamada, int error) : m_llamada(llamada), m_error(error) {}

    qint64 read(QFileDevice& file, char* data, qint64 size) override
    {
        // The first record reads well; the second does not.
        if (m_llamada == Llamada::Read && ++m_lecturas > 1)
            return fallar();
        return FileAccess::read(file, data, size);
    }
    qint64 write(QFileDevice& file, const char* data, qint64 size) override
    {
        if (m_llamada != Llamada::Write)
            return FileAccess::write(file, data, size);
        // A new copy gets half of its bytes before the disk is full; a record written in place gets none.
        if (qobject_cast<QSaveFile*>(&file))
            FileAccess::write(file, data, size / 2);
        return fallar();
    }
    bool syncToDisk(QFileDevice& file) override
    {
        return m_llamada == Llamada::Sync ? fallar() == 0 : FileAccess::syncToDisk(file);
    }
    bool commit(QSaveFile& file) override
    {
        return m_llamada == Llamada::Commit ? fallar() == 0 : FileAccess::commit(file);
    }

private:
    int fallar()
    {
        errno = m_error;
        return -1;
    }

    Llamada m_llamada;
    int m_error;
    int m_lecturas = 0;
};

} // namespace

class TestLibroRegistros : public QObject
{
    Q_OBJECT

public:
    enum class Preparacion {
        NombreEsDirectorio,
        CarpetaSoloLectura,
        CarpetaSoloLecturaConArchivo,
        ArchivoSinPermisos,
        ArchivoSoloLectura
    };
    Q_ENUM(Preparacion)
    enum class Operacion { Cargar, GuardarActual, GuardarTodo };
    Q_ENUM(Operacion)

private slots:
    void init();
    void cleanup();

    void testFirstOpeningCreatesAnEmptyFile();
    void testLoad_data();
    void testLoad();
    void testStepsStopAtTheEnds();
    void testTypeStepAndStepBack();
    void testGuardarRegistroAtRecord7();
    void testGuardarWritesOnlyTheCurrentRecord();
    void testSalirOnANewGrade();
    void testSalirTakesOnlyAnEditedScreen_data();
    void testSalirTakesOnlyAnEditedScreen();
    void testSaveAllKeepsEveryByte_data();
    void testSaveAllKeepsEveryByte();
    void testRoundTripThroughTheScreen();
    void testSaveAllKeepsPermissions_data();
    void testSaveAllKeepsPermissions();
    void testFileSystemRefuses_data();
    void testFileSystemRefuses();
    void testInjectedFault_data();
    void testInjectedFault();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_dirAnterior;
};

void TestLibroRegistros::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_dirAnterior = QDir::currentPath();
    // The grade files live in the working directory, so every test works inside its own.
    QVERIFY(QDir::setCurrent(m_dir->path()));
}

void TestLibroRegistros::cleanup()
{
    QDir::setCurrent(m_dirAnterior);
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_dir.reset();
}

void TestLibroRegistros::testFirstOpeningCreatesAnEmptyFile()
{
    LibroRegistros libro(Tercero);
    QCOMPARE(libro.cargar(), std::nullopt);

    QVERIFY(QFileInfo(m_dir->filePath(Tercero)).isFile());
    QCOMPARE(QFileInfo(Tercero).size(), 0);
    QCOMPARE(libro.registroActual(), 1);
    QCOMPARE(libro.mostrarActual(), Textos());
    for (int n = 1; n <= 150; ++n)
        QVERIFY(libro.registro(n).esBlanco());
}

void TestLibroRegistros::testLoad_data()
{
    QTest::addColumn<QByteArray>("enDisco");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QByteArray>("registro");

    const QByteArray uno = fixture("registro1.dat");
    const QByteArray todos = fixture("todos_los_bytes.dat");
    QTest::newRow("77-byte file, record 1") << uno << 1 << uno;
    QTest::newRow("77-byte file, record 2 blank") << uno << 2 << QByteArray(77, '\0');
    QTest::newRow("77-byte file, record 150 blank") << uno << 150 << QByteArray(77, '\0');
    QTest::newRow("full file, record 2") << todos << 2 << todos.mid(77, 77);
    QTest::newRow("full file, record 150") << todos << 150 << todos.last(77);
}

void TestLibroRegistros::testLoad()
{
    QFETCH(QByteArray, enDisco);
    QFETCH(int, numero);
    QFETCH(QByteArray, registro);

    QVERIFY(writeFile(Tercero, enDisco));
    LibroRegistros libro(Tercero);
    QCOMPARE(libro.cargar(), std::nullopt);
    QCOMPARE(libro.registroActual(), 1);
    QCOMPARE(libro.registro(numero).aBytes(), registro);
}

void TestLibroRegistros::testStepsStopAtTheEnds()
{
    LibroRegistros libro(Tercero);
    QCOMPARE(libro.cargar(), std::nullopt);

    // A refused step takes nothing: what is typed stays on the screen only.
    QVERIFY(!libro.registroAnterior(textos(u"Ana"_s)));
    QCOMPARE(libro.registroActual(), 1);
    QVERIFY(libro.registro(1).esBlanco());

    irA(libro, 150);
    QCOMPARE(libro.registroActual(), 150);
    QVERIFY(!libro.registroSiguiente(textos(u"Beto"_s)));
    QCOMPARE(libro.registroActual(), 150);
    QVERIFY(libro.registro(150).esBlanco());
    QCOMPARE(QFileInfo(Tercero).size(), 0);
}

void TestLibroRegistros::testTypeStepAndStepBack()
{
    LibroRegistros libro(Tercero);
    QCOMPARE(libro.cargar(), std::nullopt);
    libro.mostrarActual();

    QVERIFY(libro.registroSiguiente(textos(u"Ana"_s, u"9"_s)));
    QCOMPARE(libro.registroActual(), 2);
    QVERIFY(libro.registroAnterior(libro.mostrarActual()));
    QCOMPARE(libro.registroActual(), 1);

    QCOMPARE(libro.registro(1).campo(Campo::Nombre), u"Ana"_s + QString(37, u' '));
    const Textos mostrados = libro.mostrarActual();
    QCOMPARE(mostrados[std::size_t(Campo::Nombre)], u"Ana"_s);
    QCOMPARE(mostrados[std::size_t(Campo::Edad)], u"9"_s);
    QCOMPARE(QFileInfo(Tercero).size(), 0);
}

void TestLibroRegistros::testGuardarRegistroAtRecord7()
{
    LibroRegistros libro(Tercero);
    QCOMPARE(libro.cargar(), std::nullopt);
    irA(libro, 7);
    const Textos tecleado = textos(u"Ñandú"_s, u"8"_s);
    libro.tomarDatos(tecleado);
    QCOMPARE(libro.guardarRegistro(), std::nullopt);

    const QByteArray esperado = QByteArray(6 * 77, '\0') +
                                "\xD1"
                                "and\xFA" +
                                QByteArray(35, ' ') + "8    " + QByteArray(32, ' ');
    QCOMPARE(fileBytes(Tercero), esperado);
}

void TestLibroRegistros::testGuardarWritesOnlyTheCurrentRecord()
{
    const QByteArray antes = fixture("con_cola.dat");
    QVERIFY(writeFile(Tercero, antes));
    LibroRegistros libro(Tercero);
    QCOMPARE(libro.cargar(), std::nullopt);

    QVERIFY(libro.registroSiguiente(textos(u"cambiado en la tabla"_s)));
    QVERIFY(libro.registroSiguiente(libro.mostrarActual()));
    QVERIFY(libro.registroAnterior(textos(u"guardado"_s)));
    libro.tomarDatos(textos(u"guardado"_s));
    QCOMPARE(libro.guardarRegistro(), std::nullopt);

    const QByteArray esperado = QByteArray(antes).replace(77, 77, registroDe(textos(u"guardado"_s)));
    QCOMPARE(fileBytes(Tercero), esperado);
}

void TestLibroRegistros::testSalirOnANewGrade()
{
    LibroRegistros libro(Tercero);
    QCOMPARE(libro.cargar(), std::nullopt);
    libro.mostrarActual();
    const Textos tecleado = textos(u"Ana"_s, u"9"_s);
    QVERIFY(libro.registroSiguiente(tecleado));
    QVERIFY(libro.registroSiguiente(libro.mostrarActual()));
    QCOMPARE(libro.salir(libro.mostrarActual()), std::nullopt);

    const QByteArray esperado = registroDe(tecleado) + QByteArray(77, ' ') + QByteArray(148 * 77, '\0');
    QCOMPARE(fileBytes(Tercero), esperado);
}

void TestLibroRegistros::testSalirTakesOnlyAnEditedScreen_data()
{
    QTest::addColumn<QByteArray>("antes");
    QTest::addColumn<Textos>("enPantalla");
    QTest::addColumn<QByteArray>("registro3");

    const QByteArray cola = fixture("con_cola.dat");
    const QByteArray tercero = cola.mid(2 * 77, 77);
    const Textos tecleado = textos(u"Luis"_s, u"10"_s);
    QTest::newRow("typing on a blank record is kept") << QByteArray() << tecleado << registroDe(tecleado);
    QTest::newRow("untouched blank record stays NUL") << QByteArray() << Textos() << QByteArray(77, '\0');
    QTest::newRow("typing over a record is kept") << cola << tecleado << registroDe(tecleado);
    QTest::newRow("cleared record becomes spaces") << cola << Textos() << QByteArray(77, ' ');
}

void TestLibroRegistros::testSalirTakesOnlyAnEditedScreen()
{
    QFETCH(QByteArray, antes);
    QFETCH(Textos, enPantalla);
    QFETCH(QByteArray, registro3);

    QVERIFY(writeFile(Tercero, antes));
    LibroRegistros libro(Tercero);
    QCOMPARE(libro.cargar(), std::nullopt);
    irA(libro, 3);
    libro.mostrarActual();
    QCOMPARE(libro.salir(enPantalla), std::nullopt);

    const QByteArray despues = fileBytes(Tercero);
    QCOMPARE(despues.mid(2 * 77, 77), registro3);
    QCOMPARE(despues.size(), std::max<qsizetype>(antes.size(), 11550));
}

void TestLibroRegistros::testSaveAllKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("antes");
    QTest::addColumn<QByteArray>("despues");

    const QByteArray todos = fixture("todos_los_bytes.dat");
    const QByteArray cola = fixture("con_cola.dat");
    const QByteArray uno = fixture("registro1.dat");
    QTest::newRow("all 256 byte values") << todos << todos;
    QTest::newRow("bytes past record 150") << cola << cola;
    QTest::newRow("tail that is only one byte") << todos + "x" << todos + "x";
    QTest::newRow("short file grows to 150 records") << uno << uno + QByteArray(149 * 77, '\0');
    QTest::newRow("file ending inside a record")
        << QByteArray(100, 'a') << QByteArray(100, 'a') + QByteArray(11450, '\0');
}

void TestLibroRegistros::testSaveAllKeepsEveryByte()
{
    QFETCH(QByteArray, antes);
    QFETCH(QByteArray, despues);

    QVERIFY(writeFile(Tercero, antes));
    LibroRegistros libro(Tercero);
    QCOMPARE(libro.cargar(), std::nullopt);
    QCOMPARE(libro.guardarTodo(), std::nullopt);
    QCOMPARE(fileBytes(Tercero), despues);
    // A Guardar Registro keeps the tail as well.
    QCOMPARE(libro.guardarRegistro(), std::nullopt);
    QCOMPARE(fileBytes(Tercero), despues);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{Tercero});
}

void TestLibroRegistros::testRoundTripThroughTheScreen()
{
    // A file the program wrote, shown record by record and taken back each time, is saved byte for byte.
    const QByteArray antes = fixture("con_cola.dat");
    QVERIFY(writeFile(Tercero, antes));
    LibroRegistros libro(Tercero);
    QCOMPARE(libro.cargar(), std::nullopt);
    irA(libro, 150);
    irA(libro, 1);
    libro.tomarDatos(libro.mostrarActual());
    QCOMPARE(libro.guardarRegistro(), std::nullopt);
    QCOMPARE(libro.salir(libro.mostrarActual()), std::nullopt);
    QCOMPARE(fileBytes(Tercero), antes);

    // And again through a fresh record book, as the next start of the program would.
    LibroRegistros otraVez(Tercero);
    QCOMPARE(otraVez.cargar(), std::nullopt);
    irA(otraVez, 150);
    QCOMPARE(otraVez.salir(otraVez.mostrarActual()), std::nullopt);
    QCOMPARE(fileBytes(Tercero), antes);
}

void TestLibroRegistros::testSaveAllKeepsPermissions_data()
{
    QTest::addColumn<int>("permisos");

    QTest::newRow("owner only") << int(QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("group may read") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QTest::newRow("everyone may write") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
}

void TestLibroRegistros::testSaveAllKeepsPermissions()
{
    QFETCH(int, permisos);

    QVERIFY(writeFile(Tercero, fixture("registro1.dat")));
    // setPermissions also sets the matching "user" bits, so compare with what the file reports.
    QVERIFY(QFile::setPermissions(Tercero, QFile::Permissions(permisos)));
    const QFile::Permissions antes = QFile::permissions(Tercero);
    LibroRegistros libro(Tercero);
    QCOMPARE(libro.cargar(), std::nullopt);
    QCOMPARE(libro.guardarTodo(), std::nullopt);
    QCOMPARE(QFile::permissions(Tercero), antes);
    QCOMPARE(QFileInfo(Tercero).size(), 11550);
}

void TestLibroRegistros::testFileSystemRefuses_data()
{
    QTest::addColumn<Preparacion>("preparacion");
    QTest::addColumn<Operacion>("operacion");
    QTest::addColumn<QString>("mensaje");

    const QString esDirectorio = uR"(No se pudo abrir el archivo "TERCERO.dat": es un directorio.)"_s;
    const QString sinPermiso = uR"(No se pudo abrir el archivo "TERCERO.dat": permiso denegado.)"_s;
    const QString noSeCrea = uR"(No se pudo crear el archivo "TERCERO.dat": permiso denegado.)"_s;
    using P = Preparacion;
    using O = Operacion;
    QTest::newRow("load, name taken by a directory") << P::NombreEsDirectorio << O::Cargar << esDirectorio;
    QTest::newRow("save one, name taken by a directory") << P::NombreEsDirectorio << O::GuardarActual << esDirectorio;
    QTest::newRow("save all, name taken by a directory") << P::NombreEsDirectorio << O::GuardarTodo << esDirectorio;
    QTest::newRow("load, read-only directory") << P::CarpetaSoloLectura << O::Cargar << noSeCrea;
    QTest::newRow("save one, read-only directory") << P::CarpetaSoloLectura << O::GuardarActual << noSeCrea;
    QTest::newRow("save all, read-only directory") << P::CarpetaSoloLectura << O::GuardarTodo << noSeCrea;
    // The record is written in place, but a new copy cannot be made beside the file.
    QTest::newRow("save one, read-only directory holding the file")
        << P::CarpetaSoloLecturaConArchivo << O::GuardarActual << QString();
    QTest::newRow("save all, read-only directory holding the file")
        << P::CarpetaSoloLecturaConArchivo << O::GuardarTodo
        << uR"(No se pudo guardar el archivo "TERCERO.dat": permiso denegado.)"_s;
    QTest::newRow("load, unreadable file") << P::ArchivoSinPermisos << O::Cargar << sinPermiso;
    QTest::newRow("save all, unreadable file") << P::ArchivoSinPermisos << O::GuardarTodo << sinPermiso;
    QTest::newRow("save one, read-only file") << P::ArchivoSoloLectura << O::GuardarActual << sinPermiso;
    QTest::newRow("save all, read-only file") << P::ArchivoSoloLectura << O::GuardarTodo << sinPermiso;
}

void TestLibroRegistros::testFileSystemRefuses()
{
    QFETCH(Preparacion, preparacion);
    QFETCH(Operacion, operacion);
    QFETCH(QString, mensaje);

    const QByteArray antes = fixture("registro1.dat");
    // Group and others get the same rights, as the stand-in for root keeps root's groups.
    const auto abierto = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                         QFile::ReadOther | QFile::ExeOther;
    const auto todosEscriben = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                               QFile::ReadOther | QFile::WriteOther;
    QVERIFY(QFile::setPermissions(m_dir->path(), abierto));
    switch (preparacion) {
    case Preparacion::NombreEsDirectorio:
        QVERIFY(QDir().mkdir(Tercero));
        break;
    case Preparacion::CarpetaSoloLectura:
        QVERIFY(QFile::setPermissions(m_dir->path(), abierto & ~QFile::WriteOwner));
        break;
    case Preparacion::CarpetaSoloLecturaConArchivo:
        QVERIFY(writeFile(Tercero, antes));
        QVERIFY(QFile::setPermissions(Tercero, todosEscriben));
        QVERIFY(QFile::setPermissions(m_dir->path(), abierto & ~QFile::WriteOwner));
        break;
    case Preparacion::ArchivoSinPermisos:
        QVERIFY(writeFile(Tercero, antes));
        QVERIFY(QFile::setPermissions(Tercero, QFile::WriteOwner));
        break;
    case Preparacion::ArchivoSoloLectura:
        QVERIFY(writeFile(Tercero, antes));
        QVERIFY(QFile::setPermissions(Tercero, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        break;
    }

    const Textos tecleado = textos(u"Ana"_s, u"9"_s);
    LibroRegistros libro(Tercero);
    libro.tomarDatos(tecleado);
    std::optional<QString> error;
    {
        // A directory is refused to root as well; for the others root's right to ignore permissions must go.
        std::optional<AsNobody> sinPrivilegios;
        if (preparacion != Preparacion::NombreEsDirectorio && !sinPrivilegios.emplace().permissionsChecked())
            QSKIP("running as root without the right to change the effective user: permissions are not checked");
        switch (operacion) {
        case Operacion::Cargar:
            error = libro.cargar();
            break;
        case Operacion::GuardarActual:
            error = libro.guardarRegistro();
            break;
        case Operacion::GuardarTodo:
            error = libro.guardarTodo();
            break;
        }
    }
    QCOMPARE(error.value_or(QString()), mensaje);

    // Whatever the file held before a refusal is still there.
    if (preparacion == Preparacion::CarpetaSoloLecturaConArchivo && operacion == Operacion::GuardarActual) {
        QCOMPARE(fileBytes(Tercero), registroDe(tecleado));
    } else if (preparacion != Preparacion::NombreEsDirectorio && preparacion != Preparacion::CarpetaSoloLectura) {
        QVERIFY(QFile::setPermissions(Tercero, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(fileBytes(Tercero), antes);
    }
    if (preparacion == Preparacion::CarpetaSoloLectura)
        QVERIFY(!QFileInfo::exists(Tercero));
}

void TestLibroRegistros::testInjectedFault_data()
{
    QTest::addColumn<AccesoConFallo::Llamada>("llamada");
    QTest::addColumn<int>("error");
    QTest::addColumn<Operacion>("operacion");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<bool>("registroEscrito");

    using L = AccesoConFallo::Llamada;
    using O = Operacion;
    QTest::newRow("disk full while saving all")
        << L::Write << ENOSPC << O::GuardarTodo
        << uR"(No se pudo escribir el archivo "TERCERO.dat": no queda espacio en el disco.)"_s << false;
    QTest::newRow("replacing the file fails")
        << L::Commit << EIO << O::GuardarTodo
        << uR"(No se pudo guardar el archivo "TERCERO.dat": error de entrada/salida del disco.)"_s << false;
    QTest::newRow("disk full while saving one")
        << L::Write << ENOSPC << O::GuardarActual
        << uR"(No se pudo escribir el archivo "TERCERO.dat": no queda espacio en el disco.)"_s << false;
    QTest::newRow("drive fails to sync one")
        << L::Sync << EIO << O::GuardarActual
        << uR"(No se pudo escribir el archivo "TERCERO.dat": error de entrada/salida del disco.)"_s << true;
    QTest::newRow("drive fails to read")
        << L::Read << EIO << O::Cargar
        << uR"(No se pudo leer el archivo "TERCERO.dat": error de entrada/salida del disco.)"_s << false;
    QTest::newRow("error without a Spanish text")
        << L::Read << EXDEV << O::Cargar
        << uR"(No se pudo leer el archivo "TERCERO.dat": error del sistema número %1.)"_s.arg(EXDEV) << false;
}

void TestLibroRegistros::testInjectedFault()
{
    QFETCH(AccesoConFallo::Llamada, llamada);
    QFETCH(int, error);
    QFETCH(Operacion, operacion);
    QFETCH(QString, mensaje);
    QFETCH(bool, registroEscrito);

    const QByteArray antes = fixture("con_cola.dat");
    QVERIFY(writeFile(Tercero, antes));
    AccesoConFallo acceso(llamada, error);
    LibroRegistros libro(Tercero, acceso);
    std::optional<QString> resultado;
    switch (operacion) {
    case Operacion::Cargar:
        resultado = libro.cargar();
        break;
    case Operacion::GuardarActual:
        QCOMPARE(libro.cargar(), std::nullopt);
        libro.tomarDatos(textos(u"no llega al disco"_s));
        resultado = libro.guardarRegistro();
        break;
    case Operacion::GuardarTodo:
        QCOMPARE(libro.cargar(), std::nullopt);
        libro.tomarDatos(textos(u"no llega al disco"_s));
        resultado = libro.guardarTodo();
        break;
    }
    QCOMPARE(resultado.value_or(u"<sin fallo>"_s), mensaje);
    // The previous file is whole (or, when only the sync failed, holds the one record written in place), and no
    // half-written copy is left beside it.
    const QByteArray despues =
        registroEscrito ? QByteArray(antes).replace(0, 77, registroDe(textos(u"no llega al disco"_s))) : antes;
    QCOMPARE(fileBytes(Tercero), despues);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{Tercero});
}

QTEST_GUILESS_MAIN(TestLibroRegistros)
#include "tst_libro_registros.moc"
