// A grade screen over a file system that fails: a read-only working folder, a grade file that cannot be read or
// written, a disk that fills. Each time the teacher gets one Spanish message naming the grade file, the program
// ends, and the grade file holds its old bytes, with every record saved before, never part of a new write.
//
// The full disk is a real tmpfs of a few pages, mounted in a mount namespace of this process's own when the system
// lets it; otherwise a disk limit injected through FileAccess, which fails writes the same way.

#include "forms/Dialogs.h"
#include "grade_screen/GradeScreen.h"
#include "tests/support/ProgramFixture.h"

#include "tests/support/GradeFileBytes.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

using Campo = RegistroAlumno::Campo;

namespace {

const QString Archivo = QStringLiteral("TERCERO.dat");
const GradeInstance& Tercero = GradeInstances[2];
constexpr qint64 Pagina = 4096;

// Every field filled, as the screen saves a record, so that stepping over one takes it back unchanged.
QByteArray registroDe(const QString& nombre)
{
    RegistroAlumno registro;
    const QString campos[RegistroAlumno::NumeroCampos]{nombre,
                                                       QStringLiteral("8"),
                                                       QStringLiteral("2.05"),
                                                       QStringLiteral("9.5"),
                                                       QStringLiteral("12"),
                                                       QStringLiteral("8"),
                                                       QStringLiteral("20")};
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        registro.llenarCampo(Campo(i), campos[i]);
    return registro.aBytes();
}

QByteArray archivoDe(int registros)
{
    QByteArray bytes;
    for (int n = 1; n <= registros; ++n)
        bytes += registroDe(QStringLiteral("Alumno %1").arg(n));
    return bytes;
}

QByteArray conRegistro(QByteArray archivo, int numero, const QString& nombre)
{
    return archivo.replace((numero - 1) * RegistroAlumno::Longitud, RegistroAlumno::Longitud, registroDe(nombre));
}

// A disk with room for only so many more bytes. As on a real one, a file's last page is already its own, so
// writing into it always succeeds; what goes past it takes free room, and a write that finds none stops there.
class DiscoLimitado : public FileAccess
{
public:
    void llenar(qint64 libre) { m_libre = libre; }

    qint64 write(QFileDevice& file, const char* data, qint64 size) override
    {
        const qint64 propio = (file.size() + Pagina - 1) / Pagina * Pagina;
        const qint64 nuevo = std::clamp<qint64>(file.pos() + size - propio, 0, size);
        const qint64 cabe = size - std::max<qint64>(nuevo - m_libre, 0);
        m_libre -= std::min(nuevo, m_libre);
        if (cabe == size)
            return FileAccess::write(file, data, size);
        const qint64 escritos = cabe > 0 ? FileAccess::write(file, data, cabe) : 0;
        errno = ENOSPC;
        return escritos > 0 ? escritos : -1;
    }

private:
    qint64 m_libre = std::numeric_limits<qint64>::max();
};

// A real, tiny tmpfs mounted over a folder for as long as this lives.
class DiscoPequeno
{
public:
    // Mounts stay in a namespace of this test's own, so none outlives it whatever happens.
    static bool posible()
    {
        static const bool aislado =
            ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return aislado;
    }

    explicit DiscoPequeno(const QString& carpeta) : m_carpeta(QFile::encodeName(carpeta))
    {
        m_montado =
            ::mount("kevra1-prueba", m_carpeta.constData(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k,mode=0755") == 0;
    }
    ~DiscoPequeno()
    {
        if (m_montado)
            ::umount2(m_carpeta.constData(), MNT_DETACH);
    }
    bool montado() const { return m_montado; }

    // Fills the disk with a file beside the working folder, leaving exactly this many bytes (whole pages) free.
    bool llenar(qint64 libre)
    {
        const QByteArray ruta = m_carpeta + "/relleno";
        const int fd = ::open(ruta.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        const QByteArray pagina(Pagina, 'r');
        qint64 tamano = 0;
        ssize_t escritos = 0;
        while ((escritos = ::write(fd, pagina.constData(), pagina.size())) > 0)
            tamano += escritos;
        const bool lleno = escritos < 0 && errno == ENOSPC && tamano >= libre;
        const bool hecho = lleno && ::ftruncate(fd, tamano - libre) == 0;
        ::close(fd);
        return hecho;
    }

private:
    QByteArray m_carpeta;
    bool m_montado = false;
};

} // namespace

class GradeFaultsTest : public QObject
{
    Q_OBJECT

public:
    enum class Fallo {
        CarpetaSoloLectura,
        ArchivoIlegible,
        ArchivoSoloLectura,
        DiscoLleno,
    };
    Q_ENUM(Fallo)
    // What the teacher does last, when the fault strikes.
    enum class Accion { Abrir, GuardarRegistro, Salir };
    Q_ENUM(Accion)

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void faultEndsTheProgram_data();
    void faultEndsTheProgram();

private:
    void irA(QWidget* pantalla, int numero);
    void teclear(QWidget* pantalla, const QString& nombre);
    static void pulsar(QWidget* pantalla, const char* boton);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_trabajo;
    QString m_anterior;
    QStringList m_mensajes;
    int m_registro = 1;
};

void GradeFaultsTest::initTestCase()
{
    preparePrograms();
    Dialogs::setErrorHook([this](const QString&, const QString& text) { m_mensajes << text; });
}

void GradeFaultsTest::init()
{
    m_mensajes.clear();
    m_registro = 1;
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The working folder lies one level down, so that a small disk can hold the folder and its filling apart.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("disco")));
    m_trabajo = m_dir->filePath(QStringLiteral("disco/trabajo"));
    m_anterior = QDir::currentPath();
}

void GradeFaultsTest::cleanup()
{
    QDir::setCurrent(m_anterior);
    QFile::setPermissions(m_trabajo, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_dir.reset();
}

void GradeFaultsTest::irA(QWidget* pantalla, int numero)
{
    while (m_registro < numero) {
        pulsar(pantalla, "cmdRegSiguiente");
        ++m_registro;
    }
}

void GradeFaultsTest::teclear(QWidget* pantalla, const QString& nombre)
{
    QLineEdit* campo = ProgramFixture::control<QLineEdit>(pantalla, QStringLiteral("txtNombre"));
    campo->setFocus();
    campo->selectAll();
    QTest::keyClicks(campo, nombre);
}

void GradeFaultsTest::pulsar(QWidget* pantalla, const char* boton)
{
    QTest::mouseClick(ProgramFixture::control<QPushButton>(pantalla, QString::fromLatin1(boton)), Qt::LeftButton);
}

void GradeFaultsTest::faultEndsTheProgram_data()
{
    QTest::addColumn<Fallo>("fallo");
    QTest::addColumn<QByteArray>("antes");
    // Where the screen opens, record 5 is saved with "Guardar Registro" before the fault strikes, and must stay.
    QTest::addColumn<Accion>("accion");
    QTest::addColumn<int>("registro");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QByteArray>("despues");

    const auto mensaje = [](const char* verbo, const char* razon) {
        return QStringLiteral("No se pudo %1 el archivo \"TERCERO.dat\": %2.")
            .arg(QLatin1StringView(verbo), QString::fromUtf8(razon));
    };
    const QByteArray lleno = archivoDe(150);
    // 53 records end 15 bytes short of a page boundary: record 54 needs a page the disk no longer has.
    const QByteArray corto = archivoDe(53);
    const QString guardado = QStringLiteral("Guardado antes");

    QTest::newRow("read-only folder, first opening of the grade")
        << Fallo::CarpetaSoloLectura << QByteArray() << Accion::Abrir << 1 << mensaje("crear", "permiso denegado")
        << QByteArray();
    QTest::newRow("folder made read-only, Salir")
        << Fallo::CarpetaSoloLectura << lleno << Accion::Salir << 7 << mensaje("guardar", "permiso denegado")
        << conRegistro(lleno, 5, guardado);
    QTest::newRow("unreadable file, opening the grade")
        << Fallo::ArchivoIlegible << lleno << Accion::Abrir << 1 << mensaje("abrir", "permiso denegado") << lleno;
    QTest::newRow("file made read-only, Guardar Registro")
        << Fallo::ArchivoSoloLectura << lleno << Accion::GuardarRegistro << 7 << mensaje("abrir", "permiso denegado")
        << conRegistro(lleno, 5, guardado);
    QTest::newRow("file made read-only, Salir")
        << Fallo::ArchivoSoloLectura << lleno << Accion::Salir << 7 << mensaje("abrir", "permiso denegado")
        << conRegistro(lleno, 5, guardado);
    QTest::newRow("full disk, Salir") << Fallo::DiscoLleno << lleno << Accion::Salir << 7
                                      << mensaje("escribir", "no queda espacio en el disco")
                                      << conRegistro(lleno, 5, guardado);
    QTest::newRow("full disk, Salir on a grade never saved whole")
        << Fallo::DiscoLleno << corto << Accion::Salir << 7 << mensaje("escribir", "no queda espacio en el disco")
        << conRegistro(corto, 5, guardado);
    QTest::newRow("full disk, Guardar Registro past the end of the file")
        << Fallo::DiscoLleno << corto << Accion::GuardarRegistro << 54
        << mensaje("escribir", "no queda espacio en el disco") << conRegistro(corto, 5, guardado);
}

void GradeFaultsTest::faultEndsTheProgram()
{
    QFETCH(Fallo, fallo);
    QFETCH(QByteArray, antes);
    QFETCH(Accion, accion);
    QFETCH(int, registro);
    QFETCH(QString, mensaje);
    QFETCH(QByteArray, despues);

    // Root passes permission checks, so those faults are met as user "nobody", who keeps root's groups: what it
    // must reach is open to group and others alike.
    const auto abierta = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                         QFile::ReadOther | QFile::ExeOther;
    const auto todosEscriben = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                               QFile::ReadOther | QFile::WriteOther;
    QVERIFY(QFile::setPermissions(m_dir->path(), abierta));
    QVERIFY(QFile::setPermissions(m_dir->filePath(QStringLiteral("disco")), abierta));

    DiscoLimitado limitado;
    std::optional<DiscoPequeno> pequeno;
    if (fallo == Fallo::DiscoLleno && DiscoPequeno::posible()) {
        pequeno.emplace(m_dir->filePath(QStringLiteral("disco")));
        QVERIFY(pequeno->montado());
    }
    QVERIFY(QDir().mkpath(m_trabajo));
    QVERIFY(QFile::setPermissions(m_trabajo, abierta));
    QVERIFY(QDir::setCurrent(m_trabajo));
    if (!antes.isEmpty()) {
        QVERIFY(writeFile(Archivo, antes));
        QVERIFY(QFile::setPermissions(Archivo, todosEscriben));
    }
    // The fault strikes before the grade is opened or, when the screen must open, just before the last action.
    const auto aplicar = [&]() -> bool {
        switch (fallo) {
        case Fallo::CarpetaSoloLectura:
            return QFile::setPermissions(m_trabajo, abierta & ~QFile::WriteOwner);
        case Fallo::ArchivoIlegible:
            return QFile::setPermissions(Archivo, QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
        case Fallo::ArchivoSoloLectura:
            return QFile::setPermissions(Archivo, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        case Fallo::DiscoLleno: {
            // One page left for "Salir": its new copy of the file gets part way before the disk is full.
            const qint64 libre = accion == Accion::Salir ? Pagina : 0;
            if (pequeno)
                return pequeno->llenar(libre);
            limitado.llenar(libre);
            return true;
        }
        }
        return false;
    };
    if (fallo == Fallo::DiscoLleno)
        qInfo(pequeno ? "the disk is a real tmpfs" : "the disk is a limit injected through FileAccess");
    if (accion == Accion::Abrir)
        QVERIFY(aplicar());

    std::optional<AsNobody> sinPrivilegios;
    const auto sinPrivilegiosSiHaceFalta = [&] {
        return fallo == Fallo::DiscoLleno || sinPrivilegios.emplace().permissionsChecked();
    };
    if (!sinPrivilegiosSiHaceFalta())
        QSKIP("running as root without the right to change the effective user: permissions are not checked");

    ProgramFixture programa;
    FileAccess& acceso = pequeno ? FileAccess::local() : limitado;
    std::unique_ptr<GradeScreen> pantalla(GradeScreen::create(Tercero, programa.screens(), acceso));
    if (accion == Accion::Abrir) {
        QCOMPARE(pantalla.get(), nullptr);
    } else {
        QVERIFY(pantalla);
        pantalla->show();
        QApplication::setActiveWindow(pantalla.get());
        irA(pantalla.get(), 5);
        teclear(pantalla.get(), QStringLiteral("Guardado antes"));
        pulsar(pantalla.get(), "cmdGuardarReg");
        QCOMPARE(m_mensajes, QStringList());
        // Only root may change what root owns.
        sinPrivilegios.reset();
        QVERIFY(aplicar());
        QVERIFY(sinPrivilegiosSiHaceFalta());
        irA(pantalla.get(), registro);
        teclear(pantalla.get(), QStringLiteral("Tecleado al final"));
        QVERIFY(!programa.ended());
        pulsar(pantalla.get(), accion == Accion::Salir ? "cmdSalir" : "cmdGuardarReg");
    }
    sinPrivilegios.reset();

    QCOMPARE(m_mensajes, QStringList{mensaje});
    QVERIFY(programa.ended());
    QVERIFY(QFile::setPermissions(m_trabajo, abierta | QFile::WriteOwner));
    if (antes.isEmpty()) {
        QVERIFY(!QFileInfo::exists(Archivo));
    } else {
        QVERIFY(QFile::setPermissions(Archivo, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(fileBytes(Archivo), despues);
    }
    // No half-written copy is left beside the grade file.
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden | QDir::System),
             antes.isEmpty() ? QStringList() : QStringList{Archivo});
}

QTEST_MAIN(GradeFaultsTest)
#include "tst_grade_faults.moc"
