/*
 * Makes, checks and restores backup copies of the working folder. crear gathers the grade files,
 * the history database and every file under the courses folder. It puts a JSON manifest of names,
 * sizes and SHA-256 hashes first, packs everything into a zip, and seals it when a password is
 * given. leer undoes this: it unseals when needed, unpacks with a size bound and checks every
 * entry against the manifest before filling a Contenido. restaurar and restaurarGrado write from a
 * Contenido while holding grade locks. restaurar first saves the current data as an unsealed copy
 * in the folder of earlier copies, which is then pruned to the newest ones.
 */
#include "backup/CopiaSeguridad.h"

#include "backup/BackupCipher.h"
#include "backup/DatabaseCopy.h"
#include "backup/ZipContainer.h"
#include "records/ArchivoGrado.h"
#include "records/GradeFileLock.h"
#include "records/PrivateFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString Manifiesto = QStringLiteral("manifiesto.json");
const QString Historial = QStringLiteral("kevra1.sqlite");
// No file of a class's data comes near this; a copy that says otherwise is refused before it takes the memory.
constexpr qint64 TamanoMaximo = qint64(1) << 30;

QString sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Gives the grade number from the name's position in ArchivosGrado, starting at 1, or 0 when the
// name is not a grade file, so callers can use the result as a truth value.
int gradoDe(const QString& nombre)
{
    for (std::size_t i = 0; i < CopiaSeguridad::ArchivosGrado.size(); ++i)
        if (nombre == QLatin1String(CopiaSeguridad::ArchivosGrado[i]))
            return int(i) + 1;
    return 0;
}

// A name a copy may hold: a grade file, the history, or a file under Cursos/ whose every part is a plain name, so
// that nothing is ever written outside the working folder.
bool nombreAdmitido(const QString& nombre)
{
    if (gradoDe(nombre) != 0 || nombre == Historial)
        return true;
    const QStringList partes = nombre.split(u'/');
    // At least three parts are required: the courses folder, a course folder and a file name, as
    // in Cursos/3A/lista.txt.
    if (partes.size() < 3 || partes.first() != QLatin1String(CopiaSeguridad::CarpetaCursos))
        return false;
    for (const QString& parte : partes)
        if (parte.isEmpty() || parte == u"." || parte == u".." || parte.contains(u'\\') || parte.contains(QChar(0)))
            return false;
    return true;
}

int alumnosEn(const QByteArray& bytes)
{
    int alumnos = 0;
    // Only records with a non-empty name count as pupils.
    for (const RegistroAlumno& registro : ArchivoGrado::tablaDe(bytes))
        if (!registro.nombre().isEmpty())
            ++alumnos;
    return alumnos;
}

QString danada()
{
    return QStringLiteral("El archivo no es una copia de seguridad de KEVRA1, o está dañado. No se ha cambiado nada.");
}

// What the working folder holds now, as a copy holds it.
std::optional<QString> reunir(const QString& carpeta, QList<ZipContainer::Entry>& archivos)
{
    const QDir dir(carpeta);
    for (const char* nombre : CopiaSeguridad::ArchivosGrado) {
        const QString ruta = dir.filePath(QLatin1String(nombre));
        if (!QFileInfo::exists(ruta))
            continue;
        // As the next opening leaves it: a save cut short is undone in memory, the file itself untouched.
        TablaRegistros tabla{};
        if (const auto fallo = ArchivoGrado(ruta).leerTabla(tabla))
            return fallo;
        // The bytes stored are built from the table as read, not copied from the file on disk.
        archivos.append({QLatin1String(nombre), ArchivoGrado::bytesDe(tabla)});
    }
    const QString historial = dir.filePath(Historial);
    if (QFileInfo::exists(historial)) {
        QByteArray bytes;
        if (const auto fallo = DatabaseCopy::read(historial, bytes))
            return fallo;
        archivos.append({Historial, bytes});
    }
    const QString cursos = dir.filePath(QLatin1String(CopiaSeguridad::CarpetaCursos));
    QStringList enCursos;
    // Hidden files are taken and symbolic links are skipped, so only files that really lie under
    // the folder enter the copy.
    QDirIterator it(cursos, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        if (!info.isSymLink())
            enCursos.append(info.filePath());
    }
    // Sorting gives the same entry order for the same folder contents on every run.
    enCursos.sort();
    for (const QString& ruta : enCursos) {
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly))
            return QStringLiteral("No se ha podido leer «%1»: %2.")
                .arg(QDir::toNativeSeparators(ruta), archivo.errorString());
        // relativeFilePath uses '/' separators, the form that nombreAdmitido splits on when the
        // copy is read back.
        archivos.append({dir.relativeFilePath(ruta), archivo.readAll()});
    }
    return std::nullopt;
}

QByteArray manifiestoDe(const QList<ZipContainer::Entry>& archivos)
{
    QJsonArray lista;
    for (const ZipContainer::Entry& archivo : archivos)
        lista.append(QJsonObject{{QStringLiteral("nombre"), archivo.name},
                                 {QStringLiteral("tamano"), double(archivo.bytes.size())},
                                 {QStringLiteral("sha256"), sha256(archivo.bytes)}});
    const QJsonObject manifiesto{
        {QStringLiteral("programa"), QStringLiteral("KEVRA1")},
        {QStringLiteral("version"), QStringLiteral(KEVRA1_VERSION)},
        {QStringLiteral("fecha"), QDateTime::currentDateTime().toString(Qt::ISODate)},
        {QStringLiteral("archivos"), lista},
    };
    return QJsonDocument(manifiesto).toJson();
}

// Every file of a copy against its manifest: the same names, none missing and none more, each of its size and hash.
std::optional<QString> comprobar(const QList<ZipContainer::Entry>& entradas, CopiaSeguridad::Contenido& contenido)
{
    const ZipContainer::Entry* manifiesto = nullptr;
    for (const ZipContainer::Entry& entrada : entradas)
        if (entrada.name == Manifiesto)
            manifiesto = &entrada;
    if (!manifiesto)
        return danada();
    const QJsonObject raiz = QJsonDocument::fromJson(manifiesto->bytes).object();
    if (raiz.value(QStringLiteral("programa")).toString() != u"KEVRA1")
        return danada();
    contenido.fecha = QDateTime::fromString(raiz.value(QStringLiteral("fecha")).toString(), Qt::ISODate);
    contenido.version = raiz.value(QStringLiteral("version")).toString();
    const QJsonArray lista = raiz.value(QStringLiteral("archivos")).toArray();
    // Each listed name must be admitted, present and not repeated, and the manifest's own name is
    // not admitted. Equal counts therefore leave no room for any entry except the manifest.
    if (!contenido.fecha.isValid() || lista.size() + 1 != entradas.size())
        return danada();
    for (const QJsonValue& valor : lista) {
        const QJsonObject descrito = valor.toObject();
        const QString nombre = descrito.value(QStringLiteral("nombre")).toString();
        const ZipContainer::Entry* entrada = nullptr;
        for (const ZipContainer::Entry& e : entradas)
            if (e.name == nombre)
                entrada = &e;
        if (!nombreAdmitido(nombre) || !entrada)
            return danada();
        for (const CopiaSeguridad::Contenido::Archivo& visto : std::as_const(contenido.archivos))
            if (visto.nombre == nombre)
                return danada();
        if (descrito.value(QStringLiteral("tamano")).toDouble(-1) != double(entrada->bytes.size()) ||
            descrito.value(QStringLiteral("sha256")).toString() != sha256(entrada->bytes))
            return QStringLiteral("La copia está dañada: «%1» no es como se guardó. No se ha cambiado nada.")
                .arg(nombre);
        contenido.archivos.append({nombre, entrada->bytes});
        if (const int grado = gradoDe(nombre))
            contenido.grados.append({grado, alumnosEn(entrada->bytes)});
        else if (nombre == Historial)
            contenido.historial = true;
        else if (const QString curso = nombre.section(u'/', 1, 1); !contenido.cursos.contains(curso))
            contenido.cursos.append(curso);
    }
    // Grades are sorted by number, because the manifest may list them in any order.
    std::sort(contenido.grados.begin(), contenido.grados.end(),
              [](const auto& uno, const auto& otro) { return uno.grado < otro.grado; });
    return std::nullopt;
}

// A grade file as a copy holds it, written through the grade's journal; made owner-only where it was missing.
std::optional<QString> escribirGrado(const QString& ruta, const QByteArray& bytes)
{
    std::optional<QString> fallo;
    if (!QFileInfo::exists(ruta))
        fallo = PrivateFiles::write(ruta, {});
    ArchivoGrado grado(ruta);
    if (!fallo)
        fallo = grado.abrir(true);
    if (!fallo)
        fallo = grado.escribirTodos(ArchivoGrado::tablaDe(bytes));
    // cerrar runs on failure too, so the grade file is never left open.
    grado.cerrar();
    return fallo;
}

// The date and time a copy of earlier data was made, from the end of its name.
QString fechaDeCopia(const QString& nombre)
{
    // Only the pattern's length is used here: 23 characters of date and time plus the 7 of
    // ".kevra1", so 30.
    return nombre.right(QStringLiteral("yyyy-MM-dd HH.mm.ss.zzz.kevra1").size());
}

// The copies of earlier data past the last ones kept go, oldest first; their names end with their date and time,
// after what was about to change the data, so they are ordered by that ending.
void podarCopiasAnteriores(const QDir& copias)
{
    // The names are sorted first, so copies with equal endings keep a stable, name-based order
    // through the stable sort.
    QStringList nombres = copias.entryList({QStringLiteral("*.kevra1")}, QDir::Files, QDir::Name);
    std::stable_sort(nombres.begin(), nombres.end(),
                     [](const QString& una, const QString& otra) { return fechaDeCopia(una) < fechaDeCopia(otra); });
    // The oldest copies are removed until only CopiasAnterioresGuardadas of them remain.
    while (nombres.size() > CopiaSeguridad::CopiasAnterioresGuardadas)
        QFile::remove(copias.filePath(nombres.takeFirst()));
}

} // namespace

QString CopiaSeguridad::nombreSugerido(QDate fecha)
{
    return QStringLiteral("KEVRA1 copia %1.kevra1").arg(fecha.toString(Qt::ISODate));
}

QString CopiaSeguridad::rutaGrado(const QString& carpeta, int grado)
{
    // grado must run from 1 to the number of grade files; nothing here checks the range.
    return QDir(carpeta).filePath(QLatin1String(ArchivosGrado[std::size_t(grado - 1)]));
}

std::optional<QString> CopiaSeguridad::crear(const QString& carpeta, const QString& destino, const QString& contrasena)
{
    // The zip library is always required; the cipher library is required only when a password is
    // given.
    if (const auto falta = ZipContainer::missingLibrary())
        return QStringLiteral("No se puede hacer la copia de seguridad: %1.").arg(*falta);
    if (!contrasena.isEmpty())
        if (const auto falta = BackupCipher::missingLibrary())
            return QStringLiteral("No se puede proteger la copia con una contraseña: %1. Puede hacerla sin contraseña.")
                .arg(*falta);
    QList<ZipContainer::Entry> archivos;
    if (const auto fallo = reunir(carpeta, archivos))
        return fallo;
    // The manifest is built from the other entries before it is put in front, so it lists every
    // file except itself.
    archivos.prepend({Manifiesto, manifiestoDe(archivos)});
    std::optional<QByteArray> bytes = ZipContainer::pack(archivos);
    if (bytes && !contrasena.isEmpty())
        bytes = BackupCipher::seal(*bytes, contrasena);
    // bytes is empty here when either packing or sealing failed.
    if (!bytes)
        return QStringLiteral("No se ha podido preparar la copia de seguridad (falta memoria).");
    return PrivateFiles::write(destino, *bytes);
}

std::optional<QString> CopiaSeguridad::leer(const QString& archivo, const QString& contrasena, Contenido& contenido)
{
    // contenido is reset at the start, so it never carries data from an earlier call.
    contenido = {};
    QFile entrada(archivo);
    if (!entrada.open(QIODevice::ReadOnly))
        return QStringLiteral("No se ha podido leer la copia «%1»: %2.")
            .arg(QDir::toNativeSeparators(archivo), entrada.errorString());
    // The size is checked before reading, so an oversized file is refused without loading it into
    // memory.
    if (entrada.size() > TamanoMaximo)
        return danada();
    QByteArray bytes = entrada.readAll();
    // A plain copy is read whatever the password says; a password is needed only when the magic is
    // present.
    if (BackupCipher::isSealed(bytes)) {
        if (contrasena.isEmpty())
            return QStringLiteral("Esta copia está protegida con una contraseña. Escriba la contraseña con la que se "
                                  "hizo.");
        QByteArray abiertos;
        if (const auto fallo = BackupCipher::open(bytes, contrasena, abiertos))
            return fallo;
        bytes = std::move(abiertos);
    }
    if (const auto falta = ZipContainer::missingLibrary())
        return QStringLiteral("No se puede leer la copia: %1. No se ha cambiado nada.").arg(*falta);
    const std::optional<QList<ZipContainer::Entry>> entradas = ZipContainer::unpack(bytes, TamanoMaximo);
    if (!entradas)
        return danada();
    const auto fallo = comprobar(*entradas, contenido);
    // On failure contenido is emptied, so a half-filled one never reaches the caller.
    if (fallo)
        contenido = {};
    return fallo;
}

std::optional<QString> CopiaSeguridad::restaurar(const Contenido& contenido, const QString& carpeta)
{
    const QDir dir(carpeta);
    // Held until every file is written, so that no grade opens in between.
    QList<GradeFileLock::Grade> grados;
    for (std::size_t i = 0; i < ArchivosGrado.size(); ++i)
        grados.append({dir.filePath(QLatin1String(ArchivosGrado[i])), QLatin1String(CopiaSeguridad::NombresGrado[i])});
    GradeFileLock::Held cerrojos;
    if (const auto fallo = GradeFileLock::lockAll(
            grados, QStringLiteral("No se puede restaurar la copia ahora: no se ha cambiado nada."), cerrojos))
        return fallo;

    QString anterior;
    // The current data is saved before anything is overwritten, and the copy's path goes into
    // anterior for the message below.
    if (const auto fallo = guardarAnterior(carpeta, QStringLiteral("restaurar"), anterior))
        return QStringLiteral("No se ha restaurado la copia: antes hay que guardar los datos de ahora, y ") + *fallo;

    const QString aMedias =
        QStringLiteral("\nLa copia se ha restaurado solo en parte. Los datos de antes están en «%1».")
            .arg(QDir::toNativeSeparators(anterior));
    // Files are written one at a time in manifest order, so a failure part-way leaves some files
    // restored. Files that exist now but are absent from the copy are left in place.
    for (const Contenido::Archivo& archivo : contenido.archivos) {
        const QString ruta = dir.filePath(archivo.nombre);
        std::optional<QString> fallo;
        if (gradoDe(archivo.nombre) != 0) {
            fallo = escribirGrado(ruta, archivo.bytes);
        } else if (archivo.nombre == Historial) {
            fallo = DatabaseCopy::write(archivo.bytes, ruta);
        } else {
            // Course subfolders may not exist yet, so each file's folder is made first.
            fallo = PrivateFiles::makeFolder(QFileInfo(ruta).path());
            if (!fallo)
                fallo = PrivateFiles::write(ruta, archivo.bytes);
        }
        if (fallo)
            return *fallo + aMedias;
    }
    return std::nullopt;
}

std::optional<QString> CopiaSeguridad::guardarAnterior(const QString& carpeta, const QString& motivo, QString& copia)
{
    const QString copias = QDir(carpeta).filePath(QLatin1String(CarpetaCopiasAnteriores));
    if (const auto fallo = PrivateFiles::makeFolder(copias))
        return fallo;
    // The milliseconds in the name keep two saves made in the same second from sharing a name.
    copia = QDir(copias).filePath(
        QStringLiteral("KEVRA1 antes de %1 %2.kevra1")
            .arg(motivo, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss.zzz"))));
    // With no password the copy stays unsealed, which ultimaConGrado needs, because it reads
    // copies with an empty password.
    if (const auto fallo = crear(carpeta, copia, {}))
        return fallo;
    podarCopiasAnteriores(QDir(copias));
    return std::nullopt;
}

std::optional<CopiaSeguridad::CopiaConGrado> CopiaSeguridad::ultimaConGrado(const QString& carpeta, int grado)
{
    const QDir copias(QDir(carpeta).filePath(QLatin1String(CarpetaCopiasAnteriores)));
    QStringList nombres = copias.entryList({QStringLiteral("*.kevra1")}, QDir::Files, QDir::Name);
    // Newest first, so the first copy that qualifies is the most recent.
    std::stable_sort(nombres.begin(), nombres.end(),
                     [](const QString& una, const QString& otra) { return fechaDeCopia(una) > fechaDeCopia(otra); });
    for (const QString& nombre : std::as_const(nombres)) {
        CopiaConGrado copia{copias.filePath(nombre), {}, 0};
        // A copy that cannot be read or holds the grade empty is passed over for an older one.
        if (leer(copia.ruta, {}, copia.contenido))
            continue;
        for (const Contenido::Grado& guardado : std::as_const(copia.contenido.grados))
            if (guardado.grado == grado)
                copia.alumnos = guardado.alumnos;
        // alumnos stays 0 when the grade is missing from the copy or has no pupils, and such a
        // copy is skipped.
        if (copia.alumnos > 0)
            return copia;
    }
    return std::nullopt;
}

std::optional<QString> CopiaSeguridad::restaurarGrado(const Contenido& contenido, const QString& carpeta, int grado)
{
    // grado must run from 1 to the number of grade files, as in rutaGrado.
    const QString nombre = QLatin1String(ArchivosGrado[std::size_t(grado - 1)]);
    const auto archivo = std::find_if(contenido.archivos.cbegin(), contenido.archivos.cend(),
                                      [&nombre](const Contenido::Archivo& a) { return a.nombre == nombre; });
    if (archivo == contenido.archivos.cend())
        return QStringLiteral("La copia no guarda el archivo «%1».").arg(nombre);
    const QString ruta = QDir(carpeta).filePath(nombre);
    GradeFileLock::Held cerrojo;
    // Only this grade's lock is taken; the other grades stay free while it is written.
    if (const auto fallo = GradeFileLock::lockAll(
            {{ruta, QLatin1String(NombresGrado[std::size_t(grado - 1)])}},
            QStringLiteral("No se puede recuperar «%1» ahora: no se ha cambiado nada.").arg(nombre), cerrojo))
        return fallo;
    return escribirGrado(ruta, archivo->bytes);
}
