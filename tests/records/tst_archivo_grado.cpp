#include "records/ArchivoGrado.h"

#include "tests/support/GradeFileBytes.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using Campo = RegistroAlumno::Campo;

namespace {

// Counts what reaches the file through the write calls.
class AccesoContado : public FileAccess
{
public:
    qint64 write(QFileDevice& file, const char* data, qint64 size) override
    {
        const qint64 escritos = FileAccess::write(file, data, size);
        m_escritos += std::max<qint64>(escritos, 0);
        return escritos;
    }
    qint64 m_escritos = 0;
};

} // namespace

class TestArchivoGrado : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void testOpeningCreatesAnEmptyFile();
    void testOpeningNeverTruncates();
    void testReadRecord_data();
    void testReadRecord();
    void testWriteRecord_data();
    void testWriteRecord();
    void testGapIsWrittenOut();

private:
    QString ruta() const { return m_dir->filePath(QStringLiteral("TERCERO.dat")); }
    RegistroAlumno alumno() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestArchivoGrado::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

RegistroAlumno TestArchivoGrado::alumno() const
{
    RegistroAlumno registro;
    registro.llenarCampo(Campo::Nombre, u"Ana");
    registro.llenarCampo(Campo::Edad, u"9");
    return registro;
}

void TestArchivoGrado::testOpeningCreatesAnEmptyFile()
{
    ArchivoGrado archivo(ruta());
    QCOMPARE(archivo.abrir(), std::nullopt);
    QVERIFY(archivo.estaVacio());
    archivo.cerrar();
    QVERIFY(QFile::exists(ruta()));
    QCOMPARE(QFileInfo(ruta()).size(), 0);
}

void TestArchivoGrado::testOpeningNeverTruncates()
{
    const QByteArray antes("no es un registro completo");
    QVERIFY(writeFile(ruta(), antes));

    ArchivoGrado archivo(ruta());
    QCOMPARE(archivo.abrir(), std::nullopt);
    QVERIFY(!archivo.estaVacio());
    archivo.cerrar();
    QCOMPARE(fileBytes(ruta()), antes);
}

void TestArchivoGrado::testReadRecord_data()
{
    QTest::addColumn<QByteArray>("enDisco");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QByteArray>("registro");

    const QByteArray uno = fileBytes(QFINDTESTDATA("data/registro1.dat"));
    const QByteArray todos = fileBytes(QFINDTESTDATA("data/todos_los_bytes.dat"));
    QCOMPARE(uno.size(), 77);
    QCOMPARE(todos.size(), 11550);
    const QByteArray blanco(77, '\0');

    QTest::newRow("77-byte file holds record 1") << uno << 1 << uno;
    QTest::newRow("77-byte file, record 2 blank") << uno << 2 << blanco;
    QTest::newRow("77-byte file, record 150 blank") << uno << 150 << blanco;
    QTest::newRow("record partly past the end")
        << QByteArray(100, 'a') << 2 << QByteArray(23, 'a') + QByteArray(54, '\0');
    QTest::newRow("record 1 of a full file") << todos << 1 << todos.first(77);
    QTest::newRow("record 150 of a full file") << todos << 150 << todos.last(77);
    QTest::newRow("bytes past record 150 not read") << todos + QByteArray(200, 'x') << 150 << todos.last(77);
}

void TestArchivoGrado::testReadRecord()
{
    QFETCH(QByteArray, enDisco);
    QFETCH(int, numero);
    QFETCH(QByteArray, registro);

    QVERIFY(writeFile(ruta(), enDisco));
    ArchivoGrado archivo(ruta());
    QCOMPARE(archivo.abrir(), std::nullopt);
    RegistroAlumno leido;
    leido.llenarCampo(Campo::Nombre, u"lo que había antes");
    QCOMPARE(archivo.leer(numero, leido), std::nullopt);
    archivo.cerrar();
    QCOMPARE(leido.aBytes(), registro);
    QCOMPARE(fileBytes(ruta()), enDisco);
}

void TestArchivoGrado::testWriteRecord_data()
{
    QTest::addColumn<QByteArray>("antes");
    QTest::addColumn<int>("numero");
    QTest::addColumn<QByteArray>("despues");

    const QByteArray ana = alumno().aBytes();
    const QByteArray cola = fileBytes(QFINDTESTDATA("data/con_cola.dat"));
    QVERIFY(cola.size() > 11550);

    QTest::newRow("record 7 into an empty file") << QByteArray() << 7 << QByteArray(6 * 77, '\0') + ana;
    QTest::newRow("record 1 into an empty file") << QByteArray() << 1 << ana;
    QTest::newRow("short file filled up with NUL")
        << QByteArray(100, 'a') << 4 << QByteArray(100, 'a') + QByteArray(131, '\0') + ana;
    QTest::newRow("record that overlaps the end") << QByteArray(100, 'a') << 2 << QByteArray(77, 'a') + ana;
    QTest::newRow("in place, the rest untouched")
        << QByteArray(231, 'b') << 2 << QByteArray(77, 'b') + ana + QByteArray(77, 'b');
    QTest::newRow("record 150 before a tail") << cola << 150 << QByteArray(cola).replace(11473, 77, ana);
}

void TestArchivoGrado::testWriteRecord()
{
    QFETCH(QByteArray, antes);
    QFETCH(int, numero);
    QFETCH(QByteArray, despues);

    QVERIFY(writeFile(ruta(), antes));
    ArchivoGrado archivo(ruta());
    QCOMPARE(archivo.abrir(), std::nullopt);
    QCOMPARE(archivo.escribir(numero, alumno()), std::nullopt);
    QCOMPARE(archivo.asegurarEnDisco(), std::nullopt);
    RegistroAlumno leido;
    QCOMPARE(archivo.leer(numero, leido), std::nullopt);
    archivo.cerrar();
    QCOMPARE(leido, alumno());
    QCOMPARE(fileBytes(ruta()), despues);
}

void TestArchivoGrado::testGapIsWrittenOut()
{
    // Skipped records must be real NUL bytes, not a hole left for the file system to fill.
    AccesoContado acceso;
    ArchivoGrado archivo(ruta(), acceso);
    QCOMPARE(archivo.abrir(), std::nullopt);
    QCOMPARE(archivo.escribir(7, alumno()), std::nullopt);
    archivo.cerrar();
    QCOMPARE(acceso.m_escritos, 539);
    QCOMPARE(QFileInfo(ruta()).size(), 539);
}

QTEST_GUILESS_MAIN(TestArchivoGrado)
#include "tst_archivo_grado.moc"
