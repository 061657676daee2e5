#pragma once
// The pupils' remembered sex and the history of their evaluations, in the SQLite database kevra1.sqlite beside the
// grade files. The grade files keep their format; everything the program learns beyond them is kept here, keyed by
// grade file name, slot and name, so that a slot that now holds another pupil remembers nothing of the one before.

#include "evaluation/Evaluar.h"
#include "evaluation/Sexo.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <functional>
#include <optional>
#include <variant>

class HistorialEvaluaciones
{
public:
    static constexpr int VersionEsquema = 1;
    // The database's name in the working directory.
    static QString nombreArchivo() { return QStringLiteral("kevra1.sqlite"); }

    // Does not open yet.
    explicit HistorialEvaluaciones(QString ruta);
    ~HistorialEvaluaciones();
    HistorialEvaluaciones(const HistorialEvaluaciones&) = delete;
    HistorialEvaluaciones& operator=(const HistorialEvaluaciones&) = delete;

    // Opens the database, creating it when missing. Returns the Spanish message to show when it cannot be opened,
    // is damaged or is no database of this program (then unavailable), or was written by a newer version of the
    // program (then read but never altered: every write refuses with that message).
    std::optional<QString> abrir();
    // Whether the history can be read.
    bool disponible() const { return m_disponible; }
    // Whether writes are refused (a newer version's database, or none open).
    bool soloLectura() const { return !m_disponible || m_soloLectura; }

    // Grade file names are compared by their last part, so "cuarto.dat" and "/home/maestra/cuarto.dat" are one key.
    struct Evaluacion
    {
        QDateTime fecha;
        QString archivo;
        int numero = 0; // the record's number, 1 to 150
        QString nombre, edad;
        Sexo sexo = Sexo::Hombre;
        EntradasPrueba entradas;
        CeldasResultado celdas;
    };

    // Each write is one transaction and returns the Spanish message to show when it fails. A write that fails is
    // not lost: it is kept, in order, and written with the next one or by escribirPendientes, in the same
    // transaction as the writes kept before it. Another program holding the database's lock is waited for only
    // EsperaBloqueo, so the window never stalls. When abrir gave a message, every write returns that same message
    // and is kept; a later write tries to open the database again.

    // A passing evaluation; the pupil's sex is remembered with it.
    std::optional<QString> anotar(const Evaluacion& evaluacion);
    // The table's editable sex; none forgets it.
    std::optional<QString> fijarSexo(const QString& archivo, int numero, const QString& nombre,
                                     std::optional<Sexo> sexo);
    // Forgets the evaluations of a grade file's records from a time on, one time for each record's number: those of
    // records the teacher dropped unsaved.
    std::optional<QString> olvidarEvaluaciones(const QString& archivo, const QMap<int, QDateTime>& desde);
    // Tries the kept writes again; the message when they still fail.
    std::optional<QString> escribirPendientes();
    // The evaluations kept, not yet in the database.
    int evaluacionesPendientes() const;
    // Whether any write (an evaluation or a sex) is kept.
    bool hayPendientes() const { return !m_pendientes.isEmpty(); }

    static constexpr int EsperaBloqueo = 100; // milliseconds

    // Why the last write or opening failed, so that the teacher can be told once for each cause.
    enum class Causa { Ninguna, Bloqueo, DiscoLleno, Danado, VersionNueva, Otra };
    Causa causa() const { return m_causa; }
    // The reason to show for an error of SQLite, in plain Spanish: the system's error where SQLite got one
    // (errorSistema, errno), SQLite's own text where it did not.
    static QString motivo(const QSqlError& error, int errorSistema);
    static Causa causaDe(const QSqlError& error, int errorSistema);
    // The journal this database keeps: its write-ahead log ("wal"), or, in a network folder, whose file system
    // gives no memory shared between computers, its rollback journal ("delete").
    QString modoDiario() const;
    // Oldest first.
    QList<Evaluacion> evaluaciones(const QString& archivo, int numero, const QString& nombre) const;

    // What the class table needs of one pupil.
    struct Recuerdo
    {
        std::optional<Sexo> sexo;
        QDateTime ultimaEvaluacion;          // invalid when never evaluated
        std::optional<int> promedioAnterior; // the mean of the latest evaluation on a day before the last one's
    };
    using Clave = QPair<int, QString>; // the record's number and the name
    // Every pupil of one grade file the database knows, in two queries rather than two for each pupil.
    QHash<Clave, Recuerdo> recuerdos(const QString& archivo) const;

private:
    struct SexoFijado
    {
        QString archivo;
        int numero = 0;
        QString nombre;
        std::optional<Sexo> sexo;
        QDateTime fecha;
    };
    // The evaluations of a grade file's records from a time on, one time for each record's number.
    struct Olvido
    {
        QString archivo;
        QMap<int, QDateTime> desde;
    };
    using Cambio = std::variant<Evaluacion, SexoFijado, Olvido>;

    enum class Modo { Lectura, Escritura };
    bool conectar(Modo modo);
    void desconectar();
    std::optional<QString> prepararEscritura();
    // Runs the changes in one transaction; they return the error that stopped them, or none.
    std::optional<QString> escribir(const std::function<std::optional<QSqlError>()>& cambios);
    std::optional<QString> guardar(Cambio cambio);
    std::optional<QSqlError> aplicar(const Cambio& cambio);
    // errno of the last failing call SQLite made for this connection, 0 when it made none.
    int errorSistema() const;
    QString nombreVisible() const;

    QString m_ruta;
    QString m_conexion;
    QSqlDatabase m_db;
    bool m_disponible = false;
    bool m_soloLectura = false;
    // What abrir said, repeated by every write it keeps from happening.
    QString m_mensajeApertura;
    bool m_abrirIntentado = false;
    Causa m_causa = Causa::Ninguna;
    QList<Cambio> m_pendientes;
};
