// Loading a full grade file and writing it back on "Salir", each with the file opened and closed as in the program.
#include "records/LibroRegistros.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using Campo = RegistroAlumno::Campo;

// A grade file of 150 filled records in a fresh temporary directory.
class ArchivoLleno
{
public:
    ArchivoLleno()
    {
        LibroRegistros libro(ruta());
        if (libro.cargar())
            return;
        for (int n = 1; n <= 150; ++n) {
            LibroRegistros::Textos textos;
            textos[std::size_t(Campo::Nombre)] = QStringLiteral("Alumna número %1 de la lista, Muñoz").arg(n);
            textos[std::size_t(Campo::Edad)] = QString::number(6 + n % 7);
            textos[std::size_t(Campo::Resistencia)] = QStringLiteral("2.%1").arg(n % 60);
            textos[std::size_t(Campo::Velocidad)] = QStringLiteral("9.%1").arg(n % 10);
            textos[std::size_t(Campo::Abdominales)] = QString::number(n % 40);
            textos[std::size_t(Campo::Lagartijas)] = QString::number(n % 30);
            textos[std::size_t(Campo::Sentadillas)] = QString::number(n % 50);
            if (n < 150)
                libro.registroSiguiente(textos);
            else
                libro.tomarDatos(textos);
        }
        m_listo = !libro.guardarTodo();
    }
    QString ruta() const { return m_dir.filePath(QStringLiteral("TERCERO.dat")); }
    bool listo() const { return m_listo && m_dir.isValid(); }

private:
    QTemporaryDir m_dir;
    bool m_listo = false;
};

void BM_CargarArchivoLleno(benchmark::State& state)
{
    ArchivoLleno archivo;
    if (!archivo.listo()) {
        state.SkipWithError("could not prepare the grade file");
        return;
    }
    for (auto _ : state) {
        LibroRegistros libro(archivo.ruta());
        auto error = libro.cargar();
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(libro.registro(150));
    }
}
BENCHMARK(BM_CargarArchivoLleno);

void BM_GuardarTodo(benchmark::State& state)
{
    ArchivoLleno archivo;
    LibroRegistros libro(archivo.ruta());
    if (!archivo.listo() || libro.cargar()) {
        state.SkipWithError("could not prepare the grade file");
        return;
    }
    for (auto _ : state) {
        auto error = libro.guardarTodo();
        benchmark::DoNotOptimize(error);
    }
}
BENCHMARK(BM_GuardarTodo)->Unit(benchmark::kMicrosecond);

void BM_GuardarRegistro(benchmark::State& state)
{
    ArchivoLleno archivo;
    LibroRegistros libro(archivo.ruta());
    if (!archivo.listo() || libro.cargar()) {
        state.SkipWithError("could not prepare the grade file");
        return;
    }
    for (auto _ : state) {
        auto error = libro.guardarRegistro();
        benchmark::DoNotOptimize(error);
    }
}
BENCHMARK(BM_GuardarRegistro)->Unit(benchmark::kMicrosecond);

// The conversion alone: 150 records to bytes and back.
void BM_ConvertirTabla(benchmark::State& state)
{
    QByteArray bytes;
    for (int i = 0; i < 150 * 77; ++i)
        bytes += char(i % 256);
    for (auto _ : state) {
        QByteArray salida;
        salida.reserve(bytes.size());
        for (qsizetype desde = 0; desde < bytes.size(); desde += 77)
            salida += RegistroAlumno::desdeBytes(QByteArrayView(bytes).sliced(desde, 77)).aBytes();
        benchmark::DoNotOptimize(salida);
    }
}
BENCHMARK(BM_ConvertirTabla);

} // namespace

BENCHMARK_MAIN();
