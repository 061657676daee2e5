// The school year of a day: the start of each country, one the teacher set, and the day "Nuevo curso" opened a year;
// the names, and the year before and after.

#include "results/CursoEscolar.h"

#include <QTest>

// Registers QLocale::Territory with the meta-type system so it can be a QTest data column.
Q_DECLARE_METATYPE(QLocale::Territory)

namespace {

using Abiertos = QMap<QString, QDate>;

} // namespace

class CursoEscolarTest : public QObject
{
    Q_OBJECT

private slots:
    void aDayFallsInTheYearOfItsCountry_data()
    {
        QTest::addColumn<QLocale::Territory>("country");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("year");
        // Spain's year starts on 1 September and spans two calendar years, so the last day of
        // August still belongs to the year before.
        QTest::newRow("Spain, last day of August") << QLocale::Spain << QDate(2026, 8, 31) << "2025-2026";
        QTest::newRow("Spain, 1 September") << QLocale::Spain << QDate(2026, 9, 1) << "2026-2027";
        QTest::newRow("Spain, new year's eve") << QLocale::Spain << QDate(2026, 12, 31) << "2026-2027";
        QTest::newRow("Spain, spring") << QLocale::Spain << QDate(2027, 3, 15) << "2026-2027";
        // 31 August 2026 is the last Monday of August; 28 August the Friday before it.
        QTest::newRow("México, the Friday before") << QLocale::Mexico << QDate(2026, 8, 28) << "2025-2026";
        // Mexico's year starts on the last Monday of August, a day that moves from one year to the
        // next, as the following pair of rows shows.
        QTest::newRow("México, the last Monday") << QLocale::Mexico << QDate(2026, 8, 31) << "2026-2027";
        // In 2025 the last Monday was the 25th, so 24 August was still the year before.
        QTest::newRow("México, 24 August 2025") << QLocale::Mexico << QDate(2025, 8, 24) << "2024-2025";
        QTest::newRow("México, 25 August 2025") << QLocale::Mexico << QDate(2025, 8, 25) << "2025-2026";
        // Argentina's year starts on 1 March and lies within one calendar year, so it is named by
        // that year alone and January belongs to the year begun the March before.
        QTest::newRow("Argentina, 28 February") << QLocale::Argentina << QDate(2027, 2, 28) << "2026";
        QTest::newRow("Argentina, 1 March") << QLocale::Argentina << QDate(2027, 3, 1) << "2027";
        QTest::newRow("Argentina, December") << QLocale::Argentina << QDate(2027, 12, 15) << "2027";
        QTest::newRow("Argentina, January") << QLocale::Argentina << QDate(2028, 1, 10) << "2027";
        QTest::newRow("Chile") << QLocale::Chile << QDate(2027, 3, 1) << "2027";
        QTest::newRow("Uruguay") << QLocale::Uruguay << QDate(2027, 3, 1) << "2027";
        QTest::newRow("Paraguay") << QLocale::Paraguay << QDate(2027, 3, 1) << "2027";
        QTest::newRow("Peru") << QLocale::Peru << QDate(2027, 3, 1) << "2027";
        // Colombia gives a two-year name on this day, as the row without a country does.
        QTest::newRow("Colombia, as most") << QLocale::Colombia << QDate(2027, 3, 1) << "2026-2027";
        QTest::newRow("no country (C)") << QLocale::AnyTerritory << QDate(2026, 9, 1) << "2026-2027";
    }
    void aDayFallsInTheYearOfItsCountry()
    {
        QFETCH(QLocale::Territory, country);
        QFETCH(QDate, day);
        QFETCH(QString, year);
        // The start comes from the country alone; no year was opened, so every boundary follows
        // the start rule.
        const CursoEscolar calendario(InicioCurso::delPais(country));
        QCOMPARE(calendario.de(day), year);
        // The year holds the day, and its neighbours follow it and each other.
        QVERIFY(calendario.primerDia(year) <= day && day <= calendario.ultimoDia(year));
        // The year before ends the day before this one begins, and the next begins the day after
        // this one ends: the years leave no gap and no overlap.
        QCOMPARE(calendario.ultimoDia(calendario.anterior(year)).addDays(1), calendario.primerDia(year));
        QCOMPARE(calendario.primerDia(calendario.siguiente(year)), calendario.ultimoDia(year).addDays(1));
        // Each name de returns in these rows must also pass esNombre.
        QVERIFY(CursoEscolar::esNombre(year));
        // The names sort as the years do.
        QVERIFY(calendario.anterior(year) < year && year < calendario.siguiente(year));
    }

    // Starts are "MM-DD" texts, optionally followed by "lunes"; the opened map gives, for a year's
    // name, the day "Nuevo curso" opened it.
    void aSetStartOrAnOpenedYearMovesTheBoundary_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<Abiertos>("opened");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("year");
        QTest::newRow("set: the day before") << "08-24" << Abiertos() << QDate(2026, 8, 23) << "2025-2026";
        QTest::newRow("set: the day") << "08-24" << Abiertos() << QDate(2026, 8, 24) << "2026-2027";
        // A start in February makes a year that lies within one calendar year, named by that year
        // alone.
        QTest::newRow("set in February: one calendar year") << "02-01" << Abiertos() << QDate(2027, 2, 1) << "2027";
        // 29 February still reads as a start in a common year, and the 28th already belongs to the
        // year it starts.
        QTest::newRow("set on 29 February, a common year") << "02-29" << Abiertos() << QDate(2027, 2, 28) << "2027";
        // With "lunes" the start falls back to the Monday on or before the given day: the second
        // of January is a Saturday that year, so the start lands in the last days of December,
        // which then belong to the new year.
        QTest::newRow("set to a Monday, in December") << "01-02 lunes" << Abiertos() << QDate(2026, 12, 28) << "2027";
        // "Nuevo curso" on 24 August opens the Mexican year before its last Monday.
        const Abiertos mexico{{QStringLiteral("2026-2027"), QDate(2026, 8, 24)}};
        // An opening before the start's own day moves the year's first day back to the opening.
        QTest::newRow("opened early: the day before") << "08-31 lunes" << mexico << QDate(2026, 8, 23) << "2025-2026";
        QTest::newRow("opened early: the day") << "08-31 lunes" << mexico << QDate(2026, 8, 24) << "2026-2027";
        const Abiertos late{{QStringLiteral("2026-2027"), QDate(2026, 9, 14)}};
        // An opening after the start's day leaves the days between them in the year before, and
        // the year after goes back to the start rule.
        QTest::newRow("opened late: before") << "09-01" << late << QDate(2026, 9, 10) << "2025-2026";
        QTest::newRow("opened late: the day") << "09-01" << late << QDate(2026, 9, 14) << "2026-2027";
        QTest::newRow("opened late: the next year by the start") << "09-01" << late << QDate(2027, 9, 1) << "2027-2028";
        // A year opened under an earlier start keeps its name and days when the teacher sets another.
        const Abiertos before{{QStringLiteral("2026-2027"), QDate(2026, 9, 1)}};
        // The year opened under the September start runs on until the new March start, so the end
        // of February is still in it and 1 March begins the next, named by one calendar year.
        QTest::newRow("start changed: the year kept") << "03-01" << before << QDate(2027, 2, 28) << "2026-2027";
        QTest::newRow("start changed: the next year") << "03-01" << before << QDate(2027, 3, 1) << "2027";
    }
    void aSetStartOrAnOpenedYearMovesTheBoundary()
    {
        QFETCH(QString, start);
        QFETCH(Abiertos, opened);
        QFETCH(QDate, day);
        QFETCH(QString, year);
        const std::optional<InicioCurso> inicio = InicioCurso::deTexto(start);
        QVERIFY(inicio);
        // The start writes back as the same text it was read from.
        QCOMPARE(inicio->texto(), start);
        const CursoEscolar calendario(*inicio, opened);
        QCOMPARE(calendario.de(day), year);
        // The day before lies in the same year exactly when the day is not that year's first.
        QCOMPARE(calendario.de(day.addDays(-1)) == year, calendario.primerDia(year) < day);
    }

    void startsAreReadBackOrRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("September") << "09-01" << true;
        QTest::newRow("Monday") << "08-31 lunes" << true;
        // An empty text gives no start of its own; the row's name ties it to the country's start.
        QTest::newRow("empty: the country's") << "" << false;
        QTest::newRow("no such day") << "02-30" << false;
        QTest::newRow("no such month") << "13-01" << false;
        // A weekday word other than "lunes", here "martes", is refused.
        QTest::newRow("other words") << "08-31 martes" << false;
    }
    void startsAreReadBackOrRefused()
    {
        QFETCH(QString, text);
        QFETCH(bool, read);
        QCOMPARE(InicioCurso::deTexto(text).has_value(), read);
    }

    void namesOfYears_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("name");
        QTest::newRow("across two") << "2025-2026" << true;
        QTest::newRow("within one") << "2027" << true;
        // Years two apart are no name: a name spans one calendar year or two following ones.
        QTest::newRow("years apart") << "2025-2027" << false;
        QTest::newRow("other") << "copias" << false;
    }
    void namesOfYears()
    {
        QFETCH(QString, text);
        QFETCH(bool, name);
        QCOMPARE(CursoEscolar::esNombre(text), name);
    }
};

QTEST_GUILESS_MAIN(CursoEscolarTest)
#include "tst_curso_escolar.moc"
