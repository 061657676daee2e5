#include "records/ArchivoGrado.h"
#include "records/RollbackJournal.h"

#include "tests/support/GradeFileBytes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <utility>

using Campo = RegistroAlumno::Campo;

namespace {

// Counts what reaches the grade file through the write calls, and keeps a copy of the last journal written.
class CountingAccess : public FileAccess
{
public:
    qint64 write(QFileDevice& file, const char* data, qint64 size) override
    {
        const qint64 written = FileAccess::write(file, data, size);
        if (file.fileName().endsWith(QStringLiteral("-journal")))
            m_journal = QByteArray(data, size);
        else
            m_written += std::max<qint64>(written, 0);
        return written;
    }
    qint64 m_written = 0;
    QByteArray m_journal;
};

// A disk that fails every read of one file with an input/output error, as a failing sector does.
class FailingRead : public FileAccess
{
public:
    explicit FailingRead(QString fileName) : m_fileName(std::move(fileName)) {}
    qint64 read(QFileDevice& file, char* data, qint64 size) override
    {
        if (file.fileName() != m_fileName)
            return FileAccess::read(file, data, size);
        errno = EIO;
        return -1;
    }

private:
    QString m_fileName;
};

} // namespace

class ArchivoGradoTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void openingCreatesAnEmptyFile();
    void openingNeverTruncates();
    void readRecord_data();
    void readRecord();
    void writeRecord_data();
    void writeRecord();
    void gapIsWrittenOut();
    void journalFoundAtOpening_data();
    void journalFoundAtOpening();
    void journalNeverWritesThroughALink();
    void readTable_data();
    void readTable();
    void readTableAsASaveCutShortWillBeUndone_data();
    void readTableAsASaveCutShortWillBeUndone();
    void readTableFailure_data();
    void readTableFailure();
    void cutShortIsToldByteByByte_data();
    void cutShortIsToldByteByByte();
    void journalNotOfThisFileIsSetAside_data();
    void journalNotOfThisFileIsSetAside();

private:
    // Saves the table over the grade file as a save cut short after writing it leaves it: the journal still there.
    bool cutSave(const TablaRegistros& tabla, const QString& path = {});
    QString filePath() const { return m_dir->filePath(QStringLiteral("TERCERO.dat")); }
    QString journalPath() const { return filePath() + QStringLiteral("-journal"); }
    RegistroAlumno anaRecord() const;
    // A table with Ana in every record, so that a read is seen to replace all of it.
    TablaRegistros tableOfAnas() const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

void ArchivoGradoTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

RegistroAlumno ArchivoGradoTest::anaRecord() const
{
    RegistroAlumno registro;
    registro.llenarCampo(Campo::Nombre, u"Ana");
    registro.llenarCampo(Campo::Edad, u"9");
    return registro;
}

TablaRegistros ArchivoGradoTest::tableOfAnas() const
{
    TablaRegistros registros;
    registros.fill(anaRecord());
    return registros;
}

void ArchivoGradoTest::openingCreatesAnEmptyFile()
{
    ArchivoGrado archivo(filePath());
    QCOMPARE(archivo.abrir(), std::nullopt);
    QVERIFY(archivo.estaVacio());
    archivo.cerrar();
    QVERIFY(QFile::exists(filePath()));
    QCOMPARE(QFileInfo(filePath()).size(), 0);
}

void ArchivoGradoTest::openingNeverTruncates()
{
    const QByteArray before("no es un registro completo");
    QVERIFY(writeFile(filePath(), before));

    ArchivoGrado archivo(filePath());
    QCOMPARE(archivo.abrir(), std::nullopt);
    QVERIFY(!archivo.estaVacio());
    archivo.cerrar();
    QCOMPARE(fileBytes(filePath()), before);
}

void ArchivoGradoTest::readRecord_data()
{
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray oneRecord = fileBytes(QFINDTESTDATA("data/registro1.dat"));
    const QByteArray allBytes = fileBytes(QFINDTESTDATA("data/todos_los_bytes.dat"));
    QCOMPARE(oneRecord.size(), 77);
    QCOMPARE(allBytes.size(), 11550);
    const QByteArray blank(77, '\0');

    QTest::newRow("77-byte file holds record 1") << oneRecord << 1 << oneRecord;
    QTest::newRow("77-byte file, record 2 blank") << oneRecord << 2 << blank;
    QTest::newRow("77-byte file, record 150 blank") << oneRecord << 150 << blank;
    QTest::newRow("record partly past the end")
        << QByteArray(100, 'a') << 2 << QByteArray(23, 'a') + QByteArray(54, '\0');
    QTest::newRow("record 1 of a full file") << allBytes << 1 << allBytes.first(77);
    QTest::newRow("record 150 of a full file") << allBytes << 150 << allBytes.last(77);
    QTest::newRow("bytes past record 150 not read") << allBytes + QByteArray(200, 'x') << 150 << allBytes.last(77);
}

void ArchivoGradoTest::readRecord()
{
    QFETCH(QByteArray, onDisk);
    QFETCH(int, number);
    QFETCH(QByteArray, expected);

    QVERIFY(writeFile(filePath(), onDisk));
    ArchivoGrado archivo(filePath());
    QCOMPARE(archivo.abrir(), std::nullopt);
    RegistroAlumno readBack;
    readBack.llenarCampo(Campo::Nombre, u"lo que había antes");
    QCOMPARE(archivo.leer(number, readBack), std::nullopt);
    archivo.cerrar();
    QCOMPARE(readBack.aBytes(), expected);
    QCOMPARE(fileBytes(filePath()), onDisk);
}

void ArchivoGradoTest::writeRecord_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("number");
    QTest::addColumn<QByteArray>("after");

    const QByteArray anaBytes = anaRecord().aBytes();
    const QByteArray withTail = fileBytes(QFINDTESTDATA("data/con_cola.dat"));
    QVERIFY(withTail.size() > 11550);

    QTest::newRow("record 7 into an empty file") << QByteArray() << 7 << QByteArray(6 * 77, '\0') + anaBytes;
    QTest::newRow("record 1 into an empty file") << QByteArray() << 1 << anaBytes;
    QTest::newRow("short file filled up with NUL")
        << QByteArray(100, 'a') << 4 << QByteArray(100, 'a') + QByteArray(131, '\0') + anaBytes;
    QTest::newRow("record that overlaps the end") << QByteArray(100, 'a') << 2 << QByteArray(77, 'a') + anaBytes;
    QTest::newRow("in place, the rest untouched")
        << QByteArray(231, 'b') << 2 << QByteArray(77, 'b') + anaBytes + QByteArray(77, 'b');
    QTest::newRow("record 150 before a tail") << withTail << 150 << QByteArray(withTail).replace(11473, 77, anaBytes);
}

void ArchivoGradoTest::writeRecord()
{
    QFETCH(QByteArray, before);
    QFETCH(int, number);
    QFETCH(QByteArray, after);

    QVERIFY(writeFile(filePath(), before));
    ArchivoGrado archivo(filePath());
    QCOMPARE(archivo.abrir(), std::nullopt);
    QCOMPARE(archivo.escribir(number, anaRecord()), std::nullopt);
    RegistroAlumno readBack;
    QCOMPARE(archivo.leer(number, readBack), std::nullopt);
    archivo.cerrar();
    QCOMPARE(readBack, anaRecord());
    QCOMPARE(fileBytes(filePath()), after);
}

void ArchivoGradoTest::gapIsWrittenOut()
{
    // Skipped records must be real NUL bytes, not a hole left for the file system to fill.
    CountingAccess access;
    ArchivoGrado archivo(filePath(), access);
    QCOMPARE(archivo.abrir(), std::nullopt);
    QCOMPARE(archivo.escribir(7, anaRecord()), std::nullopt);
    archivo.cerrar();
    QCOMPARE(access.m_written, 539);
    QCOMPARE(QFileInfo(filePath()).size(), 539);
}

void ArchivoGradoTest::journalFoundAtOpening_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("number");
    // What is left of the journal of that write: its first bytes, or all of them with one byte changed.
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("changedByte");
    QTest::addColumn<bool>("rolledBack");

    const QByteArray full = fileBytes(QFINDTESTDATA("data/todos_los_bytes.dat"));
    QTest::newRow("complete journal, record in place") << full << 3 << -1 << -1 << true;
    QTest::newRow("complete journal, file had grown") << QByteArray(100, 'a') << 7 << -1 << -1 << true;
    QTest::newRow("complete journal of an empty file") << QByteArray() << 2 << -1 << -1 << true;
    QTest::newRow("journal cut short") << full << 3 << 60 << -1 << false;
    QTest::newRow("empty journal") << full << 3 << 0 << -1 << false;
    QTest::newRow("journal with a changed byte of its sizes") << full << 3 << -1 << 50 << false;
    QTest::newRow("journal with a changed byte of the file's identity") << full << 3 << -1 << 9 << false;
}

void ArchivoGradoTest::journalFoundAtOpening()
{
    QFETCH(QByteArray, before);
    QFETCH(int, number);
    QFETCH(int, kept);
    QFETCH(int, changedByte);
    QFETCH(bool, rolledBack);

    // A write whose journal is kept, then that journal left beside the written file as a cut-short save would.
    QVERIFY(writeFile(filePath(), before));
    CountingAccess access;
    {
        ArchivoGrado archivo(filePath(), access);
        QCOMPARE(archivo.abrir(), std::nullopt);
        QCOMPARE(archivo.escribir(number, anaRecord()), std::nullopt);
    }
    const QByteArray written = fileBytes(filePath());
    QVERIFY(written != before);
    QByteArray journal = kept >= 0 ? access.m_journal.first(kept) : access.m_journal;
    if (changedByte >= 0)
        journal[changedByte] = char(journal[changedByte] ^ 0x20);
    const QString journalPath = filePath() + QStringLiteral("-journal");
    QVERIFY(writeFile(journalPath, journal));

    ArchivoGrado archivo(filePath());
    QCOMPARE(archivo.abrir(), std::nullopt);
    archivo.cerrar();
    QCOMPARE(fileBytes(filePath()), rolledBack ? before : written);
    QVERIFY(!QFile::exists(journalPath));
}

void ArchivoGradoTest::journalNeverWritesThroughALink()
{
    // Someone who may write in a shared folder leaves a link by the journal's name, to have a save overwrite a file of
    // the teacher's.
    const QString victim = m_dir->filePath(QStringLiteral("carta.txt"));
    QVERIFY(writeFile(victim, "no tocar"));
    const QString journalPath = filePath() + QStringLiteral("-journal");
    QVERIFY(writeFile(filePath(), QByteArray(2 * RegistroAlumno::Longitud, 'x')));

    ArchivoGrado archivo(filePath());
    QCOMPARE(archivo.abrir(), std::nullopt);
    // Left there while the file is open, after the opening has looked for a journal of an earlier save.
    QVERIFY(QFile::link(victim, journalPath));
    QCOMPARE(archivo.escribir(1, anaRecord()), std::nullopt);
    archivo.cerrar();
    QCOMPARE(fileBytes(victim), QByteArray("no tocar"));
    QCOMPARE(fileBytes(filePath()).first(RegistroAlumno::Longitud), anaRecord().aBytes());
    QVERIFY(!QFileInfo(journalPath).isSymLink() && !QFileInfo::exists(journalPath));
}

void ArchivoGradoTest::readTable_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<QByteArray>("expected"); // the table's bytes, records 1 to 150

    const QByteArray oneRecord = fileBytes(QFINDTESTDATA("data/registro1.dat"));
    const QByteArray allBytes = fileBytes(QFINDTESTDATA("data/todos_los_bytes.dat"));
    const QByteArray blank(ArchivoGrado::TamanoCompleto, '\0');

    QTest::newRow("missing file reads blank and is not created") << false << QByteArray() << blank;
    QTest::newRow("empty file") << true << QByteArray() << blank;
    QTest::newRow("one record, the rest blank") << true << oneRecord << QByteArray(oneRecord).append(blank.sliced(77));
    QTest::newRow("record 2 cut short reads blank past the end")
        << true << QByteArray(87, 'a') << QByteArray(87, 'a').append(blank.sliced(87));
    QTest::newRow("full file") << true << allBytes << allBytes;
    QTest::newRow("bytes past record 150 not read") << true << allBytes + QByteArray(200, 'x') << allBytes;
}

void ArchivoGradoTest::readTable()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, onDisk);
    QFETCH(QByteArray, expected);

    if (exists)
        QVERIFY(writeFile(filePath(), onDisk));
    const QDateTime modified = QFileInfo(filePath()).lastModified();
    const QStringList before = listing(m_dir->path());

    TablaRegistros registros = tableOfAnas();
    QCOMPARE(ArchivoGrado(filePath()).leerTabla(registros), std::nullopt);
    QCOMPARE(ArchivoGrado::bytesDe(registros), expected);
    // No lock, no journal, no file created; nothing written.
    QCOMPARE(listing(m_dir->path()), before);
    if (exists) {
        QCOMPARE(fileBytes(filePath()), onDisk);
        QCOMPARE(QFileInfo(filePath()).lastModified(), modified);
    }
}

// The grade screen undoes a save cut short when it next opens the file; the table reads the file as that will leave
// it, and leaves both the file and the journal as they are.
void ArchivoGradoTest::readTableAsASaveCutShortWillBeUndone_data()
{
    QTest::addColumn<QByteArray>("before"); // the file before the save, as its journal keeps it
    QTest::addColumn<QByteArray>("after");  // the file as the cut left it
    QTest::addColumn<bool>("journalComplete");
    QTest::addColumn<QByteArray>("expected");

    const QByteArray whole = fileBytes(QFINDTESTDATA("data/todos_los_bytes.dat"));
    const QByteArray withAna = QByteArray(whole).replace(0, RegistroAlumno::Longitud, anaRecord().aBytes());
    const QByteArray blankPast =
        whole.left(2 * RegistroAlumno::Longitud).leftJustified(ArchivoGrado::TamanoCompleto, '\0');

    QTest::newRow("one record overwritten") << whole << withAna << true << whole;
    QTest::newRow("a short file saved whole")
        << whole.left(2 * RegistroAlumno::Longitud) << withAna << true << blankPast;
    QTest::newRow("a damaged journal is no save") << whole << withAna << false << withAna;
}

void ArchivoGradoTest::readTableAsASaveCutShortWillBeUndone()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QFETCH(bool, journalComplete);
    QFETCH(QByteArray, expected);

    // The journal a save of the whole table writes first, then the file as the cut left it.
    QVERIFY(writeFile(filePath(), before));
    QVERIFY(cutSave(ArchivoGrado::tablaDe(after)));
    QCOMPARE(fileBytes(filePath()), after);
    if (!journalComplete)
        QVERIFY(writeFile(journalPath(), fileBytes(journalPath()).chopped(1)));
    const QByteArray journalBytes = fileBytes(journalPath());

    TablaRegistros registros = tableOfAnas();
    QCOMPARE(ArchivoGrado(filePath()).leerTabla(registros), std::nullopt);
    QCOMPARE(ArchivoGrado::bytesDe(registros), expected);
    QCOMPARE(fileBytes(filePath()), after);
    QCOMPARE(fileBytes(journalPath()), journalBytes);
}

void ArchivoGradoTest::readTableFailure_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    const auto message = [](const char* verb, const char* name, const char* reason) {
        return QStringLiteral("No se pudo %1 el archivo \"%2\": %3.")
            .arg(QLatin1StringView(verb), QLatin1StringView(name), QString::fromUtf8(reason));
    };
    QTest::newRow("folder") << "folder" << message("abrir", "TERCERO.dat", "es un directorio");
    QTest::newRow("fifo") << "fifo" << message("abrir", "TERCERO.dat", "es una tubería (FIFO), no un archivo de datos");
    QTest::newRow("no permission") << "unreadable" << message("abrir", "TERCERO.dat", "permiso denegado");
    QTest::newRow("input/output error reading the file")
        << "failing file" << message("leer", "TERCERO.dat", "error de entrada/salida del disco");
    QTest::newRow("input/output error reading the journal")
        << "failing journal" << message("leer", "TERCERO.dat-journal", "error de entrada/salida del disco");
}

// A failure gives the Spanish message, a blank table, and the file and its journal as they were.
void ArchivoGradoTest::readTableFailure()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);

    const QByteArray onDisk = fileBytes(QFINDTESTDATA("data/todos_los_bytes.dat"));
    if (kind == u"folder")
        QVERIFY(QDir().mkdir(filePath()));
    else if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(filePath()).constData(), 0644), 0);
    else
        QVERIFY(writeFile(filePath(), onDisk));
    // A save cut short, whose journal must stay for the grade screen to undo it.
    {
        RollbackJournal::Entry entry;
        entry.fileName = QStringLiteral("TERCERO.dat");
        entry.oldSize = RegistroAlumno::Longitud;
        entry.oldBytes = QByteArray(RegistroAlumno::Longitud, 'j');
        entry.newBytes = QByteArray(RegistroAlumno::Longitud, 'n');
        RollbackJournal journal(filePath(), FileAccess::local());
        QCOMPARE(journal.write(entry), RollbackJournal::Outcome::Written);
    }
    const QByteArray journalBytes = fileBytes(journalPath());
    const QStringList before = listing(m_dir->path());

    FailingRead failing(kind == u"failing journal" ? journalPath() : filePath());
    FileAccess& access = kind.startsWith(u"failing") ? failing : FileAccess::local();
    // Only the unreadable file is looked at as another user: the folder is root's own and closed to others.
    std::optional<AsNobody> nobody;
    if (kind == u"unreadable") {
        QVERIFY(QFile::setPermissions(filePath(), {}));
        QVERIFY(QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                         QFileDevice::ExeOwner | QFileDevice::ExeOther));
        nobody.emplace();
        if (!nobody->permissionsChecked())
            QSKIP("permissions are not checked for this user");
    }
    TablaRegistros registros = tableOfAnas();
    const std::optional<QString> failure = ArchivoGrado(filePath(), access).leerTabla(registros);
    nobody.reset();

    QCOMPARE(failure, std::optional<QString>(message));
    QVERIFY(std::all_of(registros.cbegin(), registros.cend(), [](const auto& r) { return r.esBlanco(); }));
    QCOMPARE(listing(m_dir->path()), before);
    QCOMPARE(fileBytes(journalPath()), journalBytes);
    if (kind != u"folder" && kind != u"fifo") {
        QVERIFY(QFile::setPermissions(filePath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        QCOMPARE(fileBytes(filePath()), onDisk);
    }
}

bool ArchivoGradoTest::cutSave(const TablaRegistros& tabla, const QString& path)
{
    const QString file = path.isEmpty() ? filePath() : path;
    CountingAccess access;
    ArchivoGrado archivo(file, access);
    if (archivo.abrir() || archivo.escribirTodos(tabla))
        return false;
    archivo.cerrar();
    return writeFile(file + QStringLiteral("-journal"), access.m_journal);
}

void ArchivoGradoTest::cutShortIsToldByteByByte_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("region"); // the file's bytes from the region's start, as far as they reach
    QTest::addColumn<bool>("cutShort");

    // The write of "XYZW" at offset 2 of the file "abcde", which it makes 6 bytes long.
    QTest::newRow("not yet written") << qint64(5) << QByteArray("cde") << true;
    QTest::newRow("all written") << qint64(6) << QByteArray("XYZW") << true;
    QTest::newRow("old and new bytes mixed") << qint64(5) << QByteArray("XdZ") << true;
    QTest::newRow("grown, its last byte not yet written") << qint64(6) << QByteArray("XYZ\0", 4) << true;
    QTest::newRow("a byte neither old nor new") << qint64(5) << QByteArray("cQe") << false;
    QTest::newRow("grown by a byte never written") << qint64(6) << QByteArray("XYZq") << false;
    QTest::newRow("shorter than before") << qint64(4) << QByteArray("cd") << false;
    QTest::newRow("longer than the write makes it") << qint64(7) << QByteArray("XYZW") << false;
}

void ArchivoGradoTest::cutShortIsToldByteByByte()
{
    QFETCH(qint64, size);
    QFETCH(QByteArray, region);
    QFETCH(bool, cutShort);

    RollbackJournal::Entry entry;
    entry.oldSize = 5;
    entry.offset = 2;
    entry.oldBytes = "cde";
    entry.newBytes = "XYZW";
    QCOMPARE(entry.newSize(), 6);
    QCOMPARE(entry.isCutShort(size, region), cutShort);
}

void ArchivoGradoTest::journalNotOfThisFileIsSetAside_data()
{
    QTest::addColumn<QString>("found"); // what stands by the journal's name
    QTest::addColumn<QString>("why");   // what the notice says of it

    const QString notOurs = QStringLiteral("no es de un guardado interrumpido de \"TERCERO.dat\"");
    QTest::newRow("forged journal of the earlier format, old size 0") << "forged" << notOurs;
    QTest::newRow("another grade's journal copied beside the file") << "other grade" << notOurs;
    QTest::newRow("backup copied over the file after a cut save") << "restored in place" << notOurs;
    QTest::newRow("backup put in place as a new file with the same bytes") << "restored as new file" << notOurs;
    QTest::newRow("FIFO") << "fifo" << QStringLiteral("es una tubería (FIFO), no un archivo de datos");
    QTest::newRow("folder") << "folder" << QStringLiteral("es un directorio");
}

// The file stays as it is, for the class table and for the grade screen alike; the screen's opening moves what
// stood by the journal's name aside and says so, the class table moves nothing.
void ArchivoGradoTest::journalNotOfThisFileIsSetAside()
{
    QFETCH(QString, found);
    QFETCH(QString, why);

    TablaRegistros pupils;
    for (std::size_t i = 0; i < pupils.size(); ++i)
        pupils[i].llenarCampo(Campo::Nombre, QStringLiteral("Alumno %1").arg(i + 1));
    const QByteArray whole = ArchivoGrado::bytesDe(pupils);
    // Third grade's 30 pupils.
    const QByteArray thirty = whole.first(30 * RegistroAlumno::Longitud);
    QVERIFY(writeFile(filePath(), thirty));
    const QString journal = journalPath();
    if (found == u"forged") {
        QByteArray forged("KVR1JRNL");
        forged += QByteArray(3 * 8, '\0');
        forged += QCryptographicHash::hash(forged, QCryptographicHash::Sha256);
        QCOMPARE(forged.size(), 64);
        QVERIFY(writeFile(journal, forged));
    } else if (found == u"other grade") {
        // First grade's save of its 150 pupils, cut short after writing them.
        const QString first = m_dir->filePath(QStringLiteral("PRIMERO.dat"));
        QVERIFY(writeFile(first, thirty));
        QVERIFY(cutSave(pupils, first));
        QVERIFY(QFile::copy(first + QStringLiteral("-journal"), journal));
    } else if (found.startsWith(u"restored")) {
        // Saved last week, then a save of the whole grade cut short, then last week's copy put back.
        const QByteArray lastWeek = QByteArray(thirty).replace(0, RegistroAlumno::Longitud, anaRecord().aBytes());
        QVERIFY(cutSave(pupils));
        const QByteArray cut = fileBytes(filePath());
        if (found == u"restored in place") {
            QVERIFY(writeFile(filePath(), lastWeek));
        } else {
            // Bytes the journal would take for its own save's: only the file's identity tells them apart.
            const QString copy = m_dir->filePath(QStringLiteral("copia"));
            QVERIFY(writeFile(copy, cut));
            QVERIFY(QFile::remove(filePath()));
            QVERIFY(QFile::rename(copy, filePath()));
        }
    } else if (found == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(journal).constData(), 0644), 0);
    } else {
        QVERIFY(QDir().mkdir(journal));
    }
    const QByteArray onDisk = fileBytes(filePath());
    const QStringList listed = listing(m_dir->path());

    TablaRegistros registros = tableOfAnas();
    QCOMPARE(ArchivoGrado(filePath()).leerTabla(registros), std::nullopt);
    QCOMPARE(ArchivoGrado::bytesDe(registros), onDisk.leftJustified(ArchivoGrado::TamanoCompleto, '\0'));
    QCOMPARE(listing(m_dir->path()), listed);

    ArchivoGrado archivo(filePath());
    QCOMPARE(archivo.abrir(), std::nullopt);
    archivo.cerrar();
    QCOMPARE(fileBytes(filePath()), onDisk);
    QVERIFY(!QFileInfo::exists(journal) && !QFileInfo(journal).isSymLink());
    const QString aside = journal + QStringLiteral(".descartado");
    QVERIFY(QFileInfo(aside).exists());
    QCOMPARE(archivo.aviso(),
             std::optional(QStringLiteral("El archivo \"TERCERO.dat-journal\" %1, así que no se usó: los datos del "
                                          "grado quedan como estaban y ese archivo se apartó con el nombre "
                                          "\"TERCERO.dat-journal.descartado\".")
                               .arg(why)));

    // Set aside, it is heard of once: the next opening finds nothing.
    QCOMPARE(archivo.abrir(), std::nullopt);
    archivo.cerrar();
    QCOMPARE(archivo.aviso(), std::nullopt);
}

QTEST_GUILESS_MAIN(ArchivoGradoTest)
#include "tst_archivo_grado.moc"
