// The evaluation of one pupil: every threshold of both norm tables, the mean of the scores, the stops, and the
// entries as the teacher types them or the records store them.

#include "evaluation/Evaluar.h"

#include <QTest>

namespace {

// The norm rows typed again from the printed tables, so that a wrong value in the code's table shows up here.
struct FilaNorma
{
    const char* resistencia[5];
    const char* velocidad[5];
    int fuerza[5];
};

constexpr FilaNorma TablaHombres[6] = {
    {{"2.0", "2.3", "3.0", "3.2", "3.21"}, {"9.5", "11.2", "12.8", "14.0", "14.1"}, {25, 17, 12, 8, 7}},
    {{"1.5", "1.8", "2.0", "2.3", "2.31"}, {"8.5", "9.2", "10.8", "12.0", "12.1"}, {27, 19, 15, 10, 9}},
    {{"1.4", "1.7", "1.9", "2.2", "2.21"}, {"8.5", "9.2", "10.8", "12.0", "12.1"}, {27, 21, 18, 15, 14}},
    {{"1.3", "1.6", "1.9", "2.1", "2.2"}, {"8.0", "9.0", "11.0", "12.0", "12.1"}, {28, 22, 19, 15, 14}},
    {{"1.2", "1.5", "1.8", "2.0", "2.1"}, {"7.8", "8.8", "10.0", "11.5", "11.51"}, {29, 23, 20, 16, 15}},
    {{"1.1", "1.4", "1.7", "1.9", "1.91"}, {"7.5", "8.0", "8.9", "10.5", "10.51"}, {30, 25, 20, 15, 14}},
};

constexpr FilaNorma TablaMujeres[6] = {
    {{"2.2", "2.5", "3.2", "3.4", "3.41"}, {"10.0", "12.0", "13.8", "15.0", "15.1"}, {25, 17, 12, 8, 7}},
    {{"1.8", "2.0", "2.5", "3.0", "3.1"}, {"9.0", "9.2", "11.8", "12.5", "12.51"}, {25, 20, 15, 12, 11}},
    {{"1.5", "1.8", "2.0", "2.3", "2.31"}, {"8.9", "9.5", "10.8", "12.0", "12.1"}, {26, 20, 15, 10, 9}},
    {{"1.4", "1.7", "1.9", "2.2", "2.21"}, {"8.5", "9.2", "11.0", "12.0", "12.1"}, {27, 21, 18, 15, 14}},
    {{"1.3", "1.6", "1.9", "2.1", "2.11"}, {"8.0", "9.0", "11.0", "12.0", "12.1"}, {28, 22, 19, 15, 14}},
    {{"1.2", "1.5", "1.8", "2.0", "2.1"}, {"7.8", "8.8", "10.0", "11.5", "11.51"}, {29, 23, 20, 16, 15}},
};

constexpr const char* Porcentajes[5] = {"100", "75", "50", "25", "15"};
constexpr const char* Niveles[5] = {"I", "II", "III", "IV", "SN"};

// The band (1..5) expected just below, at and just above the threshold in each position. Past the fourth
// threshold everything is band 5, including what lies short of the fifth.
constexpr int BandaTiempo[5][3] = {{1, 1, 2}, {2, 2, 3}, {3, 3, 4}, {4, 4, 5}, {5, 5, 5}};
constexpr int BandaFuerza[5][3] = {{2, 1, 1}, {3, 2, 2}, {4, 3, 3}, {5, 4, 4}, {5, 5, 5}};
constexpr const char* Lados[3] = {"below", "at", "above"};

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale spain(QLocale::Spanish, QLocale::Spain);
const QLocale mexico(QLocale::Spanish, QLocale::Mexico);

// Entries that reach band 1 in every row, for the capacities a case does not look at.
const EntradasPrueba Mejores{"1.0", "7.0", "30", "30", "30"};

// What an earlier pupil left on the screen; none of it may survive a run.
const CeldasResultado Anteriores{"viejo11", "viejo12", "viejo13", "viejo19",
                                 "viejo23", "viejo24", "viejo25", "viejo26"};

CeldasResultado celdas(const char* resistencia, const char* nivelResistencia, const char* velocidad,
                       const char* nivelVelocidad, const char* fuerza, const char* nivelFuerza, const char* promedio,
                       const char* nivelPromedio)
{
    return {resistencia, velocidad, fuerza, promedio, nivelResistencia, nivelVelocidad, nivelFuerza, nivelPromedio};
}

// The worked example: a grade-3 boy with 1.55, 9.0 and the counts 20, 25, 18.
const EntradasPrueba Ejemplo{"1.55", "9.0", "20", "25", "18"};
const CeldasResultado EjemploCeldas = celdas("75", "II", "75", "II", "75", "II", "75", "II");

QString tiempoVecino(const char* umbral, int lado)
{
    return QString::number(QByteArray(umbral).toDouble() + (lado - 1) * 0.001, 'f', 3);
}

} // namespace

char* toString(const CeldasResultado& c)
{
    return QTest::toString(
        QStringList{c.label11, c.label23, c.label12, c.label24, c.label13, c.label25, c.label19, c.label26}.join(
            u" | "));
}

class TestEvaluar : public QObject
{
    Q_OBJECT

private slots:
    void testEjemploTrabajado();
    void testUmbrales_data();
    void testUmbrales();
    void testAntiguosHuecosYValoresExtremos_data();
    void testAntiguosHuecosYValoresExtremos();
    void testPromedio_data();
    void testPromedio();
    void testConteosFraccionarios_data();
    void testConteosFraccionarios();
    void testParo_data();
    void testParo();
    void testRangoConteo_data();
    void testRangoConteo();
    void testTextosSegunLocale_data();
    void testTextosSegunLocale();
};

void TestEvaluar::testEjemploTrabajado()
{
    const ResultadoEvaluar r = Evaluar(Ejemplo, Anteriores, normaPara(Sexo::Hombre, 3), RangoConteo::Bits32, english);
    QCOMPARE(r.paro, Entrada::Ninguna);
    QVERIFY(r.motivo.isEmpty());
    QCOMPARE(r.celdas, EjemploCeldas);
}

void TestEvaluar::testUmbrales_data()
{
    QTest::addColumn<Sexo>("sexo");
    QTest::addColumn<int>("grado");
    QTest::addColumn<QString>("resistencia");
    QTest::addColumn<QString>("velocidad");
    QTest::addColumn<QStringList>("conteos");
    QTest::addColumn<int>("capacidad"); // 0 resistencia, 1 velocidad, 2 fuerza
    QTest::addColumn<int>("banda");

    for (Sexo sexo : {Sexo::Hombre, Sexo::Mujer}) {
        const FilaNorma* tabla = sexo == Sexo::Hombre ? TablaHombres : TablaMujeres;
        const char* s = sexo == Sexo::Hombre ? "H" : "M";
        for (int grado = 1; grado <= 6; ++grado) {
            const FilaNorma& fila = tabla[grado - 1];
            for (int k = 0; k < 5; ++k) {
                for (int lado = 0; lado < 3; ++lado) {
                    // "at" uses the threshold as written, the others step a thousandth to either side
                    const QString resistencia =
                        lado == 1 ? fila.resistencia[k] : tiempoVecino(fila.resistencia[k], lado);
                    const QString velocidad = lado == 1 ? fila.velocidad[k] : tiempoVecino(fila.velocidad[k], lado);
                    const int s0 = fila.fuerza[k];
                    // three counts whose mean is the threshold, or a third below or above it
                    const QStringList conteos{QString::number(s0), QString::number(s0), QString::number(s0 + lado - 1)};

                    QTest::addRow("%s%d resistencia t%d %s", s, grado, k + 1, Lados[lado])
                        << sexo << grado << resistencia << Mejores.velocidad
                        << QStringList{Mejores.lagartijas, Mejores.abdominales, Mejores.sentadillas} << 0
                        << BandaTiempo[k][lado];
                    QTest::addRow("%s%d velocidad t%d %s", s, grado, k + 1, Lados[lado])
                        << sexo << grado << Mejores.resistencia << velocidad
                        << QStringList{Mejores.lagartijas, Mejores.abdominales, Mejores.sentadillas} << 1
                        << BandaTiempo[k][lado];
                    QTest::addRow("%s%d fuerza s%d %s", s, grado, k + 1, Lados[lado])
                        << sexo << grado << Mejores.resistencia << Mejores.velocidad << conteos << 2
                        << BandaFuerza[k][lado];
                }
            }
        }
    }
}

void TestEvaluar::testUmbrales()
{
    QFETCH(Sexo, sexo);
    QFETCH(int, grado);
    QFETCH(QString, resistencia);
    QFETCH(QString, velocidad);
    QFETCH(QStringList, conteos);
    QFETCH(int, capacidad);
    QFETCH(int, banda);

    const EntradasPrueba entradas{resistencia, velocidad, conteos[0], conteos[1], conteos[2]};
    const ResultadoEvaluar r =
        Evaluar(entradas, Anteriores, normaPara(sexo, grado), rangoConteoPara(sexo, grado), english);
    QCOMPARE(r.paro, Entrada::Ninguna);
    const QString* const puntos[3] = {&r.celdas.label11, &r.celdas.label12, &r.celdas.label13};
    const QString* const nivel[3] = {&r.celdas.label23, &r.celdas.label24, &r.celdas.label25};
    QCOMPARE(*puntos[capacidad], QString(Porcentajes[banda - 1]));
    QCOMPARE(*nivel[capacidad], QString(Niveles[banda - 1]));
}

void TestEvaluar::testAntiguosHuecosYValoresExtremos_data()
{
    QTest::addColumn<Sexo>("sexo");
    QTest::addColumn<int>("grado");
    QTest::addColumn<EntradasPrueba>("entradas");
    QTest::addColumn<CeldasResultado>("esperadas");

    // Each row puts one capacity where the printed tables gave no band; the other two score 100, so the mean
    // also shows that the value counted as 15.
    const CeldasResultado resistencia15 = celdas("15", "SN", "100", "I", "100", "I", "72", "III");
    const CeldasResultado velocidad15 = celdas("100", "I", "15", "SN", "100", "I", "72", "III");
    const CeldasResultado fuerza15 = celdas("100", "I", "100", "I", "15", "SN", "72", "III");
    auto conTiempo = [](const char* resistencia, const char* velocidad) {
        return EntradasPrueba{resistencia, velocidad, Mejores.lagartijas, Mejores.abdominales, Mejores.sentadillas};
    };
    auto conSuma = [](int suma) {
        return EntradasPrueba{Mejores.resistencia, Mejores.velocidad, QString::number(suma), "0", "0"};
    };

    QTest::newRow("H4 resistencia 2.11") << Sexo::Hombre << 4 << conTiempo("2.11", "7.0") << resistencia15;
    QTest::newRow("H4 resistencia 2.15") << Sexo::Hombre << 4 << conTiempo("2.15", "7.0") << resistencia15;
    QTest::newRow("H4 resistencia 2.19") << Sexo::Hombre << 4 << conTiempo("2.19", "7.0") << resistencia15;
    QTest::newRow("H5 resistencia 2.01") << Sexo::Hombre << 5 << conTiempo("2.01", "7.0") << resistencia15;
    QTest::newRow("H5 resistencia 2.09") << Sexo::Hombre << 5 << conTiempo("2.09", "7.0") << resistencia15;
    QTest::newRow("H3 resistencia 2.205") << Sexo::Hombre << 3 << conTiempo("2.205", "7.0") << resistencia15;
    QTest::newRow("H1 velocidad 14.05") << Sexo::Hombre << 1 << conTiempo("1.0", "14.05") << velocidad15;
    QTest::newRow("H3 velocidad 12.05") << Sexo::Hombre << 3 << conTiempo("1.0", "12.05") << velocidad15;
    QTest::newRow("H6 velocidad 10.505") << Sexo::Hombre << 6 << conTiempo("1.0", "10.505") << velocidad15;
    QTest::newRow("H3 fuerza suma 43") << Sexo::Hombre << 3 << conSuma(43) << fuerza15;
    QTest::newRow("H3 fuerza suma 44") << Sexo::Hombre << 3 << conSuma(44) << fuerza15;
    QTest::newRow("H5 fuerza suma 47") << Sexo::Hombre << 5 << conSuma(47) << fuerza15;
    QTest::newRow("M2 resistencia 3.01") << Sexo::Mujer << 2 << conTiempo("3.01", "7.0") << resistencia15;
    QTest::newRow("M2 resistencia 3.09") << Sexo::Mujer << 2 << conTiempo("3.09", "7.0") << resistencia15;
    QTest::newRow("M6 resistencia 2.05") << Sexo::Mujer << 6 << conTiempo("2.05", "7.0") << resistencia15;
    QTest::newRow("M1 resistencia 3.405") << Sexo::Mujer << 1 << conTiempo("3.405", "7.0") << resistencia15;
    QTest::newRow("M1 velocidad 15.05") << Sexo::Mujer << 1 << conTiempo("1.0", "15.05") << velocidad15;
    QTest::newRow("M2 velocidad 12.505") << Sexo::Mujer << 2 << conTiempo("1.0", "12.505") << velocidad15;
    QTest::newRow("M2 fuerza suma 34") << Sexo::Mujer << 2 << conSuma(34) << fuerza15;
    QTest::newRow("M3 fuerza suma 29") << Sexo::Mujer << 3 << conSuma(29) << fuerza15;

    // No entry is judged for plausibility.
    QTest::newRow("resistencia 0") << Sexo::Hombre << 3 << conTiempo("0", "7.0")
                                   << celdas("100", "I", "100", "I", "100", "I", "100", "I");
    QTest::newRow("resistencia negativa")
        << Sexo::Hombre << 3 << conTiempo("-1.5", "7.0") << celdas("100", "I", "100", "I", "100", "I", "100", "I");
    QTest::newRow("segundos de más, 1.75")
        << Sexo::Hombre << 3 << conTiempo("1.75", "7.0") << celdas("50", "III", "100", "I", "100", "I", "83", "II");
    QTest::newRow("velocidad enorme") << Sexo::Hombre << 3 << conTiempo("1.0", "99999") << velocidad15;
    QTest::newRow("conteos negativos") << Sexo::Hombre << 3 << conSuma(-30) << fuerza15;
}

void TestEvaluar::testAntiguosHuecosYValoresExtremos()
{
    QFETCH(Sexo, sexo);
    QFETCH(int, grado);
    QFETCH(EntradasPrueba, entradas);
    QFETCH(CeldasResultado, esperadas);

    const ResultadoEvaluar r = Evaluar(entradas, Anteriores, normaPara(sexo, grado), RangoConteo::Bits32, english);
    QCOMPARE(r.paro, Entrada::Ninguna);
    QCOMPARE(r.celdas, esperadas);
}

void TestEvaluar::testPromedio_data()
{
    QTest::addColumn<int>("bandaResistencia");
    QTest::addColumn<int>("bandaVelocidad");
    QTest::addColumn<int>("bandaFuerza");
    QTest::addColumn<QString>("promedio");
    QTest::addColumn<QString>("nivel");

    // Every combination of three band scores and the mean it gives.
    struct Caso
    {
        int a, b, c;
        const char* promedio;
        const char* nivel;
    };
    const Caso casos[] = {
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
    for (const Caso& caso : casos) {
        QTest::addRow("%s %s %s", Porcentajes[caso.a - 1], Porcentajes[caso.b - 1], Porcentajes[caso.c - 1])
            << caso.a << caso.b << caso.c << caso.promedio << caso.nivel;
    }
}

void TestEvaluar::testPromedio()
{
    QFETCH(int, bandaResistencia);
    QFETCH(int, bandaVelocidad);
    QFETCH(int, bandaFuerza);
    QFETCH(QString, promedio);
    QFETCH(QString, nivel);

    // Entries of a grade-3 boy that land exactly on each band's threshold.
    const FilaNorma& fila = TablaHombres[2];
    const QString conteo = QString::number(fila.fuerza[bandaFuerza - 1]);
    const EntradasPrueba entradas{fila.resistencia[bandaResistencia - 1], fila.velocidad[bandaVelocidad - 1], conteo,
                                  conteo, conteo};
    const ResultadoEvaluar r = Evaluar(entradas, Anteriores, normaPara(Sexo::Hombre, 3), RangoConteo::Bits32, english);
    QCOMPARE(r.paro, Entrada::Ninguna);
    QCOMPARE(r.celdas.label11, QString(Porcentajes[bandaResistencia - 1]));
    QCOMPARE(r.celdas.label12, QString(Porcentajes[bandaVelocidad - 1]));
    QCOMPARE(r.celdas.label13, QString(Porcentajes[bandaFuerza - 1]));
    QCOMPARE(r.celdas.label19, promedio);
    QCOMPARE(r.celdas.label26, nivel);
}

void TestEvaluar::testConteosFraccionarios_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("conteos");
    QTest::addColumn<QString>("porcentaje");
    QTest::addColumn<QString>("nivel");

    // Grade-3 boys: s1 = 27, s4 = 15. Each row lands on the other side of a threshold if halves are rounded up
    // or fractions dropped.
    QTest::newRow("halves down to even") << english << QStringList{"14.5", "14.5", "16"} << "15"
                                         << "SN";
    QTest::newRow("halves up to even") << english << QStringList{"15.5", "15.5", "14"} << "25"
                                       << "IV";
    QTest::newRow("mixed halves below s1") << english << QStringList{"26.5", "26.5", "28.5"} << "75"
                                           << "II";
    QTest::newRow("decimal comma, es_ES") << spain << QStringList{"15,5", "15,5", "14"} << "25"
                                          << "IV";
    QTest::newRow("beyond half") << english << QStringList{"14.51", "14.51", "16"} << "25"
                                 << "IV";
}

void TestEvaluar::testConteosFraccionarios()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, conteos);
    QFETCH(QString, porcentaje);
    QFETCH(QString, nivel);

    const EntradasPrueba entradas{"1.55", "9.0", conteos[0], conteos[1], conteos[2]};
    const ResultadoEvaluar r = Evaluar(entradas, Anteriores, normaPara(Sexo::Hombre, 3), RangoConteo::Bits32, locale);
    QCOMPARE(r.paro, Entrada::Ninguna);
    QCOMPARE(r.celdas.label13, porcentaje);
    QCOMPARE(r.celdas.label25, nivel);
}

void TestEvaluar::testParo_data()
{
    QTest::addColumn<EntradasPrueba>("entradas");
    QTest::addColumn<Entrada>("paro");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<CeldasResultado>("esperadas");

    const QString noNumero = "Escriba un número";
    const QString grande = "Número demasiado grande";
    const QString suma = "La suma de las tres pruebas de fuerza es demasiado grande";
    const CeldasResultado ninguna;
    const CeldasResultado tras1 = celdas("75", "II", "", "", "", "", "", "");
    const CeldasResultado tras2 = celdas("75", "II", "75", "II", "", "", "", "");
    auto con = [](int campo, const QString& texto) {
        EntradasPrueba e = Ejemplo;
        QString* campos[5] = {&e.resistencia, &e.velocidad, &e.lagartijas, &e.abdominales, &e.sentadillas};
        *campos[campo] = texto;
        return e;
    };
    auto conteos = [](const char* l, const char* a, const char* s) { return EntradasPrueba{"1.55", "9.0", l, a, s}; };

    QTest::newRow("resistencia vacía") << con(0, "") << Entrada::Resistencia << noNumero << ninguna;
    QTest::newRow("resistencia en blanco") << con(0, "        ") << Entrada::Resistencia << noNumero << ninguna;
    QTest::newRow("resistencia con letras") << con(0, "1:55") << Entrada::Resistencia << noNumero << ninguna;
    QTest::newRow("velocidad vacía") << con(1, "") << Entrada::Velocidad << noNumero << tras1;
    QTest::newRow("velocidad con letras") << con(1, "9s") << Entrada::Velocidad << noNumero << tras1;
    QTest::newRow("velocidad fuera de double")
        << con(1, "1" + QString(400, u'0')) << Entrada::Velocidad << grande << tras1;
    QTest::newRow("lagartijas vacías") << con(2, "") << Entrada::Lagartijas << noNumero << tras2;
    QTest::newRow("lagartijas con letras") << con(2, "veinte") << Entrada::Lagartijas << noNumero << tras2;
    QTest::newRow("abdominales vacías") << con(3, "") << Entrada::Abdominales << noNumero << tras2;
    QTest::newRow("abdominales con letras") << con(3, "x") << Entrada::Abdominales << noNumero << tras2;
    QTest::newRow("sentadillas vacías") << con(4, "") << Entrada::Sentadillas << noNumero << tras2;
    QTest::newRow("sentadillas con exponente") << con(4, "1e3") << Entrada::Sentadillas << noNumero << tras2;

    QTest::newRow("conteo sobre 32 bits") << conteos("2147483648", "0", "0") << Entrada::Lagartijas << grande << tras2;
    QTest::newRow("conteo bajo 32 bits") << conteos("0", "-2147483649", "0") << Entrada::Abdominales << grande << tras2;
    QTest::newRow("primera suma desborda") << conteos("2147483647", "1", "0") << Entrada::Abdominales << suma << tras2;
    QTest::newRow("segunda suma desborda") << conteos("2147483647", "0", "1") << Entrada::Sentadillas << suma << tras2;
    QTest::newRow("suma negativa desborda")
        << conteos("-2147483648", "-1", "0") << Entrada::Abdominales << suma << tras2;
    QTest::newRow("conteo ilegible antes que la suma")
        << conteos("2147483647", "1", "x") << Entrada::Sentadillas << noNumero << tras2;
}

void TestEvaluar::testParo()
{
    QFETCH(EntradasPrueba, entradas);
    QFETCH(Entrada, paro);
    QFETCH(QString, motivo);
    QFETCH(CeldasResultado, esperadas);

    const ResultadoEvaluar r = Evaluar(entradas, Anteriores, normaPara(Sexo::Hombre, 3), RangoConteo::Bits32, english);
    QCOMPARE(r.paro, paro);
    QCOMPARE(r.motivo, motivo);
    QCOMPARE(r.celdas, esperadas);
}

void TestEvaluar::testRangoConteo_data()
{
    QTest::addColumn<Sexo>("sexo");
    QTest::addColumn<int>("grado");
    QTest::addColumn<QStringList>("conteos");
    QTest::addColumn<Entrada>("paro");
    QTest::addColumn<QString>("porcentaje");

    const QStringList sentadillas40000{"0", "0", "40000"};
    const QStringList parcial40000{"20000", "20000", "0"};
    const QStringList parcialDesborda{"32767", "1", "-1"}; // the total fits, the first partial sum does not

    QTest::newRow("M3 sentadillas 40000") << Sexo::Mujer << 3 << sentadillas40000 << Entrada::Sentadillas << "";
    QTest::newRow("M4 sentadillas 40000") << Sexo::Mujer << 4 << sentadillas40000 << Entrada::Ninguna << "100";
    QTest::newRow("H3 sentadillas 40000") << Sexo::Hombre << 3 << sentadillas40000 << Entrada::Ninguna << "100";
    QTest::newRow("M3 20000 + 20000") << Sexo::Mujer << 3 << parcial40000 << Entrada::Abdominales << "";
    QTest::newRow("M4 20000 + 20000") << Sexo::Mujer << 4 << parcial40000 << Entrada::Ninguna << "100";
    QTest::newRow("M3 32767 + 1 - 1") << Sexo::Mujer << 3 << parcialDesborda << Entrada::Abdominales << "";
    QTest::newRow("M4 32767 + 1 - 1") << Sexo::Mujer << 4 << parcialDesborda << Entrada::Ninguna << "100";
    QTest::newRow("M3 32767") << Sexo::Mujer << 3 << QStringList{"32767", "0", "0"} << Entrada::Ninguna << "100";
    QTest::newRow("M3 32768") << Sexo::Mujer << 3 << QStringList{"32768", "0", "0"} << Entrada::Lagartijas << "";
    QTest::newRow("M3 32767.5") << Sexo::Mujer << 3 << QStringList{"0", "32767.5", "0"} << Entrada::Abdominales << "";
    QTest::newRow("M3 -32768") << Sexo::Mujer << 3 << QStringList{"-32768", "0", "0"} << Entrada::Ninguna << "15";
    QTest::newRow("M3 -32769") << Sexo::Mujer << 3 << QStringList{"-32769", "0", "0"} << Entrada::Lagartijas << "";
    QTest::newRow("M4 2147483647") << Sexo::Mujer << 4 << QStringList{"2147483647", "0", "0"} << Entrada::Ninguna
                                   << "100";
}

void TestEvaluar::testRangoConteo()
{
    QFETCH(Sexo, sexo);
    QFETCH(int, grado);
    QFETCH(QStringList, conteos);
    QFETCH(Entrada, paro);
    QFETCH(QString, porcentaje);

    const EntradasPrueba entradas{"1.0", "7.0", conteos[0], conteos[1], conteos[2]};
    const ResultadoEvaluar r =
        Evaluar(entradas, Anteriores, normaPara(sexo, grado), rangoConteoPara(sexo, grado), english);
    QCOMPARE(r.paro, paro);
    QCOMPARE(r.celdas.label13, porcentaje);
    if (paro != Entrada::Ninguna) {
        QCOMPARE(r.motivo.isEmpty(), false);
        QCOMPARE(r.celdas, celdas("100", "I", "100", "I", "", "", "", ""));
    }
}

void TestEvaluar::testTextosSegunLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<EntradasPrueba>("entradas");
    QTest::addColumn<Entrada>("paro");

    QTest::newRow("point, en") << english << Ejemplo << Entrada::Ninguna;
    QTest::newRow("comma, es_ES") << spain << EntradasPrueba{"1,55", "9,0", "20", "25", "18"} << Entrada::Ninguna;
    QTest::newRow("point, es_ES") << spain << Ejemplo << Entrada::Ninguna;
    QTest::newRow("point, es_MX") << mexico << Ejemplo << Entrada::Ninguna;
    QTest::newRow("padded as stored, en")
        << english << EntradasPrueba{"1.55    ", "9.0     ", "20  ", "25  ", "18  "} << Entrada::Ninguna;
    QTest::newRow("padded as stored, es_ES")
        << spain << EntradasPrueba{"1.55    ", "9,0     ", "20  ", "25  ", "18  "} << Entrada::Ninguna;
    QTest::newRow("comma is grouping, en")
        << english << EntradasPrueba{"1,55", "9.0", "20", "25", "18"} << Entrada::Resistencia;
    QTest::newRow("comma is grouping, es_MX")
        << mexico << EntradasPrueba{"1.55", "9,0", "20", "25", "18"} << Entrada::Velocidad;
}

void TestEvaluar::testTextosSegunLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(EntradasPrueba, entradas);
    QFETCH(Entrada, paro);

    const ResultadoEvaluar r = Evaluar(entradas, Anteriores, normaPara(Sexo::Hombre, 3), RangoConteo::Bits32, locale);
    QCOMPARE(r.paro, paro);
    if (paro == Entrada::Ninguna)
        QCOMPARE(r.celdas, EjemploCeldas);
}

QTEST_GUILESS_MAIN(TestEvaluar)
#include "tst_evaluar.moc"
