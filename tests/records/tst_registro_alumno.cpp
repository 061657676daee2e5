#include "records/RegistroAlumno.h"

#include <QTest>

using Campo = RegistroAlumno::Campo;
using namespace Qt::StringLiterals;

namespace {

// A record whose Nombre field holds these bytes (the rest of the record NUL).
RegistroAlumno conNombre(const QByteArray& bytesNombre)
{
    QByteArray bytes = bytesNombre;
    bytes.resize(RegistroAlumno::Longitud, '\0');
    return RegistroAlumno::desdeBytes(bytes);
}

QByteArray nombreEnDisco(const RegistroAlumno& registro)
{
    return registro.aBytes().first(40);
}

void tomarLoVisible(RegistroAlumno& registro)
{
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        registro.llenarCampo(Campo(i), registro.textoVisible(Campo(i)));
}

} // namespace

class TestRegistroAlumno : public QObject
{
    Q_OBJECT

private slots:
    void testBlankRecordIsAllNul();
    void testFillField_data();
    void testFillField();
    void testFillingOneFieldLeavesTheOthers();
    void testFilledFromEmptyEntriesIsAllSpaces();
    void testLayoutMatchesFixture();
    void testNanduBytes();
    void testBytesOfAnyLength_data();
    void testBytesOfAnyLength();
    void testEveryByteSurvives();
    void testVisibleText_data();
    void testVisibleText();
    void testShowAndTakeBack_data();
    void testShowAndTakeBack();
    void testAdmiteTexto_data();
    void testAdmiteTexto();
};

void TestRegistroAlumno::testBlankRecordIsAllNul()
{
    const RegistroAlumno blanco;
    QVERIFY(blanco.esBlanco());
    QCOMPARE(blanco.aBytes(), QByteArray(77, '\0'));
    QCOMPARE(blanco.campo(Campo::Nombre), QString(40, QChar(u'\0')));
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        QCOMPARE(blanco.textoVisible(Campo(i)), QString());
}

void TestRegistroAlumno::testFillField_data()
{
    QTest::addColumn<Campo>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("enCampo");

    const QString cuarenta = QStringLiteral("Maria de los Angeles Gutierrez Sandoval ").left(40);
    QVERIFY(cuarenta.size() == 40);
    QTest::newRow("short name padded with spaces") << Campo::Nombre << "Ana"
                                                   << "Ana" + QString(37, u' ');
    QTest::newRow("name of exactly 40 gets no space") << Campo::Nombre << cuarenta << cuarenta;
    QTest::newRow("name of 41 loses its last character") << Campo::Nombre << cuarenta + "Z" << cuarenta;
    QTest::newRow("name of 45 keeps its first 40") << Campo::Nombre << cuarenta + "VWXYZ" << cuarenta;
    QTest::newRow("empty age becomes five spaces") << Campo::Edad << ""
                                                   << "     ";
    QTest::newRow("number kept as typed") << Campo::Resistencia << "2.21"
                                          << "2.21    ";
    QTest::newRow("unvalidated text kept") << Campo::Velocidad << "9,5 s"
                                           << "9,5 s   ";
    QTest::newRow("three-wide field cut") << Campo::Abdominales << "1234"
                                          << "123";
    QTest::newRow("last field full") << Campo::Sentadillas << "0123456789"
                                     << "0123456789";
    QTest::newRow("NUL in the text is an ordinary character")
        << Campo::Lagartijas << QString(QStringLiteral("a") + QChar(u'\0'))
        << QString(QStringLiteral("a") + QChar(u'\0') + u' ');
    QTest::newRow("character outside the code page kept as ?") << Campo::Edad << u"Ā1"_s << "?1   ";
    QTest::newRow("pair of surrogates is one character") << Campo::Edad << u"1😀2345"_s << "1?234";
}

void TestRegistroAlumno::testFillField()
{
    QFETCH(Campo, campo);
    QFETCH(QString, texto);
    QFETCH(QString, enCampo);

    RegistroAlumno registro;
    registro.llenarCampo(campo, texto);
    QCOMPARE(registro.campo(campo), enCampo);
    QCOMPARE(registro.campo(campo).size(), RegistroAlumno::anchura(campo));
}

void TestRegistroAlumno::testFillingOneFieldLeavesTheOthers()
{
    RegistroAlumno registro;
    registro.llenarCampo(Campo::Edad, u"9");
    QCOMPARE(registro.aBytes(), QByteArray(40, '\0') + "9    " + QByteArray(32, '\0'));

    registro.llenarCampo(Campo::Sentadillas, u"20");
    registro.llenarCampo(Campo::Edad, u"10");
    QCOMPARE(registro.aBytes(), QByteArray(40, '\0') + "10   " + QByteArray(22, '\0') + "20        ");
}

void TestRegistroAlumno::testFilledFromEmptyEntriesIsAllSpaces()
{
    RegistroAlumno registro;
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        registro.llenarCampo(Campo(i), QString());
    QCOMPARE(registro.aBytes(), QByteArray(77, ' '));
    QVERIFY(!registro.esBlanco());
}

void TestRegistroAlumno::testLayoutMatchesFixture()
{
    const QString ruta = QFINDTESTDATA("data/registro1.dat");
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    const QByteArray esperado = archivo.readAll();
    QCOMPARE(esperado.size(), 77);

    RegistroAlumno registro;
    registro.llenarCampo(Campo::Nombre, u"Ñandú Pérez");
    registro.llenarCampo(Campo::Edad, u"9");
    registro.llenarCampo(Campo::Resistencia, u"2.21");
    registro.llenarCampo(Campo::Velocidad, u"9.5");
    registro.llenarCampo(Campo::Abdominales, u"12");
    registro.llenarCampo(Campo::Lagartijas, u"8");
    registro.llenarCampo(Campo::Sentadillas, u"20");
    QCOMPARE(registro.aBytes(), esperado);
    QCOMPARE(RegistroAlumno::desdeBytes(esperado), registro);
}

void TestRegistroAlumno::testNanduBytes()
{
    RegistroAlumno registro;
    registro.llenarCampo(Campo::Nombre, u"Ñandú");
    QCOMPARE(nombreEnDisco(registro), QByteArray("\xD1\x61\x6E\x64\xFA") + QByteArray(35, ' '));
}

void TestRegistroAlumno::testBytesOfAnyLength_data()
{
    QTest::addColumn<QByteArray>("entrada");
    QTest::addColumn<QByteArray>("registro");

    const QByteArray largo = QByteArray(77, 'x') + "sobra";
    QTest::newRow("none") << QByteArray() << QByteArray(77, '\0');
    QTest::newRow("short, missing bytes are NUL") << QByteArray("abc") << QByteArray("abc") + QByteArray(74, '\0');
    QTest::newRow("longer, the rest ignored") << largo << QByteArray(77, 'x');
}

void TestRegistroAlumno::testBytesOfAnyLength()
{
    QFETCH(QByteArray, entrada);
    QFETCH(QByteArray, registro);

    QCOMPARE(RegistroAlumno::desdeBytes(entrada).aBytes(), registro);
}

void TestRegistroAlumno::testEveryByteSurvives()
{
    // Four records hold all 256 values, each at a different place in a field than in the record before.
    for (int desde = 0; desde < 256; desde += 77) {
        QByteArray bytes(77, '\0');
        for (int i = 0; i < 77; ++i)
            bytes[i] = char((desde + i) % 256);
        QCOMPARE(RegistroAlumno::desdeBytes(bytes).aBytes(), bytes);
    }
}

void TestRegistroAlumno::testVisibleText_data()
{
    QTest::addColumn<QByteArray>("bytesNombre");
    QTest::addColumn<QString>("visible");

    QTest::newRow("padded name shows without its spaces") << QByteArray("Ana") + QByteArray(37, ' ') << "Ana";
    QTest::newRow("never filled") << QByteArray() << "";
    QTest::newRow("only spaces") << QByteArray(40, ' ') << "";
    QTest::newRow("NUL ends the text") << QByteArray("ab\0cd", 5) << "ab";
    QTest::newRow("spaces before a NUL go too") << QByteArray("ab  \0xy", 7) << "ab";
    QTest::newRow("starts with NUL") << QByteArray("\0abc", 4) << "";
    QTest::newRow("leading and inner spaces stay") << QByteArray("  a  b   ") << "  a  b";
    QTest::newRow("no-break space is not padding") << QByteArray("ab\xA0") << u"ab\u00A0"_s;
    QTest::newRow("full field") << QByteArray(40, 'n') << QString(40, u'n');
}

void TestRegistroAlumno::testVisibleText()
{
    QFETCH(QByteArray, bytesNombre);
    QFETCH(QString, visible);

    const RegistroAlumno registro = conNombre(bytesNombre);
    QCOMPARE(registro.textoVisible(Campo::Nombre), visible);
    QCOMPARE(registro.campo(Campo::Nombre).size(), 40);
}

void TestRegistroAlumno::testShowAndTakeBack_data()
{
    QTest::addColumn<QByteArray>("antes");
    QTest::addColumn<QByteArray>("despues");

    const QByteArray escrito = QByteArray("Ana") + QByteArray(37, ' ');
    QTest::newRow("written by the program, unchanged") << escrito << escrito;
    QTest::newRow("leading spaces unchanged")
        << QByteArray("   Luis") + QByteArray(33, ' ') << QByteArray("   Luis") + QByteArray(33, ' ');
    QTest::newRow("from the first NUL on, spaces")
        << QByteArray("ab\0cd", 5) + QByteArray(35, 'z') << QByteArray("ab") + QByteArray(38, ' ');
    QTest::newRow("never filled becomes spaces") << QByteArray(40, '\0') << QByteArray(40, ' ');
}

void TestRegistroAlumno::testShowAndTakeBack()
{
    QFETCH(QByteArray, antes);
    QFETCH(QByteArray, despues);

    RegistroAlumno registro = conNombre(antes);
    tomarLoVisible(registro);
    QCOMPARE(nombreEnDisco(registro), despues);
}

void TestRegistroAlumno::testAdmiteTexto_data()
{
    QTest::addColumn<Campo>("campo");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("admitido");

    QTest::newRow("empty") << Campo::Nombre << "" << true;
    QTest::newRow("name of 40") << Campo::Nombre << QString(40, u'a') << true;
    QTest::newRow("name of 41") << Campo::Nombre << QString(41, u'a') << false;
    QTest::newRow("sit-ups of 3") << Campo::Abdominales << "123" << true;
    QTest::newRow("sit-ups of 4") << Campo::Abdominales << "1234" << false;
    QTest::newRow("squats of 10") << Campo::Sentadillas << "1234567890" << true;
    QTest::newRow("Spanish letters") << Campo::Nombre << u"Muñoz Ibáñez"_s << true;
    QTest::newRow("outside the code page") << Campo::Nombre << u"Łukasz"_s << false;
    QTest::newRow("emoji") << Campo::Edad << u"😀"_s << false;
}

void TestRegistroAlumno::testAdmiteTexto()
{
    QFETCH(Campo, campo);
    QFETCH(QString, texto);
    QFETCH(bool, admitido);

    QCOMPARE(RegistroAlumno::admiteTexto(campo, texto), admitido);
}

QTEST_GUILESS_MAIN(TestRegistroAlumno)
#include "tst_registro_alumno.moc"
