// The history of evaluations and the pupils in kevra1.sqlite: the rule of the remembered sex, evaluations kept whole
// and in order, pupils who keep their history through a corrected name, a new school year and a join, a database of
// the first version brought up to date with nothing lost, databases this program must not change: damaged ones and a
// newer version's; writes that cannot be made now kept until they can, the cause of every failure in plain words, and
// the journal a network folder needs.

#include "records/ArchivoGrado.h"
#include "records/FileSystemType.h"
#include "results/HistorialEvaluaciones.h"
#include "results/ResultadosGrupo.h"
#include "tests/support/ClassFixture.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/HeldDatabaseLock.h"
#include "tests/support/SmallDisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <QTest>
#include <sys/stat.h>

#include <cerrno>

using namespace ClassFixture;

namespace {

const QDateTime March(QDate(2026, 3, 2), QTime(10, 0));
// June carries seconds and milliseconds, so each comparison of a fecha read back from the database
// also checks that the stored time keeps them.
const QDateTime June(QDate(2026, 6, 1), QTime(11, 30, 15, 250));

// The first fixture pupil's name, the one the tests store and look up in slot 1.
const QString Jose = pupils()[0].nombre;

// The sex the history remembers for this slot and name, as the class table reads it.
std::optional<Sexo> rememberedSex(const HistorialEvaluaciones& history, const QString& archivo, int numero,
                                  const QString& nombre)
{
    const auto recuerdo = history.recuerdo(archivo, numero, nombre);
    // No memory of the slot and name gives no sex, and so does a memory that holds none.
    return recuerdo ? recuerdo->sexo : std::nullopt;
}

// A pupil's evaluation with a 50 m of its own for each n: another test, never the same entries again.
HistorialEvaluaciones::Evaluacion test(const Pupil& pupil, int n, const QDateTime& when, Sexo sexo)
{
    Pupil tested = pupil;
    // One decimal after 8.5 + n: n = 1 gives "9.5", while n = 0 gives "8.5", the entry a later
    // test calls the first pupil's own.
    tested.entradas.velocidad = QString::number(8.5 + n, 'f', 1);
    return evaluation(tested, when, sexo);
}

// The slot's pupil now, by identity.
qint64 pupilIn(const HistorialEvaluaciones& history, int numero)
{
    const auto alumno = history.alumnoEn(Archivo, numero);
    // 0 stands for an empty slot; the tests check that a stored pupil's id is not 0 before
    // comparing ids.
    return alumno ? alumno->id : 0;
}

// The permission bits of what stands at path, or -1 when nothing does.
int modeOf(const QString& path)
{
    struct stat info
    {};
    // The 07777 mask keeps the permission bits with setuid, setgid and sticky, and drops the
    // file-type bits st_mode also carries.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The tables of the program's first history, as it made them.
const char* const FirstVersion[] = {
    "CREATE TABLE evaluaciones (id INTEGER PRIMARY KEY, fecha TEXT NOT NULL, archivo TEXT NOT NULL, registro INTEGER "
    "NOT NULL, nombre TEXT NOT NULL, edad TEXT NOT NULL, sexo TEXT NOT NULL CHECK (sexo IN ('H', 'M')), resistencia "
    "TEXT NOT NULL, velocidad TEXT NOT NULL, lagartijas TEXT NOT NULL, abdominales TEXT NOT NULL, sentadillas TEXT NOT "
    "NULL, label11 TEXT NOT NULL, label12 TEXT NOT NULL, label13 TEXT NOT NULL, label19 TEXT NOT NULL, label23 TEXT "
    "NOT "
    "NULL, label24 TEXT NOT NULL, label25 TEXT NOT NULL, label26 TEXT NOT NULL)",
    "CREATE INDEX evaluaciones_alumno ON evaluaciones (archivo, registro, nombre, fecha)",
    "CREATE TABLE sexos (archivo TEXT NOT NULL, registro INTEGER NOT NULL, nombre TEXT NOT NULL, sexo TEXT CHECK (sexo "
    "IN ('H', 'M')), fecha TEXT NOT NULL, PRIMARY KEY (archivo, registro, nombre)) WITHOUT ROWID",
    "PRAGMA user_version = 1",
};

// A connection of the test's own to look at or change the file as another program would.
class RawDatabase
{
public:
    // Every instance uses the connection name "raw", so the tests keep at most one alive at a
    // time, each in its own block or call.
    explicit RawDatabase(const QString& path)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        m_db.setDatabaseName(path);
        m_db.open();
    }
    ~RawDatabase()
    {
        // The handle is closed and emptied before removeDatabase, which Qt expects to be called
        // with no QSqlDatabase still using the connection.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    QVariant value(const QString& sql)
    {
        QSqlQuery query(m_db);
        // The first column of the first row, or an invalid QVariant when the statement fails or
        // returns no row.
        return query.exec(sql) && query.next() ? query.value(0) : QVariant();
    }
    // True when the statement ran without error.
    bool run(const QString& sql) { return QSqlQuery(m_db).exec(sql); }

private:
    QSqlDatabase m_db;
};

// Every row of a first-version database, its version first.
QString contents(const QString& path)
{
    RawDatabase raw(path);
    // Each evaluation row is joined from its date, slot, name, sex and label19 in id order, and
    // each sexos row from its slot, name, sex ("-" when empty) and date, sorted by that text, so
    // two databases give equal strings only when their first-version data match.
    return raw.value(QStringLiteral("PRAGMA user_version")).toString() + u'|' +
           raw.value(QStringLiteral("SELECT group_concat(r, ';') FROM (SELECT fecha || registro || nombre || sexo || "
                                    "label19 AS r FROM evaluaciones ORDER BY id)"))
               .toString() +
           u'|' +
           raw.value(
                  QStringLiteral("SELECT group_concat(r, ';') FROM (SELECT registro || nombre || coalesce(sexo, '-') "
                                 "|| fecha AS r FROM sexos ORDER BY 1)"))
               .toString();
}

} // namespace

// Registers the two types so they can be QTest data columns.
Q_DECLARE_METATYPE(HistorialEvaluaciones::Decision)
Q_DECLARE_METATYPE(Sexo)

class HistorialEvaluacionesTest : public QObject
{
    Q_OBJECT

private slots:
    // The header is taken once here, from a database this program made, so the damaged-file rows
    // can build a file SQLite recognises until it reads past the header.
    void initTestCase()
    {
        // The usual umask, under which a file made by it is readable by every user of the computer.
        ::umask(022);
        // The 100-byte header of a real database of this program, for a file damaged past it.
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("h.sqlite"));
        {
            // The history is closed at the end of this block, before the raw connection changes
            // the file.
            HistorialEvaluaciones history(path);
            QCOMPARE(history.abrir(), std::nullopt);
        }
        {
            RawDatabase raw(path);
            // Leaving WAL writes the log back into the file, so the file alone is the whole
            // database and its header is that of a database without a log.
            QVERIFY(raw.run(QStringLiteral("PRAGMA journal_mode = DELETE")));
        }
        // This fileBytes takes a path and reads that file, unlike ClassFixture's, which builds a
        // grade file; SQLite's file header is the first 100 bytes.
        m_sqliteHeader = fileBytes(path).left(100);
        // Every SQLite database begins with this text, so any other start would mean the bytes
        // kept are no database header.
        QVERIFY(m_sqliteHeader.startsWith("SQLite format 3"));
    }

    void init()
    {
        // A new folder for each test, so each starts with no database and no companions; the
        // previous one is deleted with its QTemporaryDir.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The database takes the program's own file name, which the checks of messages against
        // nombreArchivo need.
        m_path = m_dir->filePath(HistorialEvaluaciones::nombreArchivo());
    }

    void aNewDatabaseHasItsVersionAndWritesAheadOfALog()
    {
        {
            HistorialEvaluaciones history(m_path);
            // Constructing opens nothing: the history becomes available only once abrir succeeds.
            QVERIFY(!history.disponible());
            QCOMPARE(history.abrir(), std::nullopt);
            QVERIFY(history.disponible());
            QVERIFY(!history.soloLectura());
        }
        RawDatabase raw(m_path);
        // user_version holds the schema version, and a new database writes ahead of a log.
        QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), HistorialEvaluaciones::VersionEsquema);
        QCOMPARE(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM evaluaciones")).toInt(), 0);
    }

    // SQLite gives the log and the shared memory the database's mode.
    void theHistoryAndItsCompanionsAreTheTeachersAlone_data()
    {
        QTest::addColumn<int>("earlierMode"); // of a history made before, 0 for none
        QTest::addColumn<int>("mode");
        // Under umask 022 a file made with SQLite's usual 0644 would stay 0644, so 0600 can only
        // come from the program narrowing it.
        QTest::newRow("new") << 0 << 0600;
        // A history already opened up to the group keeps 0660: an existing file is not narrowed,
        // and the log and shared memory take that mode too.
        QTest::newRow("shared with the group before") << 0660 << 0660;
    }
    void theHistoryAndItsCompanionsAreTheTeachersAlone()
    {
        QFETCH(int, earlierMode);
        QFETCH(int, mode);
        if (earlierMode != 0) {
            {
                HistorialEvaluaciones history(m_path);
                QCOMPARE(history.abrir(), std::nullopt);
            }
            // The mode is changed while no history holds the file, so the opening below finds the
            // group mode.
            QCOMPARE(::chmod(QFile::encodeName(m_path).constData(), mode_t(earlierMode)), 0);
        }
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        // A write, so that the log and shared-memory files exist to be checked.
        QCOMPARE(history.anotar(evaluation(pupils()[0], June, Sexo::Hombre)), std::nullopt);
        for (const QString& path : {m_path, m_path + QStringLiteral("-wal"), m_path + QStringLiteral("-shm")})
            QVERIFY2(modeOf(path) == mode, qPrintable(path + QStringLiteral(": %1").arg(modeOf(path), 0, 8)));
    }

    void theRememberedSexIsTheLastStoredForThatSlotAndName()
    {
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        const auto remembered = [&] { return rememberedSex(history, Archivo, 1, Jose); };
        // Nothing is stored yet for this slot and name.
        QCOMPARE(remembered(), std::nullopt);

        QCOMPARE(history.anotar(evaluation(pupils()[0], March, Sexo::Hombre)), std::nullopt);
        QCOMPARE(remembered(), Sexo::Hombre);
        // The table's Sexo column, after an evaluation.
        QCOMPARE(history.fijarSexo(Archivo, 1, Jose, Sexo::Mujer), std::nullopt);
        // The later write wins, whether it is an evaluation or a setting of the column.
        QCOMPARE(remembered(), Sexo::Mujer);
        // An evaluation after the column was set.
        QCOMPARE(history.anotar(evaluation(pupils()[0], June, Sexo::Hombre)), std::nullopt);
        QCOMPARE(remembered(), Sexo::Hombre);
        // Emptying the column forgets it.
        QCOMPARE(history.fijarSexo(Archivo, 1, Jose, std::nullopt), std::nullopt);
        // Forgetting clears the memory entirely; no earlier evaluation's sex comes back in its
        // place.
        QCOMPARE(remembered(), std::nullopt);
        // Set again so the identity checks below have a sex to find.
        QCOMPARE(history.fijarSexo(Archivo, 1, Jose, Sexo::Hombre), std::nullopt);

        // The name in other letters is the same pupil; another name in the slot, the same name in another slot or
        // another grade's file is someone else.
        QCOMPARE(rememberedSex(history, Archivo, 1, QStringLiteral("JOSE NUNEZ")), Sexo::Hombre);
        QCOMPARE(rememberedSex(history, Archivo, 1, QStringLiteral("Pedro Sanz")), std::nullopt);
        QCOMPARE(rememberedSex(history, Archivo, 2, Jose), std::nullopt);
        QCOMPARE(rememberedSex(history, QStringLiteral("quinto.dat"), 1, Jose), std::nullopt);
        // A grade file is known by its name wherever the path puts it.
        QCOMPARE(rememberedSex(history, m_dir->filePath(Archivo), 1, Jose), Sexo::Hombre);
    }

    // June is stored before March, yet March is read first: evaluations come back by date, not in
    // the order written.
    void evaluationsAreKeptWholeOldestFirst()
    {
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        const HistorialEvaluaciones::Evaluacion june = evaluation(pupils()[1], June, Sexo::Mujer);
        // March takes other entries through test(…, 1, …): the same entries on another day would
        // be kept as one test, as anEvaluationIsKeptOnce shows.
        const HistorialEvaluaciones::Evaluacion march = test(pupils()[1], 1, March, Sexo::Mujer);
        QCOMPARE(history.anotar(june), std::nullopt);
        QCOMPARE(history.anotar(march), std::nullopt);
        // Another pupil's evaluation, which slot 2's list must leave out.
        QCOMPARE(history.anotar(evaluation(pupils()[0], June, Sexo::Hombre)), std::nullopt);

        const QList<HistorialEvaluaciones::Evaluacion> kept = history.evaluaciones(Archivo, 2, pupils()[1].nombre);
        QCOMPARE(kept.size(), 2);
        for (const auto& [got, expected] : {std::pair(kept[0], march), std::pair(kept[1], june)}) {
            QCOMPARE(got.fecha, expected.fecha);
            QCOMPARE(got.archivo, Archivo);
            QCOMPARE(got.numero, 2);
            QCOMPARE(got.nombre, QStringLiteral("María Pérez"));
            QCOMPARE(got.edad, QStringLiteral("10"));
            QCOMPARE(got.sexo, Sexo::Mujer);
            QCOMPARE(got.entradas.resistencia, expected.entradas.resistencia);
            QCOMPARE(got.entradas.velocidad, expected.entradas.velocidad);
            QCOMPARE(got.entradas.lagartijas, expected.entradas.lagartijas);
            QCOMPARE(got.entradas.abdominales, expected.entradas.abdominales);
            QCOMPARE(got.entradas.sentadillas, expected.entradas.sentadillas);
            QCOMPARE(got.celdas, expected.celdas);
        }
        // Beyond equal cells, one cell is pinned to a fixed text, so a change in Evaluar's scoring
        // shows here too.
        QCOMPARE(kept[1].celdas.label19, QStringLiteral("83"));
    }

    // The history keeps entries and cells as texts: a code and its reason's words come back as they were written, and
    // a mean without a score is no earlier mean to measure a change from.
    void aTestNotDoneIsKeptWithItsReason()
    {
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        Pupil jose = pupils()[0];
        jose.entradas = {"aus", "LES", "EXE", "", "20"};
        const HistorialEvaluaciones::Evaluacion coded = evaluation(jose, March, Sexo::Hombre);
        // The cells write each code in one form with a full stop whatever case it was typed in,
        // and a missing result shows "—", while the entries below come back exactly as typed.
        QCOMPARE(coded.celdas, (CeldasResultado{"Aus.", "Les.", "Exe.", "—", "Aus.", "Les.", "Exe.", "—"}));
        QCOMPARE(history.anotar(coded), std::nullopt);

        const QList<HistorialEvaluaciones::Evaluacion> kept = history.evaluaciones(Archivo, 1, Jose);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept[0].entradas.resistencia, QStringLiteral("aus"));
        QCOMPARE(kept[0].entradas.velocidad, QStringLiteral("LES"));
        QCOMPARE(kept[0].entradas.lagartijas, QStringLiteral("EXE"));
        QCOMPARE(kept[0].entradas.abdominales, QString());
        QCOMPARE(kept[0].celdas, coded.celdas);
        // Evaluated again in June with every test done: March gave no mean to compare with.
        QCOMPARE(history.anotar(evaluation(pupils()[0], June, Sexo::Hombre)), std::nullopt);
        // recuerdos maps each slot to what is remembered of its pupil; slot 1's earlier evaluation
        // is March's, whose mean is "—", so there is no reference mean.
        const auto recuerdo = history.recuerdos(Archivo, HistorialEvaluaciones::Referencia::Anterior).value(1);
        QCOMPARE(recuerdo.sexo, Sexo::Hombre);
        QCOMPARE(recuerdo.ultimaEvaluacion, June);
        QCOMPARE(recuerdo.promedioReferencia, std::nullopt);
    }

    void theHistoryOutlivesTheProgramAndIsSharedByTwoCopies()
    {
        HistorialEvaluaciones first(m_path);
        // Two histories open on one file at once, as two copies of the program would be.
        HistorialEvaluaciones second(m_path);
        QCOMPARE(first.abrir(), std::nullopt);
        QCOMPARE(second.abrir(), std::nullopt);
        QCOMPARE(first.anotar(evaluation(pupils()[0], June, Sexo::Hombre)), std::nullopt);
        // The second sees the first's write without being reopened.
        QCOMPARE(rememberedSex(second, Archivo, 1, Jose), Sexo::Hombre);
        QCOMPARE(second.fijarSexo(Archivo, 2, QStringLiteral("María Pérez"), Sexo::Mujer), std::nullopt);

        // A third, opened after both wrote, finds each write.
        HistorialEvaluaciones later(m_path);
        QCOMPARE(later.abrir(), std::nullopt);
        QCOMPARE(later.evaluaciones(Archivo, 1, Jose).size(), 1);
        QCOMPARE(rememberedSex(later, Archivo, 2, QStringLiteral("María Pérez")), Sexo::Mujer);
    }

    // Both rows must fail to open with the word "dañado" in the message.
    void aDamagedFileGivesOneMessageAndStaysAsItWas_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // Fixed bytes from a formula of the index, the same on every run.
        QByteArray garbage(8192, '\0');
        for (int i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("garbage") << garbage << QStringLiteral("dañado");
        // A database whose pages past its header were overwritten.
        QTest::newRow("header then garbage")
            << (m_sqliteHeader.isEmpty() ? QByteArray() : m_sqliteHeader + garbage) << QStringLiteral("dañado");
    }
    // After a failed opening the test runs the class calculation and every kind of write against
    // the history, then checks that nothing on disk moved.
    void aDamagedFileGivesOneMessageAndStaysAsItWas()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QVERIFY(!bytes.isEmpty());
        QVERIFY(writeFile(m_path, bytes));
        const QString gradeFile = m_dir->filePath(Archivo);
        // A grade file beside it, to show the class is still read and that file left untouched.
        QVERIFY(writeFile(gradeFile, ClassFixture::fileBytes()));
        // The folder's listing before opening, so that a log, journal or copy made by the opening
        // would show below.
        const QStringList before = listing(m_dir->path());

        HistorialEvaluaciones history(m_path);
        const std::optional<QString> message = history.abrir();
        QVERIFY(message);
        QVERIFY2(message->contains(reason), qPrintable(*message));
        // The message names both what is wrong and which file it is.
        QVERIFY2(message->contains(HistorialEvaluaciones::nombreArchivo()), qPrintable(*message));
        QVERIFY(!history.disponible());
        QVERIFY(history.soloLectura());

        // The screen goes on: the class without sex or history, and writes refused with that same message.
        TablaRegistros registros{};
        QCOMPARE(ArchivoGrado(gradeFile).leerTabla(registros), std::nullopt);
        // The class is still computed, with the failed history passed in.
        const QList<ResultadoAlumno> rows =
            ResultadosGrupo::calcular(Grado, Archivo, registros, &history, QLocale::c());
        QCOMPARE(rows.size(), 6);
        // None of the rows has a sex: with the history unreadable, none is remembered.
        QVERIFY(std::none_of(rows.cbegin(), rows.cend(), [](const auto& r) { return r.sexo.has_value(); }));
        // Each write is refused with the very message the opening gave.
        QCOMPARE(history.fijarSexo(Archivo, 1, Jose, Sexo::Hombre), message);
        QCOMPARE(history.anotar(evaluation(pupils()[0], June, Sexo::Hombre)), message);
        QCOMPARE(rememberedSex(history, Archivo, 1, Jose), std::nullopt);

        // The damaged bytes, the grade file and the folder all stay exactly as they were.
        QCOMPARE(fileBytes(m_path), bytes);
        QCOMPARE(fileBytes(gradeFile), ClassFixture::fileBytes());
        QCOMPARE(listing(m_dir->path()), before);
    }

    void anotherProgramsDatabaseIsLeftAlone()
    {
        {
            RawDatabase raw(m_path);
            // A valid SQLite database holding a table of its own and none of the program's.
            QVERIFY(raw.run(QStringLiteral("CREATE TABLE notas (alumno TEXT)")));
        }
        const QByteArray bytes = fileBytes(m_path);
        HistorialEvaluaciones history(m_path);
        const std::optional<QString> message = history.abrir();
        QVERIFY(message);
        // The message calls it no file of this program, and the bytes checked below show no table
        // or version was added.
        QVERIFY2(message->contains(QStringLiteral("no es un archivo de KEVRA1")), qPrintable(*message));
        QVERIFY(!history.disponible());
        QCOMPARE(fileBytes(m_path), bytes);
    }

    void aNewerVersionIsReadButNeverAltered()
    {
        {
            HistorialEvaluaciones history(m_path);
            QCOMPARE(history.abrir(), std::nullopt);
            QCOMPARE(history.anotar(evaluation(pupils()[0], June, Sexo::Hombre)), std::nullopt);
        }
        {
            // A later version's schema: one more table, and its number. Without the log, so the file alone is all.
            RawDatabase raw(m_path);
            QVERIFY(raw.run(QStringLiteral("PRAGMA journal_mode = DELETE")));
            QVERIFY(raw.run(QStringLiteral("CREATE TABLE cursos (nombre TEXT)")));
            // One version above what this program knows.
            QVERIFY(raw.run(QStringLiteral("PRAGMA user_version = %1").arg(HistorialEvaluaciones::VersionEsquema + 1)));
        }
        const QByteArray bytes = fileBytes(m_path);
        const QStringList before = listing(m_dir->path());

        HistorialEvaluaciones history(m_path);
        const std::optional<QString> message = history.abrir();
        QVERIFY(message);
        QVERIFY2(message->contains(QStringLiteral("versión más nueva")), qPrintable(*message));
        // Unlike a damaged file, a newer one stays available for reading, but read-only.
        QVERIFY(history.disponible());
        QVERIFY(history.soloLectura());
        // What the earlier opening stored is read as before.
        QCOMPARE(rememberedSex(history, Archivo, 1, Jose), Sexo::Hombre);
        QCOMPARE(history.evaluaciones(Archivo, 1, Jose).size(), 1);
        // Both kinds of write are refused with the opening's message, and the remembered sex below
        // stays Hombre.
        QCOMPARE(history.fijarSexo(Archivo, 1, Jose, Sexo::Mujer), message);
        QCOMPARE(history.anotar(evaluation(pupils()[0], June.addDays(1), Sexo::Hombre)), message);
        QCOMPARE(rememberedSex(history, Archivo, 1, Jose), Sexo::Hombre);

        // Neither the file nor the folder changes, so no log or shared-memory file was left beside
        // it either.
        QCOMPARE(fileBytes(m_path), bytes);
        QCOMPARE(listing(m_dir->path()), before);
    }

    void whatIsNoFileAtTheNameOrBesideItIsReported_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // A folder or FIFO where the database should be is "no es un archivo"; a FIFO at a
        // companion's name is called a pipe, and a folder there a directory.
        QTest::newRow("folder at the name") << ""
                                            << "folder" << QStringLiteral("no es un archivo");
        QTest::newRow("FIFO at the name") << ""
                                          << "fifo" << QStringLiteral("no es un archivo");
        // Each companion name in turn: the log, the shared memory and the rollback journal.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            QTest::addRow("FIFO at %s", suffix) << QString::fromLatin1(suffix) << "fifo" << QStringLiteral("tubería");
        QTest::newRow("folder at -wal") << "-wal"
                                        << "folder" << QStringLiteral("es un directorio");
    }
    void whatIsNoFileAtTheNameOrBesideItIsReported()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        // A database already there, so that SQLite would go on to its companions.
        if (!suffix.isEmpty()) {
            HistorialEvaluaciones first(m_path);
            QCOMPARE(first.abrir(), std::nullopt);
        }
        const QString path = m_path + suffix;
        if (kind == u"folder")
            QVERIFY(QDir().mkdir(path));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        // Opening a FIFO would wait for a writer for good: this returns at once with the reason.
        HistorialEvaluaciones history(m_path);
        const std::optional<QString> message = history.abrir();
        QVERIFY(message);
        QVERIFY2(message->contains(reason), qPrintable(*message));
        QVERIFY(!history.disponible());
    }

    // Under Regla the names decide: a spelling off by one letter after folding keeps the pupil and
    // a wholly other name makes a new one; MismoAlumno and OtroAlumno decide it whatever the
    // names.
    void aSavedNameKeepsOrChangesThePupilAsDecided_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<HistorialEvaluaciones::Decision>("decision");
        QTest::addColumn<bool>("samePupil");
        using D = HistorialEvaluaciones::Decision;
        QTest::newRow("spelling, by the rule") << QStringLiteral("JOSE NUNES") << D::Regla << true;
        QTest::newRow("other name, by the rule") << QStringLiteral("Pedro Sanz") << D::Regla << false;
        QTest::newRow("other name, the same pupil") << QStringLiteral("Pepe Núñez Gil") << D::MismoAlumno << true;
        QTest::newRow("other name, another pupil") << QStringLiteral("Pedro Sanz") << D::OtroAlumno << false;
    }
    // The history stores an evaluation in slot 1, renames that slot's name as of June by the row's
    // decision, then stores a later test under the new name.
    void aSavedNameKeepsOrChangesThePupilAsDecided()
    {
        QFETCH(QString, nombre);
        QFETCH(HistorialEvaluaciones::Decision, decision);
        QFETCH(bool, samePupil);
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        QCOMPARE(history.anotar(evaluation(pupils()[0], March, Sexo::Hombre)), std::nullopt);
        const qint64 jose = pupilIn(history, 1);
        QVERIFY(jose != 0);

        // Renames slot 1 from the stored name to the row's name, dated June, with the row's
        // decision.
        QCOMPARE(history.nombrar(Archivo, 1, Jose, nombre, decision, June), std::nullopt);
        QCOMPARE(pupilIn(history, 1) == jose, samePupil);
        // Kept as the same pupil, the remembered sex follows the new name; as another pupil, the
        // new name has none.
        QCOMPARE(rememberedSex(history, Archivo, 1, nombre), samePupil ? std::optional(Sexo::Hombre) : std::nullopt);
        // Different entries on a later day, so it is stored as a test of its own.
        HistorialEvaluaciones::Evaluacion later = test(pupils()[0], 1, June.addDays(1), Sexo::Hombre);
        later.nombre = nombre;
        QCOMPARE(history.anotar(later), std::nullopt);

        // Under the new name: both tests when the pupil was kept, only the later one when a new
        // pupil took the slot.
        QCOMPARE(history.evaluaciones(Archivo, 1, nombre).size(), samePupil ? 2 : 1);
        // The first pupil keeps what was his, wherever he sits now.
        QCOMPARE(history.evaluacionesDe(jose).size(), samePupil ? 2 : 1);
        // Keeping the pupil renames him; otherwise a second pupil exists beside the first.
        QCOMPARE(history.alumnos().size(), samePupil ? 1 : 2);
        if (samePupil)
            QCOMPARE(history.alumnoEn(Archivo, 1)->nombre, nombre);
    }

    // Showing a pupil's results again, printing them or evaluating the same entries again is the same test; other
    // entries correct the test of their day, and on another day they are another test.
    void anEvaluationIsKeptOnce_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("velocidad"); // the second evaluation's 50 m; José's first was 8.5
        QTest::addColumn<Sexo>("sexo");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("secondKept"); // whether the latest row is the second evaluation
        // Three hours after June's 11:30 is 14:30, still the same day.
        const QDateTime laterThatDay = June.addSecs(3 * 3600);
        const QDateTime december(QDate(2026, 12, 10), QTime(9, 0));
        // Same entries and norms give one row, holding the first evaluation, even months later.
        QTest::newRow("same entries, later that day") << laterThatDay << "8.5" << Sexo::Hombre << 1 << false;
        QTest::newRow("same entries, months later") << december << "8.5" << Sexo::Hombre << 1 << false;
        // Spaces around an entry do not make it a different one.
        QTest::newRow("same entries, spaces around") << december << " 8.5 " << Sexo::Hombre << 1 << false;
        // On the same day, changed entries or another sex's norms replace the day's evaluation
        // rather than add a row.
        QTest::newRow("corrected that day") << laterThatDay << "9.5" << Sexo::Hombre << 1 << true;
        QTest::newRow("other norms that day") << laterThatDay << "8.5" << Sexo::Mujer << 1 << true;
        // On another day the same changes add a second row.
        QTest::newRow("other entries another day") << december << "9.5" << Sexo::Hombre << 2 << true;
        QTest::newRow("other norms another day") << december << "8.5" << Sexo::Mujer << 2 << true;
    }
    // The first evaluation is always June's with the fixture's own entries and Hombre; the second
    // varies by row.
    void anEvaluationIsKeptOnce()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, velocidad);
        QFETCH(Sexo, sexo);
        QFETCH(int, rows);
        QFETCH(bool, secondKept);
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        const HistorialEvaluaciones::Evaluacion first = evaluation(pupils()[0], June, Sexo::Hombre);
        QCOMPARE(history.anotar(first), std::nullopt);
        Pupil again = pupils()[0];
        again.entradas.velocidad = velocidad;
        const HistorialEvaluaciones::Evaluacion second = evaluation(again, when, sexo);
        QCOMPARE(history.anotar(second), std::nullopt);

        // Asked as of the second evaluation's day, so both rows come back when two were kept.
        const QList<HistorialEvaluaciones::Evaluacion> kept = history.evaluaciones(Archivo, 1, Jose, when.date());
        QCOMPARE(kept.size(), rows);
        const HistorialEvaluaciones::Evaluacion& latest = secondKept ? second : first;
        QCOMPARE(kept.back().fecha, latest.fecha);
        QCOMPARE(kept.back().sexo, latest.sexo);
        QCOMPARE(kept.back().entradas.velocidad, latest.entradas.velocidad);
        QCOMPARE(kept.back().celdas, latest.celdas);
        if (rows == 2)
            QCOMPARE(kept.front().fecha, June);
        // ultimaEvaluacion agrees with the last row of the list.
        QCOMPARE(history.ultimaEvaluacion(kept.back().alumno)->fecha, latest.fecha);
        // The sex the teacher scored with is remembered all the same.
        QCOMPARE(history.alumnoEn(Archivo, 1, when.date())->sexo, sexo);
    }

    // A correction of the day's evaluation on a record the teacher then drops gives the day's evaluation back as it
    // was, however many corrections followed; forgetting the first of the day forgets them all.
    void aDroppedCorrectionGivesTheEarlierEvaluationBack_data()
    {
        QTest::addColumn<int>("forgottenFrom"); // the evaluation of the day, 0 to 2, the record was dropped since
        QTest::addColumn<int>("backAs");        // the one kept then, -1 for none
        QTest::addColumn<int>("replacedKept");  // rows the corrections left aside for a later drop
        // From the first, nothing of the day is left and nothing stays aside.
        QTest::newRow("since the first") << 0 << -1 << 0;
        QTest::newRow("since the second") << 1 << 0 << 0;
        // From the third, the second comes back and the first stays aside, ready in case the
        // second is dropped too.
        QTest::newRow("since the third") << 2 << 1 << 1;
    }
    void aDroppedCorrectionGivesTheEarlierEvaluationBack()
    {
        QFETCH(int, forgottenFrom);
        QFETCH(int, backAs);
        QFETCH(int, replacedKept);
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        QList<HistorialEvaluaciones::Evaluacion> day;
        for (const char* velocidad : {"8.5", "9.5", "10.5"}) {
            Pupil pupil = pupils()[0];
            pupil.entradas.velocidad = QString::fromLatin1(velocidad);
            // Ten minutes apart, at 0, 600 and 1200 seconds past June, so all three fall on one
            // day and each corrects the one before.
            day << evaluation(pupil, June.addSecs(600 * day.size()), Sexo::Hombre);
            QCOMPARE(history.anotar(day.back()), std::nullopt);
        }
        const qint64 jose = pupilIn(history, 1);
        // Each correction replaced the day's evaluation, so one row shows.
        QCOMPARE(history.evaluacionesDe(jose).size(), 1);

        // The map pairs slot 1 with the stored time of the evaluation to forget.
        QCOMPARE(history.olvidarEvaluaciones(Archivo, {{1, day[forgottenFrom].fecha}}), std::nullopt);
        const QList<HistorialEvaluaciones::Evaluacion> kept = history.evaluacionesDe(jose);
        QCOMPARE(kept.size(), backAs < 0 ? 0 : 1);
        if (backAs >= 0) {
            QCOMPARE(kept[0].fecha, day[backAs].fecha);
            QCOMPARE(kept[0].entradas.velocidad, day[backAs].entradas.velocidad);
            QCOMPARE(kept[0].celdas, day[backAs].celdas);
        }
        // A fresh raw connection on each call, counting the rows set aside in
        // evaluaciones_reemplazadas directly.
        const auto replaced = [this] {
            RawDatabase raw(m_path);
            return raw.value(QStringLiteral("SELECT count(*) FROM evaluaciones_reemplazadas")).toInt();
        };
        QCOMPARE(replaced(), replacedKept);
        // Forgetting the pupil leaves nothing of the pupil aside either.
        HistorialEvaluaciones::Olvidado olvidado;
        QCOMPARE(history.olvidarAlumno(jose, olvidado), std::nullopt);
        QCOMPARE(replaced(), 0);
    }

    // A copy restored, under the open program, from before corrections were kept aside takes them all the same.
    void aHistoryRestoredFromAnEarlierVersionTakesCorrections()
    {
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        QCOMPARE(history.anotar(test(pupils()[0], 0, June, Sexo::Hombre)), std::nullopt);
        {
            RawDatabase raw(m_path);
            QVERIFY(raw.run(QStringLiteral("DROP TABLE evaluaciones_reemplazadas")));
        }
        const QDateTime corrected = June.addSecs(600);
        // A correction ten minutes later, with another 50 m, replaces June's evaluation.
        QCOMPARE(history.anotar(test(pupils()[0], 1, corrected, Sexo::Hombre)), std::nullopt);
        QCOMPARE(history.evaluaciones(Archivo, 1, Jose, June.date()).back().fecha, corrected);
        QCOMPARE(history.olvidarEvaluaciones(Archivo, {{1, corrected}}), std::nullopt);
        const QList<HistorialEvaluaciones::Evaluacion> kept = history.evaluaciones(Archivo, 1, Jose, June.date());
        QCOMPARE(kept.size(), 1);
        // Forgetting the correction brings June's back, so it was set aside even though its table
        // had been dropped.
        QCOMPARE(kept[0].fecha, June);
    }

    void anEvaluationWithoutANameIsNotKept()
    {
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        QCOMPARE(history.anotar(evaluation(pupils()[0], March, Sexo::Hombre)), std::nullopt);
        const qint64 jose = pupilIn(history, 1);
        HistorialEvaluaciones::Evaluacion nameless = evaluation(pupils()[0], June, Sexo::Mujer);
        // Two spaces count as no name.
        nameless.nombre = QStringLiteral("  ");
        QCOMPARE(history.anotar(nameless), std::nullopt);
        // The blank-named evaluation neither makes a pupil nor changes slot 1's pupil, his sex or
        // his evaluations.
        QCOMPARE(pupilIn(history, 1), jose);
        QCOMPARE(rememberedSex(history, Archivo, 1, Jose), Sexo::Hombre);
        QCOMPARE(history.evaluacionesDe(jose).size(), 1);
        QCOMPARE(history.alumnos().size(), 1);
        {
            RawDatabase raw(m_path);
            QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM evaluaciones")).toInt(), 1);
            // What an earlier version kept of the nameless slot, for no pupil.
            QVERIFY(raw.run(QStringLiteral("INSERT INTO evaluaciones (fecha, archivo, registro, nombre, edad, sexo, "
                                           "resistencia, velocidad, lagartijas, abdominales, sentadillas, label11, "
                                           "label12, label13, label19, label23, label24, label25, label26) SELECT "
                                           "fecha, archivo, 5, '', edad, sexo, resistencia, velocidad, lagartijas, "
                                           "abdominales, sentadillas, label11, label12, label13, label19, label23, "
                                           "label24, label25, label26 FROM evaluaciones")));
            // And a named test that belongs to no pupil, as the first version's could: someone's, so it stays.
            QVERIFY(raw.run(QStringLiteral("INSERT INTO evaluaciones (fecha, archivo, registro, nombre, edad, sexo, "
                                           "resistencia, velocidad, lagartijas, abdominales, sentadillas, label11, "
                                           "label12, label13, label19, label23, label24, label25, label26) SELECT "
                                           "fecha, archivo, 6, 'Pedro Sanz', edad, sexo, resistencia, velocidad, "
                                           "lagartijas, abdominales, sentadillas, label11, label12, label13, label19, "
                                           "label23, label24, label25, label26 FROM evaluaciones WHERE registro = 5")));
            // The stored row, one nameless copy in slot 5 and one named copy in slot 6.
            QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM evaluaciones")).toInt(), 3);
        }
        HistorialEvaluaciones again(m_path);
        QCOMPARE(again.abrir(), std::nullopt);
        RawDatabase raw(m_path);
        // Opening again removes the nameless row and keeps the named one, though it belongs to no
        // pupil.
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM evaluaciones")).toInt(), 2);
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM evaluaciones WHERE trim(nombre) = ''")).toInt(), 0);
        QCOMPARE(again.evaluacionesDe(jose).size(), 1);
    }

    // A pupil's evaluations follow him from one grade file to another, and his old slot is told
    // apart by date.
    void aPupilKeepsTheHistoryIntoTheNextSchoolYear()
    {
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        const QDateTime october(QDate(2026, 10, 5), QTime(10, 0));
        QCOMPARE(history.anotar(evaluation(pupils()[0], March, Sexo::Hombre)), std::nullopt);
        // Next year, in fifth grade's file and another slot; cuarto.dat's slot 1 holds someone new.
        HistorialEvaluaciones::Evaluacion quinto = test(pupils()[0], 1, october, Sexo::Hombre);
        quinto.archivo = QStringLiteral("quinto.dat");
        quinto.numero = 4;
        // Other entries through test(…, 1, …), in another file and slot, yet found below to be the
        // same pupil by name.
        QCOMPARE(history.anotar(quinto), std::nullopt);
        HistorialEvaluaciones::Evaluacion pedro = evaluation(pupils()[0], october, Sexo::Hombre);
        pedro.nombre = QStringLiteral("Pedro Sanz");
        // The first evaluation's entries under another name in cuarto.dat's slot 1 in October: a
        // new pupil.
        QCOMPARE(history.anotar(pedro), std::nullopt);

        // The date picks the pupil the slot held on that day.
        const auto jose = history.alumnoEn(QStringLiteral("quinto.dat"), 4, october.date());
        QVERIFY(jose);
        const QList<HistorialEvaluaciones::Evaluacion> all = history.evaluacionesDe(jose->id);
        // Both evaluations belong to one pupil, the fourth-grade one first.
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].archivo, Archivo);
        QCOMPARE(all[1].archivo, QStringLiteral("quinto.dat"));
        // Last year's slot still knows him for last year; this year it holds Pedro.
        QCOMPARE(history.alumnoEn(Archivo, 1, March.date())->id, jose->id);
        QCOMPARE(history.alumnoEn(Archivo, 1, october.date())->nombre, QStringLiteral("Pedro Sanz"));
    }

    // The start the teacher sets and the days "Nuevo curso" opened years are the class's, read again on the next
    // opening, and place each day's evaluations and slots; a history whose only record of an opened year is the
    // one row of the earlier versions keeps that year's first day.
    void theSchoolYearIsTheClasssAndOutlivesTheProgram()
    {
        const QDateTime august24(QDate(2026, 8, 24), QTime(10, 0));
        {
            HistorialEvaluaciones history(m_path);
            QCOMPARE(history.abrir(), std::nullopt);
            QCOMPARE(history.datosCentro().inicioCurso, std::nullopt);
            // With no start set, this day belongs to the year that ends that summer.
            QCOMPARE(history.calendario().de(august24.date()), QStringLiteral("2025-2026"));
            DatosCentro datos;
            datos.inicioCurso = InicioCurso{8, 31, true};
            // The start is stored with the class's data and read back unchanged on the next
            // opening.
            QCOMPARE(history.fijarDatosCentro(datos), std::nullopt);
            // "Nuevo curso" opens the next year on this day, a week before the last Monday of
            // August; a second call opens the year after.
            QCOMPARE(history.empezarCurso({}, {}, QStringLiteral("2025-2026"), QStringLiteral("2026-2027"),
                                          QDate(2026, 8, 24)),
                     std::nullopt);
            QCOMPARE(history.empezarCurso({}, {}, QStringLiteral("2026-2027"), QStringLiteral("2027-2028"),
                                          QDate(2027, 8, 30)),
                     std::nullopt);
            QCOMPARE(history.anotar(evaluation(pupils()[0], august24, Sexo::Hombre)), std::nullopt);
        }
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        QCOMPARE(history.datosCentro().inicioCurso, (InicioCurso{8, 31, true}));
        // The latest opening decides the current year.
        QCOMPARE(history.cursoActual(), QStringLiteral("2027-2028"));
        // The year opened before the latest keeps its first day.
        QCOMPARE(history.calendario().de(august24.date()), QStringLiteral("2026-2027"));
        QCOMPARE(history.calendario().de(QDate(2026, 8, 23)), QStringLiteral("2025-2026"));
        // The day diaDelCurso gives for the year before is the eve of the day the next one was
        // opened.
        QCOMPARE(history.diaDelCurso(QStringLiteral("2025-2026")), QDate(2026, 8, 23));
        QCOMPARE(history.alumnoEn(Archivo, 1, august24.date())->curso, QStringLiteral("2026-2027"));
        // On the eve, slot 1 holds no pupil for the year then running.
        QVERIFY(!history.alumnoEn(Archivo, 1, QDate(2026, 8, 23)));

        // As an earlier version left it: the latest year alone, in curso_actual.
        {
            RawDatabase raw(m_path);
            QVERIFY(raw.run(QStringLiteral("DROP TABLE inicios_curso")));
            QVERIFY(raw.run(QStringLiteral("UPDATE curso_actual SET curso = '2026-2027', desde = '2026-08-24'")));
        }
        HistorialEvaluaciones earlier(m_path);
        QCOMPARE(earlier.abrir(), std::nullopt);
        // The single row still keeps that year's first day, and the year after follows the set
        // start, falling on the last Monday of August that year.
        QCOMPARE(earlier.calendario().de(august24.date()), QStringLiteral("2026-2027"));
        QCOMPARE(earlier.calendario().de(QDate(2027, 8, 30)), QStringLiteral("2027-2028"));
    }

    void theSchoolsIdentifierFindsThePupilUnderAnyName()
    {
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        QCOMPARE(history.anotar(evaluation(pupils()[0], March, Sexo::Hombre)), std::nullopt);
        const qint64 jose = pupilIn(history, 1);
        // The school's identifier and birth date are set for slot 1's pupil, as of June.
        QCOMPARE(history.fijarIdentidad(Archivo, 1, Jose, QStringLiteral("1234567"), QDate(2016, 5, 4), June),
                 std::nullopt);
        // Next year's class list spells him otherwise, in another grade and slot; the birth date is not given.
        const QDateTime october(QDate(2026, 10, 5), QTime(10, 0));
        // Next year, another file, slot and spelling, and no birth date: the identifier alone
        // matches.
        QCOMPARE(history.fijarIdentidad(QStringLiteral("quinto.dat"), 9, QStringLiteral("José Antonio Núñez Gil"),
                                        QStringLiteral("1234567"), QDate(), october),
                 std::nullopt);
        const auto now = history.alumnoEn(QStringLiteral("quinto.dat"), 9, october.date());
        QVERIFY(now);
        QCOMPARE(now->id, jose);
        QCOMPARE(now->nombre, QStringLiteral("José Antonio Núñez Gil"));
        QCOMPARE(now->identificador, QStringLiteral("1234567"));
        // The birth date set before stays, since an empty date does not overwrite it.
        QCOMPARE(now->nacimiento, QDate(2016, 5, 4));
        QCOMPARE(now->sexo, Sexo::Hombre);
        // One pupil throughout; the new name made no second one.
        QCOMPARE(history.alumnos().size(), 1);
    }

    void aClassListWrittenAtOnceFindsEachPupilOnce()
    {
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        // Last year José sat in fourth grade; this year Ana already has fifth grade's first slot.
        QCOMPARE(history.anotar(evaluation(pupils()[0], March, Sexo::Hombre)), std::nullopt);
        const qint64 jose = pupilIn(history, 1);
        const QString quinto = QStringLiteral("quinto.dat");
        const QDateTime october(QDate(2026, 10, 5), QTime(10, 0));
        // A pupil placed in quinto.dat's slot 1 in October, with no identifier or birth date.
        QCOMPARE(history.fijarIdentidad(quinto, 1, QStringLiteral("Ana Ruiz"), {}, {}, october), std::nullopt);
        const qint64 ana = history.alumnoEn(quinto, 1, october.date())->id;

        // One write: Luis takes Ana's slot, and further down the list Ana and José, spelt otherwise, are themselves.
        QCOMPARE(history.fijarIdentidades({{quinto, 1, QStringLiteral("Luis Gil"), {}, {}, std::nullopt},
                                           {quinto, 2, QStringLiteral("ana ruiz"), {}, {}, Sexo::Mujer},
                                           {quinto, 3, QStringLiteral("JOSE NUNEZ"), {}, {}, std::nullopt}},
                                          october),
                 std::nullopt);
        // Each slot's pupil on that October day.
        const auto at = [&](int numero) { return history.alumnoEn(quinto, numero, october.date()); };
        // Though slot 1 now holds another name, the pupil it held is found again in slot 2 under
        // the name in lower case.
        QCOMPARE(at(2)->id, ana);
        // The sex the list gives is taken.
        QCOMPARE(at(2)->sexo, Sexo::Mujer);
        QCOMPARE(at(3)->id, jose);
        // A list without a sex leaves the one known.
        QCOMPARE(at(3)->sexo, Sexo::Hombre);
        // The new name in slot 1 is a third pupil.
        QVERIFY(at(1)->id != ana && at(1)->id != jose);
        QCOMPARE(history.alumnos().size(), 3);
    }

    void twoPupilsJoinedAreOne()
    {
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        QCOMPARE(history.anotar(evaluation(pupils()[0], March, Sexo::Hombre)), std::nullopt);
        const qint64 before = pupilIn(history, 1);
        // Typed again in another slot under another name, sex not known.
        QCOMPARE(history.fijarSexo(Archivo, 8, QStringLiteral("Pepe Núñez Gil"), std::nullopt), std::nullopt);
        // An empty sex still records a pupil for slot 8, one other than slot 1's.
        const qint64 now = pupilIn(history, 8);
        QVERIFY(now != before);

        // unir(now, before) keeps now's id and moves what before had into it.
        QCOMPARE(history.unir(now, before), std::nullopt);
        QCOMPARE(history.alumnos().size(), 1);
        QCOMPARE(history.evaluacionesDe(now).size(), 1);
        // The sex known of the earlier pupil is now remembered for the joined one.
        QCOMPARE(rememberedSex(history, Archivo, 8, QStringLiteral("Pepe Núñez Gil")), Sexo::Hombre);
        // The joined pupil left the slot he sat in.
        QCOMPARE(history.alumnoEn(Archivo, 1)->id, now);
        QCOMPARE(history.alumnoEn(Archivo, 8)->id, now);
    }

    // A first-version database, with one slot's evaluations under two spellings, a slot held by
    // two pupils and a sex without any evaluation, is copied aside and upgraded on opening.
    void aFirstVersionDatabaseIsCopiedAsideAndBroughtUpToDate()
    {
        {
            RawDatabase raw(m_path);
            // Builds the first version's tables and version number.
            for (const char* sql : FirstVersion)
                QVERIFY2(raw.run(QString::fromLatin1(sql)), sql);
            // The mean goes into label19, the cell contents compares and the reference mean is
            // read from.
            const auto evaluate = [&](int numero, const char* nombre, const char* fecha, char sexo, int mean) {
                return raw.run(QStringLiteral("INSERT INTO evaluaciones (fecha, archivo, registro, nombre, edad, sexo, "
                                              "resistencia, velocidad, lagartijas, abdominales, sentadillas, label11, "
                                              "label12, label13, label19, label23, label24, label25, label26) VALUES "
                                              "('%1', 'cuarto.dat', %2, '%3', '9', '%4', '1.5', '8.5', '20', '22', "
                                              "'21', '50', '50', '50', '%5', 'B', 'B', 'B', 'B')")
                                   .arg(QLatin1String(fecha))
                                   .arg(numero)
                                   .arg(QString::fromUtf8(nombre))
                                   .arg(QLatin1Char(sexo))
                                   .arg(mean));
            };
            const auto sex = [&](int numero, const char* nombre, const char* sexo, const char* fecha) {
                return raw.run(QStringLiteral("INSERT INTO sexos VALUES ('cuarto.dat', %1, '%2', %3, '%4')")
                                   .arg(numero)
                                   .arg(QString::fromUtf8(nombre), QLatin1String(sexo), QLatin1String(fecha)));
            };
            // The same slot's pupil is stored once unaccented and once accented: the upgrade must
            // find them one pupil.
            QVERIFY(evaluate(1, "Jose Nunez", "2025-03-03T10:00:00.000", 'H', 50));
            QVERIFY(evaluate(1, "José Núñez", "2025-10-06T10:00:00.000", 'H', 67));
            QVERIFY(evaluate(2, "María Pérez", "2025-03-03T10:00:00.000", 'M', 83));
            QVERIFY(evaluate(2, "Pedro Sanz", "2025-10-06T10:00:00.000", 'H', 33));
            // The unaccented name's sex, set earlier, differs from the accented name's later one,
            // so the later one must win.
            QVERIFY(sex(1, "Jose Nunez", "'M'", "2025-03-01T09:00:00.000"));
            QVERIFY(sex(1, "José Núñez", "'H'", "2025-10-06T10:00:00.000"));
            QVERIFY(sex(2, "María Pérez", "'M'", "2025-03-03T10:00:00.000"));
            // A row with no sex, which the upgrade must keep as none.
            QVERIFY(sex(2, "Pedro Sanz", "NULL", "2025-10-07T10:00:00.000"));
            // A pupil known only by sex, with no evaluation, still becomes one of the pupils.
            QVERIFY(sex(3, "Ana Gómez", "'M'", "2025-11-01T10:00:00.000"));
        }
        const QString firstVersion = contents(m_path);
        // The data before the upgrade, to compare with the copy.
        QVERIFY(firstVersion.contains(QStringLiteral("Jose Nunez")));
        {
            HistorialEvaluaciones history(m_path);
            // value_or turns a message into a failing comparison that prints it.
            QCOMPARE(history.abrir().value_or(QString()), QString());
            // Both spellings' evaluations now belong to one pupil.
            QCOMPARE(history.evaluaciones(Archivo, 1, QStringLiteral("José Núñez")).size(), 2);
            QCOMPARE(rememberedSex(history, Archivo, 1, QStringLiteral("José Núñez")), Sexo::Hombre);
            // The pupil takes the later spelling, and the mean measured from, checked below, is
            // the earlier evaluation's 50 rather than the later 67.
            QCOMPARE(history.alumnoEn(Archivo, 1)->nombre, QStringLiteral("José Núñez"));
            // Slot 2 held María one year and Pedro the next: two pupils, each with what was theirs.
            QCOMPARE(history.alumnoEn(Archivo, 2)->nombre, QStringLiteral("Pedro Sanz"));
            QCOMPARE(rememberedSex(history, Archivo, 2, QStringLiteral("Pedro Sanz")), std::nullopt);
            QCOMPARE(history.evaluaciones(Archivo, 2, QStringLiteral("Pedro Sanz")).size(), 1);
            const auto maria = history.alumnoEn(Archivo, 2, QDate(2025, 3, 3));
            QCOMPARE(maria->nombre, QStringLiteral("María Pérez"));
            QCOMPARE(maria->sexo, Sexo::Mujer);
            QCOMPARE(history.evaluacionesDe(maria->id).size(), 1);
            QCOMPARE(rememberedSex(history, Archivo, 3, QStringLiteral("Ana Gómez")), Sexo::Mujer);
            // The two slot-1 spellings as one, the two pupils of slot 2, and the one known only by
            // sex.
            QCOMPARE(history.alumnos().size(), 4);
            // The mean "Cambio" starts from comes through.
            QCOMPARE(
                history.recuerdos(Archivo, HistorialEvaluaciones::Referencia::Anterior).value(1).promedioReferencia,
                50);
        }
        {
            RawDatabase raw(m_path);
            // The database is at the current version, with every one of the four evaluations tied
            // to a pupil.
            QCOMPARE(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), HistorialEvaluaciones::VersionEsquema);
            QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM evaluaciones WHERE alumno IS NOT NULL")).toInt(),
                     4);
        }
        // The copy is the first version as it was, and one copy is enough.
        const QString copy = HistorialEvaluaciones::copiaVersion1(m_path);
        QCOMPARE(contents(copy), firstVersion);
        // The copy is readable by the teacher alone, whatever the umask.
        QCOMPARE(modeOf(copy), 0600);
        HistorialEvaluaciones again(m_path);
        QCOMPARE(again.abrir(), std::nullopt);
        // Reopening makes no second copy: one file matches "*copia*".
        QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral("*copia*")}, QDir::Files),
                 QStringList{QFileInfo(copy).fileName()});
    }

    // On a full disk the first version cannot be copied, so the opening fails and leaves the
    // database as it was.
    void aFirstVersionThatCannotBeCopiedStaysAsItWas()
    {
        if (!SmallDisk::possible())
            QSKIP(SmallDisk::skipReason());
        // A small disk of 256 × 1024 bytes at the test's folder.
        SmallDisk disk(m_dir->path(), 256 * 1024);
        QVERIFY(disk.mounted());
        {
            RawDatabase raw(m_path);
            // Without a log, so the first version's whole database is the file.
            QVERIFY(raw.run(QStringLiteral("PRAGMA journal_mode = DELETE")));
            for (const char* sql : FirstVersion)
                QVERIFY2(raw.run(QString::fromLatin1(sql)), sql);
            QVERIFY(raw.run(QStringLiteral("INSERT INTO sexos VALUES ('cuarto.dat', 1, 'José Núñez', 'H', "
                                           "'2025-10-06T10:00:00.000')")));
        }
        const QString before = contents(m_path);
        // The disk is filled before opening, so no copy can be made.
        QVERIFY(disk.fill(0));
        {
            HistorialEvaluaciones history(m_path);
            const std::optional<QString> message = history.abrir();
            QVERIFY(message);
            QVERIFY2(message->contains(QStringLiteral("no queda espacio en el disco")), qPrintable(*message));
            QVERIFY(!history.disponible());
        }
        // The failed upgrade leaves the data as it was, and no copy behind.
        QCOMPARE(contents(m_path), before);
        QVERIFY(!QFileInfo::exists(HistorialEvaluaciones::copiaVersion1(m_path)));
        // With room, the next opening makes the copy and brings the database up to date.
        QVERIFY(disk.empty());
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        QCOMPARE(rememberedSex(history, Archivo, 1, QStringLiteral("José Núñez")), Sexo::Hombre);
        // The copy made later holds the data from before either opening.
        QCOMPARE(contents(HistorialEvaluaciones::copiaVersion1(m_path)), before);
    }

    void aLockHeldByAnotherProgramKeepsTheWritesUntilItGoes()
    {
        HistorialEvaluaciones history(m_path);
        QCOMPARE(history.abrir(), std::nullopt);
        // A lock on the database from another connection, held until released.
        HeldDatabaseLock lock(m_path);
        QVERIFY2(lock.held(), qPrintable(lock.reason()));

        for (int day = 0; day < 3; ++day) {
            QElapsedTimer clock;
            clock.start();
            // Each day's test differs, so none is kept as a repeat of another.
            const std::optional<QString> message =
                history.anotar(test(pupils()[0], day, June.addDays(day), Sexo::Hombre));
            // A bound, generous beside the wait for the lock; never the seconds another program may hold it.
            QVERIFY2(clock.elapsed() < 200, qPrintable(QString::number(clock.elapsed())));
            // Each write fails, yet is kept: the pending count goes from 1 to 3.
            QVERIFY(message);
            QVERIFY2(message->contains(QStringLiteral("otro programa lo tiene bloqueado")), qPrintable(*message));
            // The message gives the cause without naming the program.
            QVERIFY2(!message->contains(QStringLiteral("KEVRA1")), qPrintable(*message));
            QCOMPARE(history.causa(), HistorialEvaluaciones::Causa::Bloqueo);
            QCOMPARE(history.evaluacionesPendientes(), day + 1);
        }
        // Setting the sex fails as well and is kept, but evaluacionesPendientes counts only
        // evaluations.
        QVERIFY(history.fijarSexo(Archivo, 1, Jose, Sexo::Mujer));
        QCOMPARE(history.evaluacionesPendientes(), 3);
        // Nothing pending reads back before it is written.
        QCOMPARE(history.evaluaciones(Archivo, 1, Jose).size(), 0);

        QVERIFY(lock.release());
        // With the lock gone, the kept writes go in, in the order they were made.
        QCOMPARE(history.escribirPendientes(), std::nullopt);
        QVERIFY(!history.hayPendientes());
        QCOMPARE(history.causa(), HistorialEvaluaciones::Causa::Ninguna);
        const QList<HistorialEvaluaciones::Evaluacion> rows = history.evaluaciones(Archivo, 1, Jose);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.back().fecha, June.addDays(2));
        // Kept in order: the sex set after the evaluations is the one remembered.
        QCOMPARE(rememberedSex(history, Archivo, 1, Jose), Sexo::Mujer);
    }

    void sqliteFailuresAreToldInPlainSpanish_data()
    {
        QTest::addColumn<QString>("code"); // SQLite's result code as Qt gives it, extended or primary
        QTest::addColumn<QString>("sqliteText");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("cause");
        using C = HistorialEvaluaciones::Causa;
        QTest::newRow("busy") << "5"
                              << "database is locked" << 0 << "otro programa lo tiene bloqueado en este momento"
                              << int(C::Bloqueo);
        QTest::newRow("locked table") << "6"
                                      << "database table is locked" << 0
                                      << "otro programa lo tiene bloqueado en este momento" << int(C::Bloqueo);
        QTest::newRow("full") << "13"
                              << "database or disk is full" << 0 << "no queda espacio en el disco"
                              << int(C::DiscoLleno);
        // 778 and 4874 are extended I/O codes, 3 × 256 + 10 and 19 × 256 + 10, so their primary
        // code is 10; with ENOSPC they count as a full disk.
        QTest::newRow("write error on a full disk")
            << "778"
            << "disk I/O error" << ENOSPC << "no queda espacio en el disco" << int(C::DiscoLleno);
        QTest::newRow("shared memory on a full disk")
            << "4874"
            << "disk I/O error" << ENOSPC << "no queda espacio en el disco" << int(C::DiscoLleno);
        QTest::newRow("i/o error with errno")
            << "10"
            << "disk I/O error" << EIO << "error de entrada/salida del disco" << int(C::Otra);
        // With no system error to explain it, SQLite's own text and code are quoted.
        QTest::newRow("i/o error without errno")
            << "10"
            << "disk I/O error" << 0 << "SQLite respondió «disk I/O error» (código 10)" << int(C::Otra);
        QTest::newRow("read-only") << "8"
                                   << "attempt to write a readonly database" << 0 << "no se permite escribir en él"
                                   << int(C::Otra);
        QTest::newRow("cannot open, permission")
            << "14"
            << "unable to open database file" << EACCES << "permiso denegado" << int(C::Otra);
        // A damaged database keeps SQLite's words but has a cause of its own, Danado.
        QTest::newRow("damaged") << "11"
                                 << "database disk image is malformed" << 0
                                 << "SQLite respondió «database disk image is malformed» (código 11)" << int(C::Danado);
        QTest::newRow("no code, driver's text")
            << ""
            << "" << 0 << "SQLite respondió «Unable to begin transaction»" << int(C::Otra);
    }

    // motivo and causaDe read the error alone, with no database open.
    void sqliteFailuresAreToldInPlainSpanish()
    {
        QFETCH(QString, code);
        QFETCH(QString, sqliteText);
        QFETCH(int, systemError);
        QFETCH(QString, reason);
        QFETCH(int, cause);
        // Only a driver text, as when no SQLite code is given; it is quoted without a code.
        const QString driverText = code.isEmpty() ? QStringLiteral("Unable to begin transaction") : QString();
        // QSqlError's arguments: driver text, database text, type and native code.
        const QSqlError error(driverText, sqliteText, QSqlError::StatementError, code);
        QCOMPARE(HistorialEvaluaciones::motivo(error, systemError), reason);
        QCOMPARE(int(HistorialEvaluaciones::causaDe(error, systemError)), cause);
        // No reason names the program.
        QVERIFY(!HistorialEvaluaciones::motivo(error, systemError).contains(QStringLiteral("KEVRA1")));
    }

    void aFullDiskIsToldAsAFullDiskWhenOpeningAndTheWritesWaitForRoom()
    {
        if (!SmallDisk::possible())
            QSKIP(SmallDisk::skipReason());
        // Room, once emptied, for the new database, its log and the pupil an evaluation adds.
        SmallDisk disk(m_dir->path(), 128 * 1024);
        QVERIFY(disk.mounted());
        // The disk is full before the database exists, so opening fails.
        QVERIFY(disk.fill(0));
        HistorialEvaluaciones history(m_path);
        const std::optional<QString> message = history.abrir();
        QVERIFY(message);
        QVERIFY2(message->contains(QStringLiteral("no queda espacio en el disco")), qPrintable(*message));
        QCOMPARE(history.causa(), HistorialEvaluaciones::Causa::DiscoLleno);
        // The write fails and is kept.
        QVERIFY(history.anotar(evaluation(pupils()[0], June, Sexo::Hombre)));
        QCOMPARE(history.evaluacionesPendientes(), 1);

        // Room again: the next write opens the history and stores both evaluations.
        QVERIFY(disk.empty());
        // The next write opens the history itself and stores the kept evaluation too.
        QCOMPARE(history.anotar(test(pupils()[0], 1, June.addDays(1), Sexo::Hombre)), std::nullopt);
        QVERIFY(history.disponible());
        QVERIFY(!history.hayPendientes());
        QCOMPARE(history.evaluaciones(Archivo, 1, Jose).size(), 2);
    }

    void aNetworkFolderKeepsARollbackJournal_data()
    {
        QTest::addColumn<long>("type"); // statfs's f_type as the seam reports it
        QTest::addColumn<QString>("journal");
        QTest::newRow("ext4") << 0xEF53L << "wal";
        QTest::newRow("tmpfs") << 0x01021994L << "wal";
        // A type the probe cannot tell, -1, keeps writing ahead of a log.
        QTest::newRow("unknown") << -1L << "wal";
        // Network file systems get a rollback journal, which SQLite deletes at the end of each
        // transaction.
        QTest::newRow("NFS") << 0x6969L << "delete";
        QTest::newRow("SMB") << 0x517BL << "delete";
        QTest::newRow("CIFS") << 0xFF534D42L << "delete";
        QTest::newRow("SMB2") << 0xFE534D42L << "delete";
    }

    void aNetworkFolderKeepsARollbackJournal()
    {
        QFETCH(long, type);
        QFETCH(QString, journal);
        QString asked;
        // setProbe makes FileSystemType answer with the row's type and record the folder it was
        // asked about.
        FileSystemType::setProbe([&](const QString& folder) {
            asked = folder;
            return type;
        });
        // Restores the system's probe when the test function returns, even when a failed QCOMPARE
        // returns early.
        const std::unique_ptr<void, void (*)(void*)> systemAgain(this, [](void*) { FileSystemType::setProbe({}); });
        {
            HistorialEvaluaciones history(m_path);
            QCOMPARE(history.abrir(), std::nullopt);
            // modoDiario reports the chosen mode before anything is written.
            QCOMPARE(history.modoDiario(), journal);
            QCOMPARE(history.anotar(evaluation(pupils()[0], June, Sexo::Hombre)), std::nullopt);
        }
        // The folder asked about is the database's, compared canonically since the temporary path
        // may pass through links.
        QCOMPARE(QDir(asked).canonicalPath(), QDir(m_dir->path()).canonicalPath());
        RawDatabase raw(m_path);
        // Another connection sees the same journal mode in the file.
        QCOMPARE(raw.value(QStringLiteral("PRAGMA journal_mode")).toString(), journal);
        QCOMPARE(raw.value(QStringLiteral("SELECT count(*) FROM evaluaciones")).toInt(), 1);
    }

private:
    // Remade for each test by init.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // Taken once in initTestCase and kept for the damaged-file rows.
    QByteArray m_sqliteHeader;
};

QTEST_GUILESS_MAIN(HistorialEvaluacionesTest)
#include "tst_historial_evaluaciones.moc"
