/*
 * Tests the record book that keeps 150 records of 77 bytes each (11550 bytes) in a grade file, and
 * checks the exact bytes it leaves on disk. Each test runs in its own fresh working directory,
 * from init to cleanup, and starts from a fixture file or from no file at all. The tests drive the
 * book the way the screen does: mostrarActual shows the current record, and registroSiguiente,
 * registroAnterior, tomarDatos and salir take the screen's texts back. After that the tests save
 * and compare the file. Two FileAccess subclasses can be passed to the book: one makes a chosen
 * read, write or sync fail with a chosen errno, and the other records how far into the grade file
 * any read or write reached. Data-driven rows use the Q_ENUM types declared in the test class, so
 * nameOf can turn each enumerator into its row name.
 */
#include "records/LibroRegistros.h"
#include "records/RecoveryFile.h"

#include "tests/support/GradeFileBytes.h"
#include "tests/support/WorkingDirectory.h"

#include <QDir>
#include <QFileInfo>
#include <QMetaEnum>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using Campo = RegistroAlumno::Campo;
using Textos = LibroRegistros::Textos;
using namespace Qt::StringLiterals;

namespace {

// An enumerator's own name, for a row's name (QTest::toString would hand back a copy to delete).
template <typename E> const char* nameOf(E value)
{
    // The pointer points into static meta-object data, so the caller owns nothing and keeps
    // nothing. A value the enum does not list gives a null pointer.
    return QMetaEnum::fromType<E>().valueToKey(int(value));
}

// This is a relative name, so it resolves in the current directory. The tests use it and
// inFolder(GradeFileName) as the same file, which holds only while the working directory is the
// test's own folder.
const QString GradeFileName = u"TERCERO.dat"_s;

// Only the name and age fields are filled. Every other field of Textos stays an empty QString, and
// the age is empty unless one is given.
Textos screenTexts(const QString& name, const QString& age = {})
{
    // The array is indexed by the Campo enumerator cast to a position, the same way the tests read
    // shown texts back.
    Textos t;
    t[std::size_t(Campo::Nombre)] = name;
    t[std::size_t(Campo::Edad)] = age;
    return t;
}

QByteArray recordBytes(const Textos& t)
{
    // The expected bytes come from the record's own conversion, so the checks follow the record
    // layout instead of restating it.
    return RegistroAlumno::desdeTextos(t).aBytes();
}

QByteArray fixture(const char* name)
{
    // QFINDTESTDATA looks for the file under data/, next to the test source or the test binary,
    // and warns when it cannot find it.
    return fileBytes(QFINDTESTDATA(QStringLiteral("data/") + QLatin1StringView(name)));
}

// Moves to record number the way the screen does: each step takes back what the previous record showed.
void goTo(LibroRegistros& libro, int number)
{
    // A QVERIFY that fails inside this helper returns from the helper only, so the calling test
    // goes on and fails at its next check on the record number.
    while (libro.registroActual() < number)
        QVERIFY(libro.registroSiguiente(libro.mostrarActual()));
    while (libro.registroActual() > number)
        QVERIFY(libro.registroAnterior(libro.mostrarActual()));
}

// Makes one chosen file-system call fail with a chosen error, as a full disk or a failing drive would.
class FailingAccess : public FileAccess
{
public:
    // These values choose which one overridden call fails. The other two always pass straight
    // through to FileAccess.
    enum class Call { Read, Write, Sync };
    FailingAccess(Call call, int error) : m_call(call), m_error(error) {}

    // m_reads counts every read through this object, on any file, because the object is built
    // fresh for each row.
    qint64 read(QFileDevice& file, char* data, qint64 size) override
    {
        // The first record reads well; the second does not.
        if (m_call == Call::Read && ++m_reads > 1)
            return fail();
        return FileAccess::read(file, data, size);
    }
    qint64 write(QFileDevice& file, const char* data, qint64 size) override
    {
        // The first write to the grade file gets half of its bytes in before it fails; putting the old bytes back
        // afterwards works, as it needs no new room on a full disk.
        if (m_call != Call::Write || file.fileName().endsWith(u"-journal"_s) || m_writeFailed)
            return FileAccess::write(file, data, size);
        // The flag is set before the partial write, so every later write, including the ones that
        // put the old bytes back, goes through untouched.
        m_writeFailed = true;
        // The return value is ignored on purpose. Half the bytes really reach the file, which is
        // why injectedFault can check that they were undone.
        FileAccess::write(file, data, size / 2);
        return fail();
    }
    bool syncToDisk(QFileDevice& file) override
    {
        // fail() returns -1, so the comparison is false: the sync reports failure with errno
        // already set to the chosen code.
        return m_call == Call::Sync ? fail() == 0 : FileAccess::syncToDisk(file);
    }

private:
    int fail()
    {
        // errno is set just before returning -1, so a caller that checks errno right after the
        // call sees the injected code, for example ENOSPC or EIO.
        errno = m_error;
        return -1;
    }

    Call m_call;
    int m_error;
    int m_reads = 0;
    bool m_writeFailed = false;
};

// Remembers the furthest byte of the grade file that a read or a write reached.
class WatchedAccess : public FileAccess
{
public:
    qint64 read(QFileDevice& file, char* data, qint64 size) override
    {
        note(file, size);
        return FileAccess::read(file, data, size);
    }
    qint64 write(QFileDevice& file, const char* data, qint64 size) override
    {
        note(file, size);
        return FileAccess::write(file, data, size);
    }
    // This field is public so the test can read it after salir. It starts at 0 and only ever
    // grows.
    qint64 m_furthest = 0;

private:
    void note(QFileDevice& file, qint64 size)
    {
        // Reads and writes on the journal are left out. The value noted is the end of the
        // requested range, not the bytes actually moved: a 77-byte read at offset 11473 notes
        // 11550.
        if (!file.fileName().endsWith(u"-journal"_s))
            m_furthest = std::max(m_furthest, file.pos() + size);
    }
};

} // namespace

// Each private slot is one test case, and each slot ending in _data fills the rows for the slot of
// the same name.
class LibroRegistrosTest : public QObject
{
    Q_OBJECT

public:
    // Q_ENUM registers these enums with the meta-object system, which lets them be QTest column
    // types and lets nameOf find their enumerator names.
    enum class Setup { NameIsADirectory, ReadOnlyFolder, ReadOnlyFolderWithTheFile, UnreadableFile, ReadOnlyFile };
    Q_ENUM(Setup)
    enum class Operation { Load, SaveOne, SaveAll };
    Q_ENUM(Operation)
    enum class OtherKind { Device, Fifo, Socket, Directory };
    Q_ENUM(OtherKind)
    enum class Sharing { AnotherOwner, HardLink, SymbolicLink };
    Q_ENUM(Sharing)

private slots:
    void init();
    void cleanup();

    void firstOpeningCreatesAnEmptyFile();
    void loadFillsTheTable_data();
    void loadFillsTheTable();
    void stepsStopAtTheEnds();
    void typeStepAndStepBack();
    void guardarRegistroAtRecord7();
    void guardarRegistroWritesOnlyTheCurrentRecord();
    void salirOnANewGrade();
    void salirTakesOnlyAnEditedScreen_data();
    void salirTakesOnlyAnEditedScreen();
    void salirAfterGuardarRegistroTakesTheScreen();
    void unsavedChangesFollowTheFile();
    void recoveryFileIsOnlyEverItsOwn();
    void emptiedRecordIsNoticedAndKept();
    void saveAllKeepsEveryByte_data();
    void saveAllKeepsEveryByte();
    void roundTripThroughTheScreen();
    void saveAllKeepsPermissions_data();
    void saveAllKeepsPermissions();
    void saveKeepsTheFileItself_data();
    void saveKeepsTheFileItself();
    void salirLeavesAHugeTailAlone();
    void otherKindsOfFileAreRefused_data();
    void otherKindsOfFileAreRefused();
    void fileSystemRefuses_data();
    void fileSystemRefuses();
    void injectedFault_data();
    void injectedFault();

private:
    // This builds an absolute path inside the test's folder. The tests need it for the POSIX
    // calls, and to refer to the folder while the current directory is the same place.
    QString inFolder(const QString& name) const { return QDir(m_work->path()).filePath(name); }

    // The directory is created in init and released in cleanup, so no test sees files left by
    // another.
    std::unique_ptr<WorkingDirectory> m_work;
};

void LibroRegistrosTest::init()
{
    // The grade files live in the working directory, so every test works inside its own.
    m_work = std::make_unique<WorkingDirectory>();
    // If the directory could not be made, the test stops here, before anything is written to a
    // shared place.
    QVERIFY(m_work->isValid());
}

void LibroRegistrosTest::cleanup()
{
    // fileSystemRefuses can leave the folder without write or search rights for its owner. Giving
    // them back first lets the folder's entries be removed when it is torn down.
    QFile::setPermissions(m_work->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_work.reset();
}

void LibroRegistrosTest::firstOpeningCreatesAnEmptyFile()
{
    LibroRegistros libro(GradeFileName);
    // cargar returns std::nullopt on success and an error message otherwise. When no file exists,
    // it makes an empty one.
    QCOMPARE(libro.cargar(), std::nullopt);

    QVERIFY(QFileInfo(inFolder(GradeFileName)).isFile());
    // The file is created with 0 bytes, yet all 150 records in the table read as blank.
    QCOMPARE(QFileInfo(GradeFileName).size(), 0);
    QCOMPARE(libro.registroActual(), 1);
    QCOMPARE(libro.mostrarActual(), Textos());
    for (int n = 1; n <= 150; ++n)
        QVERIFY(libro.registro(n).esBlanco());
}

void LibroRegistrosTest::loadFillsTheTable_data()
{
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray oneRecord = fixture("registro1.dat");
    const QByteArray allBytes = fixture("todos_los_bytes.dat");
    QTest::newRow("77-byte file, record 1") << oneRecord << 1 << oneRecord;
    // Records past the end of a short file come back as 77 NUL bytes, for record 2 and for record
    // 150 alike.
    QTest::newRow("77-byte file, record 2 blank") << oneRecord << 2 << QByteArray(77, '\0');
    QTest::newRow("77-byte file, record 150 blank") << oneRecord << 150 << QByteArray(77, '\0');
    // Record n starts at byte (n - 1) * 77, so record 2 is the bytes from 77 to 153.
    QTest::newRow("full file, record 2") << allBytes << 2 << allBytes.mid(77, 77);
    QTest::newRow("full file, record 150") << allBytes << 150 << allBytes.last(77);
}

void LibroRegistrosTest::loadFillsTheTable()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(int, number);
    QFETCH(QByteArray, expected);

    QVERIFY(writeFile(GradeFileName, onDisk));
    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);
    QCOMPARE(libro.registroActual(), 1);
    // registro() takes the record number counting from 1, as the screen shows it.
    QCOMPARE(libro.registro(number).aBytes(), expected);
}

void LibroRegistrosTest::stepsStopAtTheEnds()
{
    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);

    // A refused step takes nothing: what is typed stays on the screen only.
    QVERIFY(!libro.registroAnterior(screenTexts(u"Ana"_s)));
    QCOMPARE(libro.registroActual(), 1);
    QVERIFY(libro.registro(1).esBlanco());

    goTo(libro, 150);
    QCOMPARE(libro.registroActual(), 150);
    QVERIFY(!libro.registroSiguiente(screenTexts(u"Beto"_s)));
    QCOMPARE(libro.registroActual(), 150);
    QVERIFY(libro.registro(150).esBlanco());
    // Stepping and refusing never touch the disk: the file is still the 0 bytes cargar made.
    QCOMPARE(QFileInfo(GradeFileName).size(), 0);
}

void LibroRegistrosTest::typeStepAndStepBack()
{
    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);
    // The record is shown first, as the screen does when it opens, before any text is typed.
    libro.mostrarActual();

    QVERIFY(libro.registroSiguiente(screenTexts(u"Ana"_s, u"9"_s)));
    QCOMPARE(libro.registroActual(), 2);
    QVERIFY(libro.registroAnterior(libro.mostrarActual()));
    QCOMPARE(libro.registroActual(), 1);

    // In the table the name is padded with spaces to 40 characters (3 + 37). When the record is
    // shown again, only the visible "Ana" comes back.
    QCOMPARE(libro.registro(1).campo(Campo::Nombre), u"Ana"_s + QString(37, u' '));
    const Textos shown = libro.mostrarActual();
    QCOMPARE(shown[std::size_t(Campo::Nombre)], u"Ana"_s);
    QCOMPARE(shown[std::size_t(Campo::Edad)], u"9"_s);
    // Steps only change the table, so the file is still empty until a save.
    QCOMPARE(QFileInfo(GradeFileName).size(), 0);
}

void LibroRegistrosTest::guardarRegistroAtRecord7()
{
    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);
    goTo(libro, 7);
    const Textos typed = screenTexts(u"Ñandú"_s, u"8"_s);
    libro.tomarDatos(typed);
    // Records 1 to 6 were only stepped over, yet the expected file shows them as NUL bytes, not
    // spaces, so stepping alone writes nothing.
    QCOMPARE(libro.guardarRegistro(), std::nullopt);

    // The offset is 6 * 77 = 462 bytes of untouched records. Record 7 is then 5 name bytes and 35
    // spaces (a 40-byte name field), "8" with 4 spaces (a 5-byte age), and 32 spaces, making 77
    // bytes.
    const QByteArray expected = QByteArray(6 * 77, '\0') +
                                "\xD1"
                                "and\xFA" +
                                QByteArray(35, ' ') + "8    " + QByteArray(32, ' ');
    QCOMPARE(fileBytes(GradeFileName), expected);
}

void LibroRegistrosTest::guardarRegistroWritesOnlyTheCurrentRecord()
{
    const QByteArray before = fixture("con_cola.dat");
    QVERIFY(writeFile(GradeFileName, before));
    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);

    // This step puts new text into record 1 in the table only. The next step shows record 2 and
    // takes it back, and the step back puts "guardado" into record 3.
    QVERIFY(libro.registroSiguiente(screenTexts(u"cambiado en la tabla"_s)));
    QVERIFY(libro.registroSiguiente(libro.mostrarActual()));
    QVERIFY(libro.registroAnterior(screenTexts(u"guardado"_s)));
    // Now at record 2, the saved record is record 2. The table's changes to records 1 and 3 must
    // not reach the disk.
    libro.tomarDatos(screenTexts(u"guardado"_s));
    QCOMPARE(libro.guardarRegistro(), std::nullopt);

    // Record 2 is bytes 77 to 153, so only those 77 bytes differ from the fixture.
    const QByteArray expected = QByteArray(before).replace(77, 77, recordBytes(screenTexts(u"guardado"_s)));
    QCOMPARE(fileBytes(GradeFileName), expected);
}

void LibroRegistrosTest::salirOnANewGrade()
{
    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);
    libro.mostrarActual();
    const Textos typed = screenTexts(u"Ana"_s, u"9"_s);
    QVERIFY(libro.registroSiguiente(typed));
    QVERIFY(libro.registroSiguiente(libro.mostrarActual()));
    // The screen is at record 3 here, shown blank and not edited.
    QCOMPARE(libro.salir(libro.mostrarActual()), std::nullopt);

    // Record 1 holds the typed texts. Record 2 was shown and taken back by a step, so it becomes
    // 77 spaces. Records 3 to 150 stay NUL, so 77 + 77 + 148 * 77 = 11550 bytes.
    const QByteArray expected = recordBytes(typed) + QByteArray(77, ' ') + QByteArray(148 * 77, '\0');
    QCOMPARE(fileBytes(GradeFileName), expected);
}

void LibroRegistrosTest::salirTakesOnlyAnEditedScreen_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<Textos>("onScreen");
    QTest::addColumn<QByteArray>("record3");

    const QByteArray withTail = fixture("con_cola.dat");
    // Record 3 starts at 2 * 77 = 154.
    const QByteArray third = withTail.mid(2 * 77, 77);
    const Textos typed = screenTexts(u"Luis"_s, u"10"_s);
    QTest::newRow("typing on a blank record is kept") << QByteArray() << typed << recordBytes(typed);
    // An empty Textos on a blank record counts as untouched, so the record stays NUL. On a record
    // with a name, the same empty screen clears it to spaces.
    QTest::newRow("untouched blank record stays NUL") << QByteArray() << Textos() << QByteArray(77, '\0');
    QTest::newRow("typing over a record is kept") << withTail << typed << recordBytes(typed);
    QTest::newRow("cleared record becomes spaces") << withTail << Textos() << QByteArray(77, ' ');
}

void LibroRegistrosTest::salirTakesOnlyAnEditedScreen()
{
    QFETCH(QByteArray, before);
    QFETCH(Textos, onScreen);
    QFETCH(QByteArray, record3);

    QVERIFY(writeFile(GradeFileName, before));
    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);
    goTo(libro, 3);
    libro.mostrarActual();
    QCOMPARE(libro.salir(onScreen), std::nullopt);

    const QByteArray after = fileBytes(GradeFileName);
    QCOMPARE(after.mid(2 * 77, 77), record3);
    // A missing file grows to the 11550 bytes of 150 records. A longer file keeps its length, tail
    // included.
    QCOMPARE(after.size(), std::max<qsizetype>(before.size(), 11550));
}

void LibroRegistrosTest::saveAllKeepsEveryByte_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");

    const QByteArray allBytes = fixture("todos_los_bytes.dat");
    const QByteArray withTail = fixture("con_cola.dat");
    const QByteArray oneRecord = fixture("registro1.dat");
    QTest::newRow("all 256 byte values") << allBytes << allBytes;
    QTest::newRow("bytes past record 150") << withTail << withTail;
    QTest::newRow("tail that is only one byte") << allBytes + "x" << allBytes + "x";
    // One record plus 149 NUL records makes 11550 bytes.
    QTest::newRow("short file grows to 150 records") << oneRecord << oneRecord + QByteArray(149 * 77, '\0');
    QTest::newRow("file ending inside a record")
        << QByteArray(100, 'a') << QByteArray(100, 'a') + QByteArray(11450, '\0');
}

void LibroRegistrosTest::saveAllKeepsEveryByte()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);

    QVERIFY(writeFile(GradeFileName, before));
    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);
    // guardarTodo runs straight after cargar, so it writes back exactly what was loaded, padded to
    // 150 records.
    QCOMPARE(libro.guardarTodo(), std::nullopt);
    QCOMPARE(fileBytes(GradeFileName), after);
    // A Guardar Registro keeps the tail as well.
    QCOMPARE(libro.guardarRegistro(), std::nullopt);
    QCOMPARE(fileBytes(GradeFileName), after);
    // Only the grade file is left in the folder. A save leaves no journal, recovery file or hidden
    // file behind.
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{GradeFileName});
}

void LibroRegistrosTest::roundTripThroughTheScreen()
{
    // A file the program wrote, shown record by record and taken back each time, is saved byte for byte.
    const QByteArray before = fixture("con_cola.dat");
    QVERIFY(writeFile(GradeFileName, before));
    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);
    // Going to 150 and back to 1 shows each record and takes it back, twice for most records.
    goTo(libro, 150);
    goTo(libro, 1);
    libro.tomarDatos(libro.mostrarActual());
    QCOMPARE(libro.guardarRegistro(), std::nullopt);
    QCOMPARE(libro.salir(libro.mostrarActual()), std::nullopt);
    QCOMPARE(fileBytes(GradeFileName), before);

    // And again through a fresh record book, as the next start of the program would.
    LibroRegistros again(GradeFileName);
    // A new book has no state left from the first one, so this checks what cargar itself reads
    // from the bytes that were saved.
    QCOMPARE(again.cargar(), std::nullopt);
    goTo(again, 150);
    QCOMPARE(again.salir(again.mostrarActual()), std::nullopt);
    QCOMPARE(fileBytes(GradeFileName), before);
}

void LibroRegistrosTest::saveAllKeepsPermissions_data()
{
    QTest::addColumn<int>("permissions");

    // Each row's value is an int, because the Permissions flags are passed through a plain QTest
    // column.
    QTest::newRow("owner only") << int(QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("group may read") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    QTest::newRow("everyone may write") << int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                               QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther);
}

void LibroRegistrosTest::saveAllKeepsPermissions()
{
    QFETCH(int, permissions);

    QVERIFY(writeFile(GradeFileName, fixture("registro1.dat")));
    // setPermissions also sets the matching "user" bits, so compare with what the file reports.
    QVERIFY(QFile::setPermissions(GradeFileName, QFile::Permissions(permissions)));
    // The value read back is taken as the reference, not the value set, so the "user" bits Qt adds
    // do not matter.
    const QFile::Permissions before = QFile::permissions(GradeFileName);
    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);
    QCOMPARE(libro.guardarTodo(), std::nullopt);
    QCOMPARE(QFile::permissions(GradeFileName), before);
    // The 77-byte file grew to 150 records, and the checks above show it kept its mode.
    QCOMPARE(QFileInfo(GradeFileName).size(), 11550);
}

void LibroRegistrosTest::salirAfterGuardarRegistroTakesTheScreen()
{
    // Shown 8, typed 9 and saved, typed 8 again: "Salir" must save the 8 now on the screen.
    QVERIFY(writeFile(GradeFileName, recordBytes(screenTexts(u"Ana"_s, u"8"_s))));
    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);
    const Textos shown = libro.mostrarActual();
    QCOMPARE(shown, screenTexts(u"Ana"_s, u"8"_s));
    libro.tomarDatos(screenTexts(u"Ana"_s, u"9"_s));
    QCOMPARE(libro.guardarRegistro(), std::nullopt);
    QCOMPARE(fileBytes(GradeFileName), recordBytes(screenTexts(u"Ana"_s, u"9"_s)));
    // These texts equal what was first shown, but not what guardarRegistro last saved. salir must
    // still write them, since the test expects the first record to hold them.
    QCOMPARE(libro.salir(shown), std::nullopt);
    QCOMPARE(fileBytes(GradeFileName).first(77), recordBytes(shown));
}

void LibroRegistrosTest::unsavedChangesFollowTheFile()
{
    QVERIFY(writeFile(GradeFileName, recordBytes(screenTexts(u"Ana"_s, u"8"_s))));
    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);
    const Textos ana = libro.mostrarActual();
    // What was shown and comes back unchanged is no change, and an edited age is one.
    QVERIFY(!libro.hayCambios(ana));
    QVERIFY(libro.hayCambios(screenTexts(u"Ana"_s, u"9"_s)));

    // Stepping over blank records fills them with spaces, which no field shows: no change.
    goTo(libro, 3);
    goTo(libro, 1);
    QVERIFY(!libro.hayCambios(libro.mostrarActual()));

    // Taken by a step, a change stays one until it is saved; what a save wrote is no change any more.
    QVERIFY(libro.registroSiguiente(screenTexts(u"Ana"_s, u"9"_s)));
    const Textos blank = libro.mostrarActual();
    QVERIFY(libro.hayCambios(blank));
    // tablaParaGuardar indexes from 0, so [1] is record 2, the current one. The screen texts given
    // here replace that record in the returned table.
    QCOMPARE(libro.tablaParaGuardar(screenTexts(u"Beto"_s))[1].textoVisible(Campo::Nombre), u"Beto"_s);
    QCOMPARE(libro.guardarTodo(), std::nullopt);
    QVERIFY(!libro.hayCambios(blank));

    libro.tomarDatos(screenTexts(u"Beto"_s));
    QVERIFY(libro.hayCambios(screenTexts(u"Beto"_s)));
    QCOMPARE(libro.guardarRegistro(), std::nullopt);
    QVERIFY(!libro.hayCambios(screenTexts(u"Beto"_s)));

    // Recovered changes count as changes; dropped, the table is the file's again.
    TablaRegistros kept = libro.tabla();
    kept[4].llenarCampo(Campo::Nombre, u"Carla");
    // recuperar loads the edited table as unsaved changes, without writing the file.
    libro.recuperar(kept);
    QVERIFY(libro.hayCambios(screenTexts(u"Beto"_s)));
    libro.descartarCambios();
    QVERIFY(!libro.hayCambios(screenTexts(u"Beto"_s)));
    QVERIFY(libro.registro(5).esBlanco());
}

void LibroRegistrosTest::emptiedRecordIsNoticedAndKept()
{
    QVERIFY(writeFile(GradeFileName, recordBytes(screenTexts(u"Ana"_s, u"8"_s))));
    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);
    const Textos shown = libro.mostrarActual();
    // Keeping the name and dropping only the age does not empty the record.
    QVERIFY(!libro.vaciariaRegistro(shown));
    QVERIFY(!libro.vaciariaRegistro(screenTexts(u"Ana"_s)));
    // Emptied on the screen, or taken empty into the table by a step and back: either way the name would go.
    QVERIFY(libro.vaciariaRegistro(Textos()));
    // The empty screen is taken into record 1 by a step. Stepping back then shows record 1 empty,
    // and it still counts as emptying.
    QVERIFY(libro.registroSiguiente(Textos()));
    QVERIFY(libro.registroAnterior(libro.mostrarActual()));
    QVERIFY(libro.vaciariaRegistro(libro.mostrarActual()));
    // conservarRegistro brings back what the file holds for the current record, so it shows as
    // loaded and counts as unchanged.
    libro.conservarRegistro();
    QCOMPARE(libro.mostrarActual(), shown);
    QVERIFY(!libro.hayCambios(shown));
    // A record the file keeps no name in is emptied without a question.
    QVERIFY(libro.registroSiguiente(shown));
    QVERIFY(!libro.vaciariaRegistro(Textos()));
}

void LibroRegistrosTest::recoveryFileIsOnlyEverItsOwn()
{
    // The state folder is the test's own: it must never be used here, and never reach the user's.
    qputenv("XDG_STATE_HOME", QFile::encodeName(inFolder(u"state"_s)));
    RecoveryFile recovery(GradeFileName, 3);
    // The recovery file sits beside the grade file, under the grade file's name with a suffix.
    QCOMPARE(recovery.path(), u"TERCERO.dat.recovery"_s);
    QVERIFY(!recovery.exists());
    QVERIFY(!recovery.read());

    TablaRegistros table;
    // Index 149 is the last record, record 150.
    table[149].llenarCampo(Campo::Nombre, u"Núñez");
    // A link at the name is replaced, never written through.
    QVERIFY(writeFile(u"elsewhere"_s, "untouched"));
    // A symbolic link at the recovery name points at a file whose bytes must stay unchanged.
    QVERIFY(QFile::link(u"elsewhere"_s, recovery.path()));
    QCOMPARE(recovery.write(table, RecoveryFile::digestOf({})), RecoveryFile::Place::Beside);
    QCOMPARE(fileBytes(u"elsewhere"_s), QByteArray("untouched"));
    QVERIFY(!QFileInfo(recovery.path()).isSymLink());
    // The user bits Qt mirrors from the owner are masked out, so the file must give read and write
    // to its owner and nothing to group or others.
    QCOMPARE(QFileInfo(recovery.path()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(recovery.read()->table, table);
    QVERIFY(!QFileInfo::exists(inFolder(u"state"_s)));

    // One byte changed anywhere and it is not offered.
    QByteArray bytes = fileBytes(recovery.path());
    // XOR with 1 flips the lowest bit of the middle byte, a change of one bit.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 1);
    QVERIFY(writeFile(recovery.path(), bytes));
    QVERIFY(!recovery.read());
    // A file cut to its first 100 bytes is refused as well.
    QVERIFY(writeFile(recovery.path(), bytes.first(100)));
    QVERIFY(!recovery.read());

    recovery.remove();
    QVERIFY(!recovery.exists());
}

void LibroRegistrosTest::saveKeepsTheFileItself_data()
{
    QTest::addColumn<Sharing>("sharing");
    QTest::addColumn<Operation>("operation");

    // Three kinds of sharing times two operations give six rows.
    for (const Sharing sharing : {Sharing::AnotherOwner, Sharing::HardLink, Sharing::SymbolicLink}) {
        for (const Operation operation : {Operation::SaveOne, Operation::SaveAll}) {
            QTest::addRow("%s, %s", nameOf(sharing), nameOf(operation)) << sharing << operation;
        }
    }
}

void LibroRegistrosTest::saveKeepsTheFileItself()
{
    QFETCH(Sharing, sharing);
    QFETCH(Operation, operation);

    // The grade file's bytes live in "real.dat"; the grade name is that file, a second name for it, or a link.
    const QString real = u"real.dat"_s;
    // For AnotherOwner the bytes go straight to the grade name. For the other two rows they go to
    // real.dat, and the grade name is then made into a second name for it or a link to it.
    QVERIFY(writeFile(sharing == Sharing::AnotherOwner ? GradeFileName : real, fixture("registro1.dat")));
    const QByteArray realPath = QFile::encodeName(inFolder(real));
    const QByteArray gradePath = QFile::encodeName(inFolder(GradeFileName));
    switch (sharing) {
    case Sharing::AnotherOwner:
        // Giving a file to another user needs root, so without it the row is skipped.
        if (::geteuid() != 0)
            QSKIP("only root can give the file to another user");
        QCOMPARE(::chown(gradePath.constData(), 65534, 65534), 0);
        break;
    case Sharing::HardLink:
        QCOMPARE(::link(realPath.constData(), gradePath.constData()), 0);
        break;
    case Sharing::SymbolicLink:
        QCOMPARE(::symlink(realPath.constData(), gradePath.constData()), 0);
        break;
    }
    // stat follows a symbolic link, so for that row before and after describe real.dat.
    struct stat before
    {};
    QCOMPARE(::stat(gradePath.constData(), &before), 0);

    LibroRegistros libro(GradeFileName);
    QCOMPARE(libro.cargar(), std::nullopt);
    libro.tomarDatos(screenTexts(u"Guardado"_s));
    QCOMPARE(operation == Operation::SaveOne ? libro.guardarRegistro() : libro.guardarTodo(), std::nullopt);

    struct stat after
    {};
    QCOMPARE(::stat(gradePath.constData(), &after), 0);
    // The inode, owner, mode and link count stay the same, so the save wrote into the existing
    // file and did not put a new file in its place.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_nlink, before.st_nlink);
    struct stat name
    {};
    QCOMPARE(::lstat(gradePath.constData(), &name), 0);
    // lstat looks at the name itself, which is still a link in the SymbolicLink row only.
    QCOMPARE(S_ISLNK(name.st_mode), sharing == Sharing::SymbolicLink);
    // Every name of the file sees the new bytes.
    const QByteArray saved = fileBytes(GradeFileName);
    QCOMPARE(saved.first(77), recordBytes(screenTexts(u"Guardado"_s)));
    // guardarRegistro rewrites only record 1, so a 77-byte file stays at 77 bytes. guardarTodo
    // pads the file to 11550.
    QCOMPARE(saved.size(), operation == Operation::SaveAll ? 11550 : 77);
    if (sharing != Sharing::AnotherOwner)
        QCOMPARE(fileBytes(real), saved);
}

void LibroRegistrosTest::salirLeavesAHugeTailAlone()
{
    // A gigabyte past record 150, all of it a hole but for its last bytes: "Salir" must neither read nor write it.
    constexpr qint64 TailSize = qint64(1) << 30;
    QVERIFY(writeFile(GradeFileName, fixture("todos_los_bytes.dat")));
    {
        QFile file(GradeFileName);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Seeking past the end and writing leaves a hole. The file ends at exactly 11550 + 2^30
        // bytes, with "COLA" as its last 4 bytes.
        QVERIFY(file.seek(11550 + TailSize - 4));
        QCOMPARE(file.write("COLA", 4), 4);
    }
    const QByteArray path = QFile::encodeName(inFolder(GradeFileName));
    struct stat before
    {};
    QCOMPARE(::stat(path.constData(), &before), 0);

    WatchedAccess access;
    LibroRegistros libro(GradeFileName, access);
    QCOMPARE(libro.cargar(), std::nullopt);
    goTo(libro, 2);
    QCOMPARE(libro.salir(screenTexts(u"Beto"_s)), std::nullopt);

    // No read or write reached past byte 11550, the end of record 150.
    QCOMPARE(access.m_furthest, 11550);
    struct stat after
    {};
    QCOMPARE(::stat(path.constData(), &after), 0);
    QCOMPARE(after.st_size, before.st_size);
    // The block count is unchanged, so the hole was never filled with written zeros.
    QCOMPARE(after.st_blocks, before.st_blocks);
    QFile file(GradeFileName);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.seek(77));
    // Record 2, bytes 77 to 153, holds the screen texts that salir took at record 2.
    QCOMPARE(file.read(77), recordBytes(screenTexts(u"Beto"_s)));
    QVERIFY(file.seek(11550 + TailSize - 4));
    QCOMPARE(file.read(4), QByteArray("COLA"));
}

void LibroRegistrosTest::otherKindsOfFileAreRefused_data()
{
    QTest::addColumn<OtherKind>("kind");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("message");

    const auto refusal = [](const char* reason) {
        // The raw string literal keeps the quotes around the file name without escapes, and %1
        // takes the reason for the refusal.
        return uR"(No se pudo abrir el archivo "TERCERO.dat": %1.)"_s.arg(QString::fromUtf8(reason));
    };
    const struct
    {
        OtherKind kind;
        const char* reason;
    } kinds[]{{OtherKind::Device, "es un dispositivo, no un archivo de datos"},
              {OtherKind::Fifo, "es una tubería (FIFO), no un archivo de datos"},
              {OtherKind::Socket, "es una conexión (socket), no un archivo de datos"},
              {OtherKind::Directory, "es un directorio"}};
    for (const auto& k : kinds) {
        for (const Operation operation : {Operation::Load, Operation::SaveOne, Operation::SaveAll}) {
            // Four kinds times three operations give twelve rows.
            QTest::addRow("%s, %s", nameOf(k.kind), nameOf(operation)) << k.kind << operation << refusal(k.reason);
        }
    }
}

void LibroRegistrosTest::otherKindsOfFileAreRefused()
{
    QFETCH(OtherKind, kind);
    QFETCH(Operation, operation);
    QFETCH(QString, message);

    const QByteArray path = QFile::encodeName(inFolder(GradeFileName));
    int listener = -1;
    switch (kind) {
    case OtherKind::Device:
        // The device is reached through a symbolic link at the grade name, so lstat below sees the
        // link.
        QCOMPARE(::symlink("/dev/null", path.constData()), 0);
        break;
    case OtherKind::Fifo:
        QCOMPARE(::mkfifo(path.constData(), 0666), 0);
        break;
    case OtherKind::Socket: {
        listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Relative to the working directory: the full path may not fit in sun_path.
        qstrncpy(address.sun_path, "TERCERO.dat", sizeof address.sun_path);
        // bind creates the socket's entry in the file system at the grade name.
        QCOMPARE(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        break;
    }
    case OtherKind::Directory:
        QVERIFY(QDir().mkdir(GradeFileName));
        break;
    }
    struct stat before
    {};
    // lstat records the name itself, so a link, or what it points at, being replaced would show as
    // a change.
    QCOMPARE(::lstat(path.constData(), &before), 0);

    LibroRegistros libro(GradeFileName);
    // The book is never loaded before it saves. Texts are taken straight into record 1, as on a
    // screen the user typed into.
    libro.tomarDatos(screenTexts(u"Ana"_s, u"9"_s));
    std::optional<QString> error;
    switch (operation) {
    case Operation::Load:
        error = libro.cargar();
        break;
    case Operation::SaveOne:
        error = libro.guardarRegistro();
        break;
    case Operation::SaveAll:
        error = libro.guardarTodo();
        break;
    }
    // The listener is closed before the comparison, because a failing QCOMPARE returns from the
    // test at once and would skip the close.
    if (listener >= 0)
        ::close(listener);
    QCOMPARE(error.value_or(u"<no failure>"_s), message);

    // The name still stands for what it stood for, and nothing was made beside it.
    struct stat after
    {};
    QCOMPARE(::lstat(path.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_size, before.st_size);
    // The grade name is still the only entry in the folder, so no journal or temporary file was
    // made beside it.
    QCOMPARE(QDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
             QStringList{GradeFileName});
}

void LibroRegistrosTest::fileSystemRefuses_data()
{
    QTest::addColumn<Setup>("setup");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("message");

    const QString isADirectory = uR"(No se pudo abrir el archivo "TERCERO.dat": es un directorio.)"_s;
    const QString permissionDenied = uR"(No se pudo abrir el archivo "TERCERO.dat": permiso denegado.)"_s;
    const QString cannotCreate = uR"(No se pudo crear el archivo "TERCERO.dat": permiso denegado.)"_s;
    using S = Setup;
    using O = Operation;
    QTest::newRow("load, name taken by a directory") << S::NameIsADirectory << O::Load << isADirectory;
    QTest::newRow("save one, name taken by a directory") << S::NameIsADirectory << O::SaveOne << isADirectory;
    QTest::newRow("save all, name taken by a directory") << S::NameIsADirectory << O::SaveAll << isADirectory;
    // With no write right on the folder, creating the missing file fails, and the message says it
    // could not be created.
    QTest::newRow("load, read-only directory") << S::ReadOnlyFolder << O::Load << cannotCreate;
    QTest::newRow("save one, read-only directory") << S::ReadOnlyFolder << O::SaveOne << cannotCreate;
    QTest::newRow("save all, read-only directory") << S::ReadOnlyFolder << O::SaveAll << cannotCreate;
    // No journal can be made beside the file, so the records are written in place without one.
    QTest::newRow("save one, read-only directory holding the file")
        << S::ReadOnlyFolderWithTheFile << O::SaveOne << QString();
    QTest::newRow("save all, read-only directory holding the file")
        << S::ReadOnlyFolderWithTheFile << O::SaveAll << QString();
    QTest::newRow("load, unreadable file") << S::UnreadableFile << O::Load << permissionDenied;
    QTest::newRow("save all, unreadable file") << S::UnreadableFile << O::SaveAll << permissionDenied;
    QTest::newRow("save one, read-only file") << S::ReadOnlyFile << O::SaveOne << permissionDenied;
    QTest::newRow("save all, read-only file") << S::ReadOnlyFile << O::SaveAll << permissionDenied;
}

void LibroRegistrosTest::fileSystemRefuses()
{
    QFETCH(Setup, setup);
    QFETCH(Operation, operation);
    QFETCH(QString, message);

    const QByteArray before = fixture("registro1.dat");
    // Group and others get the same rights, as the stand-in for root keeps root's groups.
    const auto openFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                            QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    const auto everyoneWrites = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                QFile::ReadOther | QFile::WriteOther;
    QVERIFY(QFile::setPermissions(m_work->path(), openFolder));
    switch (setup) {
    case Setup::NameIsADirectory:
        QVERIFY(QDir().mkdir(GradeFileName));
        break;
    case Setup::ReadOnlyFolder:
        QVERIFY(QFile::setPermissions(m_work->path(), openFolder & ~QFile::WriteOwner));
        break;
    case Setup::ReadOnlyFolderWithTheFile:
        QVERIFY(writeFile(GradeFileName, before));
        // The file itself is writable by everyone, so it can still be written in place once the
        // folder refuses new entries.
        QVERIFY(QFile::setPermissions(GradeFileName, everyoneWrites));
        QVERIFY(QFile::setPermissions(m_work->path(), openFolder & ~QFile::WriteOwner));
        break;
    case Setup::UnreadableFile:
        QVERIFY(writeFile(GradeFileName, before));
        // Write-only for the owner makes any read fail with permission denied.
        QVERIFY(QFile::setPermissions(GradeFileName, QFile::WriteOwner));
        break;
    case Setup::ReadOnlyFile:
        QVERIFY(writeFile(GradeFileName, before));
        QVERIFY(QFile::setPermissions(GradeFileName, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        break;
    }

    const Textos typed = screenTexts(u"Ana"_s, u"9"_s);
    LibroRegistros libro(GradeFileName);
    libro.tomarDatos(typed);
    std::optional<QString> error;
    {
        // A directory is refused to root as well; for the others root's right to ignore permissions must go.
        std::optional<AsNobody> unprivileged;
        // The optional is destroyed at the end of this block, before the file is read back below
        // with the test's usual rights.
        if (setup != Setup::NameIsADirectory && !unprivileged.emplace().permissionsChecked())
            QSKIP("running as root without the right to change the effective user: permissions are not checked");
        switch (operation) {
        case Operation::Load:
            error = libro.cargar();
            break;
        case Operation::SaveOne:
            error = libro.guardarRegistro();
            break;
        case Operation::SaveAll:
            error = libro.guardarTodo();
            break;
        }
    }
    // An empty message means the row expects the operation to succeed.
    QCOMPARE(error.value_or(QString()), message);

    // Whatever the file held before a refusal is still there.
    if (setup == Setup::ReadOnlyFolderWithTheFile) {
        // The records were written in place. guardarTodo pads the file to 150 records, and
        // guardarRegistro only overwrites the first 77 bytes.
        const qsizetype blanks = operation == Operation::SaveAll ? 149 * 77 : 0;
        QCOMPARE(fileBytes(GradeFileName), recordBytes(typed) + QByteArray(blanks, '\0'));
    } else if (setup != Setup::NameIsADirectory && setup != Setup::ReadOnlyFolder) {
        // The owner gets read and write back so the test can read the file and compare it with the
        // fixture.
        QVERIFY(QFile::setPermissions(GradeFileName, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(fileBytes(GradeFileName), before);
    }
    if (setup == Setup::ReadOnlyFolder)
        QVERIFY(!QFileInfo::exists(GradeFileName));
}

void LibroRegistrosTest::injectedFault_data()
{
    QTest::addColumn<FailingAccess::Call>("call");
    QTest::addColumn<int>("error");
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("message");

    using C = FailingAccess::Call;
    using O = Operation;
    QTest::newRow("disk full while saving all")
        << C::Write << ENOSPC << O::SaveAll
        << uR"(No se pudo escribir el archivo "TERCERO.dat": no queda espacio en el disco.)"_s;
    QTest::newRow("drive fails to sync all")
        << C::Sync << EIO << O::SaveAll
        << uR"(No se pudo escribir el archivo "TERCERO.dat": error de entrada/salida del disco.)"_s;
    QTest::newRow("disk full while saving one")
        << C::Write << ENOSPC << O::SaveOne
        << uR"(No se pudo escribir el archivo "TERCERO.dat": no queda espacio en el disco.)"_s;
    QTest::newRow("drive fails to sync one")
        << C::Sync << EIO << O::SaveOne
        << uR"(No se pudo escribir el archivo "TERCERO.dat": error de entrada/salida del disco.)"_s;
    QTest::newRow("drive fails to read")
        << C::Read << EIO << O::Load
        << uR"(No se pudo leer el archivo "TERCERO.dat": error de entrada/salida del disco.)"_s;
    // EXDEV is normally returned by calls other than read, so this row checks that even an unusual
    // errno gets its own message.
    QTest::newRow("error seldom met with a grade file")
        << C::Read << EXDEV << O::Load
        << uR"(No se pudo leer el archivo "TERCERO.dat": el archivo está en otro disco.)"_s;
}

void LibroRegistrosTest::injectedFault()
{
    QFETCH(FailingAccess::Call, call);
    QFETCH(int, error);
    QFETCH(Operation, operation);
    QFETCH(QString, message);

    const QByteArray before = fixture("con_cola.dat");
    QVERIFY(writeFile(GradeFileName, before));
    // The access object must outlive the book, which is built with a reference to it.
    FailingAccess access(call, error);
    LibroRegistros libro(GradeFileName, access);
    std::optional<QString> result;
    switch (operation) {
    case Operation::Load:
        // With a Read fault, the first read passes and the second fails, so cargar stops part way
        // through the file.
        result = libro.cargar();
        break;
    case Operation::SaveOne:
        // For Write and Sync faults every read passes, so the load must succeed before the save is
        // tried.
        QCOMPARE(libro.cargar(), std::nullopt);
        libro.tomarDatos(screenTexts(u"no llega al disco"_s));
        result = libro.guardarRegistro();
        break;
    case Operation::SaveAll:
        QCOMPARE(libro.cargar(), std::nullopt);
        libro.tomarDatos(screenTexts(u"no llega al disco"_s));
        result = libro.guardarTodo();
        break;
    }
    QCOMPARE(result.value_or(u"<no failure>"_s), message);
    // A write that failed part way is undone at once: the previous file is whole, and no journal is left.
    QCOMPARE(fileBytes(GradeFileName), before);
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{GradeFileName});
}

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(LibroRegistrosTest)
#include "tst_libro_registros.moc"
