// The cost of one press of "Procesar": a whole evaluation of one pupil.

#include "evaluation/Evaluar.h"

#include <benchmark/benchmark.h>

static void BM_EvaluateOnePupil(benchmark::State& state)
{
    const QLocale locale(QLocale::Spanish, QLocale::Spain);
    const EntradasPrueba entradas{"1.55    ", "9,0     ", "20  ", "25  ", "18  "};
    const CeldasResultado before;
    const NormaGrado& norma = normaPara(Sexo::Hombre, 3);
    for (auto _ : state)
        benchmark::DoNotOptimize(Evaluar(entradas, before, norma, RangoConteo::Bits32, locale));
}
BENCHMARK(BM_EvaluateOnePupil);

BENCHMARK_MAIN();
