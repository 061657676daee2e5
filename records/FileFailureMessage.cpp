#include "records/FileFailureMessage.h"

#include <QFileInfo>

#include <array>
#include <cerrno>
#include <utility>

namespace {

constexpr std::array<std::pair<int, const char*>, 21> SystemReasons{{
    {EACCES, "permiso denegado"},
    {EPERM, "operación no permitida"},
    {ENOENT, "no existe el archivo o el directorio"},
    {EISDIR, "es un directorio"},
    {ENOTDIR, "una parte de la ruta no es un directorio"},
    {ENOSPC, "no queda espacio en el disco"},
    {EDQUOT, "se ha excedido la cuota de disco"},
    {EROFS, "el sistema de archivos es de solo lectura"},
    {EIO, "error de entrada/salida del disco"},
    {EFBIG, "el archivo es demasiado grande"},
    {EMFILE, "hay demasiados archivos abiertos en el programa"},
    {ENFILE, "hay demasiados archivos abiertos en el sistema"},
    {ENAMETOOLONG, "el nombre del archivo es demasiado largo"},
    {ELOOP, "hay demasiados enlaces simbólicos en la ruta"},
    {ETXTBSY, "el archivo está ocupado"},
    {EBUSY, "el dispositivo o recurso está ocupado"},
    {ENOMEM, "no queda memoria suficiente"},
    {EINVAL, "argumento no válido"},
    {ENXIO, "no existe el dispositivo o la dirección"},
    {ENODEV, "no existe el dispositivo"},
    {ESTALE, "el archivo ya no está disponible en el servidor"},
}};

const char* verb(FileFailureMessage::Operation operation)
{
    switch (operation) {
    case FileFailureMessage::Operation::Create:
        return "crear";
    case FileFailureMessage::Operation::Open:
        return "abrir";
    case FileFailureMessage::Operation::Read:
        return "leer";
    case FileFailureMessage::Operation::Write:
        return "escribir";
    case FileFailureMessage::Operation::Save:
        return "guardar";
    }
    return "usar";
}

} // namespace

QString FileFailureMessage::reason(int systemError, QFileDevice::FileError kind)
{
    for (const auto& [number, text] : SystemReasons) {
        if (number == systemError)
            return QString::fromUtf8(text);
    }
    if (systemError != 0)
        return QStringLiteral("error del sistema número %1").arg(systemError);
    switch (kind) {
    case QFileDevice::ReadError:
        return QStringLiteral("error de lectura");
    case QFileDevice::WriteError:
        return QStringLiteral("error de escritura");
    case QFileDevice::PermissionsError:
        return QStringLiteral("permiso denegado");
    case QFileDevice::ResourceError:
        return QStringLiteral("no quedan recursos del sistema");
    case QFileDevice::RenameError:
        return QStringLiteral("no se pudo reemplazar el archivo anterior");
    default:
        return QStringLiteral("error desconocido");
    }
}

QString FileFailureMessage::message(Operation operation, const QString& fileName, int systemError,
                                    QFileDevice::FileError kind)
{
    return QStringLiteral("No se pudo %1 el archivo \"%2\": %3.")
        .arg(QLatin1StringView(verb(operation)), QFileInfo(fileName).fileName(), reason(systemError, kind));
}
