// The evaluation of one pupil: every threshold of both norm tables, the mean of the scores, the stops, and the
// entries as the teacher types them or the records store them.

#include "evaluation/Evaluar.h"

#include <QTest>

#include <tuple>

namespace {

// The norm rows typed again from the printed tables, so that a wrong value in the code's table shows up here.
struct PrintedRow
{
    // Five 400 m thresholds per row, typed as minutes.seconds text exactly as printed, from the
    // best band's limit to the worst. Being text lets a case feed a threshold to Evaluar
    // unchanged, and lets isTime reject those that are no clock time.
    const char* endurance[5];
    // Five 50 m thresholds in seconds, fastest first. A time at or under a threshold keeps that
    // band; one a thousandth over falls to the next, as TimeBand records.
    const char* speed[5];
    // Five strength thresholds compared with the mean of the three counts, highest first. In each
    // row the fifth sits one under the fourth, e.g. 15 and 14 for grade 3, so a mean such as 14.33
    // lies in the gap between them.
    int strength[5];
};

// One row per grade, indexed by grado - 1, so grade 1 is index 0. The boys' and the girls' first
// rows differ only in their times.
constexpr PrintedRow PrintedRowsHombre[6] = {
    {{"2.0", "2.3", "3.0", "3.2", "3.21"}, {"9.5", "11.2", "12.8", "14.0", "14.1"}, {25, 17, 12, 8, 7}},
    {{"1.5", "1.8", "2.0", "2.3", "2.31"}, {"8.5", "9.2", "10.8", "12.0", "12.1"}, {27, 19, 15, 10, 9}},
    {{"1.4", "1.7", "1.9", "2.2", "2.21"}, {"8.5", "9.2", "10.8", "12.0", "12.1"}, {27, 21, 18, 15, 14}},
    {{"1.3", "1.6", "1.9", "2.1", "2.2"}, {"8.0", "9.0", "11.0", "12.0", "12.1"}, {28, 22, 19, 15, 14}},
    {{"1.2", "1.5", "1.8", "2.0", "2.1"}, {"7.8", "8.8", "10.0", "11.5", "11.51"}, {29, 23, 20, 16, 15}},
    {{"1.1", "1.4", "1.7", "1.9", "1.91"}, {"7.5", "8.0", "8.9", "10.5", "10.51"}, {30, 25, 20, 15, 14}},
};

// The girls' rows, indexed the same way. Grade 4 here repeats the boys' grade 3 thresholds, and
// grades 5 and 6 repeat the boys' grades 4 and 5 in part, so a slip that swaps sex and grade in
// the code's table can still pass some rows.
constexpr PrintedRow PrintedRowsMujer[6] = {
    {{"2.2", "2.5", "3.2", "3.4", "3.41"}, {"10.0", "12.0", "13.8", "15.0", "15.1"}, {25, 17, 12, 8, 7}},
    {{"1.8", "2.0", "2.5", "3.0", "3.1"}, {"9.0", "9.2", "11.8", "12.5", "12.51"}, {25, 20, 15, 12, 11}},
    {{"1.5", "1.8", "2.0", "2.3", "2.31"}, {"8.9", "9.5", "10.8", "12.0", "12.1"}, {26, 20, 15, 10, 9}},
    {{"1.4", "1.7", "1.9", "2.2", "2.21"}, {"8.5", "9.2", "11.0", "12.0", "12.1"}, {27, 21, 18, 15, 14}},
    {{"1.3", "1.6", "1.9", "2.1", "2.11"}, {"8.0", "9.0", "11.0", "12.0", "12.1"}, {28, 22, 19, 15, 14}},
    {{"1.2", "1.5", "1.8", "2.0", "2.1"}, {"7.8", "8.8", "10.0", "11.5", "11.51"}, {29, 23, 20, 16, 15}},
};

// Score text for band b at index b - 1: band 1 shows "100", band 5 shows "15". These texts are
// what Evaluar writes into the score cells, and test rows are named after them.
constexpr const char* ScoreTexts[5] = {"100", "75", "50", "25", "15"};
// Level text for band b at index b - 1, shown beside the score; "SN" belongs to band 5.
constexpr const char* LevelTexts[5] = {"I", "II", "III", "IV", "SN"};

// The band (1..5) expected just below, at and just above the threshold in each position. Past the fourth
// threshold everything is band 5, including what lies short of the fifth.
constexpr int TimeBand[5][3] = {{1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 5}, {5, 5, 5}};
// For counts more is better, so the band only drops below a threshold: a mean of 24.67 against a
// first threshold of 25 gives band 2, while 25 and 25.33 stay in band 1. Past the fourth threshold
// everything is band 5, just like times.
constexpr int CountBand[5][3] = {{2, 1, 1}, {3, 2, 2}, {4, 3, 3}, {5, 4, 4}, {5, 5, 5}};
// Names for side 0, 1 and 2, used only in row names; the side also shifts the entry by side - 1
// steps.
constexpr const char* Sides[3] = {"below", "at", "above"};

// A point is the decimal separator here and a comma is read as grouping, so "1,55" is refused in
// this locale.
const QLocale English(QLocale::English, QLocale::UnitedStates);
// A comma is the decimal separator in this locale; the tests expect a point to be accepted there
// too.
const QLocale Spain(QLocale::Spanish, QLocale::Spain);
// A point is the decimal separator here and, as with English, a comma counts as grouping, so "9,0"
// stops at the speed.
const QLocale Mexico(QLocale::Spanish, QLocale::Mexico);

// Entries that reach band 1 in every row, for the capacities a case does not look at.
const EntradasPrueba BestEntries{"1.0", "7.0", "30", "30", "30"};

// What an earlier pupil left on the screen; none of it may survive a run.
const CeldasResultado EarlierCells{"viejo11", "viejo12", "viejo13", "viejo19",
                                   "viejo23", "viejo24", "viejo25", "viejo26"};

// Takes each capacity's score and level side by side, as a teacher reads them, and rebuilds the
// struct's own order: the three scores and the mean first, then the four levels in the same order.
CeldasResultado cells(const char* endurance, const char* enduranceLevel, const char* speed, const char* speedLevel,
                      const char* strength, const char* strengthLevel, const char* mean, const char* meanLevel)
{
    // The brace order must match the fields of CeldasResultado: label11, 12, 13, 19 hold the
    // scores and the mean, label23 to 26 their levels, as toString below and EarlierCells both
    // assume.
    return {endurance, speed, strength, mean, enduranceLevel, speedLevel, strengthLevel, meanLevel};
}

// The worked example: a grade-3 boy with 1.55, 9.0 and the counts 20, 25, 18.
const EntradasPrueba WorkedExample{"1.55", "9.0", "20", "25", "18"};
// With WorkedExample and a grade-3 boy: 1.55 lies past 1.4 but not past 1.7, so band 2; 9.0 lies
// past 8.5 but not past 9.2, so band 2; the counts' mean (20 + 25 + 18) / 3 = 21 is the second
// threshold, so band 2. The mean of 75, 75 and 75 is 75, level II.
const CeldasResultado WorkedExampleCells = cells("75", "II", "75", "II", "75", "II", "75", "II");

// Moves a threshold by side - 1 thousandths and prints three decimals: "1.7" becomes "1.699" for
// side 0 and "1.701" for side 2. Side 1 would only reformat, and callers pass the written
// threshold instead.
QString timeNextTo(const char* threshold, int side)
{
    return QString::number(QByteArray(threshold).toDouble() + (side - 1) * 0.001, 'f', 3);
}

// Whether a 400 m entry is a time m.ss: "1.7" is 1 min 70 s and "1.999" 1 min 99.9 s, which no clock shows, and
// such thresholds of the printed tables, or times beside them, can only be refused.
bool isTime(const QString& endurance)
{
    // Pads the part after the first point with two noughts and keeps two figures, so it reads tens
    // and units of seconds. "1.7" gives "70" and fails; "1.699" gives "69" and fails; "3.001"
    // gives "00" and passes; "3" has no point, gives "00" and passes.
    return (endurance.section(u'.', 1) + QStringLiteral("00")).left(2).toInt() <= 59;
}

} // namespace

// Lets a failing QCOMPARE of two CeldasResultado print both sides as score | level pairs for each
// capacity and then the mean. QTest::toString hands back a buffer that QTest frees.
char* toString(const CeldasResultado& c)
{
    return QTest::toString(
        QStringList{c.label11, c.label23, c.label12, c.label24, c.label13, c.label25, c.label19, c.label26}.join(
            u" | "));
}

class EvaluarTest : public QObject
{
    Q_OBJECT

private slots:
    // Worked example; the data slots below feed their matching test slots one row at a time.
    void workedExample();
    void bandAroundEveryThreshold_data();
    void bandAroundEveryThreshold();
    void gapsOfThePrintedTablesAndExtremeValues_data();
    void gapsOfThePrintedTablesAndExtremeValues();
    void meanOfTheThreeScores_data();
    void meanOfTheThreeScores();
    void entriesOutsideWhatAChildCanDoAreRefused_data();
    void entriesOutsideWhatAChildCanDoAreRefused();
    void testsNotDoneShowTheirReason_data();
    void testsNotDoneShowTheirReason();
    void stopsAtTheFirstUnusableEntry_data();
    void stopsAtTheFirstUnusableEntry();
    void countBoundsAreTheSameForEverySexAndGrade_data();
    void countBoundsAreTheSameForEverySexAndGrade();
    void entriesFollowTheLocale_data();
    void entriesFollowTheLocale();
    void anEntryShowsInOneFormatOfItsLocale_data();
    void anEntryShowsInOneFormatOfItsLocale();
};

// Starts from cells an earlier pupil left, so the comparison also proves every one of them was
// overwritten, not merely added to.
void EvaluarTest::workedExample()
{
    const ResultadoEvaluar r =
        Evaluar(WorkedExample, EarlierCells, normaPara(Sexo::Hombre, 3), RangoConteo::Bits32, English);
    QCOMPARE(r.paro, Entrada::Ninguna);
    QVERIFY(r.motivo.isEmpty());
    QCOMPARE(r.celdas, WorkedExampleCells);
}

// 2 sexes × 6 grades × 5 thresholds × 3 sides × 3 capacities gives 540 rows. In each row only one
// capacity is moved; the other two stay at BestEntries.
void EvaluarTest::bandAroundEveryThreshold_data()
{
    QTest::addColumn<Sexo>("sexo");
    QTest::addColumn<int>("grado");
    QTest::addColumn<QString>("endurance");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<int>("capacity"); // 0 endurance, 1 speed, 2 strength
    // Band 0 is expected only for endurance entries that isTime rejects.
    QTest::addColumn<int>("band");     // 0: no time, refused

    for (Sexo sexo : {Sexo::Hombre, Sexo::Mujer}) {
        // Choosing the table by sex here keeps each row's thresholds tied to the sex passed to
        // normaPara in the test.
        const PrintedRow* rows = sexo == Sexo::Hombre ? PrintedRowsHombre : PrintedRowsMujer;
        const char* sexLetter = sexo == Sexo::Hombre ? "H" : "M";
        for (int grado = 1; grado <= 6; ++grado) {
            const PrintedRow& row = rows[grado - 1];
            for (int k = 0; k < 5; ++k) {
                for (int side = 0; side < 3; ++side) {
                    // "at" uses the threshold as written, the others step a thousandth to either side
                    const QString endurance = side == 1 ? row.endurance[k] : timeNextTo(row.endurance[k], side);
                    const QString speed = side == 1 ? row.speed[k] : timeNextTo(row.speed[k], side);
                    // A thousandth would not show in a whole count, so strength moves the mean by
                    // a third instead: the third count is threshold - 1, threshold or threshold +
                    // 1.
                    const int threshold = row.strength[k];
                    // three counts whose mean is the threshold, or a third below or above it
                    const QStringList counts{QString::number(threshold), QString::number(threshold),
                                             QString::number(threshold + side - 1)};

                    // Endurance thresholds and their neighbours that are no time, such as "1.7" (1
                    // min 70 s) or "2.999", are expected to be refused rather than banded.
                    QTest::addRow("%s%d endurance t%d %s", sexLetter, grado, k + 1, Sides[side])
                        << sexo << grado << endurance << BestEntries.velocidad
                        << QStringList{BestEntries.lagartijas, BestEntries.abdominales, BestEntries.sentadillas} << 0
                        << (isTime(endurance) ? TimeBand[k][side] : 0);
                    // The 50 m is plain seconds, so every neighbour of a speed threshold is a
                    // valid time and gets its TimeBand.
                    QTest::addRow("%s%d speed t%d %s", sexLetter, grado, k + 1, Sides[side])
                        << sexo << grado << BestEntries.resistencia << speed
                        << QStringList{BestEntries.lagartijas, BestEntries.abdominales, BestEntries.sentadillas} << 1
                        << TimeBand[k][side];
                    // counts[2] alone carries the side, so the mean is threshold - 1/3, threshold
                    // or threshold + 1/3.
                    QTest::addRow("%s%d strength s%d %s", sexLetter, grado, k + 1, Sides[side])
                        << sexo << grado << BestEntries.resistencia << BestEntries.velocidad << counts << 2
                        << CountBand[k][side];
                }
            }
        }
    }
}

void EvaluarTest::bandAroundEveryThreshold()
{
    QFETCH(Sexo, sexo);
    QFETCH(int, grado);
    QFETCH(QString, endurance);
    QFETCH(QString, speed);
    QFETCH(QStringList, counts);
    QFETCH(int, capacity);
    QFETCH(int, band);

    // The three counts go to push-ups, sit-ups and squats in that order.
    const EntradasPrueba entradas{endurance, speed, counts[0], counts[1], counts[2]};
    const ResultadoEvaluar r =
        Evaluar(entradas, EarlierCells, normaPara(sexo, grado), rangoConteoPara(sexo, grado), English);
    // A refused endurance stops the whole run, so no cell is checked for it.
    if (band == 0) {
        QCOMPARE(r.paro, Entrada::Resistencia);
        return;
    }
    QCOMPARE(r.paro, Entrada::Ninguna);
    // Index by capacity (0 endurance, 1 speed, 2 strength) so that one comparison serves all three
    // kinds of row.
    const QString* const scores[3] = {&r.celdas.label11, &r.celdas.label12, &r.celdas.label13};
    const QString* const levels[3] = {&r.celdas.label23, &r.celdas.label24, &r.celdas.label25};
    QCOMPARE(*scores[capacity], QString(ScoreTexts[band - 1]));
    QCOMPARE(*levels[capacity], QString(LevelTexts[band - 1]));
}

void EvaluarTest::gapsOfThePrintedTablesAndExtremeValues_data()
{
    QTest::addColumn<Sexo>("sexo");
    QTest::addColumn<int>("grado");
    QTest::addColumn<EntradasPrueba>("entradas");
    QTest::addColumn<CeldasResultado>("expected");

    // Each row puts one capacity where the printed tables gave no band; the other two score 100, so the mean
    // also shows that the value counted as 15.
    const CeldasResultado endurance15 = cells("15", "SN", "100", "I", "100", "I", "72", "III");
    const CeldasResultado speed15 = cells("100", "I", "15", "SN", "100", "I", "72", "III");
    const CeldasResultado strength15 = cells("100", "I", "100", "I", "15", "SN", "72", "III");
    // Keeps the three counts at 30, which is band 1 in every printed row, so only the two times
    // vary.
    auto withTimes = [](const char* endurance, const char* speed) {
        return EntradasPrueba{endurance, speed, BestEntries.lagartijas, BestEntries.abdominales,
                              BestEntries.sentadillas};
    };
    // Puts the whole sum in push-ups and noughts in the other two, so the mean is sum / 3: 43
    // gives 14.33, between H3's 15 and 14.
    auto withCountSum = [](int sum) {
        return EntradasPrueba{BestEntries.resistencia, BestEntries.velocidad, QString::number(sum), "0", "0"};
    };

    QTest::newRow("H4 endurance 2.11") << Sexo::Hombre << 4 << withTimes("2.11", "7.0") << endurance15;
    QTest::newRow("H4 endurance 2.15") << Sexo::Hombre << 4 << withTimes("2.15", "7.0") << endurance15;
    QTest::newRow("H4 endurance 2.19") << Sexo::Hombre << 4 << withTimes("2.19", "7.0") << endurance15;
    QTest::newRow("H5 endurance 2.01") << Sexo::Hombre << 5 << withTimes("2.01", "7.0") << endurance15;
    QTest::newRow("H5 endurance 2.09") << Sexo::Hombre << 5 << withTimes("2.09", "7.0") << endurance15;
    // 2.205 lies between H3's fourth threshold 2.2 and fifth 2.21; "05" is a valid seconds value,
    // so it is banded rather than refused.
    QTest::newRow("H3 endurance 2.205") << Sexo::Hombre << 3 << withTimes("2.205", "7.0") << endurance15;
    QTest::newRow("H1 speed 14.05") << Sexo::Hombre << 1 << withTimes("1.0", "14.05") << speed15;
    QTest::newRow("H3 speed 12.05") << Sexo::Hombre << 3 << withTimes("1.0", "12.05") << speed15;
    // 10.505 lies between H6's 10.5 and 10.51.
    QTest::newRow("H6 speed 10.505") << Sexo::Hombre << 6 << withTimes("1.0", "10.505") << speed15;
    QTest::newRow("H3 strength sum 43") << Sexo::Hombre << 3 << withCountSum(43) << strength15;
    QTest::newRow("H3 strength sum 44") << Sexo::Hombre << 3 << withCountSum(44) << strength15;
    QTest::newRow("H5 strength sum 47") << Sexo::Hombre << 5 << withCountSum(47) << strength15;
    QTest::newRow("M2 endurance 3.01") << Sexo::Mujer << 2 << withTimes("3.01", "7.0") << endurance15;
    QTest::newRow("M2 endurance 3.09") << Sexo::Mujer << 2 << withTimes("3.09", "7.0") << endurance15;
    QTest::newRow("M6 endurance 2.05") << Sexo::Mujer << 6 << withTimes("2.05", "7.0") << endurance15;
    QTest::newRow("M1 endurance 3.405") << Sexo::Mujer << 1 << withTimes("3.405", "7.0") << endurance15;
    QTest::newRow("M1 speed 15.05") << Sexo::Mujer << 1 << withTimes("1.0", "15.05") << speed15;
    QTest::newRow("M2 speed 12.505") << Sexo::Mujer << 2 << withTimes("1.0", "12.505") << speed15;
    // Sum 34 gives a mean of 11.33, between M2's 12 and 11; sum 29 below gives 9.67, between M3's
    // 10 and 9.
    QTest::newRow("M2 strength sum 34") << Sexo::Mujer << 2 << withCountSum(34) << strength15;
    QTest::newRow("M3 strength sum 29") << Sexo::Mujer << 3 << withCountSum(29) << strength15;

    // The slowest times a child can run and the fewest counts still take the last band.
    QTest::newRow("endurance 9.59") << Sexo::Hombre << 3 << withTimes("9.59", "7.0") << endurance15;
    // 30.0 is the slowest 50 m time accepted, so the limit itself must score, not be refused.
    QTest::newRow("speed 30.0") << Sexo::Mujer << 3 << withTimes("1.0", "30.0") << speed15;
    // A mean of 0 is below every threshold and lands in band 5, not in a refusal.
    QTest::newRow("no counts at all") << Sexo::Mujer << 3 << withCountSum(0) << strength15;
}

void EvaluarTest::gapsOfThePrintedTablesAndExtremeValues()
{
    QFETCH(Sexo, sexo);
    QFETCH(int, grado);
    QFETCH(EntradasPrueba, entradas);
    QFETCH(CeldasResultado, expected);

    // Bits32 for every row; the counts here stay within 150, where the comment in
    // countBoundsAreTheSameForEverySexAndGrade says both ranges behave alike.
    const ResultadoEvaluar r = Evaluar(entradas, EarlierCells, normaPara(sexo, grado), RangoConteo::Bits32, English);
    QCOMPARE(r.paro, Entrada::Ninguna);
    QCOMPARE(r.celdas, expected);
}

// The 35 cases are every multiset of three bands from five, C(7,3) = 35. The order of the three
// bands does not change the mean, so each set is tried once.
void EvaluarTest::meanOfTheThreeScores_data()
{
    QTest::addColumn<int>("enduranceBand");
    QTest::addColumn<int>("speedBand");
    QTest::addColumn<int>("strengthBand");
    QTest::addColumn<QString>("mean");
    QTest::addColumn<QString>("level");

    // Every combination of three band scores and the mean it gives.
    struct Case
    {
        int a, b, c;
        const char* mean;
        const char* level;
    };
    // Means are rounded to whole numbers: 1 1 2 gives 275 / 3 = 91.67, shown "92"; 1 2 4 gives
    // 66.67, shown "67". Levels by mean, as listed: 100 is I, 75 to 92 II, 50 to 72 III, 25 to 47
    // IV, 15 to 22 SN.
    const Case cases[] = {
        {1, 1, 1, "100", "I"},  {1, 1, 2, "92", "II"},  {1, 1, 3, "83", "II"},  {1, 1, 4, "75", "II"},
        {1, 1, 5, "72", "III"}, {1, 2, 2, "83", "II"},  {1, 2, 3, "75", "II"},  {1, 2, 4, "67", "III"},
        {1, 2, 5, "63", "III"}, {1, 3, 3, "67", "III"}, {1, 3, 4, "58", "III"}, {1, 3, 5, "55", "III"},
        {1, 4, 4, "50", "III"}, {1, 4, 5, "47", "IV"},  {1, 5, 5, "43", "IV"},  {2, 2, 2, "75", "II"},
        {2, 2, 3, "67", "III"}, {2, 2, 4, "58", "III"}, {2, 2, 5, "55", "III"}, {2, 3, 3, "58", "III"},
        {2, 3, 4, "50", "III"}, {2, 3, 5, "47", "IV"},  {2, 4, 4, "42", "IV"},  {2, 4, 5, "38", "IV"},
        {2, 5, 5, "35", "IV"},  {3, 3, 3, "50", "III"}, {3, 3, 4, "42", "IV"},  {3, 3, 5, "38", "IV"},
        {3, 4, 4, "33", "IV"},  {3, 4, 5, "30", "IV"},  {3, 5, 5, "27", "IV"},  {4, 4, 4, "25", "IV"},
        {4, 4, 5, "22", "SN"},  {4, 5, 5, "18", "SN"},  {5, 5, 5, "15", "SN"},
    };
    for (const Case& combination : cases) {
        // Row names read like the score cells, e.g. "100 75 25".
        QTest::addRow("%s %s %s", ScoreTexts[combination.a - 1], ScoreTexts[combination.b - 1],
                      ScoreTexts[combination.c - 1])
            << combination.a << combination.b << combination.c << combination.mean << combination.level;
    }
}

void EvaluarTest::meanOfTheThreeScores()
{
    QFETCH(int, enduranceBand);
    QFETCH(int, speedBand);
    QFETCH(int, strengthBand);
    QFETCH(QString, mean);
    QFETCH(QString, level);

    // Entries of a grade-1 boy that land exactly on each band's threshold, every one of them a time m.ss.
    const PrintedRow& row = PrintedRowsHombre[0];
    // The same count three times makes the mean exactly the threshold, which TimeBand and
    // CountBand put inside that band.
    const QString count = QString::number(row.strength[strengthBand - 1]);
    // Grade 1 boys are used because all of their endurance thresholds (2.0 to 3.21) are valid m.ss
    // times; in other rows some would be refused.
    const EntradasPrueba entradas{row.endurance[enduranceBand - 1], row.speed[speedBand - 1], count, count, count};
    const ResultadoEvaluar r =
        Evaluar(entradas, EarlierCells, normaPara(Sexo::Hombre, 1), RangoConteo::Bits32, English);
    QCOMPARE(r.paro, Entrada::Ninguna);
    QCOMPARE(r.celdas.label11, QString(ScoreTexts[enduranceBand - 1]));
    QCOMPARE(r.celdas.label12, QString(ScoreTexts[speedBand - 1]));
    QCOMPARE(r.celdas.label13, QString(ScoreTexts[strengthBand - 1]));
    QCOMPARE(r.celdas.label19, mean);
    QCOMPARE(r.celdas.label26, level);
}

void EvaluarTest::entriesOutsideWhatAChildCanDoAreRefused_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("entry"); // 0 endurance, 1 speed, 2 push-ups, 3 sit-ups, 4 squats
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason"); // empty: the entry is used

    // Refusal text for a 400 m outside 1.00 to 9.59; the cases add a guessed time to it when the
    // point seems left out.
    const QString endurance = "El tiempo de 400 m va de 1.00 a 9.59 (minutos.segundos)";
    // Refusal text for a 400 m in range whose seconds read 60 or more.
    const QString seconds = "Los segundos van de 00 a 59: 1.4 son 1 min 40 s";
    const QString speed = "El tiempo de 50 m va de 5.0 a 30.0 segundos";
    // Refusal text for any count outside 0 to 150 or not whole, including signs and overflowing
    // values.
    const QString count = "Escriba un número entero de 0 a 150";
    // Text for entries that cannot be read as a number at all, such as those with an exponent or a
    // blank inside.
    const QString notANumber = "Escriba un número";
    struct Case
    {
        const char* name;
        int entry;
        const char* text;
        QString reason;
        // Cases take English unless they name another locale, so only the comma cases need one.
        const QLocale& locale = English;
    };
    // Three figures with no point are guessed as a time only when the guess is itself in range:
    // "152" suggests 1.52 and "959" suggests 9.59, but "960" and "1520" get no guess. The 50 m
    // guesses one decimal the same way: "94" gives 9.4, "300" gives 30.0, but "301" and "4" get
    // none. A leading "+" falls under the range text, not notANumber.
    const Case cases[] = {
        {"400 m 1.00", 0, "1.00", {}},
        {"400 m 1, whole minutes", 0, "1", {}},
        {"400 m 1.01", 0, "1.01", {}},
        {"400 m 0.59", 0, "0.59", endurance},
        {"400 m 0", 0, "0", endurance},
        {"400 m 9.58", 0, "9.58", {}},
        {"400 m 9.59", 0, "9.59", {}},
        {"400 m 9.60", 0, "9.60", endurance},
        {"400 m 1.59", 0, "1.59", {}},
        {"400 m 1.599", 0, "1.599", {}},
        {"400 m 1.60", 0, "1.60", seconds},
        {"400 m 1.5, tens of seconds", 0, "1.5", {}},
        {"400 m 1.6, tens of seconds", 0, "1.6", seconds},
        {"400 m 1.75", 0, "1.75", seconds},
        {"400 m 152, point left out", 0, "152", endurance + ". ¿1.52?"},
        {"400 m 959, point left out", 0, "959", endurance + ". ¿9.59?"},
        {"400 m 960, no time", 0, "960", endurance},
        {"400 m 1520, no guess", 0, "1520", endurance},
        {"400 m negative", 0, "-1", endurance},
        {"400 m with a plus", 0, "+1.50", endurance},
        {"400 m with an exponent", 0, "1e0", notANumber},
        {"400 m with a blank inside", 0, "1 .50", notANumber},
        {"400 m 1,52 es_ES", 0, "1,52", {}, Spain},
        {"400 m 1,75 es_ES", 0, "1,75", seconds, Spain},
        {"50 m 5.0", 1, "5.0", {}},
        {"50 m 5", 1, "5", {}},
        {"50 m 5.1", 1, "5.1", {}},
        {"50 m 4.9", 1, "4.9", speed},
        {"50 m 29.9", 1, "29.9", {}},
        {"50 m 30.0", 1, "30.0", {}},
        {"50 m 30.1", 1, "30.1", speed},
        {"50 m 94, point left out", 1, "94", speed + ". ¿9.4?"},
        {"50 m 123, point left out", 1, "123", speed + ". ¿12.3?"},
        {"50 m 300, point left out", 1, "300", speed + ". ¿30.0?"},
        {"50 m 301, no guess", 1, "301", speed},
        {"50 m 4, no guess", 1, "4", speed},
        {"50 m negative", 1, "-9.4", speed},
        {"50 m with a plus", 1, "+9.4", speed},
        {"50 m with an exponent", 1, "1e1", notANumber},
        {"50 m 9,4 es_ES", 1, "9,4", {}, Spain},
        {"push-ups 0", 2, "0", {}},
        {"push-ups 150", 2, "150", {}},
        {"push-ups 151", 2, "151", count},
        {"sit-ups 149", 3, "149", {}},
        {"sit-ups 151", 3, "151", count},
        {"sit-ups 2147483648", 3, "2147483648", count},
        {"squats 150", 4, "150", {}},
        {"squats 151", 4, "151", count},
        {"squats negative", 4, "-1", count},
        {"squats with a plus", 4, "+5", count},
        {"squats 10.5", 4, "10.5", count},
        {"squats 12.0, a whole number", 4, "12.0", {}},
        {"squats 12,0 es_ES", 4, "12,0", {}, Spain},
        {"squats 12,5 es_ES", 4, "12,5", count, Spain},
        {"squats with an exponent", 4, "1e2", notANumber},
    };
    for (const Case& c : cases)
        QTest::newRow(c.name) << c.locale << c.entry << QString::fromUtf8(c.text) << c.reason;
}

void EvaluarTest::entriesOutsideWhatAChildCanDoAreRefused()
{
    QFETCH(QLocale, locale);
    QFETCH(int, entry);
    QFETCH(QString, text);
    QFETCH(QString, reason);

    // Starting from the worked example keeps every other entry valid, so any stop comes from the
    // one replaced entry.
    EntradasPrueba entradas = WorkedExample;
    QString* entries[5] = {&entradas.resistencia, &entradas.velocidad, &entradas.lagartijas, &entradas.abdominales,
                           &entradas.sentadillas};
    *entries[entry] = text;
    // The stop expected for each entry index, in the same order as the entries array above.
    const Entrada stops[5] = {Entrada::Resistencia, Entrada::Velocidad, Entrada::Lagartijas, Entrada::Abdominales,
                              Entrada::Sentadillas};
    // The girls of grade 3 count in 16 bits, everyone else in 32: the same bounds for both.
    for (const Sexo sexo : {Sexo::Hombre, Sexo::Mujer}) {
        const ResultadoEvaluar r =
            Evaluar(entradas, EarlierCells, normaPara(sexo, 3), rangoConteoPara(sexo, 3), locale);
        QCOMPARE(r.motivo, reason);
        QCOMPARE(r.paro, reason.isEmpty() ? Entrada::Ninguna : stops[entry]);
        // The mean is expected to be empty exactly when an entry was refused, and filled
        // otherwise.
        QCOMPARE(r.celdas.promedio().isEmpty(), !reason.isEmpty());
    }
}

// AUS, LES and EXE are read in any letter case and with blanks around them. Each shows as "Aus.",
// "Les." or "Exe." in both cells of its capacity, and then the mean and its level show "—". The
// run does not stop, and motivo stays empty.
void EvaluarTest::testsNotDoneShowTheirReason_data()
{
    QTest::addColumn<Sexo>("sexo");
    QTest::addColumn<EntradasPrueba>("entradas");
    QTest::addColumn<CeldasResultado>("expected");

    // The worked example's entries score 75 and II everywhere, for a grade-3 boy or girl alike.
    QTest::newRow("AUS in the 400 m") << Sexo::Hombre << EntradasPrueba{"AUS", "9.0", "20", "25", "18"}
                                      << cells("Aus.", "Aus.", "75", "II", "75", "II", "—", "—");
    QTest::newRow("les in the 50 m") << Sexo::Hombre << EntradasPrueba{"1.55", "les", "20", "25", "18"}
                                     << cells("75", "II", "Les.", "Les.", "75", "II", "—", "—");
    // Beside a code, empty counts are accepted: the code stands for the whole strength capacity.
    QTest::newRow("Exe in push-ups, the other counts empty")
        << Sexo::Hombre << EntradasPrueba{"1.55", "9.0", " Exe", "", ""}
        << cells("75", "II", "75", "II", "Exe.", "Exe.", "—", "—");
    QTest::newRow("EXE in sit-ups beside counts") << Sexo::Hombre << EntradasPrueba{"1.55", "9.0", "20", "EXE", "18"}
                                                  << cells("75", "II", "75", "II", "Exe.", "Exe.", "—", "—");
    QTest::newRow("aUs in squats, padded as stored")
        << Sexo::Hombre << EntradasPrueba{"1.55    ", "9.0     ", "20 ", "25 ", "aUs       "}
        << cells("75", "II", "75", "II", "Aus.", "Aus.", "—", "—");
    // With a code in each count field, push-ups come first, so LES names the capacity.
    QTest::newRow("three codes in strength: the first names it")
        << Sexo::Hombre << EntradasPrueba{"1.55", "9.0", "LES", "AUS", "EXE"}
        << cells("75", "II", "75", "II", "Les.", "Les.", "—", "—");
    QTest::newRow("one code in every capacity") << Sexo::Hombre << EntradasPrueba{"EXE", "EXE", "EXE", "", ""}
                                                << cells("Exe.", "Exe.", "Exe.", "Exe.", "Exe.", "Exe.", "—", "—");
    QTest::newRow("a reason for each capacity") << Sexo::Hombre << EntradasPrueba{"AUS", "LES", "", "", "EXE"}
                                                << cells("Aus.", "Aus.", "Les.", "Les.", "Exe.", "Exe.", "—", "—");
    QTest::newRow("girl, AUS in the 400 m") << Sexo::Mujer << EntradasPrueba{"AUS", "9.0", "20", "25", "18"}
                                            << cells("Aus.", "Aus.", "75", "II", "75", "II", "—", "—");
    QTest::newRow("girl, LES in squats") << Sexo::Mujer << EntradasPrueba{"1.55", "9.0", "20", "25", "LES"}
                                         << cells("75", "II", "75", "II", "Les.", "Les.", "—", "—");
}

void EvaluarTest::testsNotDoneShowTheirReason()
{
    QFETCH(Sexo, sexo);
    QFETCH(EntradasPrueba, entradas);
    QFETCH(CeldasResultado, expected);

    // rangoConteoPara matters here because the girls of grade 3 use their own counting range.
    const ResultadoEvaluar r = Evaluar(entradas, EarlierCells, normaPara(sexo, 3), rangoConteoPara(sexo, 3), English);
    QCOMPARE(r.paro, Entrada::Ninguna);
    QVERIFY(r.motivo.isEmpty());
    QCOMPARE(r.celdas, expected);
}

// Each row makes one entry unusable and checks where the run stops, the reason it gives, and that
// cells after the stop come back empty instead of keeping EarlierCells.
void EvaluarTest::stopsAtTheFirstUnusableEntry_data()
{
    QTest::addColumn<EntradasPrueba>("entradas");
    QTest::addColumn<Entrada>("stop");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<CeldasResultado>("expected");

    const QString notANumber = "Escriba un número";
    const QString tooLarge = "Número demasiado grande";
    const QString countBound = "Escriba un número entero de 0 a 150";
    // A default CeldasResultado is the expected result when endurance, the first entry, stops the
    // run.
    const CeldasResultado none;
    // Endurance was already scored when speed stops the run, so only its cells are filled.
    const CeldasResultado afterEndurance = cells("75", "II", "", "", "", "", "", "");
    // Both times were scored; a stop at any of the three counts leaves the strength cells and the
    // mean empty.
    const CeldasResultado afterSpeed = cells("75", "II", "75", "II", "", "", "", "");
    // Copies the worked example and replaces the entry at index (0 endurance to 4 squats) with
    // text.
    auto withEntry = [](int index, const QString& text) {
        EntradasPrueba e = WorkedExample;
        QString* entries[5] = {&e.resistencia, &e.velocidad, &e.lagartijas, &e.abdominales, &e.sentadillas};
        *entries[index] = text;
        return e;
    };
    // Keeps the worked example's times, so both time cells read 75 and II, and lets a case set all
    // three counts.
    auto withCounts = [](const char* l, const char* a, const char* s) {
        return EntradasPrueba{"1.55", "9.0", l, a, s};
    };

    // Empty and blank-only entries are refused as "Escriba un número", not as out of range.
    QTest::newRow("empty endurance") << withEntry(0, "") << Entrada::Resistencia << notANumber << none;
    QTest::newRow("blank endurance") << withEntry(0, "        ") << Entrada::Resistencia << notANumber << none;
    QTest::newRow("endurance with letters") << withEntry(0, "1:55") << Entrada::Resistencia << notANumber << none;
    QTest::newRow("empty speed") << withEntry(1, "") << Entrada::Velocidad << notANumber << afterEndurance;
    QTest::newRow("speed with letters") << withEntry(1, "9s") << Entrada::Velocidad << notANumber << afterEndurance;
    // A 1 followed by 400 noughts lies past the largest double, so it gets its own text rather
    // than a range refusal.
    QTest::newRow("speed beyond a double")
        << withEntry(1, "1" + QString(400, u'0')) << Entrada::Velocidad << tooLarge << afterEndurance;
    QTest::newRow("empty push-ups") << withEntry(2, "") << Entrada::Lagartijas << notANumber << afterSpeed;
    QTest::newRow("push-ups with letters") << withEntry(2, "veinte") << Entrada::Lagartijas << notANumber << afterSpeed;
    QTest::newRow("empty sit-ups") << withEntry(3, "") << Entrada::Abdominales << notANumber << afterSpeed;
    QTest::newRow("sit-ups with letters") << withEntry(3, "x") << Entrada::Abdominales << notANumber << afterSpeed;
    QTest::newRow("empty squats") << withEntry(4, "") << Entrada::Sentadillas << notANumber << afterSpeed;
    QTest::newRow("squats with an exponent") << withEntry(4, "1e3") << Entrada::Sentadillas << notANumber << afterSpeed;

    // Counts beyond what a child can do are refused before any is added; the first of them stops the run.
    QTest::newRow("count above 32 bits") << withCounts("2147483648", "0", "0") << Entrada::Lagartijas << countBound
                                         << afterSpeed;
    QTest::newRow("count below 32 bits") << withCounts("0", "-2147483649", "0") << Entrada::Abdominales << countBound
                                         << afterSpeed;
    // Each count is bounded before adding, so 2147483647 + 1 never happens: push-ups stops first
    // on its own value.
    QTest::newRow("two counts that would overflow")
        << withCounts("2147483647", "1", "0") << Entrada::Lagartijas << countBound << afterSpeed;
    // The out-of-bound push-ups count stops the run before the unreadable squats are looked at, so
    // counts are checked in order.
    QTest::newRow("unreadable count after a huge one")
        << withCounts("2147483647", "1", "x") << Entrada::Lagartijas << countBound << afterSpeed;

    // A code stands for its own capacity only, and the counts typed beside one are still checked.
    QTest::newRow("a code, then an empty speed") << EntradasPrueba{"AUS", "", "20", "25", "18"} << Entrada::Velocidad
                                                 << notANumber << cells("Aus.", "Aus.", "", "", "", "", "", "");
    // The code in push-ups and the empty sit-ups pass, but the 200 in squats is still bounded and
    // stops the run.
    QTest::newRow("a code beside a count too large")
        << withCounts("AUS", "", "200") << Entrada::Sentadillas << countBound << afterSpeed;
    // A code in sit-ups does not excuse letters typed in push-ups, which come first.
    QTest::newRow("a code beside letters")
        << withCounts("x", "LES", "") << Entrada::Lagartijas << notANumber << afterSpeed;
    // Only the exact codes count; a whole word or a code with an extra letter is just text that
    // cannot be read.
    QTest::newRow("the word is no code") << withEntry(0, "Ausente") << Entrada::Resistencia << notANumber << none;
    QTest::newRow("a code with a letter more")
        << withEntry(1, "AUSE") << Entrada::Velocidad << notANumber << afterEndurance;
}

void EvaluarTest::stopsAtTheFirstUnusableEntry()
{
    QFETCH(EntradasPrueba, entradas);
    QFETCH(Entrada, stop);
    QFETCH(QString, reason);
    QFETCH(CeldasResultado, expected);

    const ResultadoEvaluar r =
        Evaluar(entradas, EarlierCells, normaPara(Sexo::Hombre, 3), RangoConteo::Bits32, English);
    QCOMPARE(r.paro, stop);
    QCOMPARE(r.motivo, reason);
    QCOMPARE(r.celdas, expected);
}

void EvaluarTest::countBoundsAreTheSameForEverySexAndGrade_data()
{
    QTest::addColumn<Sexo>("sexo");
    QTest::addColumn<int>("grado");
    QTest::addColumn<QStringList>("counts");
    QTest::addColumn<Entrada>("stop");
    QTest::addColumn<QString>("score");

    // The girls of grade 3 count in 16 bits and everyone else in 32, but the bound of 150 keeps every sum far
    // inside both: the same counts pass and stop for all.
    const QStringList most{"150", "150", "150"};
    const QStringList squats151{"0", "0", "151"};
    // M3 uses the 16-bit range; M4, H3 and H1 are neighbours in sex or grade that use 32 bits.
    for (const auto& [sexo, grado, name] : {std::tuple(Sexo::Mujer, 3, "M3"), std::tuple(Sexo::Mujer, 4, "M4"),
                                            std::tuple(Sexo::Hombre, 3, "H3"), std::tuple(Sexo::Hombre, 1, "H1")}) {
        // A mean of 150 is above every first strength threshold, so band 1, "100".
        QTest::addRow("%s 150 150 150", name) << sexo << grado << most << Entrada::Ninguna << "100";
        // 151 in squats passes the other two counts and stops at squats, leaving the strength
        // score empty.
        QTest::addRow("%s squats 151", name) << sexo << grado << squats151 << Entrada::Sentadillas << "";
        // All noughts give a mean of 0, band 5, "15", with no refusal.
        QTest::addRow("%s 0 0 0", name) << sexo << grado << QStringList{"0", "0", "0"} << Entrada::Ninguna << "15";
    }
}

void EvaluarTest::countBoundsAreTheSameForEverySexAndGrade()
{
    QFETCH(Sexo, sexo);
    QFETCH(int, grado);
    QFETCH(QStringList, counts);
    QFETCH(Entrada, stop);
    QFETCH(QString, score);

    const EntradasPrueba entradas{"1.0", "7.0", counts[0], counts[1], counts[2]};
    const ResultadoEvaluar r =
        Evaluar(entradas, EarlierCells, normaPara(sexo, grado), rangoConteoPara(sexo, grado), English);
    QCOMPARE(r.paro, stop);
    QCOMPARE(r.celdas.label13, score);
    // Only a stopped run must give a reason; the cells after the stop must be empty.
    if (stop != Entrada::Ninguna) {
        QCOMPARE(r.motivo.isEmpty(), false);
        QCOMPARE(r.celdas, cells("100", "I", "100", "I", "", "", "", ""));
    }
}

void EvaluarTest::entriesFollowTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<EntradasPrueba>("entradas");
    QTest::addColumn<Entrada>("stop");

    // Whatever the locale, the worked example's entries must give WorkedExampleCells when
    // accepted.
    QTest::newRow("point, en") << English << WorkedExample << Entrada::Ninguna;
    QTest::newRow("comma, es_ES") << Spain << EntradasPrueba{"1,55", "9,0", "20", "25", "18"} << Entrada::Ninguna;
    QTest::newRow("point, es_ES") << Spain << WorkedExample << Entrada::Ninguna;
    QTest::newRow("point, es_MX") << Mexico << WorkedExample << Entrada::Ninguna;
    // Records stored padded with blanks must read as the typed entries do.
    QTest::newRow("padded as stored, en")
        << English << EntradasPrueba{"1.55    ", "9.0     ", "20  ", "25  ", "18  "} << Entrada::Ninguna;
    QTest::newRow("padded as stored, es_ES")
        << Spain << EntradasPrueba{"1.55    ", "9,0     ", "20  ", "25  ", "18  "} << Entrada::Ninguna;
    // In English the comma is grouping, not a decimal, so "1,55" is refused at endurance.
    QTest::newRow("comma is grouping, en")
        << English << EntradasPrueba{"1,55", "9.0", "20", "25", "18"} << Entrada::Resistencia;
    // In Mexico the comma is grouping too, so "9,0" stops the run at speed after endurance passed.
    QTest::newRow("comma is grouping, es_MX")
        << Mexico << EntradasPrueba{"1.55", "9,0", "20", "25", "18"} << Entrada::Velocidad;
}

void EvaluarTest::entriesFollowTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(EntradasPrueba, entradas);
    QFETCH(Entrada, stop);

    // Runs as a grade-3 boy, so an accepted row must match WorkedExampleCells.
    const ResultadoEvaluar r = Evaluar(entradas, EarlierCells, normaPara(Sexo::Hombre, 3), RangoConteo::Bits32, locale);
    QCOMPARE(r.paro, stop);
    if (stop == Entrada::Ninguna)
        QCOMPARE(r.celdas, WorkedExampleCells);
}

void EvaluarTest::anEntryShowsInOneFormatOfItsLocale_data()
{
    QTest::addColumn<Entrada>("entrada");
    QTest::addColumn<QString>("typed");
    // Expected text in es_ES, where the comma is shown as separator.
    QTest::addColumn<QString>("spain");  // es_ES
    QTest::addColumn<QString>("mexico"); // es_MX
    // Expected text in the C locale, which shows a point.
    QTest::addColumn<QString>("c");

    // Each case gives the typed text once and its shown form in es_ES, es_MX and C.
    const struct
    {
        const char* name;
        Entrada entrada;
        const char *typed, *spain, *mexico, *c;
    } cases[] = {
        // The 400 m: minutes and two figures of seconds, whichever separator was typed.
        {"400 m, point", Entrada::Resistencia, "1.52", "1,52", "1.52", "1.52"},
        {"400 m, comma", Entrada::Resistencia, "1,52", "1,52", "1,52", "1,52"},
        {"400 m, one figure is tens", Entrada::Resistencia, "1.4", "1,40", "1.40", "1.40"},
        {"400 m, whole minutes", Entrada::Resistencia, "3", "3,00", "3.00", "3.00"},
        {"400 m, padded as stored", Entrada::Resistencia, "2.05    ", "2,05", "2.05", "2.05"},
        // Refused: the digits stay, so that the teacher sees what to mend.
        {"400 m, 60 seconds", Entrada::Resistencia, "1.6", "1,6", "1.6", "1.6"},
        {"400 m, point left out", Entrada::Resistencia, "152", "152", "152", "152"},
        // The 50 m: tenths, hundredths only where typed.
        {"50 m, tenths", Entrada::Velocidad, "8.7", "8,7", "8.7", "8.7"},
        {"50 m, comma", Entrada::Velocidad, "10,1", "10,1", "10,1", "10,1"},
        {"50 m, whole", Entrada::Velocidad, "9", "9,0", "9.0", "9.0"},
        {"50 m, a nought more", Entrada::Velocidad, "8.70", "8,7", "8.7", "8.7"},
        {"50 m, hundredths", Entrada::Velocidad, "11.51", "11,51", "11.51", "11.51"},
        {"50 m, too slow", Entrada::Velocidad, "31.25", "31,25", "31.25", "31.25"},
        {"50 m, a sign", Entrada::Velocidad, "-9.4", "-9,4", "-9.4", "-9.4"},
        // Counts are whole.
        {"count", Entrada::Lagartijas, "20", "20", "20", "20"},
        {"count with a nought", Entrada::Abdominales, "20.0", "20", "20", "20"},
        {"count with a half", Entrada::Sentadillas, "20.5", "20,5", "20.5", "20.5"},
        // No number: as typed.
        {"a code", Entrada::Velocidad, "aus", "aus", "aus", "aus"},
        {"a word", Entrada::Resistencia, "rápido", "rápido", "rápido", "rápido"},
        {"empty", Entrada::Lagartijas, "", "", "", ""},
    };
    // The texts hold accents, such as "rápido", so they are read as UTF-8.
    for (const auto& c : cases)
        QTest::newRow(c.name) << c.entrada << QString::fromUtf8(c.typed) << QString::fromUtf8(c.spain)
                              << QString::fromUtf8(c.mexico) << QString::fromUtf8(c.c);
}

// What the table, the sheets and the reports show for an entry: one format for each test in each locale, read as the
// evaluation reads it (so a comma is no separator in Mexico), and what the locale shows reads back to the same.
void EvaluarTest::anEntryShowsInOneFormatOfItsLocale()
{
    QFETCH(Entrada, entrada);
    QFETCH(QString, typed);
    QFETCH(QString, spain);
    QFETCH(QString, mexico);
    QFETCH(QString, c);

    using Case = std::pair<QLocale, QString>;
    // Spain takes a comma, and Mexico and C a point, so one typed entry is checked against three
    // shown forms.
    for (const auto& [locale, shown] : {Case{Spain, spain}, Case{Mexico, mexico}, Case{QLocale::c(), c}}) {
        QCOMPARE(entradaMostrada(entrada, typed, locale), shown);
        // Shown again, it stays as it is.
        QCOMPARE(entradaMostrada(entrada, shown, locale), shown);
    }
}

// A GUI-less main runs the whole class; no window is needed for any of these checks.
QTEST_GUILESS_MAIN(EvaluarTest)
#include "tst_evaluar.moc"
