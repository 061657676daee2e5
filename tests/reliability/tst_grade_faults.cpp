// A grade screen over a file system that fails: a read-only working folder, a grade file that cannot be read or
// written, a disk that fills. Where the grade file can still be written in place (a read-only folder, a full disk
// under a file that already has all its records) the save goes through without a journal. Otherwise the teacher
// gets one Spanish message naming the grade file, the grade file holds its old bytes, with every record saved before,
// never part of a new write, and nothing ends: the screen stays with every change, kept in a recovery file too (in the
// user's state folder when the grade's folder is full), and the same button writes them once the fault is mended.
//
// The full disk is a real tmpfs of a few pages, mounted in a mount namespace of this process's own when the system
// lets it; otherwise a disk limit injected through FileAccess, which fails writes the same way.

#include "grade_screen/GradeScreen.h"
#include "records/LibroRegistros.h"
#include "records/RecoveryFile.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/SmallDisk.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

namespace {

const QString GradeFile = QStringLiteral("TERCERO.dat");
const GradeInstance& ThirdGrade = GradeInstances[2];
constexpr qint64 PageSize = 4096;

// Every field filled, as the screen saves a record, so that stepping over one takes it back unchanged.
QByteArray filledRecord(const QString& name)
{
    const LibroRegistros::Textos texts{name,
                                       QStringLiteral("8"),
                                       QStringLiteral("2.05"),
                                       QStringLiteral("9.5"),
                                       QStringLiteral("12"),
                                       QStringLiteral("8"),
                                       QStringLiteral("20")};
    return RegistroAlumno::desdeTextos(texts).aBytes();
}

QByteArray gradeFileOf(int records)
{
    QByteArray bytes;
    for (int n = 1; n <= records; ++n)
        bytes += filledRecord(QStringLiteral("Alumno %1").arg(n));
    return bytes;
}

QByteArray withRecord(QByteArray file, int number, const QString& name)
{
    return file.replace((number - 1) * RegistroAlumno::Longitud, RegistroAlumno::Longitud, filledRecord(name));
}

// A disk with room for only so many more bytes. As on a real one, a file's last page is already its own, so
// writing into it always succeeds; what goes past it takes free room, and a write that finds none stops there.
class LimitedDisk : public FileAccess
{
public:
    void fill(qint64 freeBytes) { m_free = freeBytes; }

    qint64 write(QFileDevice& file, const char* data, qint64 size) override
    {
        const qint64 owned = (file.size() + PageSize - 1) / PageSize * PageSize;
        const qint64 beyond = std::clamp<qint64>(file.pos() + size - owned, 0, size);
        const qint64 fits = size - std::max<qint64>(beyond - m_free, 0);
        m_free -= std::min(beyond, m_free);
        if (fits == size)
            return FileAccess::write(file, data, size);
        const qint64 written = fits > 0 ? FileAccess::write(file, data, fits) : 0;
        errno = ENOSPC;
        return written > 0 ? written : -1;
    }

private:
    qint64 m_free = std::numeric_limits<qint64>::max();
};

} // namespace

class GradeFaultsTest : public QObject
{
    Q_OBJECT

public:
    enum class Fault {
        ReadOnlyFolder,
        UnreadableFile,
        ReadOnlyFile,
        FullDisk,
    };
    Q_ENUM(Fault)
    // What the teacher does last, when the fault strikes: open the grade, or click "Guardar Registro" or "Salir".
    enum class Action { Open, GuardarRegistro, Salir };
    Q_ENUM(Action)

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void faultKeepsEveryChange_data();
    void faultKeepsEveryChange();

private:
    // Steps with "Registro Siguiente" up to this record.
    void goToRecord(QWidget* screen, int number);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_workFolder;
    DialogAnswers m_dialogs;
    int m_currentRecord = 1;
};

void GradeFaultsTest::initTestCase()
{
    preparePrograms();
}

void GradeFaultsTest::init()
{
    m_dialogs.clear();
    m_currentRecord = 1;
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The working folder lies one level down, so that a small disk can hold the folder and its filling apart.
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("disk")));
    m_workFolder = m_dir->filePath(QStringLiteral("disk/work"));
}

void GradeFaultsTest::cleanup()
{
    QFile::setPermissions(m_workFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_dir.reset();
}

void GradeFaultsTest::goToRecord(QWidget* screen, int number)
{
    while (m_currentRecord < number) {
        Gui::click(screen, QStringLiteral("cmdRegSiguiente"));
        ++m_currentRecord;
    }
}

void GradeFaultsTest::faultKeepsEveryChange_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<QByteArray>("before");
    // Where the screen opens, record 5 is saved with "Guardar Registro" before the fault strikes, and must stay.
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("message"); // none when the save goes through
    QTest::addColumn<QByteArray>("after");

    const auto message = [](const char* verb, const char* reason) {
        return QStringLiteral("No se pudo %1 el archivo \"TERCERO.dat\": %2.")
            .arg(QLatin1StringView(verb), QString::fromUtf8(reason));
    };
    const QByteArray fullFile = gradeFileOf(150);
    // 53 records end 15 bytes short of a page boundary: record 54 needs a page the disk no longer has.
    const QByteArray shortFile = gradeFileOf(53);
    const QString saved = QStringLiteral("Guardado antes");

    QTest::newRow("read-only folder, first opening of the grade")
        << Fault::ReadOnlyFolder << QByteArray() << Action::Open << 1 << message("crear", "permiso denegado")
        << QByteArray();
    const QByteArray allSaved = withRecord(withRecord(fullFile, 5, saved), 7, QStringLiteral("Tecleado al final"));
    QTest::newRow("folder made read-only, Salir")
        << Fault::ReadOnlyFolder << fullFile << Action::Salir << 7 << QString() << allSaved;
    QTest::newRow("unreadable file, opening the grade")
        << Fault::UnreadableFile << fullFile << Action::Open << 1 << message("abrir", "permiso denegado") << fullFile;
    QTest::newRow("file made read-only, Guardar Registro")
        << Fault::ReadOnlyFile << fullFile << Action::GuardarRegistro << 7 << message("abrir", "permiso denegado")
        << withRecord(fullFile, 5, saved);
    QTest::newRow("file made read-only, Salir")
        << Fault::ReadOnlyFile << fullFile << Action::Salir << 7 << message("abrir", "permiso denegado")
        << withRecord(fullFile, 5, saved);
    QTest::newRow("full disk, Salir") << Fault::FullDisk << fullFile << Action::Salir << 7 << QString() << allSaved;
    QTest::newRow("full disk, Salir on a grade never saved whole")
        << Fault::FullDisk << shortFile << Action::Salir << 7 << message("escribir", "no queda espacio en el disco")
        << withRecord(shortFile, 5, saved);
    QTest::newRow("full disk, Guardar Registro past the end of the file")
        << Fault::FullDisk << shortFile << Action::GuardarRegistro << 54
        << message("escribir", "no queda espacio en el disco") << withRecord(shortFile, 5, saved);
}

void GradeFaultsTest::faultKeepsEveryChange()
{
    QFETCH(Fault, fault);
    QFETCH(QByteArray, before);
    QFETCH(Action, action);
    QFETCH(int, record);
    QFETCH(QString, message);
    QFETCH(QByteArray, after);

    // Root passes permission checks, so those faults are met as user "nobody", who keeps root's groups: what it
    // must reach is open to group and others alike.
    const auto openToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                           QFile::ReadOther | QFile::ExeOther;
    const auto writableByAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                               QFile::ReadOther | QFile::WriteOther;
    QVERIFY(QFile::setPermissions(m_dir->path(), openToAll));
    QVERIFY(QFile::setPermissions(m_dir->filePath(QStringLiteral("disk")), openToAll));

    LimitedDisk limitedDisk;
    std::optional<SmallDisk> smallDisk;
    if (fault == Fault::FullDisk && SmallDisk::possible()) {
        smallDisk.emplace(m_dir->filePath(QStringLiteral("disk")));
        QVERIFY(smallDisk->mounted());
    }
    QVERIFY(QDir().mkpath(m_workFolder));
    QVERIFY(QFile::setPermissions(m_workFolder, openToAll));
    const WorkingDirectory work(m_workFolder);
    QVERIFY(work.isValid());
    if (!before.isEmpty()) {
        QVERIFY(writeFile(GradeFile, before));
        QVERIFY(QFile::setPermissions(GradeFile, writableByAll));
    }
    // The fault strikes before the grade is opened or, when the screen must open, just before the last action.
    const auto strike = [&]() -> bool {
        switch (fault) {
        case Fault::ReadOnlyFolder:
            return QFile::setPermissions(m_workFolder, openToAll & ~QFile::WriteOwner);
        case Fault::UnreadableFile:
            return QFile::setPermissions(GradeFile, QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther);
        case Fault::ReadOnlyFile:
            return QFile::setPermissions(GradeFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        case Fault::FullDisk: {
            // One page left for "Salir": too little for its journal, and for a short file's missing records.
            const qint64 freeBytes = action == Action::Salir ? PageSize : 0;
            if (smallDisk)
                return smallDisk->fill(freeBytes);
            limitedDisk.fill(freeBytes);
            return true;
        }
        }
        return false;
    };
    if (fault == Fault::FullDisk)
        qInfo(smallDisk ? "the disk is a real tmpfs" : "the disk is a limit injected through FileAccess");
    if (action == Action::Open)
        QVERIFY(strike());

    std::optional<AsNobody> unprivileged;
    const auto unprivilegedWhereNeeded = [&] {
        return fault == Fault::FullDisk || unprivileged.emplace().permissionsChecked();
    };
    if (!unprivilegedWhereNeeded())
        QSKIP("running as root without the right to change the effective user: permissions are not checked");

    // As "nobody" the folder never lets a lock or journal be made: the teacher goes on without them when asked.
    m_dialogs.answerQuestions(true);
    ProgramFixture program(work);
    FileAccess& files = smallDisk ? FileAccess::local() : limitedDisk;
    std::unique_ptr<GradeScreen> screen(GradeScreen::create(ThirdGrade, program.screens(), files));
    // From here on the only question is whether to leave after a failed "Salir", and the answer is "No".
    const qsizetype askedOnOpening = m_dialogs.questions().size();
    m_dialogs.answerQuestions(false);
    if (action == Action::Open) {
        QCOMPARE(screen.get(), nullptr);
    } else {
        QVERIFY(screen);
        screen->show();
        QApplication::setActiveWindow(screen.get());
        goToRecord(screen.get(), 5);
        Gui::type(screen.get(), QStringLiteral("txtNombre"), QStringLiteral("Guardado antes"));
        Gui::click(screen.get(), QStringLiteral("cmdGuardarReg"));
        QCOMPARE(m_dialogs.errors(), QStringList());
        // Only root may change what root owns.
        unprivileged.reset();
        QVERIFY(strike());
        QVERIFY(unprivilegedWhereNeeded());
        goToRecord(screen.get(), record);
        Gui::type(screen.get(), QStringLiteral("txtNombre"), QStringLiteral("Tecleado al final"));
        QVERIFY(!program.ended());
        Gui::click(screen.get(),
                   action == Action::Salir ? QStringLiteral("cmdSalir") : QStringLiteral("cmdGuardarReg"));
    }
    unprivileged.reset();

    const bool failed = !message.isEmpty();
    QCOMPARE(m_dialogs.errors().size(), failed ? 1 : 0);
    if (failed)
        QVERIFY2(m_dialogs.errors()[0].startsWith(message), qPrintable(m_dialogs.errors()[0]));
    // Only a "Salir" that went through ends the program; a failed one asks whether to leave all the same ("No").
    QCOMPARE(program.ended(), action == Action::Salir && !failed);
    QCOMPARE(m_dialogs.questions().size() - askedOnOpening, action == Action::Salir && failed ? 1 : 0);
    const RecoveryFile recovery(GradeFile, ThirdGrade.grado);
    if (failed && action != Action::Open) {
        QVERIFY(screen->isVisible());
        QCOMPARE(Gui::control<QLineEdit>(screen.get(), QStringLiteral("txtNombre"))->text(),
                 QStringLiteral("Tecleado al final"));
        // A full grade folder takes no recovery file: the user's state folder does, and the message says so.
        if (smallDisk) {
            QVERIFY(!QFileInfo::exists(recovery.path()));
            QVERIFY(fileBytes(recovery.statePath()).contains("Tecleado al final"));
            QVERIFY2(m_dialogs.errors()[0].contains(recovery.statePath()), qPrintable(m_dialogs.errors()[0]));
        }
    }
    QVERIFY(QFile::setPermissions(m_workFolder, openToAll | QFile::WriteOwner));
    if (before.isEmpty()) {
        QVERIFY(!QFileInfo::exists(GradeFile));
    } else {
        QVERIFY(QFile::setPermissions(GradeFile, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(fileBytes(GradeFile), after);
    }
    // No journal is left beside the grade file; only the open screen's lock and the recovery file of the changes the
    // failed save did not write, where the folder let them be made.
    QStringList left = QDir().entryList(QDir::Files | QDir::Hidden | QDir::System);
    left.removeAll(GradeFile + QStringLiteral(".lock"));
    if (left.removeAll(RecoveryFile::pathFor(GradeFile)) > 0)
        QVERIFY(fileBytes(RecoveryFile::pathFor(GradeFile)).contains("Tecleado al final"));
    QCOMPARE(left, before.isEmpty() ? QStringList() : QStringList{GradeFile});
    if (!failed || action == Action::Open)
        return;

    // The fault mended (space freed, the file writable again), the same button writes every change.
    if (fault == Fault::FullDisk)
        QVERIFY(smallDisk ? smallDisk->empty() : (limitedDisk.fill(std::numeric_limits<qint64>::max()), true));
    else
        QVERIFY(QFile::setPermissions(GradeFile, QFile::ReadOwner | QFile::WriteOwner));
    m_dialogs.clear();
    Gui::click(screen.get(), action == Action::Salir ? QStringLiteral("cmdSalir") : QStringLiteral("cmdGuardarReg"));
    QCOMPARE(m_dialogs.errors(), QStringList());
    QCOMPARE(program.ended(), action == Action::Salir);
    const QByteArray saved = fileBytes(GradeFile);
    const auto nameAt = [&saved](int number) {
        return saved.mid((number - 1) * RegistroAlumno::Longitud, 40).trimmed();
    };
    QCOMPARE(nameAt(5), QByteArray("Guardado antes"));
    QCOMPARE(nameAt(record), QByteArray("Tecleado al final"));
    QVERIFY(!recovery.exists());
}

QTEST_MAIN(GradeFaultsTest)
#include "tst_grade_faults.moc"
