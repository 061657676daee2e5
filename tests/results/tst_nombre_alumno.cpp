// Whether two names are one pupil's and two pupils one, the rule every part of the program shares.

#include "results/Identificador.h"
#include "results/NombreAlumno.h"

#include <QTest>

// Tests the rule for whether two pupil names or two pupil identities belong to one child, and how
// identifiers are classified by their form. NombreAlumno::mismoAlumno is checked on names alone,
// NombreAlumno::comparar on names together with sex, birth date and identifier, and
// Identificador::tipo on the written form of an identifier. Each comparison is asserted in both
// argument orders, so the rule must not depend on which side is the list and which the history.
// Both enums are registered as metatypes so that QFETCH can carry them as test columns.
Q_DECLARE_METATYPE(NombreAlumno::Coincidencia)
Q_DECLARE_METATYPE(Identificador::Tipo)

class NombreAlumnoTest : public QObject
{
    Q_OBJECT

private slots:
    // The rows tolerate differences in case, accents, ñ, spacing and decomposed accents, plus a
    // small number of edited letters. Two edits are accepted only in long names. A swap of
    // neighbouring letters is accepted in a surname but not in a short given name. Names that
    // differ only in the given name, as twins' names do, are refused. The order "Surnames, Given"
    // equals "Given Surnames". Empty or blank names never match, not even each other.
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
        // One substituted letter in the surname is still the same pupil.
        QTest::newRow("one letter") << "Luis Ortega"
                                    << "Luis Ortego" << true;
        QTest::newRow("one letter missing") << "Luis Ortega"
                                            << "Luis Orteg" << true;
        // After accents fold, H/F and z/s are two letter changes, which this long name absorbs.
        QTest::newRow("two letters, long name") << "Sebastián Hernández"
                                                << "Sebastian Fernandes" << true;
        QTest::newRow("neighbours swapped in a surname") << "Marta Gómez"
                                                         << "Marta Gmóez" << true;
        QTest::newRow("neighbours swapped in a short given name") << "Marta Gómez"
                                                                  << "Mrata Gómez" << false;
        // Ortega to Ortiz takes three edits: e→i, g→z and a dropped a.
        QTest::newRow("three letters") << "Luis Ortega"
                                       << "Luis Ortiz" << false;
        // A→E and n→v are two changes in a three-letter given name, so these are other pupils.
        QTest::newRow("two letters, short name") << "Ana Ruiz"
                                                 << "Eva Ruiz" << false;
        QTest::newRow("short names, one letter") << "Ana"
                                                 << "Eva" << false;
        QTest::newRow("another pupil") << "José Núñez"
                                       << "Pedro Sanz" << false;
        // The surnames are identical and the given names are one letter apart, and still the
        // answer is another pupil: a differing given name separates siblings.
        QTest::newRow("twins, surnames first") << "Sánchez Gil, Mario"
                                               << "Sánchez Gil, María" << false;
        QTest::newRow("twins, given name first") << "Mario Sánchez Gil"
                                                 << "María Sánchez Gil" << false;
        QTest::newRow("short given names one letter apart") << "Ruiz Soler, Ana"
                                                            << "Ruiz Soler, Ada" << false;
        // One letter dropped from an eleven-letter given name is accepted.
        QTest::newRow("one letter in a long given name") << "Pérez Gil, Maximiliano"
                                                         << "Pérez Gil, Maximilano" << true;
        // The tolerance applies to the long given name on its own, not to the whole pair of given
        // names.
        QTest::newRow("one letter in the long one of two given names") << "Pérez Gil, José Maximiliano"
                                                                       << "Pérez Gil, José Maximilano" << true;
        // The pair of given names is long, but the changed letter falls in the short one, so the
        // answer is another child.
        QTest::newRow("a long pair of given names, one letter in a short one") << "García, María José"
                                                                               << "García, Mario José" << false;
        // m→n plus a dropped i makes two changes, which is too many even in a long given name.
        QTest::newRow("two letters in a long given name") << "Pérez Gil, Maximiliano"
                                                          << "Pérez Gil, Maxinilano" << false;
        QTest::newRow("given names joined") << "López Gil, Mari Carmen"
                                            << "López Gil, Maricarmen" << true;
        QTest::newRow("the other order") << "Ruiz Soler, Ana"
                                         << "Ana Ruiz Soler" << true;
        // An empty name must not match another empty name, or every unnamed slot would collapse
        // into one pupil.
        QTest::newRow("empty is nobody") << ""
                                         << "" << false;
        QTest::newRow("spaces are nobody") << "   "
                                           << "   " << false;
    }
    // Each pair is asserted in both orders, so the tolerance must be symmetric.
    void namesAreOnePupilsOnlyWhenCloseEnough()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(NombreAlumno::mismoAlumno(a, b), same);
        QCOMPARE(NombreAlumno::mismoAlumno(b, a), same);
    }

    // The planning table: pairs of pupils as lists and the history know them, and whether they are one child.
    void identityTellsSiblingsApartAndFindsTheSameChild_data()
    {
        using C = NombreAlumno::Coincidencia;
        QTest::addColumn<QString>("nombreA");
        QTest::addColumn<QString>("nombreB");
        QTest::addColumn<int>("sexoA"); // -1 unknown, else Sexo
        QTest::addColumn<int>("sexoB");
        QTest::addColumn<QDate>("nacimientoA");
        QTest::addColumn<QDate>("nacimientoB");
        QTest::addColumn<QString>("idA");
        QTest::addColumn<QString>("idB");
        QTest::addColumn<C>("expected");
        // no = -1 stands for an unknown sex; the lambda in the test turns it into std::nullopt.
        const int h = int(Sexo::Hombre), m = int(Sexo::Mujer), no = -1;
        const QDate twins(2016, 10, 6), other(2016, 2, 1);
        // The names are close enough for mismoAlumno, yet differing sexes make them two children.
        QTest::newRow("twins, near names, other sexes") << "Sánchez Gil, Mario"
                                                        << "Sánchez Gil, María" << h << m << twins << twins << ""
                                                        << "" << C::Otro;
        // With no other data, names that differ in the given name alone still give Otro.
        QTest::newRow("twins, near names, nothing else known")
            << "Sánchez Gil, Mario"
            << "Sánchez Gil, María" << no << no << QDate() << QDate() << ""
            << "" << C::Otro;
        // Identical names with contradicting sexes are two children.
        QTest::newRow("one name, other sexes") << "Ruiz, Andrea"
                                               << "Ruiz, Andrea" << h << m << QDate() << QDate() << ""
                                               << "" << C::Otro;
        // Identical names with contradicting birth dates are also two children.
        QTest::newRow("one name, other birth dates") << "Ruiz, Andrea"
                                                     << "Ruiz, Andrea" << no << no << twins << other << ""
                                                     << "" << C::Otro;
        // A sex or birth date known on only one side contradicts nothing, so case-different
        // identical names are Mismo.
        QTest::newRow("one name, the sex known on one side") << "Ruiz, Andrea"
                                                             << "RUIZ, ANDREA" << m << no << QDate() << twins << ""
                                                             << "" << C::Mismo;
        // A NIE on one side and a NIA on the other are different kinds of identifier, so they do
        // not contradict the matching name, sex and date.
        QTest::newRow("the same child with NIE and NIA") << "Benali, Yasmina"
                                                         << "Benali, Yasmina" << m << m << twins << twins << "X1234567L"
                                                         << "10234567" << C::Mismo;
        // Identifiers of different kinds do not rescue clearly different names.
        QTest::newRow("NIE and NIA, clearly other names")
            << "Benali, Yasmina"
            << "Soler, Marta" << no << no << QDate() << QDate() << "X1234567L"
            << "10234567" << C::Otro;
        // Identifiers that differ only in their last two characters, together with matching name,
        // sex and date, still mean one child.
        QTest::newRow("CURPs differing in the last two characters")
            << "Hernández López, Juan"
            << "Hernandez Lopez, Juan" << h << h << QDate(2017, 5, 3) << QDate(2017, 5, 3) << "HELJ170503HDFRPN08"
            << "HELJ170503HDFRPNA3" << C::Mismo;
        // The sixteen shared characters do not override the differing given names of same-sex
        // twins.
        QTest::newRow("CURPs alike in 16 characters, twins of one sex")
            << "Sánchez Gil, Mario"
            << "Sánchez Gil, Marco" << h << h << twins << twins << "SAGM161006HDFNLRA1"
            << "SAGM161006HDFNLRB2" << C::Otro;
        // The same identifier, compared regardless of case, makes one child even when the name is
        // written differently.
        QTest::newRow("one CURP, the name written otherwise")
            << "Hernández López, Juan"
            << "Hernández, Juan Pablo" << no << no << QDate() << QDate() << "HELJ170503HDFRPN08"
            << "helj170503hdfrpn08" << C::Mismo;
        // Two different identifiers of the same kind that disagree against a matching name and
        // birth date leave the case Dudoso rather than decided.
        QTest::newRow("two NIAs, one name and birth date") << "Pérez, Lucía"
                                                           << "Pérez, Lucía" << m << m << twins << twins << "10234567"
                                                           << "10299999" << C::Dudoso;
        // Here only one side knows the birth date, and the differing identifiers then give Otro.
        QTest::newRow("two NIAs, one name, no birth date")
            << "Pérez, Lucía"
            << "Pérez, Lucía" << no << no << QDate() << twins << "10234567"
            << "10299999" << C::Otro;
        QTest::newRow("a slip in a long given name") << "Pérez Gil, Maximiliano"
                                                     << "Pérez Gil, Maximilano" << h << h << twins << twins << ""
                                                     << "" << C::Mismo;
        QTest::newRow("short names one letter apart") << "Ruiz Soler, Ana"
                                                      << "Ruiz Soler, Ada" << m << m << QDate() << QDate() << ""
                                                      << "" << C::Otro;
    }
    void identityTellsSiblingsApartAndFindsTheSameChild()
    {
        QFETCH(QString, nombreA);
        QFETCH(QString, nombreB);
        QFETCH(int, sexoA);
        QFETCH(int, sexoB);
        QFETCH(QDate, nacimientoA);
        QFETCH(QDate, nacimientoB);
        QFETCH(QString, idA);
        QFETCH(QString, idB);
        QFETCH(NombreAlumno::Coincidencia, expected);
        // Maps the -1 column value to an unknown sex and any other value to the corresponding
        // Sexo.
        const auto sexo = [](int s) { return s < 0 ? std::nullopt : std::optional<Sexo>(Sexo(s)); };
        const NombreAlumno::Identidad a{nombreA, sexo(sexoA), nacimientoA, idA};
        const NombreAlumno::Identidad b{nombreB, sexo(sexoB), nacimientoB, idB};
        QCOMPARE(NombreAlumno::comparar(a, b), expected);
        QCOMPARE(NombreAlumno::comparar(b, a), expected);
    }

    // Classification goes by form after ignoring case, hyphens and dots. An eight-digit number is
    // Numero, and any form not recognised is Otro.
    void identifiersKnownByTheirForm_data()
    {
        QTest::addColumn<QString>("identificador");
        QTest::addColumn<Identificador::Tipo>("tipo");
        QTest::newRow("CURP") << "HELJ170503HDFRPN08" << Identificador::Tipo::Curp;
        QTest::newRow("NIE") << "x-1234567-l" << Identificador::Tipo::Nie;
        QTest::newRow("DNI") << "12345678Z" << Identificador::Tipo::Dni;
        QTest::newRow("RUN") << "12.345.678-K" << Identificador::Tipo::Run;
        QTest::newRow("NIA") << "10234567" << Identificador::Tipo::Numero;
        QTest::newRow("a code of the school's own") << "A-1003" << Identificador::Tipo::Otro;
    }
    void identifiersKnownByTheirForm()
    {
        QFETCH(QString, identificador);
        QFETCH(Identificador::Tipo, tipo);
        QCOMPARE(Identificador::tipo(identificador), tipo);
    }
};

// Runs without a GUI application. The .moc include is needed because the Q_OBJECT class is defined
// in this .cpp.
QTEST_GUILESS_MAIN(NombreAlumnoTest)
#include "tst_nombre_alumno.moc"
