// Finding pupils by name as the teacher types: case, accents and extra spaces do not count.

#include "results/Busqueda.h"

#include <QTest>

class BusquedaTest : public QObject
{
    Q_OBJECT

private slots:
    void queryFindsNamesWhateverTheirAccentsAndCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("found");
        QTest::newRow("jose finds José") << QStringLiteral("José Núñez") << QStringLiteral("jose") << true;
        QTest::newRow("nunez finds Núñez") << QStringLiteral("José Núñez") << QStringLiteral("nunez") << true;
        QTest::newRow("accented query, plain name") << QStringLiteral("Jose Nunez") << QStringLiteral("NÚÑEZ") << true;
        QTest::newRow("capitals") << QStringLiteral("MARÍA PÉREZ") << QStringLiteral("maría") << true;
        QTest::newRow("inside a word") << QStringLiteral("Zoe Ibáñez") << QStringLiteral("bane") << true;
        // The name has two spaces inside and the query one, plus spaces at both ends, yet they
        // match: runs of spaces count as one and the ends do not count.
        QTest::newRow("spaces between words") << QStringLiteral("Ana  Gómez") << QStringLiteral(" ana gomez ") << true;
        QTest::newRow("diaeresis") << QStringLiteral("Agüero") << QStringLiteral("aguero") << true;
        // An empty query finds this name, as it would any other.
        QTest::newRow("empty query") << QStringLiteral("Ana Gómez") << QString() << true;
        QTest::newRow("other name") << QStringLiteral("José Núñez") << QStringLiteral("maria") << false;
        // The folded query must appear as one run of text inside the folded name, so the same
        // words in another order are not found.
        QTest::newRow("letters in another order")
            << QStringLiteral("Ana Gómez") << QStringLiteral("gomez ana") << false;
    }
    // Each row sets only the result's name, so whether coincide finds it turns on the name and the
    // query alone.
    void queryFindsNamesWhateverTheirAccentsAndCase()
    {
        QFETCH(QString, name);
        QFETCH(QString, query);
        QFETCH(bool, found);
        ResultadoAlumno pupil;
        pupil.nombre = name;
        QCOMPARE(coincide(pupil, query), found);
    }

    void keyFoldsCaseAccentsAndSpaces()
    {
        QCOMPARE(claveBusqueda(u"  Núñez  PÉREZ "), QStringLiteral("nunez perez"));
        // Ç loses its cedilla and becomes c, while Ø stays a letter of its own and is only
        // lowered.
        QCOMPARE(claveBusqueda(u"Çelik Øre"), QStringLiteral("celik øre"));
    }
};

QTEST_GUILESS_MAIN(BusquedaTest)
#include "tst_busqueda.moc"
