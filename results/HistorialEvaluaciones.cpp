#include "results/HistorialEvaluaciones.h"

#include "records/FileFailureMessage.h"
#include "records/FileSystemType.h"
#include "records/PrivateFiles.h"
#include "results/CursoEscolar.h"
#include "results/NombreAlumno.h"
#include "results/ResultadoAlumno.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include <sys/stat.h>

namespace {

QAtomicInt conexionesCreadas;

// SQLite's primary result codes that a teacher can do something about.
enum CodigoSqlite {
    Busy = 5,
    Locked = 6,
    ReadOnly = 8,
    IoErr = 10,
    Corrupt = 11,
    Full = 13,
    CantOpen = 14,
    NotADb = 26
};

int codigoDe(const QSqlError& error)
{
    return error.nativeErrorCode().toInt() & 0xFF;
}

bool danado(const QSqlError& error)
{
    return codigoDe(error) == NotADb || codigoDe(error) == Corrupt;
}

const QString SinHistorial = QStringLiteral(
    "KEVRA1 sigue funcionando y no toca los archivos de los grados, pero no recordará el sexo de los alumnos ni "
    "sus evaluaciones.");

// Local time to the millisecond, so that the text sorts as the time does.
QString textoFecha(const QDateTime& fecha)
{
    return fecha.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// The text as textoFecha writes it, read field by field: much quicker than a parser driven by a format, which
// counts when the class table reads every pupil's last date.
QDateTime fechaDeTexto(QStringView texto)
{
    if (texto.size() != 23)
        return {};
    const auto campo = [texto](qsizetype desde, qsizetype largo) { return texto.mid(desde, largo).toInt(); };
    return QDateTime(QDate(campo(0, 4), campo(5, 2), campo(8, 2)),
                     QTime(campo(11, 2), campo(14, 2), campo(17, 2), campo(20, 3)));
}

// The day of a date as textoFecha writes it.
QStringView diaDeTexto(QStringView texto)
{
    return texto.left(10);
}

// The first and last day of a school year as textoFecha writes days, so that a date's text is placed in it
// without reading it as a date.
struct DiasDelCurso
{
    QString desde, hasta;

    DiasDelCurso(const CursoEscolar& calendario, const QString& curso)
        : desde(calendario.primerDia(curso).toString(Qt::ISODate)),
          hasta(calendario.ultimoDia(curso).toString(Qt::ISODate))
    {}
    bool contiene(QStringView fecha) const
    {
        const QStringView dia = fecha.left(10);
        return dia >= desde && dia <= hasta;
    }
};

// Only the last part of a grade file's name keys the history.
QString claveArchivo(const QString& archivo)
{
    return QFileInfo(archivo).fileName();
}

// Columns of the evaluaciones table after its key, in the order of the statements below: the entries, then the
// result cells, which follow TablaCeldas.
constexpr std::array<QString EntradasPrueba::*, 5> ColumnasEntradas{
    &EntradasPrueba::resistencia, &EntradasPrueba::velocidad, &EntradasPrueba::lagartijas, &EntradasPrueba::abdominales,
    &EntradasPrueba::sentadillas};

const char* const Esquema[] = {
    // Each pupil the program knows; sexo NULL when not known or emptied by the teacher.
    "CREATE TABLE alumnos ("
    " id INTEGER PRIMARY KEY, nombre TEXT NOT NULL, identificador TEXT, nacimiento TEXT,"
    " sexo TEXT CHECK (sexo IN ('H', 'M')), fecha_sexo TEXT)",
    // Where each pupil sits each school year: one pupil to a slot. Keyed by the slot first, since the class table
    // asks each slot for its latest year.
    "CREATE TABLE plazas ("
    " curso TEXT NOT NULL, archivo TEXT NOT NULL, registro INTEGER NOT NULL,"
    " alumno INTEGER NOT NULL REFERENCES alumnos (id),"
    " PRIMARY KEY (archivo, registro, curso)) WITHOUT ROWID",
    "CREATE INDEX plazas_alumno ON plazas (alumno, curso)",
    // The grade file, slot and name the evaluation was made under stay as they were.
    "CREATE TABLE evaluaciones ("
    " id INTEGER PRIMARY KEY,"
    " fecha TEXT NOT NULL, archivo TEXT NOT NULL, registro INTEGER NOT NULL, nombre TEXT NOT NULL,"
    " edad TEXT NOT NULL, sexo TEXT NOT NULL CHECK (sexo IN ('H', 'M')),"
    " resistencia TEXT NOT NULL, velocidad TEXT NOT NULL, lagartijas TEXT NOT NULL, abdominales TEXT NOT NULL,"
    " sentadillas TEXT NOT NULL,"
    " label11 TEXT NOT NULL, label12 TEXT NOT NULL, label13 TEXT NOT NULL, label19 TEXT NOT NULL,"
    " label23 TEXT NOT NULL, label24 TEXT NOT NULL, label25 TEXT NOT NULL, label26 TEXT NOT NULL,"
    " alumno INTEGER REFERENCES alumnos (id))",
    "CREATE INDEX evaluaciones_alumno ON evaluaciones (alumno, fecha)",
};

const char* const TablaAjustes =
    "CREATE TABLE IF NOT EXISTS ajustes (clave TEXT PRIMARY KEY, valor TEXT NOT NULL) WITHOUT ROWID";

// From the first version to this one: the tables of the pupils and their places, and the evaluations tied to the
// pupils. The sexos table goes once its rows are the pupils' sex.
const char* const DesdeVersion1[] = {
    Esquema[0],
    Esquema[1],
    Esquema[2],
    "ALTER TABLE evaluaciones ADD COLUMN alumno INTEGER REFERENCES alumnos (id)",
    "DROP INDEX evaluaciones_alumno",
    Esquema[4],
};

// The school year started last with "Nuevo curso" and its first day; one row at most. Made where missing, so that a
// database of this version made before it reads and takes it alike.
const char* const CursoActual = "CREATE TABLE IF NOT EXISTS curso_actual (curso TEXT NOT NULL, desde TEXT NOT NULL)";
// The first day of every school year "Nuevo curso" opened, which counts as that year's start; curso_actual keeps the
// latest alone, as the versions before read it. Filled from it where made.
const char* const IniciosCurso[] = {
    "CREATE TABLE IF NOT EXISTS inicios_curso (curso TEXT PRIMARY KEY, desde TEXT NOT NULL) WITHOUT ROWID",
    "INSERT OR IGNORE INTO inicios_curso (curso, desde) SELECT curso, desde FROM curso_actual",
};
// The setting of the day the school year starts (InicioCurso::texto); the country's when missing.
const char* const ClaveInicioCurso = "inicio_curso";

const char* const ColumnasEvaluacion =
    "fecha, archivo, registro, nombre, edad, sexo, resistencia, velocidad, lagartijas, abdominales, sentadillas, "
    "label11, label12, label13, label19, label23, label24, label25, label26, alumno";

// Each evaluation that another of its day took the place of, as it was, with the row that took its place
// (evaluacion): it comes back when that row is forgotten with its unsaved record. Made where missing, so that the
// evaluations table stays as every version reads it.
const char* const Reemplazadas[] = {
    "CREATE TABLE IF NOT EXISTS evaluaciones_reemplazadas ("
    " id INTEGER PRIMARY KEY, evaluacion INTEGER NOT NULL,"
    " fecha TEXT NOT NULL, archivo TEXT NOT NULL, registro INTEGER NOT NULL, nombre TEXT NOT NULL,"
    " edad TEXT NOT NULL, sexo TEXT NOT NULL,"
    " resistencia TEXT NOT NULL, velocidad TEXT NOT NULL, lagartijas TEXT NOT NULL, abdominales TEXT NOT NULL,"
    " sentadillas TEXT NOT NULL,"
    " label11 TEXT NOT NULL, label12 TEXT NOT NULL, label13 TEXT NOT NULL, label19 TEXT NOT NULL,"
    " label23 TEXT NOT NULL, label24 TEXT NOT NULL, label25 TEXT NOT NULL, label26 TEXT NOT NULL,"
    " alumno INTEGER)",
    "CREATE INDEX IF NOT EXISTS evaluaciones_reemplazadas_evaluacion ON evaluaciones_reemplazadas (evaluacion, fecha)",
};

// Each slot's place of a grade file in the school year given, or failing that the latest before it: the slot and
// the pupil. Bound to the grade file and the school year.
const char* const PlazasActuales =
    "SELECT p.registro, p.alumno FROM plazas p WHERE p.archivo = ? AND p.curso = (SELECT max(q.curso) FROM plazas q "
    "WHERE q.archivo = p.archivo AND q.registro = p.registro AND q.curso <= ?)";

// The slot's place in the school year given, or failing that the latest before it.
const char* const PlazaDeRegistro =
    "SELECT p.alumno, a.nombre, p.curso FROM plazas p JOIN alumnos a ON a.id = p.alumno"
    " WHERE p.archivo = ? AND p.registro = ? AND p.curso <= ? ORDER BY p.curso DESC LIMIT 1";

QVariant textoNulo()
{
    return QVariant(QMetaType(QMetaType::QString));
}

std::optional<QSqlError> ejecutar(QSqlQuery& consulta, const QVariantList& valores)
{
    for (const QVariant& v : valores)
        consulta.addBindValue(v);
    if (!consulta.exec())
        return consulta.lastError();
    return std::nullopt;
}

std::optional<QSqlError> ejecutar(const QSqlDatabase& db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery consulta(db);
    if (!consulta.prepare(sql))
        return consulta.lastError();
    return ejecutar(consulta, valores);
}

// Made again by every write that uses it: a copy restored from before it came holds none. The schema is read first,
// since a statement that finds the table in a schema read before the copy came makes nothing.
std::optional<QSqlError> crearReemplazadas(const QSqlDatabase& db)
{
    QSqlQuery consulta(db);
    if (!consulta.exec(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = 'evaluaciones_reemplazadas'")))
        return consulta.lastError();
    if (consulta.next())
        return std::nullopt;
    consulta.finish();
    for (const char* sentencia : Reemplazadas)
        if (!consulta.exec(QString::fromLatin1(sentencia)))
            return consulta.lastError();
    return std::nullopt;
}

HistorialEvaluaciones::Evaluacion evaluacionDe(const QSqlQuery& consulta)
{
    HistorialEvaluaciones::Evaluacion e;
    e.fecha = fechaDeTexto(consulta.value(0).toString());
    e.archivo = consulta.value(1).toString();
    e.numero = consulta.value(2).toInt();
    e.nombre = consulta.value(3).toString();
    e.edad = consulta.value(4).toString();
    e.sexo = sexoDeTexto(consulta.value(5).toString()).value_or(Sexo::Hombre);
    int columna = 6;
    for (QString EntradasPrueba::*entrada : ColumnasEntradas)
        e.entradas.*entrada = consulta.value(columna++).toString();
    for (const CeldaResultado& celda : TablaCeldas)
        e.celdas.*celda.texto = consulta.value(columna++).toString();
    e.alumno = consulta.value(columna).toLongLong();
    return e;
}

} // namespace

HistorialEvaluaciones::HistorialEvaluaciones(QString ruta)
    : m_ruta(std::move(ruta)), m_conexion(QStringLiteral("historial-%1").arg(conexionesCreadas.fetchAndAddRelaxed(1)))
{}

HistorialEvaluaciones::~HistorialEvaluaciones()
{
    desconectar();
}

QString HistorialEvaluaciones::nombreVisible() const
{
    return QFileInfo(m_ruta).fileName();
}

QString HistorialEvaluaciones::motivo(const QSqlError& error, int errorSistema)
{
    switch (codigoDe(error)) {
    case Busy:
    case Locked:
        return QStringLiteral("otro programa lo tiene bloqueado en este momento");
    case Full:
        return FileFailureMessage::reason(ENOSPC, QFileDevice::WriteError);
    case ReadOnly:
        if (errorSistema == 0)
            return QStringLiteral("no se permite escribir en él");
        break;
    case CantOpen:
        if (errorSistema == 0)
            return QStringLiteral("no se puede abrir: falta el permiso o la carpeta no lo deja crear");
        break;
    default:
        break;
    }
    if (errorSistema != 0)
        return FileFailureMessage::reason(errorSistema, QFileDevice::UnspecifiedError);
    // SQLite's own words, in English, are still more than nothing.
    const QString texto = !error.databaseText().isEmpty() ? error.databaseText() : error.driverText();
    if (texto.isEmpty())
        return FileFailureMessage::reason(0, QFileDevice::UnspecifiedError);
    return error.nativeErrorCode().isEmpty()
               ? QStringLiteral("SQLite respondió «%1»").arg(texto)
               : QStringLiteral("SQLite respondió «%1» (código %2)").arg(texto, error.nativeErrorCode());
}

HistorialEvaluaciones::Causa HistorialEvaluaciones::causaDe(const QSqlError& error, int errorSistema)
{
    if (codigoDe(error) == Busy || codigoDe(error) == Locked)
        return Causa::Bloqueo;
    if (codigoDe(error) == Full || errorSistema == ENOSPC || errorSistema == EDQUOT)
        return Causa::DiscoLleno;
    if (danado(error))
        return Causa::Danado;
    return Causa::Otra;
}

int HistorialEvaluaciones::errorSistema() const
{
    // Qt's driver gives SQLite's code and text but not the system's error behind them; SQLite keeps it. The
    // library is the one Qt's driver loaded already.
    using SystemErrno = int (*)(void*);
    static const auto systemErrno =
        reinterpret_cast<SystemErrno>(QLibrary::resolve(QStringLiteral("sqlite3"), 0, "sqlite3_system_errno"));
    if (!systemErrno || !m_db.isValid() || !m_db.driver())
        return 0;
    const QVariant handle = m_db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return 0;
    void* conexion = *static_cast<void* const*>(handle.data());
    return conexion ? systemErrno(conexion) : 0;
}

QString HistorialEvaluaciones::modoDiario() const
{
    return FileSystemType::isNetwork(QFileInfo(m_ruta).absolutePath()) ? QStringLiteral("delete")
                                                                       : QStringLiteral("wal");
}

bool HistorialEvaluaciones::conectar(Modo modo)
{
    desconectar();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexion);
    m_db.setDatabaseName(m_ruta);
    // Another copy of the program may be writing for a moment; it is waited for a moment. A lock held longer is
    // another program's, and the write is kept for later rather than the window held up.
    const QString espera = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(EsperaBloqueo);
    m_db.setConnectOptions(modo == Modo::Lectura ? QStringLiteral("QSQLITE_OPEN_READONLY;") + espera : espera);
    return m_db.isValid() && m_db.open();
}

void HistorialEvaluaciones::desconectar()
{
    if (!m_db.isValid())
        return;
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_conexion);
}

std::optional<QString> HistorialEvaluaciones::abrir()
{
    m_disponible = false;
    m_soloLectura = false;
    m_abrirIntentado = true;
    m_mensajeApertura.clear();
    m_causa = Causa::Otra;
    const auto fallo = [this](const QString& mensaje) {
        desconectar();
        m_mensajeApertura = mensaje + QLatin1Char(' ') + SinHistorial;
        return m_mensajeApertura;
    };
    const auto danadoONoAbre = [&](const QSqlError& error) {
        const int sistema = errorSistema();
        m_causa = causaDe(error, sistema);
        if (danado(error))
            return fallo(QStringLiteral("El historial de evaluaciones \"%1\" está dañado o no es un archivo de KEVRA1. "
                                        "Para empezar un historial nuevo, cierre KEVRA1 y cámbiele el nombre a ese "
                                        "archivo.")
                             .arg(nombreVisible()));
        return fallo(QStringLiteral("No se pudo abrir el historial de evaluaciones \"%1\": %2.")
                         .arg(nombreVisible(), motivo(error, sistema)));
    };

    const QFileInfo info(m_ruta);
    if (info.exists() && !info.isFile())
        return fallo(QStringLiteral("El historial de evaluaciones \"%1\" no es un archivo.").arg(nombreVisible()));
    // SQLite opens its companions itself, and reading a FIFO or a device there would hold the window for good.
    for (const char* sufijo : {"-wal", "-shm", "-journal"}) {
        const QString companero = m_ruta + QLatin1String(sufijo);
        struct stat estado
        {};
        if (::stat(QFile::encodeName(companero).constData(), &estado) == 0 && !S_ISREG(estado.st_mode))
            return fallo(QStringLiteral("El historial de evaluaciones \"%1\" no se puede abrir: junto a él, \"%2\" %3.")
                             .arg(nombreVisible(), QFileInfo(companero).fileName(),
                                  FileFailureMessage::notAPlainFileReason(estado.st_mode)));
    }
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return fallo(QStringLiteral("Falta el controlador de SQLite de Qt (paquete libqt6sql6-sqlite)."));

    // An existing file is looked at read-only first: a damaged file or a newer version's is never written to.
    if (info.exists()) {
        if (!conectar(Modo::Lectura))
            return danadoONoAbre(m_db.lastError());
        QSqlQuery consulta(m_db);
        if (!consulta.exec(QStringLiteral("PRAGMA user_version")) || !consulta.next())
            return danadoONoAbre(consulta.lastError());
        const int version = consulta.value(0).toInt();
        if (!consulta.exec(QStringLiteral("PRAGMA quick_check(1)")) || !consulta.next())
            return danadoONoAbre(consulta.lastError());
        if (consulta.value(0).toString() != u"ok")
            return danadoONoAbre(QSqlError({}, {}, QSqlError::StatementError, QString::number(Corrupt)));
        if (!consulta.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema")) || !consulta.next())
            return danadoONoAbre(consulta.lastError());
        const int tablas = consulta.value(0).toInt();
        consulta.finish();
        if (version > VersionEsquema) {
            m_causa = Causa::VersionNueva;
            m_disponible = true;
            m_soloLectura = true;
            leerCursoActual();
            m_mensajeApertura =
                QStringLiteral("El historial de evaluaciones \"%1\" es de una versión más nueva de KEVRA1. Esta "
                               "versión lo lee pero no lo cambia: no guarda el sexo de los alumnos ni sus nuevas "
                               "evaluaciones.")
                    .arg(nombreVisible());
            return m_mensajeApertura;
        }
        if (version == 0 && tablas > 0)
            return danadoONoAbre(QSqlError({}, {}, QSqlError::StatementError, QString::number(NotADb)));
    }

    // SQLite makes a new database by the umask and its -wal, -shm and -journal with the database's mode: an empty
    // private file in its place keeps all of them to the teacher. Should it fail, SQLite's own attempt says why.
    if (!info.exists())
        PrivateFiles::makeEmpty(m_ruta);
    if (!conectar(Modo::Escritura))
        return danadoONoAbre(m_db.lastError());
    if (auto error = prepararEscritura())
        return fallo(*error);
    m_disponible = true;
    m_causa = Causa::Ninguna;
    leerCursoActual();
    return std::nullopt;
}

std::optional<QString> HistorialEvaluaciones::prepararEscritura()
{
    const auto mensaje = [this](const QSqlError& error) {
        const int sistema = errorSistema();
        m_causa = causaDe(error, sistema);
        return QStringLiteral("No se pudo preparar el historial de evaluaciones \"%1\": %2.")
            .arg(nombreVisible(), motivo(error, sistema));
    };
    QSqlQuery consulta(m_db);
    // Locally, readers never wait for the writer, and a write is one append to the log. The log needs memory
    // shared by every program that opens the database, which a network folder does not give between computers:
    // there the rollback journal, which needs only the file system's locks.
    if (!consulta.exec(QStringLiteral("PRAGMA journal_mode = %1").arg(modoDiario().toUpper())))
        return mensaje(consulta.lastError());
    if (!consulta.exec(QStringLiteral("PRAGMA user_version")) || !consulta.next())
        return mensaje(consulta.lastError());
    const bool primeraVersion = consulta.value(0).toInt() == 1;
    consulta.finish();
    if (primeraVersion)
        if (auto fallo = copiarVersion1())
            return fallo;
    if (!m_db.transaction())
        return mensaje(m_db.lastError());
    // Read again inside the transaction: another copy may have made the tables in between.
    std::optional<QSqlError> error;
    int version = 0;
    if (!consulta.exec(QStringLiteral("PRAGMA user_version")) || !consulta.next())
        error = consulta.lastError();
    else
        version = consulta.value(0).toInt();
    consulta.finish();
    if (!error && version == 0) {
        for (const char* sentencia : Esquema) {
            if (!consulta.exec(QString::fromLatin1(sentencia))) {
                error = consulta.lastError();
                break;
            }
        }
    }
    if (!error && version == 1)
        error = migrarVersion1();
    // Settings came after the second version's tables, and a table more is still that version to every reader.
    if (!error && !consulta.exec(QString::fromLatin1(TablaAjustes)))
        error = consulta.lastError();
    if (!error && !consulta.exec(QString::fromLatin1(CursoActual)))
        error = consulta.lastError();
    for (const char* sentencia : IniciosCurso)
        if (!error && !consulta.exec(QString::fromLatin1(sentencia)))
            error = consulta.lastError();
    if (!error)
        error = crearReemplazadas(m_db);
    // Evaluations of slots without a name, which earlier versions kept for no pupil and nobody ever saw again. Looked
    // for first, so that a database without any is only read. A named evaluation that belongs to no pupil (one the
    // first version's pupils could not be matched with) stays: it is someone's test.
    const QString sinNombre = QStringLiteral("FROM evaluaciones WHERE alumno IS NULL AND trim(nombre) = ''");
    if (!error && consulta.exec(QStringLiteral("SELECT EXISTS (SELECT 1 %1)").arg(sinNombre)) && consulta.next() &&
        consulta.value(0).toBool()) {
        consulta.finish();
        if (!consulta.exec(QStringLiteral("DELETE %1").arg(sinNombre)))
            error = consulta.lastError();
    }
    if (!error && version < VersionEsquema &&
        !consulta.exec(QStringLiteral("PRAGMA user_version = %1").arg(VersionEsquema)))
        error = consulta.lastError();
    consulta.finish();
    if (error || !m_db.commit()) {
        const QSqlError causa = error.value_or(m_db.lastError());
        m_db.rollback();
        return mensaje(causa);
    }
    return std::nullopt;
}

std::optional<QString> HistorialEvaluaciones::copiarVersion1()
{
    // A copy SQLite writes itself is whole even while another program writes to the log; an earlier copy stays.
    QString copia = copiaVersion1(m_ruta);
    for (int n = 2; QFileInfo::exists(copia); ++n)
        copia = copiaVersion1(m_ruta) + QLatin1Char('-') + QString::number(n);
    QSqlQuery consulta(m_db);
    // VACUUM INTO fills an empty file and keeps its mode; should making it fail, VACUUM INTO says why.
    PrivateFiles::makeEmpty(copia);
    if (consulta.prepare(QStringLiteral("VACUUM INTO ?"))) {
        consulta.addBindValue(copia);
        if (consulta.exec())
            return std::nullopt;
    }
    const int sistema = errorSistema();
    m_causa = causaDe(consulta.lastError(), sistema);
    QFile::remove(copia);
    return QStringLiteral("El historial de evaluaciones \"%1\" es de una versión anterior de KEVRA1. Antes de ponerlo "
                          "al día se guarda una copia, \"%2\", que no se pudo escribir: %3.")
        .arg(nombreVisible(), QFileInfo(copia).fileName(), motivo(consulta.lastError(), sistema));
}

std::optional<QSqlError> HistorialEvaluaciones::migrarVersion1()
{
    QSqlQuery consulta(m_db);
    for (const char* sentencia : DesdeVersion1)
        if (!consulta.exec(QString::fromLatin1(sentencia)))
            return consulta.lastError();

    // Every name each slot held, oldest first: names that are one pupil's by the rule become that pupil, who keeps
    // the latest spelling and sits, each school year, where the year's latest name put the pupil.
    consulta.setForwardOnly(true);
    if (!consulta.exec(QStringLiteral("SELECT archivo, registro, nombre, fecha FROM evaluaciones UNION ALL SELECT "
                                      "archivo, registro, nombre, fecha FROM sexos ORDER BY 1, 2, 4")))
        return consulta.lastError();
    struct Nombre
    {
        QString archivo;
        int numero;
        QString nombre;
        bool operator==(const Nombre&) const = default;
    };
    struct Conocido
    {
        qint64 id;
        QString nombre;
    };
    QList<std::pair<Nombre, QString>> filas;
    while (consulta.next())
        filas.append({{consulta.value(0).toString(), consulta.value(1).toInt(), consulta.value(2).toString()},
                      consulta.value(3).toString()});
    consulta.finish();

    QList<std::pair<Nombre, qint64>> asignados;
    QList<Conocido> delRegistro;
    std::pair<QString, int> registroActual;
    for (const auto& fila : std::as_const(filas)) {
        // Named references rather than a structured binding: the lambdas below capture it.
        const Nombre& nombre = fila.first;
        const QString& fecha = fila.second;
        if (registroActual != std::pair(nombre.archivo, nombre.numero)) {
            registroActual = {nombre.archivo, nombre.numero};
            delRegistro.clear();
        }
        auto conocido = std::find_if(delRegistro.begin(), delRegistro.end(),
                                     [&](const Conocido& c) { return c.nombre == nombre.nombre; });
        if (conocido == delRegistro.end())
            conocido = std::find_if(delRegistro.begin(), delRegistro.end(), [&](const Conocido& c) {
                return NombreAlumno::mismoAlumno(c.nombre, nombre.nombre);
            });
        if (conocido == delRegistro.end()) {
            if (auto error = ejecutar(m_db, QStringLiteral("INSERT INTO alumnos (nombre) VALUES (?)"), {nombre.nombre}))
                return error;
            QSqlQuery id(m_db);
            if (!id.exec(QStringLiteral("SELECT last_insert_rowid()")) || !id.next())
                return id.lastError();
            delRegistro.append({id.value(0).toLongLong(), nombre.nombre});
            conocido = delRegistro.end() - 1;
        } else if (conocido->nombre != nombre.nombre) {
            conocido->nombre = nombre.nombre;
            if (auto error = ejecutar(m_db, QStringLiteral("UPDATE alumnos SET nombre = ? WHERE id = ?"),
                                      {nombre.nombre, conocido->id}))
                return error;
        }
        if (!std::any_of(asignados.cbegin(), asignados.cend(), [&](const auto& a) { return a.first == nombre; }))
            asignados.append({nombre, conocido->id});
        if (auto error = ejecutar(
                m_db,
                QStringLiteral("INSERT OR REPLACE INTO plazas (curso, archivo, registro, alumno) VALUES (?, ?, ?, ?)"),
                {m_calendario.de(QDate::fromString(fecha.left(10), Qt::ISODate)), nombre.archivo, nombre.numero,
                 conocido->id}))
            return error;
    }
    for (const auto& [nombre, id] : std::as_const(asignados)) {
        if (auto error = ejecutar(
                m_db,
                QStringLiteral("UPDATE evaluaciones SET alumno = ? WHERE archivo = ? AND registro = ? AND nombre = ?"),
                {id, nombre.archivo, nombre.numero, nombre.nombre}))
            return error;
        // The latest sex stored under any of the pupil's names is the pupil's.
        if (auto error = ejecutar(
                m_db,
                QStringLiteral("UPDATE alumnos SET sexo = s.sexo, fecha_sexo = s.fecha FROM sexos s WHERE alumnos.id = "
                               "? AND s.archivo = ? AND s.registro = ? AND s.nombre = ? AND (alumnos.fecha_sexo IS "
                               "NULL OR alumnos.fecha_sexo < s.fecha)"),
                {id, nombre.archivo, nombre.numero, nombre.nombre}))
            return error;
    }
    return ejecutar(m_db, QStringLiteral("DROP TABLE sexos"), {});
}

std::optional<QSqlError> HistorialEvaluaciones::colocar(const QString& archivo, int numero, const QString& nombre,
                                                        Decision decision, const QDateTime& fecha, qint64& alumno,
                                                        const QString& identificador,
                                                        const NombreAlumno::Identidad* identidad)
{
    const QString clave = claveArchivo(archivo);
    const QString curso = cursoDe(fecha.date());
    alumno = 0;
    // A record without a name is nobody: it keeps its evaluations but takes no one's place.
    const QString plegado = NombreAlumno::plegado(nombre);
    if (plegado.isEmpty() && identificador.isEmpty())
        return std::nullopt;
    QSqlQuery* consulta = nullptr;
    // The school's identifier names the pupil whatever the name or the slot.
    if (!identificador.isEmpty()) {
        if (auto error = m_sentencias->ejecutar(QStringLiteral("SELECT id FROM alumnos WHERE identificador = ?"),
                                                {identificador}, &consulta))
            return error;
        if (consulta->next())
            alumno = consulta->value(0).toLongLong();
        consulta->finish();
    }
    if (auto error = m_sentencias->ejecutar(QString::fromLatin1(PlazaDeRegistro), {clave, numero, curso}, &consulta))
        return error;
    // Who sits in the slot this school year already, and loses it unless it is the same pupil.
    qint64 ocupante = 0;
    QString nombreOcupante;
    if (consulta->next()) {
        const qint64 suyo = consulta->value(0).toLongLong();
        const QString suNombre = consulta->value(1).toString();
        const bool esteCurso = consulta->value(2).toString() == curso;
        const bool mismo = NombreAlumno::mismoAlumno(suNombre, nombre);
        if (esteCurso) {
            ocupante = suyo;
            nombreOcupante = suNombre;
        }
        if (alumno == 0 && (decision == Decision::MismoAlumno || (decision == Decision::Regla && mismo) ||
                            (decision == Decision::OtroAlumno && mismo && esteCurso)))
            alumno = suyo;
    }
    consulta->finish();
    if (alumno == 0 && decision == Decision::Regla) {
        // A pupil who sits nowhere this school year yet and has exactly this name: moved up a grade, most often.
        // Two such pupils are too many to choose from.
        if (!m_sinPlaza || m_sinPlaza->curso() != curso) {
            m_sinPlaza.emplace(curso);
            if (auto error = m_sentencias->ejecutar(
                    QStringLiteral("SELECT id, nombre FROM alumnos a WHERE NOT EXISTS (SELECT 1 FROM plazas p WHERE "
                                   "p.alumno = a.id AND p.curso = ?)"),
                    {curso}, &consulta))
                return error;
            while (consulta->next())
                m_sinPlaza->anadir(consulta->value(0).toLongLong(), consulta->value(1).toString());
            consulta->finish();
        }
        if (const QList<qint64> llamados = m_sinPlaza->llamados(plegado); llamados.size() == 1)
            alumno = llamados.first();
        // The same name under another sex, birth date or identifier is a namesake, not the pupil moved up.
        if (alumno != 0 && identidad) {
            if (auto error = m_sentencias->ejecutar(
                    QStringLiteral("SELECT nombre, identificador, nacimiento, sexo FROM alumnos WHERE id = ?"),
                    {alumno}, &consulta))
                return error;
            if (consulta->next()) {
                const NombreAlumno::Identidad suya{
                    consulta->value(0).toString(), sexoDeTexto(consulta->value(3).toString()),
                    QDate::fromString(consulta->value(2).toString(), Qt::ISODate), consulta->value(1).toString()};
                if (NombreAlumno::comparar(*identidad, suya) != NombreAlumno::Coincidencia::Mismo)
                    alumno = 0;
            }
            consulta->finish();
        }
    }
    if (alumno == 0) {
        if (auto error =
                m_sentencias->ejecutar(QStringLiteral("INSERT INTO alumnos (nombre) VALUES (?)"), {nombre}, &consulta))
            return error;
        alumno = consulta->lastInsertId().toLongLong();
    } else if (auto error = m_sentencias->ejecutar(
                   QStringLiteral("UPDATE alumnos SET nombre = ? WHERE id = ? AND nombre IS NOT ?"),
                   {nombre, alumno, nombre})) {
        return error;
    }
    if (auto error = m_sentencias->ejecutar(QStringLiteral("DELETE FROM plazas WHERE alumno = ? AND curso = ?"),
                                            {alumno, curso}))
        return error;
    if (auto error = m_sentencias->ejecutar(
            QStringLiteral("INSERT OR REPLACE INTO plazas (curso, archivo, registro, alumno) VALUES (?, ?, ?, ?)"),
            {curso, clave, numero, alumno}))
        return error;
    if (m_sinPlaza && m_sinPlaza->curso() == curso) {
        m_sinPlaza->colocado(alumno);
        if (ocupante != 0 && ocupante != alumno)
            m_sinPlaza->anadir(ocupante, nombreOcupante);
    }
    return std::nullopt;
}

std::optional<QString> HistorialEvaluaciones::escribir(const std::function<std::optional<QSqlError>()>& cambios)
{
    if (!m_disponible && m_abrirIntentado && m_causa != Causa::VersionNueva)
        abrir();
    if (soloLectura())
        return m_mensajeApertura.isEmpty()
                   ? QStringLiteral("El historial de evaluaciones \"%1\" no está abierto.").arg(nombreVisible())
                   : m_mensajeApertura;
    const auto mensaje = [this](const QSqlError& error) {
        const int sistema = errorSistema();
        m_causa = causaDe(error, sistema);
        return QStringLiteral("No se pudo guardar en el historial de evaluaciones \"%1\": %2.")
            .arg(nombreVisible(), motivo(error, sistema));
    };
    if (!m_db.transaction())
        return mensaje(m_db.lastError());
    m_sentencias.emplace(m_db);
    const std::optional<QSqlError> fallo = cambios();
    // The statements are finalised before the commit, and nothing kept is trusted past the transaction.
    m_sentencias.reset();
    m_sinPlaza.reset();
    if (fallo) {
        const std::optional<QString> texto = mensaje(*fallo);
        m_db.rollback();
        return texto;
    }
    if (!m_db.commit()) {
        const std::optional<QString> texto = mensaje(m_db.lastError());
        m_db.rollback();
        return texto;
    }
    m_causa = Causa::Ninguna;
    return std::nullopt;
}

std::optional<QString> HistorialEvaluaciones::guardar(Cambio cambio)
{
    m_pendientes.append(std::move(cambio));
    return escribirPendientes();
}

std::optional<QString> HistorialEvaluaciones::escribirPendientes()
{
    if (m_pendientes.isEmpty())
        return std::nullopt;
    const std::optional<QString> fallo = escribir([this]() -> std::optional<QSqlError> {
        for (const Cambio& cambio : std::as_const(m_pendientes))
            if (std::optional<QSqlError> error = aplicar(cambio))
                return error;
        return std::nullopt;
    });
    if (!fallo)
        m_pendientes.clear();
    return fallo;
}

int HistorialEvaluaciones::evaluacionesPendientes() const
{
    return int(std::count_if(m_pendientes.cbegin(), m_pendientes.cend(),
                             [](const Cambio& cambio) { return std::holds_alternative<Evaluacion>(cambio); }));
}

std::optional<QSqlError> HistorialEvaluaciones::aplicar(const Cambio& cambio)
{
    if (!std::holds_alternative<SexoFijado>(cambio) && !std::holds_alternative<Nombrado>(cambio) &&
        !std::holds_alternative<Identidad>(cambio))
        if (auto error = crearReemplazadas(m_db))
            return error;
    if (const auto* olvido = std::get_if<Olvido>(&cambio))
        return aplicarOlvido(*olvido);
    if (const auto* fijado = std::get_if<SexoFijado>(&cambio)) {
        qint64 alumno = 0;
        if (auto error =
                colocar(fijado->archivo, fijado->numero, fijado->nombre, Decision::Regla, fijado->fecha, alumno))
            return error;
        return ejecutar(
            m_db, QStringLiteral("UPDATE alumnos SET sexo = ?, fecha_sexo = ? WHERE id = ?"),
            {fijado->sexo ? QVariant(textoSexo(*fijado->sexo)) : textoNulo(), textoFecha(fijado->fecha), alumno});
    }
    if (const auto* identidad = std::get_if<Identidad>(&cambio)) {
        qint64 alumno = 0;
        const NombreAlumno::Identidad quien{identidad->nombre, identidad->sexo, identidad->nacimiento,
                                            identidad->identificador};
        if (auto error = colocar(identidad->archivo, identidad->numero, identidad->nombre,
                                 identidad->otroAlumno ? Decision::OtroAlumno : Decision::Regla, identidad->fecha,
                                 alumno, identidad->identificador, &quien))
            return error;
        const QVariant sexo = identidad->sexo ? QVariant(textoSexo(*identidad->sexo)) : textoNulo();
        return m_sentencias->ejecutar(
            QStringLiteral("UPDATE alumnos SET identificador = coalesce(nullif(?, ''), identificador), "
                           "nacimiento = coalesce(?, nacimiento), sexo = coalesce(?, sexo), "
                           "fecha_sexo = CASE WHEN ? IS NULL THEN fecha_sexo ELSE ? END WHERE id = ?"),
            {identidad->identificador,
             identidad->nacimiento.isValid() ? QVariant(identidad->nacimiento.toString(Qt::ISODate)) : textoNulo(),
             sexo, sexo, textoFecha(identidad->fecha), alumno});
    }
    if (const auto* nombrado = std::get_if<Nombrado>(&cambio)) {
        qint64 alumno = 0;
        return colocar(nombrado->archivo, nombrado->numero, nombrado->nombre, nombrado->decision, nombrado->fecha,
                       alumno);
    }
    if (const auto* union_ = std::get_if<Union>(&cambio)) {
        if (union_->queda == union_->seVa)
            return std::nullopt;
        m_sinPlaza.reset();
        const QVariantList ambos{union_->queda, union_->seVa};
        if (auto error = ejecutar(m_db, QStringLiteral("UPDATE evaluaciones SET alumno = ? WHERE alumno = ?"), ambos))
            return error;
        if (auto error = ejecutar(
                m_db, QStringLiteral("UPDATE evaluaciones_reemplazadas SET alumno = ? WHERE alumno = ?"), ambos))
            return error;
        if (auto error = ejecutar(m_db,
                                  QStringLiteral("UPDATE OR IGNORE plazas SET alumno = ? WHERE alumno = ? AND curso "
                                                 "NOT IN (SELECT curso FROM plazas WHERE alumno = ?)"),
                                  {union_->queda, union_->seVa, union_->queda}))
            return error;
        if (auto error = ejecutar(m_db, QStringLiteral("DELETE FROM plazas WHERE alumno = ?"), {union_->seVa}))
            return error;
        if (auto error = ejecutar(
                m_db,
                QStringLiteral("UPDATE alumnos SET identificador = coalesce(alumnos.identificador, o.identificador), "
                               "nacimiento = coalesce(alumnos.nacimiento, o.nacimiento), sexo = coalesce(alumnos.sexo, "
                               "o.sexo), fecha_sexo = CASE WHEN alumnos.sexo IS NULL THEN o.fecha_sexo ELSE "
                               "alumnos.fecha_sexo END FROM alumnos o WHERE alumnos.id = ? AND o.id = ?"),
                ambos))
            return error;
        return ejecutar(m_db, QStringLiteral("DELETE FROM alumnos WHERE id = ?"), {union_->seVa});
    }
    return aplicarEvaluacion(std::get<Evaluacion>(cambio));
}

std::optional<QSqlError> HistorialEvaluaciones::aplicarEvaluacion(const Evaluacion& evaluacion)
{
    qint64 alumno = 0;
    if (auto error = colocar(evaluacion.archivo, evaluacion.numero, evaluacion.nombre, Decision::Regla,
                             evaluacion.fecha, alumno))
        return error;
    // A slot without a name is nobody: its evaluation would belong to no pupil, and no one would ever see it again.
    if (alumno == 0)
        return std::nullopt;

    // Showing a pupil's results again, or printing them, is the same test: only different entries are a new one,
    // and on the day of the last one they correct it rather than add to it.
    QSqlQuery* ultima = nullptr;
    if (auto error = m_sentencias->ejecutar(
            QStringLiteral("SELECT id, fecha, sexo, resistencia, velocidad, lagartijas, abdominales, sentadillas FROM "
                           "evaluaciones WHERE alumno = ? ORDER BY fecha DESC, id DESC LIMIT 1"),
            {alumno}, &ultima))
        return error;
    const QString fecha = textoFecha(evaluacion.fecha);
    bool repetida = false;
    qint64 reemplazada = 0;
    if (ultima->next()) {
        EntradasPrueba entradas;
        int columna = 3;
        for (QString EntradasPrueba::*entrada : ColumnasEntradas)
            entradas.*entrada = ultima->value(columna++).toString();
        repetida = sexoDeTexto(ultima->value(2).toString()) == evaluacion.sexo &&
                   mismasEntradas(entradas, evaluacion.entradas);
        if (!repetida && diaDeTexto(ultima->value(1).toString()) == diaDeTexto(fecha))
            reemplazada = ultima->value(0).toLongLong();
    }
    ultima->finish();

    if (!repetida) {
        QVariantList valores{fecha,           claveArchivo(evaluacion.archivo), evaluacion.numero, evaluacion.nombre,
                             evaluacion.edad, textoSexo(evaluacion.sexo)};
        for (QString EntradasPrueba::*entrada : ColumnasEntradas)
            valores << evaluacion.entradas.*entrada;
        for (const CeldaResultado& celda : TablaCeldas)
            valores << evaluacion.celdas.*celda.texto;
        valores << alumno;
        const QString marcas = QStringLiteral("?, ").repeated(int(valores.size()) - 1) + QLatin1Char('?');
        if (reemplazada != 0) {
            if (auto error = ejecutar(m_db,
                                      QStringLiteral("INSERT INTO evaluaciones_reemplazadas (evaluacion, %1) SELECT "
                                                     "id, %1 FROM evaluaciones WHERE id = ?")
                                          .arg(QLatin1String(ColumnasEvaluacion)),
                                      {reemplazada}))
                return error;
            valores << reemplazada;
            if (auto error = ejecutar(m_db,
                                      QStringLiteral("UPDATE evaluaciones SET (%1) = (%2) WHERE id = ?")
                                          .arg(QLatin1String(ColumnasEvaluacion), marcas),
                                      valores))
                return error;
        } else if (auto error = ejecutar(m_db,
                                         QStringLiteral("INSERT INTO evaluaciones (%1) VALUES (%2)")
                                             .arg(QLatin1String(ColumnasEvaluacion), marcas),
                                         valores)) {
            return error;
        }
    }
    // A sex the teacher chose to keep stays; an unknown one is learnt from any evaluation.
    return ejecutar(m_db,
                    QStringLiteral("UPDATE alumnos SET sexo = ?, fecha_sexo = ? WHERE id = ? AND (? OR sexo IS NULL)"),
                    {textoSexo(evaluacion.sexo), fecha, alumno, evaluacion.fijaSexo});
}

std::optional<QSqlError> HistorialEvaluaciones::aplicarOlvido(const Olvido& olvido)
{
    for (auto d = olvido.desde.cbegin(); d != olvido.desde.cend(); ++d) {
        const QString desde = textoFecha(d.value());
        QSqlQuery consulta(m_db);
        consulta.setForwardOnly(true);
        consulta.prepare(
            QStringLiteral("SELECT id FROM evaluaciones WHERE archivo = ? AND registro = ? AND fecha >= ?"));
        if (auto error = ejecutar(consulta, {claveArchivo(olvido.archivo), d.key(), desde}))
            return error;
        QList<qint64> olvidadas;
        while (consulta.next())
            olvidadas << consulta.value(0).toLongLong();
        consulta.finish();
        for (const qint64 id : std::as_const(olvidadas)) {
            // What the row held before this record's unsaved evaluations took its place: the saved record's test.
            consulta.prepare(QStringLiteral("SELECT id FROM evaluaciones_reemplazadas WHERE evaluacion = ? AND fecha < "
                                            "? ORDER BY fecha DESC, id DESC LIMIT 1"));
            if (auto error = ejecutar(consulta, {id, desde}))
                return error;
            const qint64 anterior = consulta.next() ? consulta.value(0).toLongLong() : 0;
            consulta.finish();
            if (anterior == 0) {
                if (auto error = ejecutar(m_db, QStringLiteral("DELETE FROM evaluaciones WHERE id = ?"), {id}))
                    return error;
                if (auto error = ejecutar(
                        m_db, QStringLiteral("DELETE FROM evaluaciones_reemplazadas WHERE evaluacion = ?"), {id}))
                    return error;
                continue;
            }
            if (auto error = ejecutar(m_db,
                                      QStringLiteral("UPDATE evaluaciones SET (%1) = (SELECT %1 FROM "
                                                     "evaluaciones_reemplazadas WHERE id = ?) WHERE id = ?")
                                          .arg(QLatin1String(ColumnasEvaluacion)),
                                      {anterior, id}))
                return error;
            if (auto error = ejecutar(
                    m_db, QStringLiteral("DELETE FROM evaluaciones_reemplazadas WHERE evaluacion = ? AND id >= ?"),
                    {id, anterior}))
                return error;
        }
    }
    return std::nullopt;
}

std::optional<QString> HistorialEvaluaciones::anotar(const Evaluacion& evaluacion)
{
    return guardar(evaluacion);
}

bool HistorialEvaluaciones::mismasEntradas(const EntradasPrueba& una, const EntradasPrueba& otra)
{
    return std::all_of(ColumnasEntradas.cbegin(), ColumnasEntradas.cend(), [&](QString EntradasPrueba::*entrada) {
        return (una.*entrada).trimmed() == (otra.*entrada).trimmed();
    });
}

std::optional<QString> HistorialEvaluaciones::fijarSexo(const QString& archivo, int numero, const QString& nombre,
                                                        std::optional<Sexo> sexo)
{
    return guardar(SexoFijado{archivo, numero, nombre, sexo, QDateTime::currentDateTime()});
}

std::optional<QString> HistorialEvaluaciones::nombrar(const QString& archivo, int numero, const QString& anterior,
                                                      const QString& nombre, Decision decision, const QDateTime& fecha)
{
    return guardar(Nombrado{archivo, numero, anterior, nombre, decision, fecha});
}

std::optional<QString> HistorialEvaluaciones::fijarIdentidad(const QString& archivo, int numero, const QString& nombre,
                                                             const QString& identificador, QDate nacimiento,
                                                             const QDateTime& fecha)
{
    return guardar(Identidad{archivo, numero, nombre, identificador, nacimiento, fecha, std::nullopt});
}

std::optional<QString> HistorialEvaluaciones::fijarIdentidades(const QList<IdentidadEnPlaza>& plazas,
                                                               const QDateTime& fecha)
{
    // Kept together and written by one commit: a commit waits for the disk, and a class list has hundreds of rows.
    m_pendientes.reserve(m_pendientes.size() + plazas.size());
    for (const IdentidadEnPlaza& plaza : plazas)
        m_pendientes.append(Identidad{plaza.archivo, plaza.numero, plaza.nombre, plaza.identificador, plaza.nacimiento,
                                      fecha, plaza.sexo, plaza.otroAlumno});
    return escribirPendientes();
}

std::optional<QString> HistorialEvaluaciones::unir(qint64 queda, qint64 seVa)
{
    return guardar(Union{queda, seVa});
}

std::optional<QString> HistorialEvaluaciones::olvidarEvaluaciones(const QString& archivo,
                                                                  const QMap<int, QDateTime>& desde)
{
    // Queued like any write, so that an evaluation still kept for later is written before it is forgotten.
    return guardar(Olvido{archivo, desde});
}

QList<HistorialEvaluaciones::Evaluacion> HistorialEvaluaciones::evaluaciones(const QString& archivo, int numero,
                                                                             const QString& nombre, QDate dia) const
{
    const std::optional<Alumno> alumno = alumnoEn(archivo, numero, dia);
    if (!alumno || !NombreAlumno::mismoAlumno(alumno->nombre, nombre))
        return {};
    return evaluacionesDe(alumno->id);
}

QList<HistorialEvaluaciones::Evaluacion> HistorialEvaluaciones::evaluacionesDe(qint64 alumno) const
{
    QList<Evaluacion> lista;
    if (!m_disponible)
        return lista;
    QSqlQuery consulta(m_db);
    consulta.setForwardOnly(true);
    consulta.prepare(QStringLiteral("SELECT %1 FROM evaluaciones WHERE alumno = ? ORDER BY fecha, id")
                         .arg(QLatin1String(ColumnasEvaluacion)));
    consulta.addBindValue(alumno);
    if (!consulta.exec())
        return lista;
    while (consulta.next())
        lista << evaluacionDe(consulta);
    return lista;
}

std::optional<HistorialEvaluaciones::Evaluacion> HistorialEvaluaciones::ultimaEvaluacion(qint64 alumno) const
{
    if (!m_disponible)
        return std::nullopt;
    QSqlQuery consulta(m_db);
    consulta.setForwardOnly(true);
    consulta.prepare(QStringLiteral("SELECT %1 FROM evaluaciones WHERE alumno = ? ORDER BY fecha DESC, id DESC LIMIT 1")
                         .arg(QLatin1String(ColumnasEvaluacion)));
    if (ejecutar(consulta, {alumno}) || !consulta.next())
        return std::nullopt;
    return evaluacionDe(consulta);
}

namespace {

// The pupil columns the readers below select, in this order, after the place's curso, archivo and registro.
const char* const ColumnasAlumno = "a.id, a.nombre, a.identificador, a.nacimiento, a.sexo";

HistorialEvaluaciones::Alumno alumnoDe(const QSqlQuery& consulta)
{
    HistorialEvaluaciones::Alumno a;
    a.curso = consulta.value(0).toString();
    a.archivo = consulta.value(1).toString();
    a.numero = consulta.value(2).toInt();
    a.id = consulta.value(3).toLongLong();
    a.nombre = consulta.value(4).toString();
    a.identificador = consulta.value(5).toString();
    a.nacimiento = QDate::fromString(consulta.value(6).toString(), Qt::ISODate);
    a.sexo = sexoDeTexto(consulta.value(7).toString());
    return a;
}

} // namespace

std::optional<HistorialEvaluaciones::Alumno> HistorialEvaluaciones::alumnoEn(const QString& archivo, int numero,
                                                                             QDate dia) const
{
    if (!m_disponible)
        return std::nullopt;
    QSqlQuery consulta(m_db);
    consulta.setForwardOnly(true);
    consulta.prepare(QStringLiteral("SELECT p.curso, p.archivo, p.registro, %1 FROM plazas p JOIN alumnos a ON a.id = "
                                    "p.alumno WHERE p.archivo = ? AND p.registro = ? AND p.curso <= ? ORDER BY p.curso "
                                    "DESC LIMIT 1")
                         .arg(QLatin1String(ColumnasAlumno)));
    if (ejecutar(consulta, {claveArchivo(archivo), numero, cursoDe(dia)}) || !consulta.next())
        return std::nullopt;
    return alumnoDe(consulta);
}

QString HistorialEvaluaciones::ajuste(const QString& clave) const
{
    if (!m_disponible)
        return {};
    QSqlQuery consulta(m_db);
    consulta.prepare(QStringLiteral("SELECT valor FROM ajustes WHERE clave = ?"));
    consulta.addBindValue(clave);
    // A database of a newer version opened read-only may lack the table: then nothing is set.
    if (!consulta.exec() || !consulta.next())
        return {};
    return consulta.value(0).toString();
}

std::optional<QSqlError> HistorialEvaluaciones::ponerAjuste(const QString& clave, const QString& valor)
{
    QSqlQuery consulta(m_db);
    consulta.prepare(QStringLiteral("INSERT OR REPLACE INTO ajustes (clave, valor) VALUES (?, ?)"));
    consulta.addBindValue(clave);
    // A text never given is an empty one: the column holds no NULL.
    consulta.addBindValue(valor.isNull() ? QStringLiteral("") : valor);
    if (!consulta.exec())
        return consulta.lastError();
    return std::nullopt;
}

std::optional<QString> HistorialEvaluaciones::fijarAjuste(const QString& clave, const QString& valor)
{
    return escribir([&] { return ponerAjuste(clave, valor); });
}

DatosCentro HistorialEvaluaciones::datosCentro() const
{
    return {ajuste(QStringLiteral("centro")), ajuste(QStringLiteral("localidad")), ajuste(QStringLiteral("docente")),
            InicioCurso::deTexto(ajuste(QString::fromLatin1(ClaveInicioCurso)))};
}

std::optional<QString> HistorialEvaluaciones::fijarDatosCentro(const DatosCentro& datos)
{
    const auto fallo = escribir([&]() -> std::optional<QSqlError> {
        if (auto error = ponerAjuste(QStringLiteral("centro"), datos.centro))
            return error;
        if (auto error = ponerAjuste(QStringLiteral("localidad"), datos.localidad))
            return error;
        if (auto error = ponerAjuste(QStringLiteral("docente"), datos.docente))
            return error;
        if (datos.inicioCurso)
            return ponerAjuste(QString::fromLatin1(ClaveInicioCurso), datos.inicioCurso->texto());
        // None is the country's start, which follows the system.
        return ejecutar(m_db, QStringLiteral("DELETE FROM ajustes WHERE clave = ?"),
                        {QString::fromLatin1(ClaveInicioCurso)});
    });
    leerCursoActual();
    return fallo;
}

QList<HistorialEvaluaciones::Alumno> HistorialEvaluaciones::alumnos() const
{
    QList<Alumno> lista;
    if (!m_disponible)
        return lista;
    QSqlQuery consulta(m_db);
    consulta.setForwardOnly(true);
    if (!consulta.exec(
            QStringLiteral("SELECT p.curso, p.archivo, p.registro, %1 FROM alumnos a LEFT JOIN plazas p ON "
                           "p.alumno = a.id AND p.curso = (SELECT max(curso) FROM plazas WHERE alumno = a.id) "
                           "ORDER BY a.nombre, a.id")
                .arg(QLatin1String(ColumnasAlumno))))
        return lista;
    while (consulta.next())
        lista << alumnoDe(consulta);
    return lista;
}

QHash<int, HistorialEvaluaciones::Recuerdo> HistorialEvaluaciones::recuerdos(const QString& archivo,
                                                                             Referencia referencia, QDate dia) const
{
    QHash<int, Recuerdo> resultado;
    if (!m_disponible)
        return resultado;
    const QString clave = claveArchivo(archivo);

    const QString curso = cursoDe(dia);
    QSqlQuery plazas(m_db);
    plazas.setForwardOnly(true);
    plazas.prepare(
        QStringLiteral(
            "SELECT p.registro, a.id, a.nombre, a.sexo, a.nacimiento FROM (%1) p JOIN alumnos a ON a.id = p.alumno")
            .arg(QLatin1String(PlazasActuales)));
    if (ejecutar(plazas, {clave, curso}))
        return resultado;
    QHash<qint64, int> registroDe;
    while (plazas.next()) {
        Recuerdo& recuerdo = resultado[plazas.value(0).toInt()];
        recuerdo.alumno = plazas.value(1).toLongLong();
        recuerdo.nombre = plazas.value(2).toString();
        recuerdo.sexo = sexoDeTexto(plazas.value(3).toString());
        recuerdo.nacimiento = QDate::fromString(plazas.value(4).toString(), Qt::ISODate);
        registroDe.insert(recuerdo.alumno, plazas.value(0).toInt());
    }
    plazas.finish();

    // Each pupil's evaluations arrive together, oldest first; the means seen so far are kept until the pupil's
    // last day is known. Days and school years are compared as text, and only the last date is read as a date.
    QSqlQuery evaluaciones(m_db);
    evaluaciones.setForwardOnly(true);
    evaluaciones.prepare(QStringLiteral("SELECT alumno, fecha, label11, label12, label13, label19 FROM evaluaciones "
                                        "WHERE alumno IN (SELECT alumno FROM (%1)) ORDER BY alumno, fecha, id")
                             .arg(QLatin1String(PlazasActuales)));
    if (ejecutar(evaluaciones, {clave, curso}))
        return resultado;
    qint64 actual = 0;
    // The scores of each capacity and the mean, so that a missing mean is compared capacity by capacity.
    struct PuntajesGuardados
    {
        QString fecha;
        std::array<std::optional<int>, 4> puntajes;
    };
    QList<PuntajesGuardados> delAlumno;
    const auto cerrarAlumno = [&] {
        const auto registro = registroDe.constFind(actual);
        if (delAlumno.isEmpty() || registro == registroDe.cend()) {
            delAlumno.clear();
            return;
        }
        Recuerdo& recuerdo = resultado[*registro];
        const QString& ultima = delAlumno.back().fecha;
        recuerdo.ultimaEvaluacion = fechaDeTexto(ultima);
        const QStringView ultimoDia = diaDeTexto(ultima);
        const QString cursoUltima = m_calendario.de(recuerdo.ultimaEvaluacion.date());
        const auto antesDelDia = [&](const auto& e) { return diaDeTexto(e.fecha) < ultimoDia; };
        const auto tomar = [&](const PuntajesGuardados& e) {
            recuerdo.promedioReferencia = e.puntajes[std::size_t(Capacidad::Promedio)];
            recuerdo.puntajesReferencia = e.puntajes;
        };
        switch (referencia) {
        case Referencia::PrimeraDelCurso: {
            const DiasDelCurso delCurso(m_calendario, cursoUltima);
            for (const auto& e : std::as_const(delAlumno)) {
                if (delCurso.contiene(e.fecha)) {
                    if (antesDelDia(e))
                        tomar(e);
                    break;
                }
            }
            break;
        }
        case Referencia::Anterior:
            for (auto it = delAlumno.crbegin(); it != delAlumno.crend(); ++it) {
                if (antesDelDia(*it)) {
                    tomar(*it);
                    break;
                }
            }
            break;
        case Referencia::UltimaDelCursoAnterior: {
            const DiasDelCurso anterior(m_calendario, m_calendario.anterior(cursoUltima));
            for (auto it = delAlumno.crbegin(); it != delAlumno.crend(); ++it) {
                if (anterior.contiene(it->fecha)) {
                    tomar(*it);
                    break;
                }
            }
            break;
        }
        }
        delAlumno.clear();
    };
    while (evaluaciones.next()) {
        const qint64 alumno = evaluaciones.value(0).toLongLong();
        if (alumno != actual)
            cerrarAlumno();
        actual = alumno;
        PuntajesGuardados guardados{evaluaciones.value(1).toString(), {}};
        for (int capacidad = 0; capacidad < 4; ++capacidad)
            guardados.puntajes[std::size_t(capacidad)] = numeroPuntaje(evaluaciones.value(2 + capacidad).toString());
        delAlumno.append(std::move(guardados));
    }
    cerrarAlumno();
    return resultado;
}

std::optional<HistorialEvaluaciones::Recuerdo> HistorialEvaluaciones::recuerdo(const QString& archivo, int numero,
                                                                               const QString& nombre, QDate dia) const
{
    const QHash<int, Recuerdo> todos = recuerdos(archivo, Referencia::PrimeraDelCurso, dia);
    const auto encontrado = todos.constFind(numero);
    if (encontrado == todos.cend() || !NombreAlumno::mismoAlumno(encontrado->nombre, nombre))
        return std::nullopt;
    return *encontrado;
}

std::optional<HistorialEvaluaciones::Alumno> HistorialEvaluaciones::alumno(qint64 id) const
{
    if (!m_disponible)
        return std::nullopt;
    QSqlQuery consulta(m_db);
    consulta.setForwardOnly(true);
    consulta.prepare(
        QStringLiteral("SELECT p.curso, p.archivo, p.registro, %1 FROM alumnos a LEFT JOIN plazas p ON p.alumno = a.id "
                       "AND p.curso = (SELECT max(curso) FROM plazas WHERE alumno = a.id) WHERE a.id = ?")
            .arg(QLatin1String(ColumnasAlumno)));
    if (ejecutar(consulta, {id}) || !consulta.next())
        return std::nullopt;
    return alumnoDe(consulta);
}

QList<HistorialEvaluaciones::Plaza> HistorialEvaluaciones::plazasDe(qint64 alumno) const
{
    QList<Plaza> lista;
    if (!m_disponible)
        return lista;
    QSqlQuery consulta(m_db);
    consulta.setForwardOnly(true);
    consulta.prepare(QStringLiteral("SELECT curso, archivo, registro FROM plazas WHERE alumno = ? ORDER BY curso"));
    if (ejecutar(consulta, {alumno}))
        return lista;
    while (consulta.next())
        lista.append({consulta.value(0).toString(), consulta.value(1).toString(), consulta.value(2).toInt()});
    return lista;
}

std::optional<QString> HistorialEvaluaciones::olvidarAlumno(qint64 alumno, Olvidado& olvidado)
{
    olvidado = {};
    // A kept write may name the pupil: it goes first, so that nothing of the pupil comes back after this.
    if (const auto fallo = escribirPendientes())
        return fallo;
    const auto fallo = escribir([&]() -> std::optional<QSqlError> {
        if (auto error = crearReemplazadas(m_db))
            return error;
        QSqlQuery consulta(m_db);
        consulta.prepare(QStringLiteral("DELETE FROM evaluaciones WHERE alumno = ?"));
        if (auto error = ejecutar(consulta, {alumno}))
            return error;
        olvidado.evaluaciones = consulta.numRowsAffected();
        consulta.prepare(QStringLiteral("DELETE FROM evaluaciones_reemplazadas WHERE alumno = ?"));
        if (auto error = ejecutar(consulta, {alumno}))
            return error;
        consulta.prepare(QStringLiteral("DELETE FROM plazas WHERE alumno = ?"));
        if (auto error = ejecutar(consulta, {alumno}))
            return error;
        olvidado.plazas = consulta.numRowsAffected();
        return ejecutar(m_db, QStringLiteral("DELETE FROM alumnos WHERE id = ?"), {alumno});
    });
    if (fallo)
        olvidado = {};
    return fallo;
}

QString HistorialEvaluaciones::cursoDe(QDate dia) const
{
    return m_calendario.de(dia);
}

QDate HistorialEvaluaciones::diaDelCurso(const QString& curso) const
{
    return m_calendario.ultimoDia(curso);
}

void HistorialEvaluaciones::leerCursoActual()
{
    m_cursoActual.clear();
    m_inicioCurso = {};
    QMap<QString, QDate> abiertos;
    QSqlQuery consulta(m_db);
    // A database of a newer version opened read-only may lack the tables; then no year was started here.
    if (consulta.exec(QStringLiteral("SELECT curso, desde FROM curso_actual")) && consulta.next()) {
        m_cursoActual = consulta.value(0).toString();
        m_inicioCurso = QDate::fromString(consulta.value(1).toString(), Qt::ISODate);
        abiertos.insert(m_cursoActual, m_inicioCurso);
    }
    if (consulta.exec(QStringLiteral("SELECT curso, desde FROM inicios_curso")))
        while (consulta.next())
            abiertos.insert(consulta.value(0).toString(), QDate::fromString(consulta.value(1).toString(), Qt::ISODate));
    consulta.finish();
    const std::optional<InicioCurso> inicio = InicioCurso::deTexto(ajuste(QString::fromLatin1(ClaveInicioCurso)));
    m_calendario = CursoEscolar(inicio.value_or(InicioCurso::delSistema()), abiertos);
}

std::optional<QString> HistorialEvaluaciones::empezarCurso(const QList<Traslado>& traslados,
                                                           const QStringList& archivos, const QString& terminado,
                                                           const QString& nuevo, QDate inicio)
{
    const auto fallo = escribir([&]() -> std::optional<QSqlError> {
        for (const QString& archivo : archivos)
            if (auto error = ejecutar(m_db, QStringLiteral("DELETE FROM plazas WHERE curso = ? AND archivo = ?"),
                                      {nuevo, claveArchivo(archivo)}))
                return error;
        for (const Traslado& traslado : traslados) {
            qint64 alumno = 0;
            QSqlQuery plaza(m_db);
            plaza.prepare(QString::fromLatin1(PlazaDeRegistro));
            if (auto error = ejecutar(plaza, {claveArchivo(traslado.archivoAntes), traslado.numeroAntes, terminado}))
                return error;
            if (plaza.next() && NombreAlumno::mismoAlumno(plaza.value(1).toString(), traslado.nombre))
                alumno = plaza.value(0).toLongLong();
            plaza.finish();
            if (alumno == 0) {
                QSqlQuery nuevoAlumno(m_db);
                nuevoAlumno.prepare(QStringLiteral("INSERT INTO alumnos (nombre) VALUES (?)"));
                if (auto error = ejecutar(nuevoAlumno, {traslado.nombre}))
                    return error;
                alumno = nuevoAlumno.lastInsertId().toLongLong();
                // Where the pupil sat in the finished year, unless another pupil is known there.
                if (auto error =
                        ejecutar(m_db,
                                 QStringLiteral("INSERT OR IGNORE INTO plazas (curso, archivo, registro, "
                                                "alumno) VALUES (?, ?, ?, ?)"),
                                 {terminado, claveArchivo(traslado.archivoAntes), traslado.numeroAntes, alumno}))
                    return error;
            }
            if (auto error = ejecutar(m_db, QStringLiteral("DELETE FROM plazas WHERE alumno = ? AND curso = ?"),
                                      {alumno, nuevo}))
                return error;
            if (auto error = ejecutar(m_db,
                                      QStringLiteral("INSERT OR REPLACE INTO plazas (curso, archivo, registro, alumno) "
                                                     "VALUES (?, ?, ?, ?)"),
                                      {nuevo, claveArchivo(traslado.archivo), traslado.numero, alumno}))
                return error;
        }
        if (auto error = ejecutar(m_db, QStringLiteral("DELETE FROM curso_actual"), {}))
            return error;
        if (auto error = ejecutar(m_db, QStringLiteral("INSERT INTO curso_actual (curso, desde) VALUES (?, ?)"),
                                  {nuevo, inicio.toString(Qt::ISODate)}))
            return error;
        return ejecutar(m_db, QStringLiteral("INSERT OR REPLACE INTO inicios_curso (curso, desde) VALUES (?, ?)"),
                        {nuevo, inicio.toString(Qt::ISODate)});
    });
    if (!fallo)
        leerCursoActual();
    return fallo;
}
