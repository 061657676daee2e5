/*
 * Tests the Windows1252 codec. decode turns each byte into exactly one character, including the
 * five undefined bytes, which become the C1 control of the same number. encode reverses decode and
 * writes one '?' for each character it cannot hold. canEncode refuses lookalikes a best-fit
 * mapping would fold, and closest rewrites text into the nearest form that encodes, reporting what
 * it had to drop.
 */
#include "records/Windows1252.h"

#include <QTest>

class Windows1252Test : public QObject
{
    Q_OBJECT

private slots:
    void everyByteRoundTrips();
    void byteMeaning_data();
    void byteMeaning();
    void canEncode_data();
    void canEncode();
    void encodeReplacesWhatCannotBeStored_data();
    void encodeReplacesWhatCannotBeStored();
    void closestKeepsWhatTheCodePageHolds_data();
    void closestKeepsWhatTheCodePageHolds();
};

// All 256 byte values must decode to 256 characters, each encodable and each encoding back to its
// own byte, one at a time and as a whole string.
void Windows1252Test::everyByteRoundTrips()
{
    QByteArray allBytes(256, '\0');
    for (int b = 0; b < 256; ++b)
        allBytes[b] = char(b);

    const QString text = Windows1252::decode(allBytes);
    QCOMPARE(text.size(), 256);
    for (int b = 0; b < 256; ++b) {
        // On failure, the message names the byte in hex.
        QVERIFY2(Windows1252::canEncode(char32_t(text[b].unicode())), qPrintable(QString::number(b, 16)));
        QCOMPARE(Windows1252::encode(text.mid(b, 1)), allBytes.mid(b, 1));
    }
    QCOMPARE(Windows1252::encode(text), allBytes);
}

// 0x80 decodes to the euro sign, while the five bytes the code page leaves undefined decode to the
// control character of the same number.
void Windows1252Test::byteMeaning_data()
{
    QTest::addColumn<uchar>("byte");
    QTest::addColumn<char32_t>("character");

    QTest::newRow("NUL stays NUL") << uchar(0x00) << char32_t(0x0000);
    QTest::newRow("euro") << uchar(0x80) << char32_t(0x20AC);
    QTest::newRow("undefined 0x81") << uchar(0x81) << char32_t(0x0081);
    QTest::newRow("undefined 0x8D") << uchar(0x8D) << char32_t(0x008D);
    QTest::newRow("undefined 0x8F") << uchar(0x8F) << char32_t(0x008F);
    QTest::newRow("undefined 0x90") << uchar(0x90) << char32_t(0x0090);
    QTest::newRow("undefined 0x9D") << uchar(0x9D) << char32_t(0x009D);
    QTest::newRow("N tilde") << uchar(0xD1) << char32_t(U'Ñ');
    QTest::newRow("n tilde") << uchar(0xF1) << char32_t(U'ñ');
    QTest::newRow("y diaeresis") << uchar(0xFF) << char32_t(U'ÿ');
}

void Windows1252Test::byteMeaning()
{
    QFETCH(uchar, byte);
    QFETCH(char32_t, character);

    const QByteArray bytes(1, char(byte));
    const QString text = Windows1252::decode(bytes);
    QCOMPARE(text.size(), 1);
    QCOMPARE(char32_t(text[0].unicode()), character);
    // Encoding the decoded character must give back the original byte.
    QCOMPARE(Windows1252::encode(text), bytes);
}

// canEncode is true only for characters decode can produce. U+0080 is refused because its byte
// already means the euro, while U+008F is accepted as the character of an undefined byte.
void Windows1252Test::canEncode_data()
{
    QTest::addColumn<char32_t>("character");
    QTest::addColumn<bool>("encodable");

    QTest::newRow("letter") << char32_t(U'A') << true;
    QTest::newRow("NUL") << char32_t(0) << true;
    QTest::newRow("a acute") << char32_t(U'á') << true;
    QTest::newRow("euro") << char32_t(U'€') << true;
    QTest::newRow("kin of an undefined byte") << char32_t(0x008F) << true;
    QTest::newRow("C1 control 0x80 (its byte is the euro)") << char32_t(0x0080) << false;
    QTest::newRow("A macron") << char32_t(0x0100) << false;
    // A best-fit mapping would store these as 'A' and '/', which read back as different characters.
    QTest::newRow("fullwidth A") << char32_t(0xFF21) << false;
    QTest::newRow("division slash") << char32_t(0x2215) << false;
    QTest::newRow("hiragana") << char32_t(0x3042) << false;
    QTest::newRow("emoji") << char32_t(0x1F600) << false;
    // Surrogate halves and values past U+10FFFF are not characters, so they are refused.
    QTest::newRow("surrogate half") << char32_t(0xD800) << false;
    QTest::newRow("beyond Unicode") << char32_t(0x110000) << false;
}

void Windows1252Test::canEncode()
{
    QFETCH(char32_t, character);
    QFETCH(bool, encodable);

    QCOMPARE(Windows1252::canEncode(character), encodable);
}

// encode writes one '?' per character it cannot store, counting a surrogate pair as one character
// and a lone surrogate as one as well. canEncode on the whole text is true only when no '?' was
// needed.
void Windows1252Test::encodeReplacesWhatCannotBeStored_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("encodable");

    QTest::newRow("storable") << QStringLiteral(u"Peña €5")
                              << QByteArray("Pe\xF1"
                                            "a \x80"
                                            "5")
                              << true;
    QTest::newRow("empty") << QString() << QByteArray() << true;
    QTest::newRow("outside the code page") << QStringLiteral(u"aĀb") << QByteArray("a?b") << false;
    QTest::newRow("pair of surrogates is one character") << QStringLiteral(u"x😀y") << QByteArray("x?y") << false;
    QTest::newRow("lone surrogate") << (QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")) << QByteArray("a?b")
                                    << false;
}

void Windows1252Test::encodeReplacesWhatCannotBeStored()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, encodable);

    QCOMPARE(Windows1252::encode(text), bytes);
    QCOMPARE(Windows1252::canEncode(text), encodable);
}

// closest composes decomposed accents and drops marks the code page lacks. It maps letters without
// a decomposition and typographic forms to plain ones, and removes characters with no near form,
// listing those in unrepresentable.
void Windows1252Test::closestKeepsWhatTheCodePageHolds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("closest");
    QTest::addColumn<QString>("unrepresentable");

    QTest::newRow("all held") << QStringLiteral(u"Núñez Çà, Zoë") << QStringLiteral(u"Núñez Çà, Zoë") << QString();
    QTest::newRow("decomposed accents composed")
        << QStringLiteral(u"Jose\u0301") << QStringLiteral(u"José") << QString();
    QTest::newRow("marks the code page lacks")
        << QStringLiteral(u"Ștefan Bălan Dvořák") << QStringLiteral(u"Stefan Balan Dvorák") << QString();
    QTest::newRow("the marks it holds kept") << QStringLiteral(u"ǘ") << QStringLiteral(u"ü") << QString();
    QTest::newRow("letters without a decomposition")
        << QStringLiteral(u"Łukasz Wałęsa, Đorđe") << QStringLiteral(u"Lukasz Walesa, Dorde") << QString();
    QTest::newRow("typographic forms") << QStringLiteral(u"ﬁlomena O\u02BCNeill") << QStringLiteral(u"filomena O'Neill")
                                       << QString();
    QTest::newRow("another script") << QStringLiteral(u"王, 小明") << QStringLiteral(u", ")
                                    << QStringLiteral(u"王小明");
    // "Иван Иванов" has ten letters but five distinct ones, listed once each in the order first
    // met: И, в, а, н, о. Only the space is left in the text.
    QTest::newRow("each character once") << QStringLiteral(u"Иван Иванов") << QStringLiteral(u" ")
                                         << QStringLiteral(u"Ивано");
}

void Windows1252Test::closestKeepsWhatTheCodePageHolds()
{
    QFETCH(QString, text);
    QFETCH(QString, closest);
    QFETCH(QString, unrepresentable);

    const Windows1252::Closest found = Windows1252::closest(text);
    QCOMPARE(found.text, closest);
    QCOMPARE(found.unrepresentable, unrepresentable);
    // Whatever closest keeps must pass canEncode, so it can be stored without any '?'.
    QVERIFY(Windows1252::canEncode(found.text));
}

QTEST_GUILESS_MAIN(Windows1252Test)
#include "tst_windows1252.moc"
