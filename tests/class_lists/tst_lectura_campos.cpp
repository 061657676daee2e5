// The cells of a class list read into a sex, a birth date, a grade of primary school and what a CURP says.
#include "class_lists/LecturaCampos.h"

#include <QTest>

#include <optional>

// QTest columns and QFETCH take only types known to Qt's meta-type system, so std::optional<Sexo>
// is declared before it is used as a column.
Q_DECLARE_METATYPE(std::optional<Sexo>)

class LecturaCamposTest : public QObject
{
    Q_OBJECT

private slots:
    void sexoFromTheWordsOfEachSystem_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<Sexo>>("sexo");
        // The rows stream these optionals, not bare Sexo values, because QTest checks each value's
        // type against the column's declared type.
        const std::optional<Sexo> h = Sexo::Hombre;
        const std::optional<Sexo> m = Sexo::Mujer;
        // Case, surrounding spaces and a missing accent do not change the reading, and Spanish and
        // Valencian words share one list.
        for (const char* palabra : {"H", "h", "V", "Hombre", "VARÓN", "Varon", "Masculino", "Home", "Niño", " H "})
            QTest::newRow(palabra) << QString::fromUtf8(palabra) << h;
        for (const char* palabra : {"M", "F", "Mujer", "FEMENINO", "Dona", "Niña", "nina"})
            QTest::newRow(palabra) << QString::fromUtf8(palabra) << m;
        // HM and Hombres read as nothing, so a word has to match whole, not by its first letter.
        for (const char* palabra : {"", "X", "Otro", "HM", "Hombres"})
            QTest::newRow(palabra[0] ? palabra : "empty") << QString::fromUtf8(palabra) << std::optional<Sexo>();
    }
    void sexoFromTheWordsOfEachSystem()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<Sexo>, sexo);
        QCOMPARE(LecturaCampos::sexo(texto), sexo);
    }

    void fechaInEveryWrittenForm_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QDate>("fecha");
        // Every accepted form below reads as the same day, with the day written before the month.
        const QDate dia(2015, 3, 4);
        QTest::newRow("DD/MM/AAAA") << "04/03/2015" << dia;
        // The two-digit year 15 reads as 2015, while 85 reads as 1985 a few rows below.
        QTest::newRow("D/M/AA") << "4/3/15" << dia;
        QTest::newRow("dashes") << "04-03-2015" << dia;
        QTest::newRow("dots") << "4.3.2015" << dia;
        QTest::newRow("ISO") << "2015-03-04" << dia;
        QTest::newRow("ISO with time") << "2015-03-04T00:00:00" << dia;
        QTest::newRow("date and time") << "04/03/2015 00:00" << dia;
        // 42067 is the spreadsheet day number of this date; in the next row the .75 is part of a
        // day and is dropped.
        QTest::newRow("day number") << "42067" << dia;
        QTest::newRow("day number with hours") << "42067.75" << dia;
        QTest::newRow("two-digit year of the last century") << "17/09/85" << QDate(1985, 9, 17);
        QTest::newRow("no such day") << "31/02/2015" << QDate();
        // 24 cannot be a month and the month-first order is not tried, so no date comes back.
        QTest::newRow("month first") << "03/24/2015" << QDate();
        QTest::newRow("words") << "cuatro de marzo" << QDate();
        // Day number 0 gives no date at all rather than the first day of the count.
        QTest::newRow("zero") << "0" << QDate();
        QTest::newRow("empty") << "" << QDate();
    }
    void fechaInEveryWrittenForm()
    {
        QFETCH(QString, texto);
        QFETCH(QDate, fecha);
        QCOMPARE(LecturaCampos::fecha(texto), fecha);
    }

    void gradoFromGroupSpellings_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("grado");
        QTest::addColumn<bool>("otraEtapa");
        // From here to "1r A" are primary groups in Spanish and Valencian spellings, each giving
        // its grade with otraEtapa false.
        QTest::newRow("4º A") << "4º A" << 4 << false;
        QTest::newRow("4ºA") << "4ºA" << 4 << false;
        QTest::newRow("4P-A") << "4P-A" << 4 << false;
        QTest::newRow("4º Primaria A") << "4º Primaria A" << 4 << false;
        QTest::newRow("4º E.P.") << "4º E.P." << 4 << false;
        QTest::newRow("3º de E.P. B") << "3º de E.P. B" << 3 << false;
        QTest::newRow("Cuarto") << "Cuarto" << 4 << false;
        QTest::newRow("4") << "4" << 4 << false;
        QTest::newRow("degree sign") << "4° A" << 4 << false;
        QTest::newRow("Primero B") << "Primero B" << 1 << false;
        QTest::newRow("Segon A") << "Segon A" << 2 << false;
        QTest::newRow("Quart") << "Quart" << 4 << false;
        QTest::newRow("Sisè") << "Sisè" << 6 << false;
        QTest::newRow("6è B") << "6è B" << 6 << false;
        QTest::newRow("1r A") << "1r A" << 1 << false;
        // From here to "seventh", secondary, upper secondary and infant groups, and a grade above
        // six, give grade 0 with otraEtapa true.
        QTest::newRow("1º ESO A") << "1º ESO A" << 0 << true;
        QTest::newRow("2º E.S.O. B") << "2º E.S.O. B" << 0 << true;
        QTest::newRow("Secundaria") << "1 Secundaria" << 0 << true;
        QTest::newRow("Bachillerato") << "1º Bachillerato" << 0 << true;
        QTest::newRow("I5 A") << "I5 A" << 0 << true;
        QTest::newRow("Infantil 4 años") << "Infantil 4 años" << 0 << true;
        QTest::newRow("5 años") << "5 años" << 0 << true;
        QTest::newRow("E.I. 3") << "E.I. 3" << 0 << true;
        QTest::newRow("seventh") << "7" << 0 << true;
        // A school year, a stage name alone, a lone letter and empty text give grade 0 without
        // otraEtapa, so they count as unread rather than as another stage.
        QTest::newRow("school year") << "2025-2026" << 0 << false;
        QTest::newRow("only the stage") << "Educación Primaria" << 0 << false;
        QTest::newRow("only the letter") << "A" << 0 << false;
        QTest::newRow("empty") << "" << 0 << false;
    }
    void gradoFromGroupSpellings()
    {
        QFETCH(QString, texto);
        QFETCH(int, grado);
        QFETCH(bool, otraEtapa);
        const LecturaCampos::LecturaGrado lectura = LecturaCampos::grado(texto);
        QCOMPARE(lectura.grado, grado);
        QCOMPARE(lectura.otraEtapa, otraEtapa);
    }

    void curpGivesBirthDateAndSex_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valida");
        QTest::addColumn<QDate>("fecha");
        QTest::addColumn<std::optional<Sexo>>("sexo");
        // The six digits after the first four letters, 150304, give 4 March 2015, and the H after
        // them gives Hombre.
        QTest::newRow("boy born in 2015")
            << "HEGG150304HDFRNRA9" << true << QDate(2015, 3, 4) << std::optional<Sexo>(Sexo::Hombre);
        // Surrounding spaces and lower case are accepted.
        QTest::newRow("girl, lower case")
            << " lopm140120mjcprra7 " << true << QDate(2014, 1, 20) << std::optional<Sexo>(Sexo::Mujer);
        QTest::newRow("born in the last century")
            << "GOMA850917HDFMRN08" << true << QDate(1985, 9, 17) << std::optional<Sexo>(Sexo::Hombre);
        // Identical to the first row except for its last character.
        QTest::newRow("wrong check digit") << "HEGG150304HDFRNRA8" << false << QDate() << std::optional<Sexo>();
        // The date digits 150230 name 30 February, which does not exist.
        QTest::newRow("no such day") << "HEGG150230HDFRNRA6" << false << QDate() << std::optional<Sexo>();
        QTest::newRow("too short") << "HEGG150304HDFRNR9" << false << QDate() << std::optional<Sexo>();
        // An eight-digit NIA is no CURP.
        QTest::newRow("a NIA") << "10000001" << false << QDate() << std::optional<Sexo>();
    }
    void curpGivesBirthDateAndSex()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valida);
        QFETCH(QDate, fecha);
        QFETCH(std::optional<Sexo>, sexo);
        const auto datos = LecturaCampos::curp(texto);
        QCOMPARE(datos.has_value(), valida);
        // Date and sex are compared only for a valid CURP, so the empty values of the invalid rows
        // go unused.
        if (datos) {
            QCOMPARE(datos->fechaNacimiento, fecha);
            QCOMPARE(datos->sexo, sexo);
        }
    }
};

QTEST_GUILESS_MAIN(LecturaCamposTest)
#include "tst_lectura_campos.moc"
