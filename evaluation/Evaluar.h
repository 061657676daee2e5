#pragma once
// Scores one pupil's five test results against a grade's norm row: the texts the eight result cells show
// afterwards or, when an entry cannot be used, which entry stopped the run and why. An entry is used when it is a
// number a child of 6 to 12 can reach (a 400 m time m.ss from 1.00 to 9.59, 50 m from 5.0 to 30.0 s, counts 0 to
// 150), or the code of a test not done, which leaves its capacity and the mean without a score.

#include "evaluation/CeldasResultado.h"
#include "evaluation/Normas.h"

#include <QLocale>
#include <QString>

enum class Entrada { Ninguna, Resistencia, Velocidad, Lagartijas, Abdominales, Sentadillas };

struct EntradasPrueba
{
    QString resistencia;
    QString velocidad;
    QString lagartijas;
    QString abdominales;
    QString sentadillas;
};

struct ResultadoEvaluar
{
    CeldasResultado celdas;          // the texts the cells must show after the run
    Entrada paro = Entrada::Ninguna; // the entry that stopped the run; Ninguna after a complete run
    QString motivo;                  // why, in Spanish, for the entry's tooltip
};

// antes: the cells as they stand. Every one of them is overwritten by this run or, past a stop, emptied, so the
// sheet never shows an earlier pupil's result beside this one's.
ResultadoEvaluar Evaluar(const EntradasPrueba& entradas, const CeldasResultado& antes, const NormaGrado& norma,
                         RangoConteo rango, const QLocale& locale);

// An entry as the table, the sheets and the reports show it: a number the evaluation takes in one format for its test,
// with the locale's decimal separator (the 400 m as minutes and two figures of seconds, "1,40"; the 50 m in tenths,
// or hundredths where typed, "8,0"; a count whole, "12"); a number it refuses with only its separator made the
// locale's; anything else (a code, a word, nothing) as typed. The grade file keeps the entry as typed.
QString entradaMostrada(Entrada entrada, const QString& texto, const QLocale& locale);
// The five entries, each as entradaMostrada shows it.
EntradasPrueba entradasMostradas(const EntradasPrueba& entradas, const QLocale& locale);
