/*
 * Fills, in a fresh temporary directory, one grade file per entry of GradeInstances, giving every
 * record generated texts and saving each file. The constructor stops at the first failure of the
 * directory or a file, leaving isReady false; it turns true only after every file is saved.
 */
#include "bench/startup/GradeFiles.h"

// GradeInstance.h uses QPoint without including it.
#include <QPoint>

#include "grade_screen/GradeInstance.h"
#include "records/LibroRegistros.h"

GradeFiles::GradeFiles()
{
    if (!m_dir.isValid())
        return;
    for (const GradeInstance& grado : GradeInstances)
        if (!fill(m_dir.filePath(QString::fromLatin1(grado.archivo))))
            return;
    m_ready = true;
}

bool GradeFiles::fill(const QString& file)
{
    using Campo = RegistroAlumno::Campo;
    LibroRegistros libro(file);
    // A true result from cargar, like one from guardarTodo below, counts as failure here.
    if (libro.cargar())
        return false;
    for (int n = 1; n <= LibroRegistros::NumeroRegistros; ++n) {
        LibroRegistros::Textos textos;
        // Every field as wide as it may be, with characters that need the Windows-1252 conversion.
        textos[std::size_t(Campo::Nombre)] = QStringLiteral("Alumna nº %1 de la lista, Muñoz Peña").arg(n, 3);
        // Values cycle with n: record 7 gets age 6 + 7 % 7 = 6, resistance "2.7" and its number
        // padded to three places in the name.
        textos[std::size_t(Campo::Edad)] = QString::number(6 + n % 7);
        textos[std::size_t(Campo::Resistencia)] = QStringLiteral("2.%1").arg(n % 60);
        textos[std::size_t(Campo::Velocidad)] = QStringLiteral("9.%1").arg(n % 10);
        textos[std::size_t(Campo::Abdominales)] = QString::number(n % 40);
        textos[std::size_t(Campo::Lagartijas)] = QString::number(n % 30);
        textos[std::size_t(Campo::Sentadillas)] = QString::number(n % 50);
        // Every record but the last is passed on with registroSiguiente; the last record's texts
        // go to tomarDatos instead.
        if (n < LibroRegistros::NumeroRegistros)
            libro.registroSiguiente(textos);
        else
            libro.tomarDatos(textos);
    }
    return !libro.guardarTodo();
}
