// Loading a full grade file and writing it back, each with the file opened and closed as in the program: with the
// rollback journal, without one (as in a read-only folder), and over a gigabyte of sparse bytes past record 150.
#include "bench/support/FullGradeFiles.h"
#include "records/LibroRegistros.h"
#include "records/RecoveryFile.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <cerrno>

namespace {

const QString GradeFileName = QStringLiteral("TERCERO.dat");

// A folder where no journal can be made: every save goes in place without one.
class NoJournal : public FileAccess
{
public:
    bool open(QFileDevice& file, QIODevice::OpenMode mode) override
    {
        if (file.fileName().endsWith(QStringLiteral("-journal")) && mode.testFlag(QIODevice::WriteOnly)) {
            errno = EACCES;
            return false;
        }
        return FileAccess::open(file, mode);
    }
};

enum class Save { All, One };

// state.range(0): 1 with the journal, 0 without. state.range(1): the size of a sparse tail past record 150.
template <Save save> void saveRecords(benchmark::State& state)
{
    const FullGradeFiles files(QStringList{GradeFileName});
    const QString path = files.filePath(GradeFileName);
    if (state.range(1) > 0)
        QFile::resize(path, ArchivoGrado::TamanoCompleto + state.range(1));
    NoJournal noJournal;
    LibroRegistros libro(path, state.range(0) ? FileAccess::local() : noJournal);
    if (!files.isReady() || libro.cargar()) {
        state.SkipWithError("could not prepare the grade file");
        return;
    }
    for (auto _ : state) {
        auto error = save == Save::All ? libro.guardarTodo() : libro.guardarRegistro();
        benchmark::DoNotOptimize(error);
    }
}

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

// What "Salir" writes: all 150 records in place.
void BM_SaveAllRecords(benchmark::State& state)
{
    saveRecords<Save::All>(state);
}
BENCHMARK(BM_SaveAllRecords)
    ->ArgNames({"journal", "tail"})
    ->Args({1, 0})
    ->Args({0, 0})
    ->Args({1, 1 << 30})
    ->Unit(benchmark::kMicrosecond);

// What "Guardar Registro" writes: the current record in place.
void BM_SaveOneRecord(benchmark::State& state)
{
    saveRecords<Save::One>(state);
}
BENCHMARK(BM_SaveOneRecord)->ArgNames({"journal", "tail"})->Args({1, 0})->Args({0, 0})->Unit(benchmark::kMicrosecond);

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

// What a record step costs a grade screen with unsaved changes: the check against the file's table and the recovery
// file written and synced.
void BM_StepWithUnsavedChanges(benchmark::State& state)
{
    const FullGradeFiles files(QStringList{GradeFileName});
    const QString path = files.filePath(GradeFileName);
    LibroRegistros libro(path);
    if (libro.cargar())
        state.SkipWithError("the grade file could not be loaded");
    LibroRegistros::Textos texts = libro.mostrarActual();
    texts[0] = QStringLiteral("Cambiado");
    RecoveryFile recovery(path, 3);
    for (auto _ : state) {
        if (!libro.hayCambios(texts) ||
            recovery.write(libro.tablaParaGuardar(texts), RecoveryFile::digestOf(libro.tablaEnArchivo())) ==
                RecoveryFile::Place::Nowhere)
            state.SkipWithError("no change, or the recovery file could not be written");
    }
}
BENCHMARK(BM_StepWithUnsavedChanges)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
