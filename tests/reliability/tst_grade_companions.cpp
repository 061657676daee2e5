// The files beside a grade file: a FIFO, a folder or anything else that is no plain file by the name of the lock or
// the journal is never opened, so the program never waits on it; the teacher is told, and the other grades work. A
// journal that is not the grade file's own is set aside with a message and the grade opens. Where the folder lets the
// program change a grade file but not make its lock or journal, the screen asks once, on opening, whether to go on.

#include "records/RegistroAlumno.h"
#include "records/RollbackJournal.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

const QString GradeFile = QStringLiteral("TERCERO.dat");
const QString OtherGradeFile = QStringLiteral("cuarto.dat");

QByteArray nameOf(const QByteArray& file, int record)
{
    return file.mid((record - 1) * RegistroAlumno::Longitud, 40).trimmed();
}

// Saves record 1 of an open grade screen as name with "Guardar Registro".
void saveFirstRecord(QWidget* grade, const QString& name)
{
    Gui::type(grade, QStringLiteral("txtNombre"), name);
    Gui::click(grade, QStringLiteral("cmdGuardarReg"));
}

} // namespace

class GradeCompanionsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { preparePrograms(); }
    void init() { m_dialogs.clear(); }

    void notAPlainFileIsNeverOpened_data();
    void notAPlainFileIsNeverOpened();
    void withoutProtectionTheTeacherChooses_data();
    void withoutProtectionTheTeacherChooses();

private:
    DialogAnswers m_dialogs;
};

void GradeCompanionsTest::notAPlainFileIsNeverOpened_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("fifo"); // or a folder
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("opens");

    const QString journalAside = QStringLiteral(
        "El archivo \"TERCERO.dat-journal\" %1, así que no se usó: los datos del grado quedan como estaban y ese "
        "archivo se apartó con el nombre \"TERCERO.dat-journal.descartado\".");
    QTest::newRow("FIFO at the lock's name")
        << "TERCERO.dat.lock" << true
        << "No se pudo abrir el archivo \"TERCERO.dat.lock\": es una tubería (FIFO), no un archivo de datos." << false;
    QTest::newRow("folder at the lock's name")
        << "TERCERO.dat.lock" << false << "No se pudo abrir el archivo \"TERCERO.dat.lock\": es un directorio."
        << false;
    QTest::newRow("FIFO at the journal's name")
        << "TERCERO.dat-journal" << true << journalAside.arg("es una tubería (FIFO), no un archivo de datos") << true;
    QTest::newRow("folder at the journal's name")
        << "TERCERO.dat-journal" << false << journalAside.arg("es un directorio") << true;
    QTest::newRow("FIFO at the recovery file's name")
        << "TERCERO.dat.recovery" << true
        << "No se pudo abrir el archivo \"TERCERO.dat.recovery\": es una tubería (FIFO), no un archivo de datos."
        << true;
    QTest::newRow("folder at the recovery file's name")
        << "TERCERO.dat.recovery" << false << "No se pudo abrir el archivo \"TERCERO.dat.recovery\": es un directorio."
        << true;
}

void GradeCompanionsTest::notAPlainFileIsNeverOpened()
{
    QFETCH(QString, name);
    QFETCH(bool, fifo);
    QFETCH(QString, message);
    QFETCH(bool, opens);

    WorkingDirectory directory;
    QVERIFY(directory.isValid());
    if (fifo)
        QCOMPARE(::mkfifo(QFile::encodeName(name).constData(), 0644), 0);
    else
        QVERIFY(QDir().mkdir(name));

    ProgramFixture program(directory);
    QWidget* grade = program.show(QStringLiteral("tercero"));
    QCOMPARE(m_dialogs.errors(), QStringList{message});
    QCOMPARE(m_dialogs.questions(), QStringList());
    QVERIFY(!program.ended());
    QCOMPARE(grade != nullptr, opens);
    if (grade) {
        saveFirstRecord(grade, QStringLiteral("Ana"));
        QCOMPARE(nameOf(fileBytes(GradeFile), 1), QByteArray("Ana"));
        if (name.endsWith(QStringLiteral("-journal"))) {
            QVERIFY(QFileInfo::exists(RollbackJournal::setAsidePathFor(GradeFile)));
        } else {
            // Neither replaced by the changes kept while typing nor removed by the save.
            QVERIFY(QFileInfo(name).exists() && !QFileInfo(name).isFile());
            QCOMPARE(QFileInfo(name).isDir(), !fifo);
        }
    } else {
        // Left as it was found, for whoever put it there.
        QCOMPARE(QFileInfo(name).isDir(), !fifo);
    }

    m_dialogs.clear();
    QWidget* other = program.show(QStringLiteral("cuarto"));
    QVERIFY(other);
    saveFirstRecord(other, QStringLiteral("Beto"));
    QCOMPARE(m_dialogs.errors(), QStringList());
    QCOMPARE(nameOf(fileBytes(OtherGradeFile), 1), QByteArray("Beto"));
}

void GradeCompanionsTest::withoutProtectionTheTeacherChooses_data()
{
    QTest::addColumn<bool>("readOnlyFolder"); // or a folder at the journal's name that cannot be set aside
    QTest::addColumn<bool>("goOn");

    QTest::newRow("read-only folder, the teacher goes on") << true << true;
    QTest::newRow("read-only folder, the teacher does not") << true << false;
    QTest::newRow("folder at the journal's name, the teacher goes on") << false << true;
    QTest::newRow("folder at the journal's name, the teacher does not") << false << false;
}

void GradeCompanionsTest::withoutProtectionTheTeacherChooses()
{
    QFETCH(bool, readOnlyFolder);
    QFETCH(bool, goOn);

    // Root passes permission checks, so the read-only folder is met as user "nobody": what it must reach is open to
    // others.
    QTemporaryDir top;
    QVERIFY(top.isValid());
    const auto openToAll = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                           QFile::ReadOther | QFile::ExeOther;
    QVERIFY(QFile::setPermissions(top.path(), openToAll));
    const QString folder = top.filePath(QStringLiteral("work"));
    QVERIFY(QDir().mkdir(folder));
    WorkingDirectory directory(folder);
    QVERIFY(directory.isValid());
    const QByteArray before = QByteArray("Alumno").leftJustified(RegistroAlumno::Longitud, ' ');
    QVERIFY(writeFile(GradeFile, before));
    QVERIFY(QFile::setPermissions(GradeFile, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                 QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
    std::optional<AsNobody> nobody;
    if (readOnlyFolder) {
        QVERIFY(QFile::setPermissions(folder, openToAll & ~QFile::WriteOwner));
        nobody.emplace();
        if (!nobody->permissionsChecked()) {
            nobody.reset();
            QVERIFY(QFile::setPermissions(folder, openToAll));
            QSKIP("running as root without the right to change the effective user: permissions are not checked");
        }
    } else {
        // Neither removed nor moved aside: a folder of the same name, with something in it, stands where it would go.
        QVERIFY(QDir().mkdir(RollbackJournal::pathFor(GradeFile)));
        QVERIFY(QDir().mkpath(RollbackJournal::setAsidePathFor(GradeFile) + QStringLiteral("/lleno")));
    }
    m_dialogs.answerQuestions(goOn);

    {
        ProgramFixture program(directory);
        QWidget* grade = program.show(QStringLiteral("tercero"));
        QCOMPARE(m_dialogs.questions(),
                 QStringList{QStringLiteral(
                     "KEVRA1 puede cambiar el archivo \"TERCERO.dat\", pero no crear junto a él los archivos que "
                     "protegen sus guardados: si el equipo se apaga a mitad de un guardado, o si el TERCER GRADO se "
                     "abre a la vez en otra ventana o en otro equipo, se pueden perder datos. ¿Desea abrirlo de todos "
                     "modos?")});
        QCOMPARE(m_dialogs.errors().size(), readOnlyFolder ? 0 : 1);
        QVERIFY(!program.ended());
        QCOMPARE(grade != nullptr, goOn);
        if (grade) {
            // Saves then go as they always have, in place.
            saveFirstRecord(grade, QStringLiteral("Ana"));
            QCOMPARE(m_dialogs.errors().size(), readOnlyFolder ? 0 : 1);
        }
    }
    nobody.reset();
    QVERIFY(QFile::setPermissions(folder, openToAll));
    QCOMPARE(nameOf(fileBytes(GradeFile), 1), goOn ? QByteArray("Ana") : QByteArray("Alumno"));
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    GradeCompanionsTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_grade_companions.moc"
