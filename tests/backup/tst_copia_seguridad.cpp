// A class's data copied into one file and restored from it, in a working folder of real grade files, a real SQLite
// history held open as the program holds it, and archived years; a second process holds a grade's lock.
#include "backup/CopiaSeguridad.h"
#include "backup/ZipContainer.h"
#include "records/ArchivoGrado.h"
#include "records/GradeFileLock.h"
#include "records/Windows1252.h"
#include "tests/support/GradeFileBytes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

// Passing this flag and a folder makes main run holdGrade instead of the tests;
// refusedWhileAnotherCopyHoldsAGrade starts this same executable that way to get a second process
// that holds a lock.
const QString HoldGrade = QStringLiteral("--hold-grade");
// copyPath puts this file in the temporary directory beside "datos", not inside it, so the copy is
// never one of the files it copies or one that snapshot reads.
const QString Copy = QStringLiteral("copia.kevra1");
// The wrong password in the refusal table differs from this one by a single character.
const QString Password = QStringLiteral("recreo de las 11");

// The second copy of the program: holds TERCERO.dat's lock in the folder given until a line comes on its input.
int holdGrade(const QString& folder)
{
    // The lock object stays in scope until the function returns, so the grade stays locked while
    // the process waits for its input.
    GradeFileLock lock(QDir(folder).filePath(QStringLiteral("TERCERO.dat")));
    // On any outcome but Locked the process exits with 1 without printing "held", so the parent's
    // wait for a line fails instead of restoring while nothing is held.
    if (lock.acquire() != GradeFileLock::Outcome::Locked)
        return 1;
    // std::endl flushes, so "held" reaches the pipe while this process is still blocked below; the
    // parent waits for this line before it snapshots anything.
    std::cout << "held" << std::endl;
    std::string line;
    // Blocks until the parent writes a newline, which is the signal to let the grade go.
    std::getline(std::cin, line);
    return 0;
}

// A pupil's name no other text of a class's data holds, so that finding it in a file means a pupil is readable.
QString pupilName(int grado, int numero)
{
    // The grade and the number make each of the 180 names distinct; for example, grade 4, pupil 17
    // ends in "4-17", which is the one the sealed copy is searched for.
    return QStringLiteral("Zubizarreta Núñez, Íñigo %1-%2").arg(grado).arg(numero);
}

// A full grade file: 30 pupils with their results, then blank records.
QByteArray gradeBytes(int grado, const QString& resistencia)
{
    // Value-initialised, so every slot after the 30 filled ones stays a blank record.
    TablaRegistros tabla{};
    // Pupil numero goes to slot numero - 1. The second text is 6 + grado ("10" for grade 4), and
    // the third is the value that changeEverything rewrites from "7:42" to "6:01".
    for (int numero = 1; numero <= 30; ++numero)
        tabla[std::size_t(numero - 1)] = RegistroAlumno::desdeTextos(
            {pupilName(grado, numero), QString::number(6 + grado), resistencia, QStringLiteral("9.87"),
             QStringLiteral("31"), QStringLiteral("17"), QStringLiteral("44")});
    return ArchivoGrado::bytesDe(tabla);
}

// grado counts from 1, so it indexes ArchivosGrado at grado - 1.
QString gradePath(const QDir& folder, int grado)
{
    return folder.filePath(QLatin1String(CopiaSeguridad::ArchivosGrado[std::size_t(grado - 1)]));
}

// Ordering by identifier makes two snapshots of the same rows compare equal. A failed query
// returns its error text as the only row, so it cannot pass as an empty history.
QStringList rows(const QSqlDatabase& database)
{
    QStringList found;
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("SELECT identificador, resultado FROM alumnos ORDER BY identificador")))
        return {query.lastError().text()};
    while (query.next())
        found.append(query.value(0).toString() + u'=' + query.value(1).toString());
    return found;
}

// What a step had to say: empty when it went well, so that a failure shows its message.
QString said(const std::optional<QString>& message)
{
    // Success (nullopt) becomes an empty string, so QCOMPARE against QString() passes, and a
    // failure prints its message.
    return message.value_or(QString());
}

// The first part of the data that differs between two snapshots, with what it holds in each; empty when none does.
QString difference(const QMap<QString, QByteArray>& one, const QMap<QString, QByteArray>& other)
{
    // Only the keys of one are walked, and a key that other lacks compares against an empty array.
    // This is enough because every snapshot has the same key set.
    for (auto it = one.begin(); it != one.end(); ++it)
        if (other.value(it.key()) != it.value())
            return it.key() + QStringLiteral(": ") + QString::fromLatin1(it.value().left(300)) + QStringLiteral(" / ") +
                   QString::fromLatin1(other.value(it.key()).left(300));
    return {};
}

// Returns the permission bits, including setuid, setgid and sticky (07777). It returns -1 when
// stat fails, so a missing file never matches an expected mode such as 0600.
int mode(const QString& path)
{
    struct stat info;
    // For example, a file created as rw-r--r-- gives 0644.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// A working folder of a class's data: six full grades, the history open in write-ahead mode as the program keeps it,
// and an archived year.
class ClassData
{
public:
    // Each step is chained through m_ok, so the first failure skips the rest and isValid reports
    // it.
    ClassData()
    {
        // The class data lives in a "datos" subfolder, which leaves room beside it for the copy
        // file.
        m_ok = m_temporary.isValid() && QDir(m_temporary.path()).mkdir(QStringLiteral("datos"));
        for (int grado = 1; grado <= 6; ++grado)
            m_ok = m_ok && writeFile(gradePath(folder(), grado), gradeBytes(grado, QStringLiteral("7:42")));
        // The archived year is a grade-4 table with "8:05", so its bytes differ from the live
        // fourth grade's "7:42".
        m_ok = m_ok && QDir(path()).mkpath(QStringLiteral("Cursos/2025-2026")) &&
               writeFile(archivePath(), gradeBytes(4, QStringLiteral("8:05"))) && writeFile(photosPath(), photos());
        // The connection is named after the folder path, which is unique to this temporary
        // directory, so each ClassData has its own connection.
        m_database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), path());
        m_database.setDatabaseName(folder().filePath(QStringLiteral("kevra1.sqlite")));
        // The database stays open for the object's whole life, as the program keeps it, so copies
        // are made while it is in use.
        m_ok = m_ok && m_database.open();
        QSqlQuery query(m_database);
        // In write-ahead mode, recent rows can still sit in the -wal file beside the database.
        // Restores are therefore checked through the rows, not only through the database file's
        // bytes.
        m_ok = m_ok && query.exec(QStringLiteral("PRAGMA journal_mode=WAL")) &&
               query.exec(QStringLiteral("CREATE TABLE alumnos (identificador TEXT, resultado TEXT)"));
        // This inserts 200 rows, ALU-4701-QX to ALU-4900-QX. For i = 11 the identifier is
        // ALU-4711-QX, and for i = 57 the result is "resultado 57 s"; the sealed-copy test
        // searches for both.
        for (int i = 1; i <= 200; ++i)
            m_ok =
                m_ok &&
                query.exec(
                    QStringLiteral("INSERT INTO alumnos VALUES ('ALU-%1-QX', 'resultado %2 s')").arg(4700 + i).arg(i));
    }
    // The handle is closed and then dropped before removeDatabase, because Qt warns about removing
    // a connection that a QSqlDatabase still refers to.
    ~ClassData()
    {
        // Members are destroyed in reverse order, so the database handle goes before m_temporary
        // deletes the folder it sits in.
        m_database.close();
        m_database = {};
        QSqlDatabase::removeDatabase(path());
    }

    bool isValid() const { return m_ok; }
    // The path is computed each time, so it is the same value the connection was named with.
    QString path() const { return m_temporary.path() + QStringLiteral("/datos"); }
    QDir folder() const { return QDir(path()); }
    // The restore tests check that this file, and the two folders above it, come back private.
    QString archivePath() const { return folder().filePath(QStringLiteral("Cursos/2025-2026/cuarto.dat")); }
    // An archived file that does not compress, so that a sealed copy spans several chunks of its cipher.
    QString photosPath() const { return folder().filePath(QStringLiteral("Cursos/2025-2026/fotos.bin")); }
    // The fixed seed gives the same bytes on every run, so snapshots before and after a restore
    // can be compared byte for byte.
    static QByteArray photos()
    {
        QByteArray bytes(200'000, Qt::Uninitialized);
        QRandomGenerator generator(23);
        for (char& byte : bytes)
            byte = char(generator.bounded(256));
        return bytes;
    }
    // The file sits outside path(), as with Copy.
    QString copyPath() const { return m_temporary.filePath(Copy); }
    QSqlDatabase& database() { return m_database; }

    // Every file of the folder with its bytes, the history as its rows.
    QMap<QString, QByteArray> snapshot()
    {
        // Keys are full file paths plus two fixed keys, "history" and "listing". Every snapshot
        // has the same key set, which is what difference relies on.
        QMap<QString, QByteArray> files;
        for (int grado = 1; grado <= 6; ++grado)
            files.insert(gradePath(folder(), grado), fileBytes(gradePath(folder(), grado)));
        files.insert(archivePath(), fileBytes(archivePath()));
        files.insert(photosPath(), fileBytes(photosPath()));
        files.insert(QStringLiteral("history"), rows(m_database).join(u'\n').toUtf8());
        // The folder's listing joined by newlines, so a file added to the folder also counts as a
        // difference; roundTrip removes the one expected extra name from it.
        files.insert(QStringLiteral("listing"), listing(path()).join(u'\n').toUtf8());
        return files;
    }

    // Everything changed as a later day's work would change it.
    bool changeEverything()
    {
        // Every grade gets "6:01", the archive becomes "otro", every history row changes and one
        // row is added. The photos stay as they were.
        bool ok = true;
        for (int grado = 1; grado <= 6; ++grado)
            ok = ok && writeFile(gradePath(folder(), grado), gradeBytes(grado, QStringLiteral("6:01")));
        QSqlQuery query(m_database);
        return ok && writeFile(archivePath(), QByteArray("otro")) &&
               query.exec(QStringLiteral("UPDATE alumnos SET resultado = 'cambiado'")) &&
               query.exec(QStringLiteral("INSERT INTO alumnos VALUES ('ALU-9999-QX', 'nuevo')"));
    }

private:
    // Declared before m_database, so it is destroyed last.
    QTemporaryDir m_temporary;
    QSqlDatabase m_database;
    bool m_ok = false;
};

} // namespace

class CopiaSeguridadTest : public QObject
{
    Q_OBJECT

private slots:
    // With umask 022, files created without an explicit mode would come out 0644 and folders 0755.
    // The 0600 and 0700 checks therefore show modes that the code sets itself. The suggested name
    // writes the day in year-month-day order.
    void initTestCase()
    {
        ::umask(022);
        QCOMPARE(CopiaSeguridad::nombreSugerido(QDate(2026, 12, 13)), QStringLiteral("KEVRA1 copia 2026-12-13.kevra1"));
    }

    // An empty password gives a plain zip; Password gives a sealed copy.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("plain zip") << QString();
        QTest::newRow("with a password") << Password;
    }

    void roundTrip()
    {
        QFETCH(QString, password);
        ClassData data;
        QVERIFY(data.isValid());
        QFile::setPermissions(data.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QMap<QString, QByteArray> before = data.snapshot();

        // The copy is made first, then the data changes, so the restore has to bring back every
        // part of the snapshot.
        QCOMPARE(said(CopiaSeguridad::crear(data.path(), data.copyPath(), password)), QString());
        // The copy is 0600 even though umask 022 would allow 0644.
        QCOMPARE(mode(data.copyPath()), 0600);
        QVERIFY(data.changeEverything());
        const QMap<QString, QByteArray> changed = data.snapshot();
        // If changeEverything changed nothing that a snapshot sees, the restore comparison below
        // would prove nothing.
        QVERIFY(changed != before);

        CopiaSeguridad::Contenido contenido;
        // leer fills contenido. The stored time must be within 600 seconds of now, and the version
        // must be the one the build defines.
        QCOMPARE(said(CopiaSeguridad::leer(data.copyPath(), password, contenido)), QString());
        QVERIFY(qAbs(contenido.fecha.secsTo(QDateTime::currentDateTime())) < 600);
        QCOMPARE(contenido.version, QStringLiteral(KEVRA1_VERSION_FOR_TESTS));
        QCOMPARE(contenido.grados.size(), 6);
        for (int grado = 1; grado <= 6; ++grado) {
            // The entries are in grade order, and each has the 30 pupils that gradeBytes filled.
            QCOMPARE(contenido.grados[grado - 1].grado, grado);
            QCOMPARE(contenido.grados[grado - 1].alumnos, 30);
        }
        QVERIFY(contenido.historial);
        QCOMPARE(contenido.cursos, QStringList{QStringLiteral("2025-2026")});

        // The restored folder is compared with the state before the change, not with the changed
        // state.
        QCOMPARE(said(CopiaSeguridad::restaurar(contenido, data.path())), QString());
        QMap<QString, QByteArray> after = data.snapshot();
        // The one name more is the folder of earlier copies, looked at below.
        after[QStringLiteral("listing")].replace("Copias anteriores\n", "");
        QCOMPARE(difference(after, before), QString());

        // The data restore replaced is kept, in a private folder beside the grade files, as a copy of its own.
        const QDir earlier(data.folder().filePath(QStringLiteral("Copias anteriores")));
        // The earlier-copies folder is 0700, and the one copy it holds is 0600.
        QCOMPARE(mode(earlier.path()), 0700);
        const QStringList kept = earlier.entryList(QDir::Files);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(mode(earlier.filePath(kept[0])), 0600);
        CopiaSeguridad::Contenido previous;
        // The kept copy opens without a password even when the copy restored from was sealed.
        QCOMPARE(said(CopiaSeguridad::leer(earlier.filePath(kept[0]), {}, previous)), QString());
        // The kept copy's cuarto.dat must equal the changed fourth grade, which is the data the
        // restore overwrote.
        for (const auto& archivo : previous.archivos)
            if (archivo.nombre == u"cuarto.dat")
                QCOMPARE(archivo.bytes, changed.value(gradePath(data.folder(), 4)));
    }

    // A restore into a folder that lost its archive and a grade makes them private to the teacher.
    void restoredFilesArePrivate()
    {
        ClassData data;
        QVERIFY(data.isValid());
        QCOMPARE(said(CopiaSeguridad::crear(data.path(), data.copyPath(), {})), QString());
        // The archived year and grade 2 are deleted, and grade 1 is loosened to 0644, before
        // restoring.
        QVERIFY(QDir(data.folder().filePath(QStringLiteral("Cursos"))).removeRecursively());
        QVERIFY(QFile::remove(gradePath(data.folder(), 2)));
        QVERIFY(QFile::setPermissions(gradePath(data.folder(), 1), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                       QFileDevice::ReadGroup |
                                                                       QFileDevice::ReadOther));

        CopiaSeguridad::Contenido contenido;
        QCOMPARE(said(CopiaSeguridad::leer(data.copyPath(), {}, contenido)), QString());
        QCOMPARE(said(CopiaSeguridad::restaurar(contenido, data.path())), QString());
        // Grade 2 is recreated with its original bytes at 0600. Grade 1 already existed and keeps
        // 0644, and the recreated folders and archive come back 0700 and 0600.
        QCOMPARE(fileBytes(gradePath(data.folder(), 2)), gradeBytes(2, QStringLiteral("7:42")));
        QCOMPARE(mode(gradePath(data.folder(), 2)), 0600);
        QCOMPARE(mode(gradePath(data.folder(), 1)), 0644);
        QCOMPARE(mode(data.folder().filePath(QStringLiteral("Cursos"))), 0700);
        QCOMPARE(mode(data.folder().filePath(QStringLiteral("Cursos/2025-2026"))), 0700);
        QCOMPARE(mode(data.archivePath()), 0600);
    }

    // Ten earlier copies are dated days 10 to 19. Even days say "restaurar" and odd days say
    // "importar", so day 10 is a restaurar and day 11 an importar. The restore adds an eleventh
    // copy, and the oldest, day 10, is the one dropped.
    void onlyTheLastTenEarlierCopiesStay()
    {
        ClassData data;
        QVERIFY(data.isValid());
        const QDir earlier(data.folder().filePath(QStringLiteral("Copias anteriores")));
        // mkpath(".") creates the earlier-copies folder itself.
        QVERIFY(earlier.mkpath(QStringLiteral(".")));
        // Copies made before an import and before a restore go by their date, whatever made them.
        for (int day = 10; day < 20; ++day)
            QVERIFY(writeFile(earlier.filePath(QStringLiteral("KEVRA1 antes de %1 2020-01-%2 10.00.00.000.kevra1")
                                                   .arg(day % 2 ? "importar" : "restaurar")
                                                   .arg(day)),
                              "old"));
        QCOMPARE(said(CopiaSeguridad::crear(data.path(), data.copyPath(), {})), QString());
        CopiaSeguridad::Contenido contenido;
        QCOMPARE(said(CopiaSeguridad::leer(data.copyPath(), {}, contenido)), QString());
        QCOMPARE(said(CopiaSeguridad::restaurar(contenido, data.path())), QString());

        // After the restore, ten copies remain.
        const QStringList kept = earlier.entryList(QDir::Files, QDir::Name);
        QCOMPARE(kept.size(), 10);
        QVERIFY(!kept.contains(QStringLiteral("KEVRA1 antes de restaurar 2020-01-10 10.00.00.000.kevra1")));
        QVERIFY(kept.contains(QStringLiteral("KEVRA1 antes de importar 2020-01-11 10.00.00.000.kevra1")));
    }

    void nothingOfAPupilIsReadableWithAPassword()
    {
        ClassData data;
        QVERIFY(data.isValid());
        QCOMPARE(said(CopiaSeguridad::crear(data.path(), data.copyPath(), Password)), QString());
        const QByteArray sealed = fileBytes(data.copyPath());
        // The pupil's name is searched for in UTF-8 and in Windows-1252, along with the surname in
        // both cases, a history identifier and result, a grade value, the SQLite file header, an
        // entry name and the year folder.
        const QList<QByteArray> secrets{pupilName(4, 17).toUtf8(),
                                        Windows1252::encode(pupilName(4, 17)),
                                        "Zubizarreta",
                                        "ZUBIZARRETA",
                                        "ALU-4711-QX",
                                        "resultado 57 s",
                                        "7:42",
                                        "9.87",
                                        "SQLite format 3",
                                        "cuarto.dat",
                                        "2025-2026"};
        // On failure, each message names the text that was found.
        for (const QByteArray& secret : secrets)
            QVERIFY2(!sealed.contains(secret), secret.constData());
        // The same data without a password shows the names of its files: the search above does find what is there.
        QCOMPARE(said(CopiaSeguridad::crear(data.path(), data.copyPath(), {})), QString());
        // The second crear overwrites the same copy path without a password.
        QVERIFY(fileBytes(data.copyPath()).contains("cuarto.dat"));
    }

    // The data table: madeWith and readWith are the passwords used to create and read; where and
    // message are used as the column comment above says.
    void refusedCopiesChangeNothing_data()
    {
        QTest::addColumn<QString>("madeWith");
        QTest::addColumn<QString>("readWith");
        // What is done to the copy's bytes: a byte changed at an offset (from the end when negative), or the file cut
        // there; a file of the zip changed, added or renamed, and the zip made again.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("where");
        QTest::addColumn<QString>("message");

        // A refusal only has to contain each of these fragments.
        const QString wrong = QStringLiteral("La contraseña no es la de esta copia");
        const QString damaged = QStringLiteral("La copia está dañada");
        const QString notACopy = QStringLiteral("no es una copia de seguridad de KEVRA1, o está dañado");
        // sealed means made with Password; plain (below) means made with an empty one.
        const QString sealed = Password;
        QTest::newRow("wrong password") << sealed << "recreo de las 12"
                                        << "" << 0 << wrong;
        // With no password, the refusal must say that the copy is password-protected.
        QTest::newRow("no password") << sealed << ""
                                     << "" << 0 << "protegida con una contraseña";
        // Offsets count from the start of the copy file; negative ones count back from its end.
        QTest::newRow("sealed, a byte of its salt") << sealed << sealed << "byte" << 40 << wrong;
        QTest::newRow("sealed, a byte of its cost") << sealed << sealed << "byte" << 30 << damaged;
        QTest::newRow("sealed, its first chunk") << sealed << sealed << "byte" << 100 << wrong;
        QTest::newRow("sealed, its last byte") << sealed << sealed << "byte" << -1 << damaged;
        QTest::newRow("sealed, cut short") << sealed << sealed << "cut" << -10 << damaged;
        QTest::newRow("sealed, cut after a chunk") << sealed << sealed << "cut" << 72 + 65536 + 17 << damaged;
        const QString plain;
        // The plain rows damage a zip made without a password.
        QTest::newRow("zip, a byte of a file") << plain << plain << "byte" << -100000 << notACopy;
        QTest::newRow("zip, cut short") << plain << plain << "cut" << -30 << notACopy;
        // The zip is rebuilt around a changed TERCERO.dat, so the archive itself is well formed
        // and the refusal must name that file as not matching what was stored.
        QTest::newRow("zip, a file not as listed")
            << plain << plain << "repacked" << 0 << "«TERCERO.dat» no es como se guardó";
        QTest::newRow("zip, an unlisted file") << plain << plain << "added" << 0 << notACopy;
        // Both the manifest's path and the entry's name are rewritten to the same path that leaves
        // the folder, so they still agree with each other.
        QTest::newRow("zip, a file out of the folder") << plain << plain << "escaping" << 0 << notACopy;
    }

    void refusedCopiesChangeNothing()
    {
        QFETCH(QString, madeWith);
        QFETCH(QString, readWith);
        QFETCH(QString, damage);
        QFETCH(int, where);
        QFETCH(QString, message);
        ClassData data;
        QVERIFY(data.isValid());
        QCOMPARE(said(CopiaSeguridad::crear(data.path(), data.copyPath(), madeWith)), QString());
        QByteArray bytes = fileBytes(data.copyPath());
        // A negative where counts from the end; for example, where = -1 on a 1,000-byte file gives
        // 999. The QVERIFY keeps a large positive offset inside the file.
        const qsizetype at = where < 0 ? bytes.size() + where : where;
        QVERIFY(at < bytes.size());
        if (damage == u"byte") {
            // XOR with 0x20 always changes the byte, whatever it held.
            bytes[at] = char(bytes[at] ^ 0x20);
        } else if (damage == u"cut") {
            bytes.truncate(at);
        } else if (!damage.isEmpty()) {
            // Unpacks the zip with a limit of 1 << 30 bytes so that entries can be edited and
            // packed again.
            std::optional<QList<ZipContainer::Entry>> entries = ZipContainer::unpack(bytes, 1 << 30);
            QVERIFY(entries);
            for (ZipContainer::Entry& entry : *entries)
                if (damage == u"repacked" && entry.name == u"TERCERO.dat")
                    entry.bytes[100] = 'X';
                else if (damage == u"escaping" && entry.name == u"manifiesto.json")
                    entry.bytes.replace("Cursos/2025-2026/cuarto.dat", "Cursos/../../cuarto.dat");
                else if (damage == u"escaping" && entry.name == u"Cursos/2025-2026/cuarto.dat")
                    entry.name = QStringLiteral("Cursos/../../cuarto.dat");
            if (damage == u"added")
                entries->append({QStringLiteral("SEXTO.dat.extra"), "x"});
            const std::optional<QByteArray> repacked = ZipContainer::pack(*entries);
            QVERIFY(repacked);
            bytes = *repacked;
        }
        // The damaged bytes overwrite the copy. Then the data changes, so a refusal that wrote
        // anything would show up against this snapshot.
        QVERIFY(writeFile(data.copyPath(), bytes));
        QVERIFY(data.changeEverything());
        const QMap<QString, QByteArray> before = data.snapshot();

        CopiaSeguridad::Contenido contenido;
        const std::optional<QString> refusal = CopiaSeguridad::leer(data.copyPath(), readWith, contenido);
        QVERIFY(refusal);
        QVERIFY2(refusal->contains(message), qPrintable(*refusal));
        // A refused copy leaves contenido without files.
        QVERIFY(contenido.archivos.isEmpty());
        QCOMPARE(difference(data.snapshot(), before), QString());
    }

    // The copy is read before the holder starts, and the data is changed so that a restore that
    // went ahead would show in the snapshot.
    void refusedWhileAnotherCopyHoldsAGrade()
    {
        ClassData data;
        QVERIFY(data.isValid());
        QCOMPARE(said(CopiaSeguridad::crear(data.path(), data.copyPath(), {})), QString());
        CopiaSeguridad::Contenido contenido;
        QCOMPARE(said(CopiaSeguridad::leer(data.copyPath(), {}, contenido)), QString());
        QVERIFY(data.changeEverything());

        QProcess holder;
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The child gets the flag and the folder; its standard error goes straight to the test's
        // output.
        holder.start(QCoreApplication::applicationFilePath(), {HoldGrade, data.path()});
        QVERIFY(holder.waitForStarted());
        // Waits up to 30 seconds at a time until a whole line has arrived.
        while (!holder.canReadLine())
            QVERIFY(holder.waitForReadyRead(30'000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));
        // The snapshot is taken only once the child has the lock.
        const QMap<QString, QByteArray> before = data.snapshot();

        const std::optional<QString> refusal = CopiaSeguridad::restaurar(contenido, data.path());
        QVERIFY(refusal);
        // The refusal names the grade and the holder's process id.
        QVERIFY2(refusal->contains(QStringLiteral("TERCER GRADO")), qPrintable(*refusal));
        QVERIFY2(refusal->contains(QString::number(holder.processId())), qPrintable(*refusal));
        QCOMPARE(difference(data.snapshot(), before), QString());

        // The newline ends holdGrade's getline; the child must then exit with 0.
        holder.write("\n");
        QVERIFY(holder.waitForFinished(30'000));
        QCOMPARE(holder.exitCode(), 0);
        // Once the other copy has let the grade go, the same copy restores.
        QCOMPARE(said(CopiaSeguridad::restaurar(contenido, data.path())), QString());
        // Grade 3 is back to the copy's "7:42" bytes.
        QCOMPARE(fileBytes(gradePath(data.folder(), 3)), gradeBytes(3, QStringLiteral("7:42")));
    }
};

// The application object is made before anything else. Exactly two arguments, the first being the
// flag, make this run the lock holder, which returns before any test runs.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QString::fromLocal8Bit(argv[1]) == HoldGrade)
        return holdGrade(QString::fromLocal8Bit(argv[2]));
    CopiaSeguridadTest test;
    // This records the source path so that QTest can find test data next to the source.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_copia_seguridad.moc"
