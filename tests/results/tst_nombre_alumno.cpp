// Whether two names are one pupil's, the rule every part of the program shares.

#include "results/NombreAlumno.h"

#include <QTest>

class NombreAlumnoTest : public QObject
{
    Q_OBJECT

private slots:
    void namesAreOnePupilsOnlyWhenCloseEnough_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("case") << "álvaro Ruiz"
                              << "Álvaro Ruiz" << true;
        QTest::newRow("accents and ñ") << "Jose Nunez"
                                       << "José Núñez" << true;
        QTest::newRow("spaces") << "  María  José Pérez "
                                << "María José Pérez" << true;
        QTest::newRow("decomposed accent") << QStringLiteral("Jose\u0301 Lo\u0301pez") << "José López" << true;
        QTest::newRow("one letter") << "Luis Ortega"
                                    << "Luis Ortego" << true;
        QTest::newRow("one letter missing") << "Luis Ortega"
                                            << "Luis Orteg" << true;
        QTest::newRow("two letters, long name") << "Sebastián Hernández"
                                                << "Sebastian Fernandes" << true;
        QTest::newRow("neighbours swapped") << "Marta Gómez"
                                            << "Mrata Gómez" << true;
        QTest::newRow("three letters") << "Luis Ortega"
                                       << "Luis Ortiz" << false;
        QTest::newRow("two letters, short name") << "Ana Ruiz"
                                                 << "Eva Ruiz" << false;
        QTest::newRow("short names, one letter") << "Ana"
                                                 << "Eva" << false;
        QTest::newRow("another pupil") << "José Núñez"
                                       << "Pedro Sanz" << false;
        QTest::newRow("empty is nobody") << ""
                                         << "" << false;
        QTest::newRow("spaces are nobody") << "   "
                                           << "   " << false;
    }
    void namesAreOnePupilsOnlyWhenCloseEnough()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(NombreAlumno::mismoAlumno(a, b), same);
        QCOMPARE(NombreAlumno::mismoAlumno(b, a), same);
    }
};

QTEST_GUILESS_MAIN(NombreAlumnoTest)
#include "tst_nombre_alumno.moc"
