#include "records/ArchivoGrado.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <utility>

using Operation = FileFailureMessage::Operation;

namespace {

qint64 posicionDe(int numero)
{
    return qint64(numero - 1) * RegistroAlumno::Longitud;
}

} // namespace

ArchivoGrado::ArchivoGrado(QString nombre, FileAccess& acceso)
    : m_nombre(std::move(nombre)), m_acceso(acceso), m_archivo(m_nombre)
{}

std::optional<QString> ArchivoGrado::abrir()
{
    const bool existia = QFileInfo::exists(m_nombre);
    // Unbuffered: every write reaches the system at once, so a failure is seen with its own error number.
    errno = 0;
    if (!m_acceso.open(m_archivo, QIODevice::ReadWrite | QIODevice::Unbuffered))
        return fallo(existia ? Operation::Open : Operation::Create, errno);
    return std::nullopt;
}

bool ArchivoGrado::estaVacio() const
{
    return m_archivo.size() == 0;
}

std::optional<QString> ArchivoGrado::leer(int numero, RegistroAlumno& registro)
{
    Q_ASSERT(numero >= 1 && numero <= NumeroRegistros);
    const qint64 posicion = posicionDe(numero);
    const qint64 disponibles = std::clamp<qint64>(m_archivo.size() - posicion, 0, RegistroAlumno::Longitud);
    QByteArray bytes(RegistroAlumno::Longitud, '\0');
    if (disponibles > 0) {
        errno = 0;
        if (!m_acceso.seek(m_archivo, posicion))
            return fallo(Operation::Read, errno);
        errno = 0;
        if (m_acceso.read(m_archivo, bytes.data(), disponibles) < 0)
            return fallo(Operation::Read, errno);
    }
    registro = RegistroAlumno::desdeBytes(bytes);
    return std::nullopt;
}

std::optional<QString> ArchivoGrado::escribir(int numero, const RegistroAlumno& registro)
{
    Q_ASSERT(numero >= 1 && numero <= NumeroRegistros);
    const qint64 posicion = posicionDe(numero);
    const qint64 tamano = m_archivo.size();
    // The gap is written out rather than left as a hole, so the skipped records are real NUL bytes on any disk.
    QByteArray bytes(std::max<qint64>(posicion - tamano, 0), '\0');
    bytes += registro.aBytes();
    const qint64 desde = std::min(posicion, tamano);
    errno = 0;
    if (!m_acceso.seek(m_archivo, desde))
        return fallo(Operation::Write, errno);
    errno = 0;
    if (m_acceso.write(m_archivo, bytes.constData(), bytes.size()) != bytes.size()) {
        const QString mensaje = *fallo(Operation::Write, errno);
        // A write that stopped part way past the old end (a full disk) would leave the start of a record that
        // reads back as a mix of it and NUL bytes: the file goes back to where it ended, and the record to blank.
        if (m_archivo.size() > tamano)
            m_archivo.resize(tamano);
        return mensaje;
    }
    return std::nullopt;
}

std::optional<QString> ArchivoGrado::asegurarEnDisco()
{
    errno = 0;
    if (!m_acceso.syncToDisk(m_archivo))
        return fallo(Operation::Write, errno);
    return std::nullopt;
}

void ArchivoGrado::cerrar()
{
    m_archivo.close();
}

std::optional<QString> ArchivoGrado::fallo(Operation operation, int systemError) const
{
    return FileFailureMessage::message(operation, m_nombre, systemError, m_archivo.error());
}
