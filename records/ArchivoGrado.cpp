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

QByteArray ArchivoGrado::bytesDe(const TablaRegistros& tabla)
{
    QByteArray bytes;
    bytes.reserve(TamanoCompleto);
    for (const RegistroAlumno& registro : tabla)
        bytes += registro.aBytes();
    return bytes;
}

TablaRegistros ArchivoGrado::tablaDe(QByteArrayView bytes)
{
    TablaRegistros tabla;
    for (std::size_t i = 0; i < tabla.size(); ++i) {
        const qint64 desde = posicionDe(int(i) + 1);
        if (desde < bytes.size())
            tabla[i] = RegistroAlumno::desdeBytes(bytes.sliced(desde));
    }
    return tabla;
}

ArchivoGrado::ArchivoGrado(QString nombre, FileAccess& acceso)
    : m_nombre(std::move(nombre)), m_acceso(acceso), m_archivo(m_nombre)
{}

std::optional<QString> ArchivoGrado::abrir(bool yaExistia)
{
    m_aviso.reset();
    // Unbuffered: every write reaches the system at once, so a failure is seen with its own error number.
    if (auto error = abrirComo(QIODevice::ReadWrite | QIODevice::Unbuffered, yaExistia))
        return error;

    RollbackJournal diario(m_nombre, m_acceso);
    RollbackJournal::Found hallado = RollbackJournal::Found::Nothing;
    std::optional<RollbackJournal::Entry> anterior;
    if (auto error = diario.readComplete(hallado, anterior))
        return error;
    if (hallado == RollbackJournal::Found::Nothing)
        return std::nullopt;
    if (anterior && esDeEsteArchivo(*anterior)) {
        // The region's bytes as the file holds them now; what lies before or past the region is never read.
        const qint64 tamano = m_archivo.size();
        const qint64 desde = std::min(anterior->offset, tamano);
        QByteArray tramo(std::clamp<qint64>(anterior->offset + anterior->newBytes.size(), desde, tamano) - desde, '\0');
        errno = 0;
        if (!tramo.isEmpty() &&
            (!m_acceso.seek(m_archivo, desde) || m_acceso.read(m_archivo, tramo.data(), tramo.size()) != tramo.size()))
            return fallo(Operation::Read, errno);
        if (anterior->isCutShort(tamano, tramo)) {
            errno = 0;
            if (!devolver(*anterior) || !diario.remove())
                return fallo(Operation::Restore, errno);
            return std::nullopt;
        }
    }
    // Never this file's save cut short: a journal of another grade or of an earlier copy of this one, or a forged
    // one. Putting its bytes back would destroy the file as it is now.
    m_aviso = diario.setAside();
    return std::nullopt;
}

std::optional<QString> ArchivoGrado::leerTabla(TablaRegistros& registros)
{
    registros.fill(RegistroAlumno());
    if (auto error = abrirComo(QIODevice::ReadOnly | QIODevice::Unbuffered, false))
        return error;
    if (!m_archivo.isOpen())
        return std::nullopt;
    QByteArray bytes(TamanoCompleto, '\0');
    errno = 0;
    const qint64 leidos = m_acceso.read(m_archivo, bytes.data(), TamanoCompleto);
    // A read that fails part way returns what it got, and only the file's error tells.
    if (leidos < 0 || m_archivo.error() != QFileDevice::NoError) {
        const auto error = fallo(Operation::Read, errno);
        cerrar();
        return error;
    }
    bytes.truncate(leidos);
    // A file cut short ends where the read did; a longer one is measured, as its size decides which write it was.
    const qint64 tamano = leidos < TamanoCompleto ? leidos : m_archivo.size();
    cerrar();
    // The journal is read after the file, so that bytes a save is writing at this moment are put back too.
    RollbackJournal::Found hallado = RollbackJournal::Found::Nothing;
    std::optional<RollbackJournal::Entry> anterior;
    if (auto error = RollbackJournal(m_nombre, m_acceso).peekComplete(hallado, anterior))
        return error;
    if (anterior && esDeEsteArchivo(*anterior)) {
        // The region lies within the 150 records, and so within what was read.
        const qint64 desde = std::min<qint64>(anterior->offset, bytes.size());
        const qint64 hasta = std::min<qint64>(anterior->offset + anterior->newBytes.size(), bytes.size());
        if (anterior->isCutShort(tamano, QByteArrayView(bytes).sliced(desde, std::max<qint64>(hasta - desde, 0))))
            bytes = anterior->appliedTo(std::move(bytes));
    }
    registros = tablaDe(bytes);
    return std::nullopt;
}

std::optional<QString> ArchivoGrado::abrirComo(QIODevice::OpenMode modo, bool yaExistia)
{
    struct stat estado
    {};
    if (auto error = m_acceso.openPlainFile(m_archivo, modo, yaExistia, &estado))
        return error;
    m_dispositivo = quint64(estado.st_dev);
    m_inodo = quint64(estado.st_ino);
    return std::nullopt;
}

bool ArchivoGrado::esDeEsteArchivo(const RollbackJournal::Entry& anterior) const
{
    // The record book writes within the 150 records only: a region past them is no write of its own.
    return anterior.fileName == QFileInfo(m_nombre).fileName() && anterior.device == m_dispositivo &&
           anterior.inode == m_inodo && anterior.offset + anterior.newBytes.size() <= TamanoCompleto;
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
        if (m_acceso.read(m_archivo, bytes.data(), disponibles) != disponibles)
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
    return escribirEnSitio(std::min(posicion, tamano), bytes);
}

std::optional<QString> ArchivoGrado::escribirTodos(const TablaRegistros& registros)
{
    return escribirEnSitio(0, bytesDe(registros));
}

std::optional<QString> ArchivoGrado::escribirEnSitio(qint64 desde, const QByteArray& bytes)
{
    // Only the region about to be written is read, never what lies past it.
    const qint64 tamano = m_archivo.size();
    RollbackJournal::Entry anterior;
    anterior.fileName = QFileInfo(m_nombre).fileName();
    anterior.device = m_dispositivo;
    anterior.inode = m_inodo;
    anterior.oldSize = tamano;
    anterior.offset = desde;
    anterior.oldBytes = QByteArray(std::clamp<qint64>(tamano - desde, 0, bytes.size()), '\0');
    anterior.newBytes = bytes;
    const qint64 dentro = anterior.oldBytes.size();
    if (dentro > 0) {
        errno = 0;
        if (!m_acceso.seek(m_archivo, desde) || m_acceso.read(m_archivo, anterior.oldBytes.data(), dentro) != dentro)
            return fallo(Operation::Read, errno);
    }

    RollbackJournal diario(m_nombre, m_acceso);
    errno = 0;
    const RollbackJournal::Outcome resultado = diario.write(anterior);
    if (resultado == RollbackJournal::Outcome::Stuck)
        return fallo(Operation::Save, errno);
    // Without a journal (a read-only folder, a full disk) the write still goes in place, which needs no new room.
    const bool conDiario = resultado == RollbackJournal::Outcome::Written;

    // What lies past the old end goes first: on a full disk that is what fails, before any old byte is touched.
    const QByteArrayView nuevos(bytes);
    std::optional<QString> error;
    if (nuevos.size() > dentro)
        error = escribirTramo(desde + dentro, nuevos.sliced(dentro));
    if (!error && dentro > 0)
        error = escribirTramo(desde, nuevos.first(dentro));
    if (!error) {
        errno = 0;
        if (!m_acceso.syncToDisk(m_archivo))
            error = fallo(Operation::Write, errno);
    }
    if (error) {
        // The old bytes go back at once; should that fail too, the journal puts them back at the next opening.
        if (devolver(anterior) && conDiario)
            diario.remove();
        return error;
    }
    errno = 0;
    if (conDiario && !diario.remove())
        return fallo(Operation::Save, errno);
    return std::nullopt;
}

std::optional<QString> ArchivoGrado::escribirTramo(qint64 desde, QByteArrayView bytes)
{
    errno = 0;
    if (!m_acceso.seek(m_archivo, desde) || m_acceso.write(m_archivo, bytes.data(), bytes.size()) != bytes.size())
        return fallo(Operation::Write, errno);
    return std::nullopt;
}

bool ArchivoGrado::devolver(const RollbackJournal::Entry& anterior)
{
    const qint64 cuantos = anterior.oldBytes.size();
    if (cuantos > 0 && (!m_acceso.seek(m_archivo, anterior.offset) ||
                        m_acceso.write(m_archivo, anterior.oldBytes.constData(), cuantos) != cuantos))
        return false;
    if (m_archivo.size() > anterior.oldSize && !m_acceso.resize(m_archivo, anterior.oldSize))
        return false;
    return m_acceso.syncToDisk(m_archivo);
}

void ArchivoGrado::cerrar()
{
    m_archivo.close();
}

std::optional<QString> ArchivoGrado::fallo(Operation operation, int systemError) const
{
    return FileFailureMessage::message(operation, m_nombre, systemError, m_archivo.error());
}
