#include "bench/support/FullGradeFiles.h"

#include "records/LibroRegistros.h"

FullGradeFiles::FullGradeFiles(const QStringList& fileNames)
{
    if (!m_dir.isValid())
        return;
    for (const QString& fileName : fileNames)
        if (!fill(m_dir.filePath(fileName)))
            return;
    m_ready = true;
}

// Typed in record by record through the record book, as the teacher would, and saved as "Salir" saves.
bool FullGradeFiles::fill(const QString& file)
{
    using Campo = RegistroAlumno::Campo;
    LibroRegistros libro(file);
    if (libro.cargar())
        return false;
    for (int n = 1; n <= LibroRegistros::NumeroRegistros; ++n) {
        LibroRegistros::Textos texts;
        // Every field as wide as it may be, with characters that need the Windows-1252 conversion.
        texts[std::size_t(Campo::Nombre)] = QStringLiteral("Alumna nº %1 de la lista, Muñoz Peña").arg(n, 3);
        texts[std::size_t(Campo::Edad)] = QString::number(6 + n % 7);
        texts[std::size_t(Campo::Resistencia)] = QStringLiteral("2.%1").arg(n % 60);
        texts[std::size_t(Campo::Velocidad)] = QStringLiteral("9.%1").arg(n % 10);
        texts[std::size_t(Campo::Abdominales)] = QString::number(n % 40);
        texts[std::size_t(Campo::Lagartijas)] = QString::number(n % 30);
        texts[std::size_t(Campo::Sentadillas)] = QString::number(n % 50);
        if (n < LibroRegistros::NumeroRegistros)
            libro.registroSiguiente(texts);
        else
            libro.tomarDatos(texts);
    }
    return !libro.guardarTodo();
}
