// Loading a full grade file and writing it back, each with the file opened and closed as in the program.
#include "bench/support/FullGradeFiles.h"
#include "records/LibroRegistros.h"

#include <benchmark/benchmark.h>

namespace {

const QString GradeFileName = QStringLiteral("TERCERO.dat");

void BM_LoadFullGradeFile(benchmark::State& state)
{
    const FullGradeFiles files(QStringList{GradeFileName});
    if (!files.isReady()) {
        state.SkipWithError("could not prepare the grade file");
        return;
    }
    for (auto _ : state) {
        LibroRegistros libro(files.filePath(GradeFileName));
        auto error = libro.cargar();
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(libro.registro(150));
    }
}
BENCHMARK(BM_LoadFullGradeFile);

// What "Salir" writes: all 150 records into a new copy that replaces the file.
void BM_SaveAllRecords(benchmark::State& state)
{
    const FullGradeFiles files(QStringList{GradeFileName});
    LibroRegistros libro(files.filePath(GradeFileName));
    if (!files.isReady() || libro.cargar()) {
        state.SkipWithError("could not prepare the grade file");
        return;
    }
    for (auto _ : state) {
        auto error = libro.guardarTodo();
        benchmark::DoNotOptimize(error);
    }
}
BENCHMARK(BM_SaveAllRecords)->Unit(benchmark::kMicrosecond);

// What "Guardar Registro" writes: the current record in place, flushed to the disk.
void BM_SaveOneRecord(benchmark::State& state)
{
    const FullGradeFiles files(QStringList{GradeFileName});
    LibroRegistros libro(files.filePath(GradeFileName));
    if (!files.isReady() || libro.cargar()) {
        state.SkipWithError("could not prepare the grade file");
        return;
    }
    for (auto _ : state) {
        auto error = libro.guardarRegistro();
        benchmark::DoNotOptimize(error);
    }
}
BENCHMARK(BM_SaveOneRecord)->Unit(benchmark::kMicrosecond);

// The conversion alone: 150 records to bytes and back.
void BM_ConvertTable(benchmark::State& state)
{
    QByteArray bytes;
    for (int i = 0; i < 150 * 77; ++i)
        bytes += char(i % 256);
    for (auto _ : state) {
        QByteArray out;
        out.reserve(bytes.size());
        for (qsizetype from = 0; from < bytes.size(); from += 77)
            out += RegistroAlumno::desdeBytes(QByteArrayView(bytes).sliced(from, 77)).aBytes();
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_ConvertTable);

} // namespace

BENCHMARK_MAIN();
