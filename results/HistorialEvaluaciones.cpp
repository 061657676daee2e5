#include "results/HistorialEvaluaciones.h"

#include "records/FileFailureMessage.h"
#include "records/FileSystemType.h"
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
    "CREATE TABLE evaluaciones ("
    " id INTEGER PRIMARY KEY,"
    " fecha TEXT NOT NULL, archivo TEXT NOT NULL, registro INTEGER NOT NULL, nombre TEXT NOT NULL,"
    " edad TEXT NOT NULL, sexo TEXT NOT NULL CHECK (sexo IN ('H', 'M')),"
    " resistencia TEXT NOT NULL, velocidad TEXT NOT NULL, lagartijas TEXT NOT NULL, abdominales TEXT NOT NULL,"
    " sentadillas TEXT NOT NULL,"
    " label11 TEXT NOT NULL, label12 TEXT NOT NULL, label13 TEXT NOT NULL, label19 TEXT NOT NULL,"
    " label23 TEXT NOT NULL, label24 TEXT NOT NULL, label25 TEXT NOT NULL, label26 TEXT NOT NULL)",
    "CREATE INDEX evaluaciones_alumno ON evaluaciones (archivo, registro, nombre, fecha)",
    // One row for each pupil whose sex was ever stored; sexo NULL when the teacher emptied it.
    "CREATE TABLE sexos ("
    " archivo TEXT NOT NULL, registro INTEGER NOT NULL, nombre TEXT NOT NULL,"
    " sexo TEXT CHECK (sexo IN ('H', 'M')), fecha TEXT NOT NULL,"
    " PRIMARY KEY (archivo, registro, nombre)) WITHOUT ROWID",
};

const char* const GuardarSexo =
    "INSERT INTO sexos (archivo, registro, nombre, sexo, fecha) VALUES (?, ?, ?, ?, ?)"
    " ON CONFLICT (archivo, registro, nombre) DO UPDATE SET sexo = excluded.sexo, fecha = excluded.fecha";

std::optional<QSqlError> ejecutar(QSqlQuery& consulta, const QVariantList& valores)
{
    for (const QVariant& v : valores)
        consulta.addBindValue(v);
    if (!consulta.exec())
        return consulta.lastError();
    return std::nullopt;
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

    if (!conectar(Modo::Escritura))
        return danadoONoAbre(m_db.lastError());
    if (auto error = prepararEscritura())
        return fallo(*error);
    m_disponible = true;
    m_causa = Causa::Ninguna;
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
    if (!m_db.transaction())
        return mensaje(m_db.lastError());
    // Read again inside the transaction: another copy may have made the tables in between.
    std::optional<QSqlError> error;
    int version = 0;
    if (!consulta.exec(QStringLiteral("PRAGMA user_version")) || !consulta.next())
        error = consulta.lastError();
    else
        version = consulta.value(0).toInt();
    if (!error && version == 0) {
        for (const char* sentencia : Esquema) {
            if (!consulta.exec(QString::fromLatin1(sentencia))) {
                error = consulta.lastError();
                break;
            }
        }
        if (!error && !consulta.exec(QStringLiteral("PRAGMA user_version = %1").arg(VersionEsquema)))
            error = consulta.lastError();
    }
    consulta.finish();
    if (error || !m_db.commit()) {
        const QSqlError causa = error.value_or(m_db.lastError());
        m_db.rollback();
        return mensaje(causa);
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
    if (const std::optional<QSqlError> error = cambios()) {
        const std::optional<QString> texto = mensaje(*error);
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
    if (const auto* olvido = std::get_if<Olvido>(&cambio)) {
        for (auto d = olvido->desde.cbegin(); d != olvido->desde.cend(); ++d) {
            QSqlQuery consulta(m_db);
            consulta.prepare(
                QStringLiteral("DELETE FROM evaluaciones WHERE archivo = ? AND registro = ? AND fecha >= ?"));
            if (auto error = ejecutar(consulta, {claveArchivo(olvido->archivo), d.key(), textoFecha(d.value())}))
                return error;
        }
        return std::nullopt;
    }
    if (const auto* fijado = std::get_if<SexoFijado>(&cambio)) {
        QSqlQuery consulta(m_db);
        consulta.prepare(QString::fromLatin1(GuardarSexo));
        return ejecutar(consulta,
                        {claveArchivo(fijado->archivo), fijado->numero, fijado->nombre,
                         fijado->sexo ? QVariant(textoSexo(*fijado->sexo)) : QVariant(QMetaType(QMetaType::QString)),
                         textoFecha(fijado->fecha)});
    }
    const Evaluacion& evaluacion = std::get<Evaluacion>(cambio);
    QSqlQuery consulta(m_db);
    consulta.prepare(QStringLiteral(
        "INSERT INTO evaluaciones (fecha, archivo, registro, nombre, edad, sexo, resistencia, velocidad, "
        "lagartijas, abdominales, sentadillas, label11, label12, label13, label19, label23, label24, label25, "
        "label26) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QVariantList valores{textoFecha(evaluacion.fecha),
                         claveArchivo(evaluacion.archivo),
                         evaluacion.numero,
                         evaluacion.nombre,
                         evaluacion.edad,
                         textoSexo(evaluacion.sexo)};
    for (QString EntradasPrueba::*entrada : ColumnasEntradas)
        valores << evaluacion.entradas.*entrada;
    for (const CeldaResultado& celda : TablaCeldas)
        valores << evaluacion.celdas.*celda.texto;
    if (auto error = ejecutar(consulta, valores))
        return error;
    QSqlQuery sexo(m_db);
    sexo.prepare(QString::fromLatin1(GuardarSexo));
    return ejecutar(sexo, {claveArchivo(evaluacion.archivo), evaluacion.numero, evaluacion.nombre,
                           textoSexo(evaluacion.sexo), textoFecha(evaluacion.fecha)});
}

std::optional<QString> HistorialEvaluaciones::anotar(const Evaluacion& evaluacion)
{
    return guardar(evaluacion);
}

std::optional<QString> HistorialEvaluaciones::fijarSexo(const QString& archivo, int numero, const QString& nombre,
                                                        std::optional<Sexo> sexo)
{
    return guardar(SexoFijado{archivo, numero, nombre, sexo, QDateTime::currentDateTime()});
}

std::optional<QString> HistorialEvaluaciones::olvidarEvaluaciones(const QString& archivo,
                                                                  const QMap<int, QDateTime>& desde)
{
    // Queued like any write, so that an evaluation still kept for later is written before it is forgotten.
    return guardar(Olvido{archivo, desde});
}

QList<HistorialEvaluaciones::Evaluacion> HistorialEvaluaciones::evaluaciones(const QString& archivo, int numero,
                                                                             const QString& nombre) const
{
    QList<Evaluacion> lista;
    if (!m_disponible)
        return lista;
    QSqlQuery consulta(m_db);
    consulta.setForwardOnly(true);
    consulta.prepare(QStringLiteral(
        "SELECT fecha, archivo, registro, nombre, edad, sexo, resistencia, velocidad, lagartijas, abdominales, "
        "sentadillas, label11, label12, label13, label19, label23, label24, label25, label26 FROM evaluaciones "
        "WHERE archivo = ? AND registro = ? AND nombre = ? ORDER BY fecha, id"));
    consulta.addBindValue(claveArchivo(archivo));
    consulta.addBindValue(numero);
    consulta.addBindValue(nombre);
    if (!consulta.exec())
        return lista;
    while (consulta.next()) {
        Evaluacion e;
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
        lista << e;
    }
    return lista;
}

QHash<HistorialEvaluaciones::Clave, HistorialEvaluaciones::Recuerdo>
HistorialEvaluaciones::recuerdos(const QString& archivo) const
{
    QHash<Clave, Recuerdo> resultado;
    if (!m_disponible)
        return resultado;
    const QString clave = claveArchivo(archivo);

    QSqlQuery sexos(m_db);
    sexos.setForwardOnly(true);
    sexos.prepare(QStringLiteral("SELECT registro, nombre, sexo FROM sexos WHERE archivo = ?"));
    sexos.addBindValue(clave);
    if (sexos.exec()) {
        while (sexos.next())
            resultado[{sexos.value(0).toInt(), sexos.value(1).toString()}].sexo =
                sexoDeTexto(sexos.value(2).toString());
    }

    // Each pupil's evaluations arrive together, oldest first; the means seen so far are kept until the pupil's
    // last day is known. Days are compared as text, and only the last date is read as a date.
    QSqlQuery evaluaciones(m_db);
    evaluaciones.setForwardOnly(true);
    evaluaciones.prepare(QStringLiteral("SELECT registro, nombre, fecha, label19 FROM evaluaciones WHERE archivo = ? "
                                        "ORDER BY registro, nombre, fecha, id"));
    evaluaciones.addBindValue(clave);
    if (!evaluaciones.exec())
        return resultado;
    Clave actual;
    QList<std::pair<QString, std::optional<int>>> delAlumno;
    const auto cerrarAlumno = [&] {
        if (delAlumno.isEmpty())
            return;
        Recuerdo& recuerdo = resultado[actual];
        recuerdo.ultimaEvaluacion = fechaDeTexto(delAlumno.back().first);
        const QStringView ultimoDia = diaDeTexto(delAlumno.back().first);
        for (auto it = delAlumno.crbegin(); it != delAlumno.crend(); ++it) {
            if (diaDeTexto(it->first) < ultimoDia) {
                recuerdo.promedioAnterior = it->second;
                break;
            }
        }
        delAlumno.clear();
    };
    while (evaluaciones.next()) {
        const Clave clave{evaluaciones.value(0).toInt(), evaluaciones.value(1).toString()};
        if (clave != actual)
            cerrarAlumno();
        actual = clave;
        delAlumno.append({evaluaciones.value(2).toString(), numeroPuntaje(evaluaciones.value(3).toString())});
    }
    cerrarAlumno();
    return resultado;
}
