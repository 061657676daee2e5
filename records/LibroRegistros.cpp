#include "records/LibroRegistros.h"

#include "records/FileFailureMessage.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <utility>

using Operation = FileFailureMessage::Operation;
using Campo = RegistroAlumno::Campo;

LibroRegistros::LibroRegistros(QString nombreArchivo, FileAccess& acceso)
    : m_nombreArchivo(std::move(nombreArchivo)), m_acceso(acceso)
{}

const RegistroAlumno& LibroRegistros::registro(int numero) const
{
    Q_ASSERT(numero >= 1 && numero <= NumeroRegistros);
    return m_registros[std::size_t(numero - 1)];
}

std::optional<QString> LibroRegistros::cargar()
{
    m_registroActual = 1;
    m_registros.fill(RegistroAlumno());
    m_mostrados = Textos();

    ArchivoGrado archivo(m_nombreArchivo, m_acceso);
    if (auto error = archivo.abrir())
        return error;
    if (!archivo.estaVacio()) {
        for (int numero = 1; numero <= NumeroRegistros; ++numero) {
            if (auto error = archivo.leer(numero, m_registros[std::size_t(numero - 1)]))
                return error;
        }
    }
    archivo.cerrar();
    return std::nullopt;
}

LibroRegistros::Textos LibroRegistros::mostrarActual()
{
    const RegistroAlumno& actual = registro(m_registroActual);
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        m_mostrados[std::size_t(i)] = actual.textoVisible(Campo(i));
    return m_mostrados;
}

void LibroRegistros::tomarDatos(const Textos& enPantalla)
{
    RegistroAlumno& actual = m_registros[std::size_t(m_registroActual - 1)];
    for (int i = 0; i < RegistroAlumno::NumeroCampos; ++i)
        actual.llenarCampo(Campo(i), enPantalla[std::size_t(i)]);
}

bool LibroRegistros::registroAnterior(const Textos& enPantalla)
{
    if (m_registroActual <= 1)
        return false;
    tomarDatos(enPantalla);
    --m_registroActual;
    return true;
}

bool LibroRegistros::registroSiguiente(const Textos& enPantalla)
{
    if (m_registroActual >= NumeroRegistros)
        return false;
    tomarDatos(enPantalla);
    ++m_registroActual;
    return true;
}

std::optional<QString> LibroRegistros::guardarRegistro()
{
    ArchivoGrado archivo(m_nombreArchivo, m_acceso);
    if (auto error = archivo.abrir())
        return error;
    if (auto error = archivo.escribir(m_registroActual, registro(m_registroActual)))
        return error;
    if (auto error = archivo.asegurarEnDisco())
        return error;
    archivo.cerrar();
    return std::nullopt;
}

std::optional<QString> LibroRegistros::salir(const Textos& enPantalla)
{
    // Only an edited screen is taken: an untouched blank record must stay NUL bytes rather than become spaces.
    if (enPantalla != m_mostrados)
        tomarDatos(enPantalla);
    return guardarTodo();
}

std::optional<QString> LibroRegistros::leerCola(QByteArray& cola)
{
    cola.clear();
    if (!QFileInfo::exists(m_nombreArchivo))
        return std::nullopt;
    // Opened for writing as well, although nothing is written: a file that could not be replaced is refused here,
    // with the system's own reason, before anything is prepared.
    QFile existente(m_nombreArchivo);
    errno = 0;
    if (!m_acceso.open(existente, QIODevice::ReadWrite | QIODevice::Unbuffered))
        return FileFailureMessage::message(Operation::Open, m_nombreArchivo, errno, existente.error());
    const qint64 largo = existente.size() - ArchivoGrado::TamanoCompleto;
    if (largo > 0) {
        cola.resize(largo);
        errno = 0;
        if (!m_acceso.seek(existente, ArchivoGrado::TamanoCompleto) ||
            m_acceso.read(existente, cola.data(), largo) != largo)
            return FileFailureMessage::message(Operation::Read, m_nombreArchivo, errno, existente.error());
    }
    return std::nullopt;
}

std::optional<QString> LibroRegistros::guardarTodo()
{
    QByteArray cola;
    if (auto error = leerCola(cola))
        return error;

    QByteArray bytes;
    bytes.reserve(ArchivoGrado::TamanoCompleto + cola.size());
    for (const RegistroAlumno& registro : m_registros)
        bytes += registro.aBytes();
    bytes += cola;

    // QSaveFile writes beside the grade file, syncs, and renames over it, carrying the old file's permissions.
    QSaveFile nuevo(m_nombreArchivo);
    const bool existia = QFileInfo::exists(m_nombreArchivo);
    errno = 0;
    if (!m_acceso.open(nuevo, QIODevice::WriteOnly | QIODevice::Unbuffered))
        return FileFailureMessage::message(existia ? Operation::Save : Operation::Create, m_nombreArchivo, errno,
                                           nuevo.error());
    errno = 0;
    if (m_acceso.write(nuevo, bytes.constData(), bytes.size()) != bytes.size())
        return FileFailureMessage::message(Operation::Write, m_nombreArchivo, errno, nuevo.error());
    errno = 0;
    if (!m_acceso.commit(nuevo))
        return FileFailureMessage::message(Operation::Save, m_nombreArchivo, errno, nuevo.error());
    return std::nullopt;
}
