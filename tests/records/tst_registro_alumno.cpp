/*
 * Tests RegistroAlumno, a fixed 77-byte student record of seven fields stored one byte per
 * character. Filling a field pads it with spaces, cuts it to the field's width, and writes '?' for
 * a character outside the code page. Bytes read from disk come back out unchanged whatever they
 * hold. textoVisible hides trailing padding and anything from the first NUL on. admiteTexto
 * accepts only text that filling would store without cutting it or writing '?'.
 */
#include "records/RegistroAlumno.h"

#include <QTest>

using Campo = RegistroAlumno::Campo;
using namespace Qt::StringLiterals;

namespace {

// A record whose Nombre field holds these bytes (the rest of the record NUL).
RegistroAlumno withNameBytes(const QByteArray& nameBytes)
{
    QByteArray bytes = nameBytes;
    // Every byte past the given name bytes is NUL, so only Nombre differs from a blank record.
    bytes.resize(RegistroAlumno::Longitud, '\0');
    return RegistroAlumno::desdeBytes(bytes);
}

// Nombre is the first field and is 40 bytes wide, so the first 40 bytes of the record are the name
// as stored.
QByteArray nameOnDisk(const RegistroAlumno& registro)
{
    return registro.aBytes().first(40);
}

// Refills each field with what textoVisible shows. Filling pads with spaces, so trailing padding,
// a NUL and anything hidden after it all come back as spaces.
void takeBackWhatIsVisible(RegistroAlumno& registro)
{
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        registro.llenarCampo(Campo(i), registro.textoVisible(Campo(i)));
}

} // namespace

class RegistroAlumnoTest : public QObject
{
    Q_OBJECT

private slots:
    void blankRecordIsAllNul();
    void fillField_data();
    void fillField();
    void fillingOneFieldLeavesTheOthers();
    void filledFromEmptyEntriesIsAllSpaces();
    void layoutMatchesFixture();
    void spanishLettersTakeOneByteEach();
    void bytesOfAnyLength_data();
    void bytesOfAnyLength();
    void everyByteSurvives();
    void visibleText_data();
    void visibleText();
    void showAndTakeBack_data();
    void showAndTakeBack();
    void admiteTextoChecksWidthAndCodePage_data();
    void admiteTextoChecksWidthAndCodePage();
};

// A default record is 77 NUL bytes. campo returns those NULs as characters, while textoVisible
// returns empty text because a NUL ends what is visible.
void RegistroAlumnoTest::blankRecordIsAllNul()
{
    const RegistroAlumno blank;
    QVERIFY(blank.esBlanco());
    QCOMPARE(blank.aBytes(), QByteArray(77, '\0'));
    QCOMPARE(blank.campo(Campo::Nombre), QString(40, QChar(u'\0')));
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        QCOMPARE(blank.textoVisible(Campo(i)), QString());
}

// The rows fix the widths in field order: Nombre 40, Edad 5, Resistencia 8, Velocidad 8,
// Abdominales 3, Lagartijas 3 and Sentadillas 10, which add up to 77.
void RegistroAlumnoTest::fillField_data()
{
    QTest::addColumn<Campo>("campo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("inField");

    // The literal is 40 characters including its final space, which the QVERIFY guards, so
    // appending to it always overflows the field.
    const QString forty = QStringLiteral("Maria de los Angeles Gutierrez Sandoval ").left(40);
    QVERIFY(forty.size() == 40);
    QTest::newRow("short name padded with spaces") << Campo::Nombre << "Ana"
                                                   << "Ana" + QString(37, u' ');
    QTest::newRow("name of exactly 40 gets no space") << Campo::Nombre << forty << forty;
    QTest::newRow("name of 41 loses its last character") << Campo::Nombre << forty + "Z" << forty;
    QTest::newRow("name of 45 keeps its first 40") << Campo::Nombre << forty + "VWXYZ" << forty;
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
    // NUL is stored like any other character: the three-wide field holds 'a', NUL and one space of
    // padding. Only textoVisible treats NUL as an end.
    QTest::newRow("NUL in the text is an ordinary character")
        << Campo::Lagartijas << QString(QStringLiteral("a") + QChar(u'\0'))
        << QString(QStringLiteral("a") + QChar(u'\0') + u' ');
    QTest::newRow("character outside the code page kept as ?") << Campo::Edad << u"Ā1"_s << "?1   ";
    // The emoji is two UTF-16 units but costs one '?'. "1😀2345" becomes 1, ?, 2, 3, 4, 5, and the
    // five-wide Edad cuts it to "1?234".
    QTest::newRow("pair of surrogates is one character") << Campo::Edad << u"1😀2345"_s << "1?234";
}

void RegistroAlumnoTest::fillField()
{
    QFETCH(Campo, campo);
    QFETCH(QString, text);
    QFETCH(QString, inField);

    RegistroAlumno registro;
    registro.llenarCampo(campo, text);
    QCOMPARE(registro.campo(campo), inField);
    // For every row, campo returns exactly the field's width, whether the text was padded or cut.
    QCOMPARE(registro.campo(campo).size(), RegistroAlumno::anchura(campo));
}

// Filling writes only its own field: Edad takes bytes 40 to 44 and the rest stay NUL. Refilling
// Edad with a shorter value rewrites all five bytes, and Sentadillas lands in the last ten bytes
// after a 22-byte gap.
void RegistroAlumnoTest::fillingOneFieldLeavesTheOthers()
{
    RegistroAlumno registro;
    registro.llenarCampo(Campo::Edad, u"9");
    QCOMPARE(registro.aBytes(), QByteArray(40, '\0') + "9    " + QByteArray(32, '\0'));

    registro.llenarCampo(Campo::Sentadillas, u"20");
    registro.llenarCampo(Campo::Edad, u"10");
    QCOMPARE(registro.aBytes(), QByteArray(40, '\0') + "10   " + QByteArray(22, '\0') + "20        ");
}

// Empty text still writes its full width of spaces. A record with every field filled empty is
// therefore 77 spaces and not blank, since blankness depends on never-filled NUL bytes.
void RegistroAlumnoTest::filledFromEmptyEntriesIsAllSpaces()
{
    RegistroAlumno registro;
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        registro.llenarCampo(Campo(i), QString());
    QCOMPARE(registro.aBytes(), QByteArray(77, ' '));
    QVERIFY(!registro.esBlanco());
}

// Checks the layout against a 77-byte file in the test data both ways. aBytes must match the file,
// and desdeBytes of the file must equal the filled record.
void RegistroAlumnoTest::layoutMatchesFixture()
{
    const QString path = QFINDTESTDATA("data/registro1.dat");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray expected = file.readAll();
    QCOMPARE(expected.size(), 77);

    RegistroAlumno registro;
    registro.llenarCampo(Campo::Nombre, u"Ñandú Pérez");
    registro.llenarCampo(Campo::Edad, u"9");
    registro.llenarCampo(Campo::Resistencia, u"2.21");
    registro.llenarCampo(Campo::Velocidad, u"9.5");
    registro.llenarCampo(Campo::Abdominales, u"12");
    registro.llenarCampo(Campo::Lagartijas, u"8");
    registro.llenarCampo(Campo::Sentadillas, u"20");
    QCOMPARE(registro.aBytes(), expected);
    QCOMPARE(RegistroAlumno::desdeBytes(expected), registro);
}

void RegistroAlumnoTest::spanishLettersTakeOneByteEach()
{
    RegistroAlumno registro;
    registro.llenarCampo(Campo::Nombre, u"Ñandú");
    // Ñ and ú each take one byte, so the five-letter name takes five bytes and 35 spaces pad it to
    // 40.
    QCOMPARE(nameOnDisk(registro), QByteArray("\xD1\x61\x6E\x64\xFA") + QByteArray(35, ' '));
}

// desdeBytes accepts input of any length, adding NUL bytes up to 77 and ignoring anything past 77.
void RegistroAlumnoTest::bytesOfAnyLength_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray tooLong = QByteArray(77, 'x') + "sobra";
    QTest::newRow("none") << QByteArray() << QByteArray(77, '\0');
    QTest::newRow("short, missing bytes are NUL") << QByteArray("abc") << QByteArray("abc") + QByteArray(74, '\0');
    QTest::newRow("longer, the rest ignored") << tooLong << QByteArray(77, 'x');
}

void RegistroAlumnoTest::bytesOfAnyLength()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);

    QCOMPARE(RegistroAlumno::desdeBytes(input).aBytes(), expected);
}

void RegistroAlumnoTest::everyByteSurvives()
{
    // Four records hold all 256 values, each at a different place in a field than in the record before.
    for (int from = 0; from < 256; from += 77) {
        QByteArray bytes(77, '\0');
        // Values run on from where the last record stopped. The fourth record starts at 231 and
        // wraps past 255 to 0, so some values repeat but none is missed.
        for (int i = 0; i < 77; ++i)
            bytes[i] = char((from + i) % 256);
        // desdeBytes followed by aBytes must give back every byte unchanged, NULs and high bytes
        // included.
        QCOMPARE(RegistroAlumno::desdeBytes(bytes).aBytes(), bytes);
    }
}

// Worked example: for "ab  \0xy" the NUL ends the text at "ab  ", and the two trailing spaces are
// then dropped, leaving "ab". Leading spaces, inner spaces and a no-break space are kept.
void RegistroAlumnoTest::visibleText_data()
{
    QTest::addColumn<QByteArray>("nameBytes");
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

void RegistroAlumnoTest::visibleText()
{
    QFETCH(QByteArray, nameBytes);
    QFETCH(QString, visible);

    const RegistroAlumno registro = withNameBytes(nameBytes);
    QCOMPARE(registro.textoVisible(Campo::Nombre), visible);
    // The visible text may be shorter, but campo still returns all 40 characters of the field.
    QCOMPARE(registro.campo(Campo::Nombre).size(), 40);
}

// Showing a field and filling it back rewrites it. Text the program wrote comes back byte for
// byte, but "ab\0cd" followed by 35 'z' becomes "ab" and 38 spaces, because the NUL and everything
// after it turn into padding.
void RegistroAlumnoTest::showAndTakeBack_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QByteArray written = QByteArray("Ana") + QByteArray(37, ' ');
    QTest::newRow("written by the program, unchanged") << written << written;
    QTest::newRow("leading spaces unchanged")
        << QByteArray("   Luis") + QByteArray(33, ' ') << QByteArray("   Luis") + QByteArray(33, ' ');
    QTest::newRow("from the first NUL on, spaces")
        << QByteArray("ab\0cd", 5) + QByteArray(35, 'z') << QByteArray("ab") + QByteArray(38, ' ');
    QTest::newRow("never filled becomes spaces") << QByteArray(40, '\0') << QByteArray(40, ' ');
}

void RegistroAlumnoTest::showAndTakeBack()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    RegistroAlumno registro = withNameBytes(before);
    takeBackWhatIsVisible(registro);
    QCOMPARE(nameOnDisk(registro), after);
}

void RegistroAlumnoTest::admiteTextoChecksWidthAndCodePage_data()
{
    QTest::addColumn<Campo>("campo");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("empty") << Campo::Nombre << "" << true;
    QTest::newRow("name of 40") << Campo::Nombre << QString(40, u'a') << true;
    QTest::newRow("name of 41") << Campo::Nombre << QString(41, u'a') << false;
    QTest::newRow("sit-ups of 3") << Campo::Abdominales << "123" << true;
    QTest::newRow("sit-ups of 4") << Campo::Abdominales << "1234" << false;
    QTest::newRow("squats of 10") << Campo::Sentadillas << "1234567890" << true;
    QTest::newRow("Spanish letters") << Campo::Nombre << u"Muñoz Ibáñez"_s << true;
    QTest::newRow("outside the code page") << Campo::Nombre << u"Łukasz"_s << false;
    // The emoji is two UTF-16 units and would fit Edad's five, so it is refused for lying outside
    // the code page, not for width.
    QTest::newRow("emoji") << Campo::Edad << u"😀"_s << false;
}

void RegistroAlumnoTest::admiteTextoChecksWidthAndCodePage()
{
    QFETCH(Campo, campo);
    QFETCH(QString, text);
    QFETCH(bool, accepted);

    QCOMPARE(RegistroAlumno::admiteTexto(campo, text), accepted);
}

QTEST_GUILESS_MAIN(RegistroAlumnoTest)
#include "tst_registro_alumno.moc"
