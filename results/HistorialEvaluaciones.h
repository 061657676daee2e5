#pragma once
// The pupils the program knows and the history of their evaluations, in the SQLite database kevra1.sqlite beside
// the grade files. The grade files keep their format and stay the truth for names and entries; everything the
// program learns beyond them is kept here: each pupil's identity and sex, the grade file and slot the pupil sits in
// each school year, and the pupil's evaluations. A name in a slot is the slot's pupil when it is the same name by
// NombreAlumno::mismoAlumno, so a corrected spelling keeps the pupil and another pupil in the slot starts afresh.

#include "evaluation/Evaluar.h"
#include "evaluation/Sexo.h"
#include "results/AlumnosSinPlaza.h"
#include "results/CursoEscolar.h"
#include "results/DatosCentro.h"
#include "results/NombreAlumno.h"
#include "results/SentenciasPreparadas.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>
#include <variant>

class HistorialEvaluaciones
{
public:
    static constexpr int VersionEsquema = 2;
    // The database's name in the working directory.
    static QString nombreArchivo() { return QStringLiteral("kevra1.sqlite"); }

    // Does not open yet.
    explicit HistorialEvaluaciones(QString ruta);
    ~HistorialEvaluaciones();
    HistorialEvaluaciones(const HistorialEvaluaciones&) = delete;
    HistorialEvaluaciones& operator=(const HistorialEvaluaciones&) = delete;

    // Opens the database, creating it when missing; a database of the first version is copied aside (copiaVersion1)
    // and then brought up to date in one transaction. Returns the Spanish message to show when it cannot be opened,
    // is damaged or is no database of this program (then unavailable), or was written by a newer version of the
    // program (then read but never altered: every write refuses with that message).
    std::optional<QString> abrir();
    // Whether the history can be read.
    bool disponible() const { return m_disponible; }
    // Whether writes are refused (a newer version's database, or none open).
    bool soloLectura() const { return !m_disponible || m_soloLectura; }

    // Where a database of the first version is kept, unchanged, before it is brought up to date.
    static QString copiaVersion1(const QString& ruta) { return ruta + QStringLiteral(".v1-copia"); }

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
        // Whether the pupil's stored sex becomes this one; false when the teacher scored a pupil with the other
        // sex's norms but kept what is stored.
        bool fijaSexo = true;
        qint64 alumno = 0; // the pupil's identity, as read back
    };

    // A pupil the program knows.
    struct Alumno
    {
        qint64 id = 0;
        QString nombre;        // as the grade file held it last
        QString identificador; // the school's identifier, empty where not known
        QDate nacimiento;      // invalid where not known
        std::optional<Sexo> sexo;
        // Where the pupil sat last: the school year, grade file and slot.
        QString curso, archivo;
        int numero = 0;
    };

    // What a name saved in a slot whose pupil has a clearly different name means.
    enum class Decision {
        Regla,       // decided by the rule: the same pupil renamed, or another pupil
        MismoAlumno, // the slot's pupil, with a corrected name
        OtroAlumno,  // another pupil; the first has left the slot
    };

    // Each write is one transaction and returns the Spanish message to show when it fails. A write that fails is
    // not lost: it is kept, in order, and written with the next one or by escribirPendientes, in the same
    // transaction as the writes kept before it. Another program holding the database's lock is waited for only
    // EsperaBloqueo, so the window never stalls. When abrir gave a message, every write returns that same message
    // and is kept; a later write tries to open the database again.

    // A passing evaluation; the pupil's sex is remembered with it. An evaluation is kept once: the entries and sex of
    // the pupil's last evaluation again add nothing, and another evaluation on that one's day takes its place (the
    // one it replaced comes back if the later one is forgotten). A slot without a name is nobody, and its evaluation
    // is not kept.
    std::optional<QString> anotar(const Evaluacion& evaluacion);
    // Whether two evaluations' entries are the same test: the same texts, spaces around them aside.
    static bool mismasEntradas(const EntradasPrueba& una, const EntradasPrueba& otra);
    // The table's editable sex; none forgets it.
    std::optional<QString> fijarSexo(const QString& archivo, int numero, const QString& nombre,
                                     std::optional<Sexo> sexo);
    // A name saved in a slot on the day given (its school year): the pupil the decision says, renamed or new, sits
    // there from now on. anterior is the name the slot held before.
    std::optional<QString> nombrar(const QString& archivo, int numero, const QString& anterior, const QString& nombre,
                                   Decision decision, const QDateTime& fecha = QDateTime::currentDateTime());
    // What the school knows of the pupil in a slot: its identifier and birth date, each where given (empty, invalid:
    // kept as stored). A pupil with that identifier is that pupil, whatever the name or slot, and sits there now.
    std::optional<QString> fijarIdentidad(const QString& archivo, int numero, const QString& nombre,
                                          const QString& identificador, QDate nacimiento,
                                          const QDateTime& fecha = QDateTime::currentDateTime());
    // Many slots' identities and sex at once, in one transaction, as an imported list gives them; each as
    // fijarIdentidad, then fijarSexo where a sex is given.
    struct IdentidadEnPlaza
    {
        QString archivo;
        int numero = 0;
        QString nombre, identificador;
        QDate nacimiento;
        std::optional<Sexo> sexo;
        // The teacher said the row is not the pupil of the same name and birth date already known.
        bool otroAlumno = false;
    };
    std::optional<QString> fijarIdentidades(const QList<IdentidadEnPlaza>& plazas,
                                            const QDateTime& fecha = QDateTime::currentDateTime());
    // Two pupils the teacher says are one: queda keeps its name and places and takes the other's evaluations, its
    // places in the school years where queda had none, and what queda does not know of its identity.
    std::optional<QString> unir(qint64 queda, qint64 seVa);
    // Forgets the evaluations of a grade file's records from a time on, one time for each record's number: those of
    // records the teacher dropped unsaved. An evaluation that took the place of an earlier one of its day gives that
    // one back.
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
    // The evaluations of the pupil a slot holds under that name on that day, oldest first; none when the slot's
    // pupil has a clearly different name.
    QList<Evaluacion> evaluaciones(const QString& archivo, int numero, const QString& nombre,
                                   QDate dia = QDate::currentDate()) const;
    // Every evaluation of one pupil, in whatever grade file and school year, oldest first.
    QList<Evaluacion> evaluacionesDe(qint64 alumno) const;
    // The pupil's latest evaluation; none when never evaluated.
    std::optional<Evaluacion> ultimaEvaluacion(qint64 alumno) const;
    // The pupil who sits in the slot in the school year of that day, or failing that in the latest year before it.
    std::optional<Alumno> alumnoEn(const QString& archivo, int numero, QDate dia = QDate::currentDate()) const;
    // Every pupil known, by name.
    QList<Alumno> alumnos() const;

    // A place the pupil had: the school year, grade file and slot.
    struct Plaza
    {
        QString curso, archivo;
        int numero = 0;
    };
    // The pupil with that identity, with the place of the latest year; nothing when unknown.
    std::optional<Alumno> alumno(qint64 id) const;
    // Every place the pupil had, oldest year first.
    QList<Plaza> plazasDe(qint64 alumno) const;
    // What forgetting a pupil removed.
    struct Olvidado
    {
        int evaluaciones = 0;
        int plazas = 0;
    };
    // Forgets the pupil wholly, at once and never kept for later: the evaluations, places and identity go in one
    // transaction, after the writes kept before it. Returns the Spanish message of a failure, or nothing.
    std::optional<QString> olvidarAlumno(qint64 alumno, Olvidado& olvidado);
    // The school year the teacher started last with "Nuevo curso", empty when none was started here. From the day it
    // started, the pupils sit where it put them, even before September.
    QString cursoActual() const { return m_cursoActual; }
    // A day whose slots are those of the school year given, for reading an archived year.
    QDate diaDelCurso(const QString& curso) const;
    // The school years as this class keeps them: the start the teacher set (or the country's), and the day each
    // year opened by "Nuevo curso" began.
    const CursoEscolar& calendario() const { return m_calendario; }
    // A pupil who moves into a new school year's slot.
    struct Traslado
    {
        QString archivoAntes; // the grade file and slot the pupil sat in, in the finished year
        int numeroAntes = 0;
        QString nombre;
        QString archivo; // where the pupil sits in the new year
        int numero = 0;
    };
    // The new school year begins on the day given: every pupil moved sits in the new slot, the slots of these grade
    // files in that year that nobody moved into stay empty, and the new year is the current one. A pupil the history
    // did not know yet is known from now on, in the finished year's slot too. The finished year's places and every
    // evaluation stay as they are. One transaction; a failure changes nothing and is not kept for later.
    std::optional<QString> empezarCurso(const QList<Traslado>& traslados, const QStringList& archivos,
                                        const QString& terminado, const QString& nuevo, QDate inicio);

    // A setting the program keeps for the whole class, by its key; empty when never set or unreadable.
    QString ajuste(const QString& clave) const;
    // Written at once, not kept for later: a setting is the teacher's answer to a dialog, told then if it failed.
    std::optional<QString> fijarAjuste(const QString& clave, const QString& valor);
    // "Datos del centro": the school, its locality, the teacher and the day the school year starts.
    DatosCentro datosCentro() const;
    std::optional<QString> fijarDatosCentro(const DatosCentro& datos);

    // What "Cambio" in the class table measures the latest mean against.
    enum class Referencia {
        PrimeraDelCurso,       // the first evaluation of the latest one's school year
        Anterior,              // the one before the latest
        UltimaDelCursoAnterior // the last one of the school year before
    };
    // What the class table needs of one slot's pupil.
    struct Recuerdo
    {
        qint64 alumno = 0;
        QString nombre; // the pupil's stored name, which the slot's name must match by the rule
        std::optional<Sexo> sexo;
        QDate nacimiento;                      // invalid where not known
        QDateTime ultimaEvaluacion;            // invalid when never evaluated
        std::optional<int> promedioReferencia; // the mean "Cambio" starts from, none without one
        // The scores of that same evaluation by Capacidad, for comparing capacity by capacity where a mean is missing;
        // all none without a reference evaluation.
        std::array<std::optional<int>, 4> puntajesReferencia = {};
    };
    // Each slot's pupil of one grade file on that day, by the record's number, in two queries rather than two for
    // each pupil. Evaluations made the same day as the latest one are the same test again and never a reference.
    QHash<int, Recuerdo> recuerdos(const QString& archivo, Referencia referencia = Referencia::PrimeraDelCurso,
                                   QDate dia = QDate::currentDate()) const;
    // The slot's pupil when its name is the same as nombre by the rule.
    std::optional<Recuerdo> recuerdo(const QString& archivo, int numero, const QString& nombre,
                                     QDate dia = QDate::currentDate()) const;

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
    struct Nombrado
    {
        QString archivo;
        int numero = 0;
        QString anterior, nombre;
        Decision decision = Decision::Regla;
        QDateTime fecha;
    };
    struct Identidad
    {
        QString archivo;
        int numero = 0;
        QString nombre, identificador;
        QDate nacimiento;
        QDateTime fecha;
        // Set when given, kept when not: a class list without a sex column leaves what the teacher chose.
        std::optional<Sexo> sexo;
        bool otroAlumno = false;
    };
    struct Union
    {
        qint64 queda = 0, seVa = 0;
    };
    using Cambio = std::variant<Evaluacion, SexoFijado, Olvido, Nombrado, Identidad, Union>;

    enum class Modo { Lectura, Escritura };
    bool conectar(Modo modo);
    void desconectar();
    std::optional<QString> prepararEscritura();
    // Runs the changes in one transaction; they return the error that stopped them, or none.
    std::optional<QString> escribir(const std::function<std::optional<QSqlError>()>& cambios);
    std::optional<QString> guardar(Cambio cambio);
    std::optional<QSqlError> aplicar(const Cambio& cambio);
    std::optional<QSqlError> aplicarEvaluacion(const Evaluacion& evaluacion);
    std::optional<QSqlError> aplicarOlvido(const Olvido& olvido);
    // Inside a transaction.
    std::optional<QSqlError> ponerAjuste(const QString& clave, const QString& valor);
    // The first version's tables brought to this one's, inside the transaction that creates or opens them.
    std::optional<QSqlError> migrarVersion1();
    // The pupil a name in a slot on a day stands for, placed there for that school year: found by the decision or
    // the rule, or new. Inside a write's transaction.
    std::optional<QSqlError> colocar(const QString& archivo, int numero, const QString& nombre, Decision decision,
                                     const QDateTime& fecha, qint64& alumno, const QString& identificador = {},
                                     const NombreAlumno::Identidad* identidad = nullptr);
    // Copies a first-version database aside; the message when it cannot.
    std::optional<QString> copiarVersion1();
    // The school year a day's slots belong to.
    QString cursoDe(QDate dia) const;
    void leerCursoActual();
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
    // What one write keeps while it runs; none between writes.
    std::optional<SentenciasPreparadas> m_sentencias;
    std::optional<AlumnosSinPlaza> m_sinPlaza;
    QString m_cursoActual;
    QDate m_inicioCurso;
    CursoEscolar m_calendario{InicioCurso::delSistema()};
};
