// Class lists saved as text: the encoding and the separator found, quoted fields split as a spreadsheet would.
#include "class_lists/CsvReader.h"

#include <QTest>

// Each check pairs a _data slot, which fills QTest's table with named rows, with the slot of the
// same name that QTest then runs once per row, reading the row through QFETCH.
class CsvReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void decodeFindsTheEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        // Every letter in these names exists in Latin-1, so toLatin1 loses nothing and the rows
        // below give different bytes for the same expected text.
        const QString names = QString::fromUtf8("Núñez Peña, Álvaro;Çà i Gràcia, Núria\n");
        // The expected text does not start with the mark, so decode must drop the three leading
        // bytes rather than turn them into a character.
        QTest::newRow("UTF-8 with its mark") << QByteArray("\xEF\xBB\xBF") + names.toUtf8() << names;
        QTest::newRow("UTF-8") << names.toUtf8() << names;
        QTest::newRow("Latin-1") << names.toLatin1() << names;
        // The apostrophe and the dash are letters of Windows-1252 that Latin-1 has not.
        QTest::newRow("Windows-1252") << QByteArray("Bou d\x92Ors \x96 Sof\xED"
                                                    "a;\x80\n")
                                      << QString::fromUtf8("Bou d’Ors – Sofía;€\n");
        // Bytes below 128 read alike in every encoding above, so whichever one is chosen must give
        // back the same text.
        QTest::newRow("plain ASCII") << QByteArray("Ruiz, Ana;4A\n") << QStringLiteral("Ruiz, Ana;4A\n");
    }
    void decodeFindsTheEncoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(CsvReader::decode(bytes), text);
    }

    void separatorFoundAmongCommonOnes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("separator");
        // The semicolon is on every line and the comma only inside names, and the semicolon is
        // expected.
        QTest::newRow("semicolon, commas in names") << "Alumno;Unidad\nRuiz, Ana;4A\nPi, Joan;4B\nSanz, Eva;4A\n"
                                                    << QChar(u';');
        // The title line holds a semicolon and the second line is empty, yet the comma is
        // expected, as it is in the header and pupil lines below.
        QTest::newRow("comma, title line above") << "Listado de alumnos; curso 2025-2026\n\nNombre,Apellidos,Grupo\n"
                                                    "Ana,Ruiz,4A\nJoan,Pi,4B\n"
                                                 << QChar(u',');
        QTest::newRow("tab") << "Nom\tCognoms\tGrup\nAna\tRuiz Sanz\t4A\n" << QChar(u'\t');
        // Each line has two pipes, and each pupil line also has one comma.
        QTest::newRow("pipe, commas in names") << "Alumno|Grupo|Sexo\nRuiz, Ana|4A|M\nPi, Joan|4B|H\n" << QChar(u'|');
    }
    void separatorFoundAmongCommonOnes()
    {
        QFETCH(QString, text);
        QFETCH(QChar, separator);
        QCOMPARE(CsvReader::separator(text), separator);
    }

    void parseSplitsFieldsAndRows_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QStringList>>("rows");
        // The last line has no line end and still forms a row, and an empty field between two
        // separators stays as an empty string.
        QTest::newRow("plain, spaces trimmed")
            << " a ; b;c \nd;;e" << QList<QStringList>{{"a", "b", "c"}, {"d", "", "e"}};
        QTest::newRow("Windows line ends") << "a;b\r\nc;d\r\n" << QList<QStringList>{{"a", "b"}, {"c", "d"}};
        // A blank line becomes a row with one empty field, so the third row still stands for the
        // third line.
        QTest::newRow("blank line kept for numbering") << "a\n\nb" << QList<QStringList>{{"a"}, {""}, {"b"}};
        QTest::newRow("separator inside quotes") << "\"Ruiz; Ana\";4A" << QList<QStringList>{{"Ruiz; Ana", "4A"}};
        QTest::newRow("doubled quotes") << "\"Ana \"\"la Peque\"\"\";4A"
                                        << QList<QStringList>{{"Ana \"la Peque\"", "4A"}};
        QTest::newRow("line end inside quotes")
            << "\"Ruiz\nAna\";4A\nPi;4B" << QList<QStringList>{{"Ruiz\nAna", "4A"}, {"Pi", "4B"}};
        // Spaces outside the quotes are dropped and those inside are kept.
        QTest::newRow("spaces around a quoted field") << " \" Ana \" ;4A" << QList<QStringList>{{" Ana ", "4A"}};
        // A quote that does not open a field is an ordinary letter.
        QTest::newRow("quote inside a plain field") << "O\"Neil;4A" << QList<QStringList>{{"O\"Neil", "4A"}};
        // With no closing quote, the separator, the line end and the second line all land in one
        // field.
        QTest::newRow("unclosed quote runs to the end") << "\"Ruiz;4A\nPi" << QList<QStringList>{{"Ruiz;4A\nPi"}};
        // Empty text gives no rows at all, unlike a blank line within text.
        QTest::newRow("empty") << "" << QList<QStringList>{};
    }
    void parseSplitsFieldsAndRows()
    {
        QFETCH(QString, text);
        QFETCH(QList<QStringList>, rows);
        // Every case passes the semicolon, so only the splitting is checked here and finding the
        // separator is tested apart.
        QCOMPARE(CsvReader::parse(text, u';'), rows);
    }
};

QTEST_GUILESS_MAIN(CsvReaderTest)
#include "tst_csv_reader.moc"
