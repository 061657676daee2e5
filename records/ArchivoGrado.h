// A grade's data file: up to 150 records of 77 bytes, addressed by record number, with no header. It is opened at
// the start of one record-book operation and closed at its end.
#pragma once

#include "records/FileAccess.h"
#include "records/FileFailureMessage.h"
#include "records/RegistroAlumno.h"

#include <QFile>
#include <QString>

#include <array>
#include <optional>

class ArchivoGrado
{
public:
    static constexpr int NumeroRegistros = 150;
    static constexpr qint64 TamanoCompleto = qint64(NumeroRegistros) * RegistroAlumno::Longitud;

    explicit ArchivoGrado(QString nombre, FileAccess& acceso = FileAccess::local());
    ArchivoGrado(const ArchivoGrado&) = delete;
    ArchivoGrado& operator=(const ArchivoGrado&) = delete;

    // Each operation below that can fail returns the message to show, or nothing when it went well.

    // Opens for reading and writing; a missing file is created empty, an existing one is never truncated.
    std::optional<QString> abrir();
    bool estaVacio() const;
    // numero is 1 to 150. Bytes the file does not hold read as NUL, so a record past the end reads blank.
    std::optional<QString> leer(int numero, RegistroAlumno& registro);
    // numero is 1 to 150. A file that ends before the record is first filled up to it with NUL bytes.
    std::optional<QString> escribir(int numero, const RegistroAlumno& registro);
    std::optional<QString> asegurarEnDisco();
    void cerrar();

    const QString& nombre() const { return m_nombre; }

private:
    std::optional<QString> fallo(FileFailureMessage::Operation operation, int systemError) const;

    QString m_nombre;
    FileAccess& m_acceso;
    QFile m_archivo;
};
