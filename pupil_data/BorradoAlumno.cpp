/*
 * Erases one pupil's data in a fixed order, stopping at the first refusal or failure: take the
 * grade file's lock, read the slot and check it still names the pupil, make the history forget the
 * pupil, blank the slot, and then, if asked, blank the pupil's slots in the archived years the
 * history names. Each step that succeeds is noted in borrado, so after a failure part way resumen
 * still tells what went. Archived files are never written in place: each gets a complete copy
 * beside it, which takes the file's mode and then its name.
 */
#include "pupil_data/BorradoAlumno.h"

#include "backup/CopiaSeguridad.h"
#include "records/ArchivoGrado.h"
#include "records/FileFailureMessage.h"
#include "records/GradeFileLock.h"
#include "records/PrivateFiles.h"
#include "results/NombreAlumno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace {

using Operation = FileFailureMessage::Operation;

// A slot is the pupil's when its name matches the name shown now, or the name the history holds,
// which may be spelt differently in an older year; an empty nombreGuardado leaves only the first
// test.
bool esDelAlumno(const RegistroAlumno& registro, const QString& nombre, const QString& nombreGuardado)
{
    const QString enArchivo = registro.nombre();
    return NombreAlumno::mismoAlumno(enArchivo, nombre) ||
           (!nombreGuardado.isEmpty() && NombreAlumno::mismoAlumno(enArchivo, nombreGuardado));
}

// An archived year's file is read-only on purpose: the new bytes go into a copy beside it that gets the file's mode
// and then its name, the folder opened for writing only for that moment when it is closed too.
std::optional<QString> reescribirArchivado(const QString& ruta, const QByteArray& bytes)
{
    // The modes as stat gives them: Qt's own mixes in what the running user may do, which for root is everything.
    struct stat archivo
    {};
    struct stat carpeta
    {};
    const QByteArray nombreCarpeta = QFile::encodeName(QFileInfo(ruta).path());
    // If either stat fails, nothing has been touched yet, and the message carries stat's errno.
    if (::stat(QFile::encodeName(ruta).constData(), &archivo) != 0 || ::stat(nombreCarpeta.constData(), &carpeta) != 0)
        return FileFailureMessage::message(Operation::Open, ruta, errno, QFileDevice::OpenError);
    // Only the owner's write bit is tested. A folder without it (0555, say) is briefly set to
    // 0755; the & 07777 keeps the permission and special bits and drops the file-type bits that
    // stat adds.
    const bool abrirCarpeta = !(carpeta.st_mode & S_IWUSR);
    if (abrirCarpeta)
        ::chmod(nombreCarpeta.constData(), (carpeta.st_mode & 07777) | S_IWUSR);
    // The copy sits in the same folder, so the rename below stays on one file system and replaces
    // the file in one step.
    const QString temporal = ruta + QStringLiteral(".borrando");
    // Removes a copy left behind by an earlier attempt that stopped part way.
    QFile::remove(temporal);
    std::optional<QString> fallo = PrivateFiles::write(temporal, bytes);
    if (!fallo) {
        // Cleared so the message reports chmod's or rename's own error rather than one left by an
        // earlier call.
        errno = 0;
        // The copy takes the archived file's mode before taking its name (0444 stays 0444), so the
        // file is never seen with different permissions.
        if (::chmod(QFile::encodeName(temporal).constData(), archivo.st_mode & 07777) != 0 ||
            std::rename(QFile::encodeName(temporal).constData(), QFile::encodeName(ruta).constData()) != 0) {
            fallo = FileFailureMessage::message(Operation::Save, ruta, errno, QFileDevice::RenameError);
            // On failure the copy goes, and the archived file keeps its old bytes.
            QFile::remove(temporal);
        }
    }
    // The folder's mode is put back whether the write succeeded or not.
    if (abrirCarpeta)
        ::chmod(nombreCarpeta.constData(), carpeta.st_mode & 07777);
    return fallo;
}

} // namespace

BorradoAlumno::BorradoAlumno(QString carpeta, HistorialEvaluaciones* historial)
    : m_carpeta(std::move(carpeta)), m_historial(historial)
{}

QString BorradoAlumno::pregunta(const Alumno& alumno)
{
    return QStringLiteral("¿Borrar todos los datos de %1?\n\nSe borrarán su registro en el %2 (nombre, edad y "
                          "resultados), y del historial su identidad, los cursos en que ha estado y todas sus "
                          "evaluaciones. No se puede deshacer.\n\nLas copias de seguridad ya hechas siguen "
                          "guardando sus datos.")
        .arg(alumno.nombre, alumno.nombreGrado);
}

std::optional<QString> BorradoAlumno::borrar(const Alumno& alumno, bool tambienCursos, Borrado& borrado)
{
    // Reset first, so a Borrado the caller reuses reports only what this call erased.
    borrado = {};
    // Only the file's name is kept from alumno.archivo, so the file opened always lies in
    // m_carpeta.
    const QString ruta = QDir(m_carpeta).filePath(QFileInfo(alumno.archivo).fileName());
    // Held until the slot is blank, so that no grade screen opens the file in between.
    GradeFileLock cerrojo(ruta);
    // Locked and NotCreated both go on. The lock lasts until cerrojo leaves scope, at whichever
    // return ends the call.
    switch (cerrojo.acquire()) {
    case GradeFileLock::Outcome::HeldElsewhere:
        return QStringLiteral("No se ha borrado nada.\n") + cerrojo.heldElsewhereMessage(alumno.nombreGrado);
    case GradeFileLock::Outcome::NotAPlainFile:
        return cerrojo.notAPlainFileMessage();
    case GradeFileLock::Outcome::Locked:
    case GradeFileLock::Outcome::NotCreated:
        break;
    }
    ArchivoGrado archivo(ruta);
    // Opening puts back a save that was cut short, so the slot is read as the file truly holds it.
    if (const auto fallo = archivo.abrir(true))
        return fallo;
    RegistroAlumno registro;
    if (const auto fallo = archivo.leer(alumno.numero, registro))
        return fallo;
    // Checked against the name shown only: if the row now holds someone else, nothing has changed
    // yet and the caller is told why.
    if (!esDelAlumno(registro, alumno.nombre, {}))
        return QStringLiteral("No se ha borrado nada: el registro %1 del %2 ya no es de %3.")
            .arg(alumno.numero)
            .arg(alumno.nombreGrado, alumno.nombre);

    // The history first: the places say where the archived years hold the pupil, and a history that refuses (held
    // by another program) leaves everything as it was, so the teacher may simply try again.
    QList<HistorialEvaluaciones::Plaza> plazas;
    QString nombreGuardado;
    // An id of 0 means the history does not know the pupil, so the history is left alone and no
    // archived year can be found.
    if (m_historial && alumno.id != 0) {
        // The places and the saved name are read before olvidarAlumno removes them, because
        // borrarDeCursos needs both later.
        plazas = m_historial->plazasDe(alumno.id);
        if (const auto guardado = m_historial->alumno(alumno.id))
            nombreGuardado = guardado->nombre;
        HistorialEvaluaciones::Olvidado olvidado;
        if (const auto fallo = m_historial->olvidarAlumno(alumno.id, olvidado))
            return QStringLiteral("No se ha borrado nada.\n") + *fallo;
        borrado.evaluaciones = olvidado.evaluaciones;
        borrado.plazas = olvidado.plazas;
    }

    // A failure here comes after the history has forgotten the pupil; borrado already shows that
    // part.
    if (const auto fallo = archivo.escribir(alumno.numero, RegistroAlumno{}))
        return fallo;
    borrado.registro = true;
    // Closed before the archived years are touched, since those are other files.
    archivo.cerrar();

    if (tambienCursos)
        return borrarDeCursos(alumno, plazas, nombreGuardado, borrado);
    return std::nullopt;
}

std::optional<QString> BorradoAlumno::borrarDeCursos(const Alumno& alumno,
                                                     const QList<HistorialEvaluaciones::Plaza>& plazas,
                                                     const QString& nombreGuardado, Borrado& borrado) const
{
    // The archived years lie in the Cursos folder under m_carpeta, one subfolder per year.
    const QDir cursos(QDir(m_carpeta).filePath(QLatin1String(CopiaSeguridad::CarpetaCursos)));
    for (const HistorialEvaluaciones::Plaza& plaza : plazas) {
        const QString ruta = cursos.filePath(plaza.curso + u'/' + QFileInfo(plaza.archivo).fileName());
        // A place whose slot falls outside the file's records, or whose file is missing or not a
        // plain file, is skipped rather than treated as a failure.
        if (plaza.numero < 1 || plaza.numero > ArchivoGrado::NumeroRegistros || !QFileInfo(ruta).isFile())
            continue;
        QFile leido(ruta);
        // A failure stops the loop; years already blanked stay blanked and stay listed in
        // borrado.cursos.
        if (!leido.open(QIODevice::ReadOnly))
            return FileFailureMessage::message(Operation::Open, ruta, errno, leido.error());
        QByteArray bytes = leido.readAll();
        leido.close();
        TablaRegistros tabla = ArchivoGrado::tablaDe(bytes);
        RegistroAlumno& registro = tabla[std::size_t(plaza.numero - 1)];
        // A slot that now holds someone else is left untouched.
        if (!esDelAlumno(registro, alumno.nombre, nombreGuardado))
            continue;
        registro = RegistroAlumno{};
        // Only the slot changes: what the file holds past its records stays.
        const QByteArray nuevos = ArchivoGrado::bytesDe(tabla);
        // The whole table is encoded again, but only this slot's bytes are spliced in. For slot 3,
        // desde is 2 × Longitud.
        const qsizetype desde = qsizetype(plaza.numero - 1) * RegistroAlumno::Longitud;
        // A file too short to hold the slot is padded with NULs up to the slot's end, so the
        // replace lands at the right offset.
        if (bytes.size() < desde + RegistroAlumno::Longitud)
            bytes.resize(desde + RegistroAlumno::Longitud, '\0');
        bytes.replace(desde, RegistroAlumno::Longitud, nuevos.mid(desde, RegistroAlumno::Longitud));
        if (const auto fallo = reescribirArchivado(ruta, bytes))
            return fallo;
        // A year holding several of the pupil's places is listed once.
        if (!borrado.cursos.contains(plaza.curso))
            borrado.cursos.append(plaza.curso);
    }
    return std::nullopt;
}

QString BorradoAlumno::resumen(const Alumno& alumno, const Borrado& borrado)
{
    QStringList partes;
    if (borrado.registro)
        partes << QStringLiteral("su registro en el %1").arg(alumno.nombreGrado);
    if (borrado.evaluaciones > 0)
        partes << (borrado.evaluaciones == 1
                       ? QStringLiteral("1 evaluación del historial")
                       : QStringLiteral("%1 evaluaciones del historial").arg(borrado.evaluaciones));
    if (borrado.plazas > 0)
        partes << (borrado.plazas == 1
                       ? QStringLiteral("su identidad con el curso en que estaba")
                       : QStringLiteral("su identidad con los %1 cursos en que ha estado").arg(borrado.plazas));
    if (!borrado.cursos.isEmpty())
        partes
            << QStringLiteral("su registro en los cursos archivados %1").arg(borrado.cursos.join(QStringLiteral(", ")));
    // Nothing recorded in borrado: the sentence says there was nothing to erase.
    if (partes.isEmpty())
        return QStringLiteral("No había datos de %1 que borrar.").arg(alumno.nombre);
    // The last part is joined with " y " and the others with commas: three parts A, B, C give "A,
    // B y C".
    QString lista = partes.takeLast();
    if (!partes.isEmpty())
        lista = partes.join(QStringLiteral(", ")) + QStringLiteral(" y ") + lista;
    return QStringLiteral("Se han borrado los datos de %1: %2.").arg(alumno.nombre, lista);
}
