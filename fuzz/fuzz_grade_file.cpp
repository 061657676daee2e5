// A grade file of any bytes and any length, opened by a grade screen. Loaded and shown, then left by "Salir" with
// nothing edited, it must come back byte for byte. Walked record by record, each record taken back from what the
// screen showed, a field may change only from its first NUL on, into spaces. The screen is played by feeding
// LibroRegistros the texts RegistroAlumno::textoVisible gives, as the entry fields receive them.

#include "fuzz/FuzzCheck.h"
#include "records/LibroRegistros.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

namespace {

using Campo = RegistroAlumno::Campo;

// Every input is written and saved several times: a memory-backed folder keeps that cheap. The file is
// named by its full path rather than by changing the working directory, where libFuzzer keeps its own relative
// paths.
const QString& gradeFilePath()
{
    static const QTemporaryDir dir(QDir(QStringLiteral("/dev/shm")).exists()
                                       ? QStringLiteral("/dev/shm/kevra1-fuzz-XXXXXX")
                                       : QDir::tempPath() + QStringLiteral("/kevra1-fuzz-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("TERCERO.dat"));
    FUZZ_CHECK(dir.isValid());
    return path;
}

void writeFile(const QByteArray& bytes)
{
    QFile file(gradeFilePath());
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
}

QByteArray readFile()
{
    QFile file(gradeFilePath());
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The first 150 records as they stand in the file, a short file filled up with NUL.
QByteArray tableBytes(const QByteArray& file)
{
    QByteArray table = file.first(std::min<qsizetype>(file.size(), ArchivoGrado::TamanoCompleto));
    table.append(ArchivoGrado::TamanoCompleto - table.size(), '\0');
    return table;
}

QByteArray tailBytes(const QByteArray& file)
{
    return file.size() > ArchivoGrado::TamanoCompleto ? file.sliced(ArchivoGrado::TamanoCompleto) : QByteArray();
}

// A record shown and taken back: each field keeps its bytes up to its first NUL, and spaces from there on.
QByteArray takenBack(QByteArrayView record)
{
    QByteArray result = record.toByteArray();
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i) {
        const int start = RegistroAlumno::inicio(Campo(i));
        const int width = RegistroAlumno::anchura(Campo(i));
        const qsizetype nul = result.indexOf('\0', start);
        if (nul >= 0 && nul < start + width)
            result.replace(nul, start + width - nul, QByteArray(start + width - nul, ' '));
    }
    return result;
}

// What the screen would show: each text must fit its entry field, or the field would cut it.
LibroRegistros::Textos show(LibroRegistros& libro)
{
    const LibroRegistros::Textos texts = libro.mostrarActual();
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        FUZZ_CHECK(RegistroAlumno::admiteTexto(Campo(i), texts[std::size_t(i)]));
    return texts;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray before(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray table = tableBytes(before);
    const QByteArray tail = tailBytes(before);
    writeFile(before);

    // Opened, record 1 shown, "Salir" with nothing typed.
    {
        LibroRegistros libro(gradeFilePath());
        FUZZ_CHECK(!libro.cargar());
        for (int n = 1; n <= LibroRegistros::NumeroRegistros; ++n)
            FUZZ_CHECK(libro.registro(n).aBytes() ==
                       table.sliced((n - 1) * RegistroAlumno::Longitud, RegistroAlumno::Longitud));
        FUZZ_CHECK(!libro.salir(show(libro)));
        FUZZ_CHECK(readFile() == table + tail);
    }

    // Opened again and stepped through to record 150, every record taken back on the way, the last one as well.
    {
        LibroRegistros libro(gradeFilePath());
        FUZZ_CHECK(!libro.cargar());
        for (int n = 1; n < LibroRegistros::NumeroRegistros; ++n)
            FUZZ_CHECK(libro.registroSiguiente(show(libro)));
        libro.tomarDatos(show(libro));
        QByteArray expected;
        for (int n = 1; n <= LibroRegistros::NumeroRegistros; ++n) {
            const QByteArray record =
                takenBack(table.sliced((n - 1) * RegistroAlumno::Longitud, RegistroAlumno::Longitud));
            FUZZ_CHECK(libro.registro(n).aBytes() == record);
            expected += record;
        }
        FUZZ_CHECK(!libro.guardarTodo());
        FUZZ_CHECK(readFile() == expected + tail);
    }
    return 0;
}
