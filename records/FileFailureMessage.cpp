/*
 * Turns a failed file operation into one Spanish sentence: a verb chosen by the operation, the
 * file's bare name and a reason. The reason comes from a fixed table pairing errno values with
 * Spanish texts, searched in order. A nonzero number the table lacks gets a generic text, and a
 * zero one falls back to Qt's FileError kind. Refusals of names that are not plain files take
 * their reason from the stat mode instead. Nothing is kept between calls: each function maps its
 * arguments to text.
 */
#include "records/FileFailureMessage.h"

#include <QFileInfo>

#include <array>
#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace {

// Every error number Linux defines (aliases such as EWOULDBLOCK share their number's entry).
constexpr std::array<std::pair<int, const char*>, 131> SystemReasons{{
    {EPERM, "operación no permitida"},
    {ENOENT, "no existe el archivo o el directorio"},
    {ESRCH, "no existe el proceso"},
    {EINTR, "la operación se interrumpió"},
    {EIO, "error de entrada/salida del disco"},
    {ENXIO, "no existe el dispositivo o la dirección"},
    {E2BIG, "la lista de argumentos es demasiado larga"},
    {ENOEXEC, "no es un programa que se pueda ejecutar"},
    {EBADF, "el archivo no estaba bien abierto"},
    {ECHILD, "no hay procesos hijos"},
    {EAGAIN, "el recurso no está disponible ahora; inténtelo de nuevo"},
    {ENOMEM, "no queda memoria suficiente"},
    {EACCES, "permiso denegado"},
    {EFAULT, "dirección de memoria no válida"},
    {ENOTBLK, "hace falta un dispositivo de bloques"},
    {EBUSY, "el dispositivo o recurso está ocupado"},
    {EEXIST, "el archivo ya existe"},
    {EXDEV, "el archivo está en otro disco"},
    {ENODEV, "no existe el dispositivo"},
    {ENOTDIR, "una parte de la ruta no es un directorio"},
    {EISDIR, "es un directorio"},
    {EINVAL, "argumento no válido"},
    {ENFILE, "hay demasiados archivos abiertos en el sistema"},
    {EMFILE, "hay demasiados archivos abiertos en el programa"},
    {ENOTTY, "el dispositivo no admite esta operación"},
    {ETXTBSY, "el archivo está ocupado"},
    {EFBIG, "el archivo es demasiado grande"},
    {ENOSPC, "no queda espacio en el disco"},
    {ESPIPE, "no se puede ir a otra posición en este archivo"},
    {EROFS, "el sistema de archivos es de solo lectura"},
    {EMLINK, "el archivo tiene demasiados enlaces"},
    {EPIPE, "la comunicación se cortó"},
    {EDOM, "un valor está fuera de su rango válido"},
    {ERANGE, "el resultado es demasiado grande"},
    {EDEADLK, "el archivo está bloqueado por otro programa"},
    {ENAMETOOLONG, "el nombre del archivo es demasiado largo"},
    {ENOLCK, "no quedan bloqueos de archivo disponibles"},
    {ENOSYS, "el sistema no admite esta función"},
    {ENOTEMPTY, "el directorio no está vacío"},
    {ELOOP, "hay demasiados enlaces simbólicos en la ruta"},
    {ENOMSG, "no hay ningún mensaje del tipo pedido"},
    {EIDRM, "el recurso fue eliminado"},
    {ECHRNG, "número de canal fuera de rango"},
    {EL2NSYNC, "un nivel del sistema no está sincronizado"},
    {EL3HLT, "un nivel del sistema está detenido"},
    {EL3RST, "un nivel del sistema se ha reiniciado"},
    {ELNRNG, "número de enlace fuera de rango"},
    {EUNATCH, "el controlador del protocolo no está conectado"},
    {ENOCSI, "no hay ninguna estructura CSI disponible"},
    {EL2HLT, "un nivel del sistema está detenido"},
    {EBADE, "intercambio no válido"},
    {EBADR, "petición no válida"},
    {EXFULL, "el intercambio está lleno"},
    {ENOANO, "falta un dato interno del sistema"},
    {EBADRQC, "código de petición no válido"},
    {EBADSLT, "posición no válida"},
    {EBFONT, "el archivo de fuente tipográfica no es válido"},
    {ENOSTR, "el dispositivo no es un flujo de datos"},
    {ENODATA, "no hay datos disponibles"},
    {ETIME, "se agotó el tiempo de espera"},
    {ENOSR, "no quedan recursos para flujos de datos"},
    {ENONET, "el equipo no está en la red"},
    {ENOPKG, "falta un paquete del sistema"},
    {EREMOTE, "el archivo está en otro equipo"},
    {ENOLINK, "la conexión con el archivo se ha cortado"},
    {EADV, "error de anuncio en la red"},
    {ESRMNT, "error al montar un disco remoto"},
    {ECOMM, "error de comunicación al enviar"},
    {EPROTO, "error en el protocolo de comunicación"},
    {EMULTIHOP, "el archivo está detrás de varios equipos"},
    {EDOTDOT, "error del sistema de archivos remoto"},
    {EBADMSG, "los datos recibidos no son válidos"},
    {EOVERFLOW, "el valor es demasiado grande para guardarlo"},
    {ENOTUNIQ, "el nombre no es único en la red"},
    {EBADFD, "el archivo está en un estado no válido"},
    {EREMCHG, "la dirección del otro equipo ha cambiado"},
    {ELIBACC, "no se puede acceder a una biblioteca del sistema"},
    {ELIBBAD, "una biblioteca del sistema está dañada"},
    {ELIBSCN, "una biblioteca del sistema está dañada"},
    {ELIBMAX, "se necesitan demasiadas bibliotecas del sistema"},
    {ELIBEXEC, "una biblioteca del sistema no se puede ejecutar"},
    {EILSEQ, "el nombre contiene caracteres no válidos"},
    {ERESTART, "la operación interrumpida debe repetirse"},
    {ESTRPIPE, "error en un flujo de datos"},
    {EUSERS, "hay demasiados usuarios"},
    {ENOTSOCK, "no es una conexión de red"},
    {EDESTADDRREQ, "falta la dirección de destino"},
    {EMSGSIZE, "el mensaje es demasiado largo"},
    {EPROTOTYPE, "tipo de protocolo incorrecto"},
    {ENOPROTOOPT, "el protocolo no está disponible"},
    {EPROTONOSUPPORT, "el protocolo no está admitido"},
    {ESOCKTNOSUPPORT, "el tipo de conexión no está admitido"},
    {EOPNOTSUPP, "la operación no está admitida"},
    {EPFNOSUPPORT, "la familia de protocolos no está admitida"},
    {EAFNOSUPPORT, "el tipo de dirección no está admitido"},
    {EADDRINUSE, "la dirección ya está en uso"},
    {EADDRNOTAVAIL, "la dirección pedida no está disponible"},
    {ENETDOWN, "la red no funciona"},
    {ENETUNREACH, "no se puede llegar a la red"},
    {ENETRESET, "la red cortó la conexión"},
    {ECONNABORTED, "la conexión se interrumpió"},
    {ECONNRESET, "el otro equipo cortó la conexión"},
    {ENOBUFS, "no queda memoria para la comunicación"},
    {EISCONN, "la conexión ya está establecida"},
    {ENOTCONN, "no hay conexión"},
    {ESHUTDOWN, "la conexión ya está cerrada"},
    {ETOOMANYREFS, "hay demasiadas referencias"},
    {ETIMEDOUT, "se agotó el tiempo de espera de la conexión"},
    {ECONNREFUSED, "el otro equipo rechazó la conexión"},
    {EHOSTDOWN, "el otro equipo está apagado"},
    {EHOSTUNREACH, "no se puede llegar al otro equipo"},
    {EALREADY, "la operación ya está en curso"},
    {EINPROGRESS, "la operación está en curso"},
    {ESTALE, "el archivo ya no está disponible en el servidor"},
    {EUCLEAN, "el sistema de archivos necesita una revisión"},
    {ENOTNAM, "no es un archivo con nombre especial"},
    {ENAVAIL, "no hay semáforos disponibles"},
    {EISNAM, "es un archivo con nombre especial"},
    {EREMOTEIO, "error de entrada/salida en el otro equipo"},
    {EDQUOT, "se ha excedido la cuota de disco"},
    {ENOMEDIUM, "no hay ningún disco en la unidad"},
    {EMEDIUMTYPE, "el tipo de disco de la unidad no es el correcto"},
    {ECANCELED, "la operación se canceló"},
    {ENOKEY, "falta la clave necesaria"},
    {EKEYEXPIRED, "la clave ha caducado"},
    {EKEYREVOKED, "la clave fue anulada"},
    {EKEYREJECTED, "la clave fue rechazada"},
    {EOWNERDEAD, "el programa que bloqueaba el recurso terminó"},
    {ENOTRECOVERABLE, "el recurso quedó en un estado que no se puede recuperar"},
    {ERFKILL, "la operación está bloqueada por el interruptor inalámbrico"},
    {EHWPOISON, "la memoria tiene un fallo de hardware"},
}};

// The infinitive put after "No se pudo" in message and shown to the teacher.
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
    case FileFailureMessage::Operation::Restore:
        return "recuperar";
    }
    // Reached only by a value outside the six enumerators, such as one cast from an int.
    return "usar";
}

// A linear scan of the table; the first entry with the number wins. Zero matches nothing, as no
// error constant is zero. Example: ENOENT gives "no existe el archivo o el directorio", and 0
// gives nullptr.
const char* systemReason(int systemError)
{
    for (const auto& [number, text] : SystemReasons) {
        if (number == systemError)
            return text;
    }
    return nullptr;
}

} // namespace

bool FileFailureMessage::hasReason(int systemError)
{
    // True exactly when reason would answer with a text from the table rather than a fallback.
    return systemReason(systemError) != nullptr;
}

// Precedence: the table's text, then a generic text for any other nonzero number, then Qt's kind.
// Example: errno 0 with WriteError gives "el disco no dejó escribir los datos"; an unknown nonzero
// number gives the generic text whatever the kind.
QString FileFailureMessage::reason(int systemError, QFileDevice::FileError kind)
{
    // fromUtf8 because the texts hold accented letters that a Latin-1 reading would garble.
    if (const char* text = systemReason(systemError))
        return QString::fromUtf8(text);
    // A number the system did give outweighs Qt's kind, which is not looked at here.
    if (systemError != 0)
        return QStringLiteral("el sistema dio un error que este programa no conoce");
    // No error number: Qt itself saw the failure, and its kind is all there is to say.
    switch (kind) {
    case QFileDevice::ReadError:
        return QStringLiteral("el disco no dejó leer los datos");
    case QFileDevice::WriteError:
        return QStringLiteral("el disco no dejó escribir los datos");
    case QFileDevice::FatalError:
        return QStringLiteral("el sistema tuvo un fallo grave");
    case QFileDevice::ResourceError:
        return QStringLiteral("no quedan recursos del sistema");
    case QFileDevice::OpenError:
        return QStringLiteral("el sistema no dejó abrirlo");
    case QFileDevice::AbortError:
        return QStringLiteral("la operación se interrumpió");
    case QFileDevice::TimeOutError:
        return QStringLiteral("el disco tardó demasiado en responder");
    case QFileDevice::RemoveError:
        return QStringLiteral("el sistema no dejó borrarlo");
    case QFileDevice::RenameError:
        return QStringLiteral("el sistema no dejó cambiarle el nombre");
    case QFileDevice::PositionError:
        return QStringLiteral("el sistema no dejó ir a la posición pedida");
    case QFileDevice::ResizeError:
        return QStringLiteral("el sistema no dejó cambiar su tamaño");
    case QFileDevice::PermissionsError:
        return QStringLiteral("permiso denegado");
    case QFileDevice::CopyError:
        return QStringLiteral("el sistema no dejó copiarlo");
    // These two name no cause, so they drop to the generic text below.
    case QFileDevice::NoError:
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QStringLiteral("el sistema no dio la causa del fallo");
}

// QFileInfo(...).fileName() keeps the last component only. Example: Open, "/datos/3A.dat", EACCES
// gives No se pudo abrir el archivo "3A.dat": permiso denegado.
QString FileFailureMessage::message(Operation operation, const QString& fileName, int systemError,
                                    QFileDevice::FileError kind)
{
    // The multi-argument arg fills %1, %2 and %3 in one pass, so a file name that itself contains
    // "%3" is not filled again. The verbs are plain ASCII, so Latin-1 reads them correctly.
    return QStringLiteral("No se pudo %1 el archivo \"%2\": %3.")
        .arg(QLatin1StringView(verb(operation)), QFileInfo(fileName).fileName(), reason(systemError, kind));
}

QString FileFailureMessage::notAPlainFile(const QString& fileName, mode_t mode)
{
    // Always "abrir", as these refusals come while opening; the reason comes from the mode, not
    // errno.
    return QStringLiteral("No se pudo abrir el archivo \"%1\": %2.")
        .arg(QFileInfo(fileName).fileName(), notAPlainFileReason(mode));
}

QString FileFailureMessage::notAPlainFileReason(mode_t mode)
{
    // Any type not matched below (a symbolic link's mode from lstat, for one) keeps this text.
    const char* what = "no es un archivo de datos";
    // The file-type tests exclude one another; character and block devices share one text.
    if (S_ISDIR(mode))
        what = "es un directorio";
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        what = "es un dispositivo, no un archivo de datos";
    else if (S_ISFIFO(mode))
        what = "es una tubería (FIFO), no un archivo de datos";
    else if (S_ISSOCK(mode))
        what = "es una conexión (socket), no un archivo de datos";
    // fromUtf8 for the same reason as in reason: "tubería" and "conexión" carry accents.
    return QString::fromUtf8(what);
}
