// One editor per grade file: while a grade screen is open, a second copy of the program (a real second process, as
// when the teacher opens the program twice) cannot open the same grade, and its other grades still work. A lock left
// by a copy that died, or a link left at the lock's name, does not keep the grade shut; a lock from another computer
// does, however old, until the teacher chooses to take it over.
//
// Run with --hold-grade, this executable is that second copy: it opens third grade in the working directory, saves
// record 1 as "Ana" with "Guardar Registro", says "saved", and on a line from its input leaves with "Salir".

#include "records/GradeFileLock.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/GradeFileBytes.h"
#include "tests/support/Gui.h"
#include "tests/support/ProgramFixture.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <iostream>
#include <memory>
#include <string>

namespace {

const QString GradeFile = QStringLiteral("TERCERO.dat");
const QString LockFile = QStringLiteral("TERCERO.dat.lock");
const QString HoldGrade = QStringLiteral("--hold-grade");

QByteArray name(const QByteArray& bytes, int record)
{
    return bytes.mid((record - 1) * 77, 40).trimmed();
}

int holdGrade()
{
    preparePrograms();
    WorkingDirectory here(QDir::currentPath());
    ProgramFixture program(here);
    QWidget* grade = program.show(QStringLiteral("tercero"));
    if (!grade)
        return 1;
    Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Ana"));
    Gui::click(grade, QStringLiteral("cmdGuardarReg"));
    std::cout << "saved" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    Gui::click(grade, QStringLiteral("cmdSalir"));
    return program.ended() ? 0 : 2;
}

} // namespace

class GradeLockTest : public QObject
{
    Q_OBJECT

private:
    DialogAnswers m_dialogs;

    // The second copy, started in the test's working directory, once it has saved its record.
    static std::unique_ptr<QProcess> startHolder()
    {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child->start(QCoreApplication::applicationFilePath(), {HoldGrade});
        if (!child->waitForStarted())
            return nullptr;
        while (!child->canReadLine())
            if (!child->waitForReadyRead(30'000))
                return nullptr;
        if (child->readLine().trimmed() != "saved")
            return nullptr;
        return child;
    }

private slots:
    void initTestCase() { preparePrograms(); }

    void init() { m_dialogs.clear(); }

    void secondCopyWaitsUntilTheFirstLeaves()
    {
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        const std::unique_ptr<QProcess> child = startHolder();
        QVERIFY(child);

        {
            ProgramFixture program(directory);
            QCOMPARE(program.show(QStringLiteral("tercero")), nullptr);
            QVERIFY(!program.ended());
            QCOMPARE(m_dialogs.errors().size(), 1);
            QVERIFY2(m_dialogs.errors()[0].contains(QStringLiteral("TERCER GRADO")), qPrintable(m_dialogs.errors()[0]));
            QVERIFY2(m_dialogs.errors()[0].contains(QString::number(child->processId())),
                     qPrintable(m_dialogs.errors()[0]));
            QVERIFY(program.show(QStringLiteral("cuarto")));
        }

        child->write("\n");
        QVERIFY(child->waitForFinished(30'000));
        QCOMPARE(child->exitStatus(), QProcess::NormalExit);
        QCOMPARE(child->exitCode(), 0);
        QVERIFY(!QFileInfo::exists(LockFile));

        m_dialogs.clear();
        ProgramFixture program(directory);
        QWidget* grade = program.show(QStringLiteral("tercero"));
        QVERIFY(grade);
        QCOMPARE(Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Ana"));
        Gui::click(grade, QStringLiteral("cmdRegSiguiente"));
        Gui::type(grade, QStringLiteral("txtNombre"), QStringLiteral("Beto"));
        Gui::click(grade, QStringLiteral("cmdGuardarReg"));
        Gui::click(grade, QStringLiteral("cmdSalir"));
        QVERIFY(program.ended());
        QCOMPARE(m_dialogs.errors(), QStringList());
        const QByteArray bytes = fileBytes(GradeFile);
        QCOMPARE(name(bytes, 1), QByteArray("Ana"));
        QCOMPARE(name(bytes, 2), QByteArray("Beto"));
    }

    void lockOfACopyThatDiedDoesNotKeepTheGradeShut()
    {
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        const std::unique_ptr<QProcess> child = startHolder();
        QVERIFY(child);
        child->kill();
        QVERIFY(child->waitForFinished(30'000));
        QVERIFY(QFileInfo::exists(LockFile));

        ProgramFixture program(directory);
        QWidget* grade = program.show(QStringLiteral("tercero"));
        QVERIFY(grade);
        QCOMPARE(m_dialogs.errors(), QStringList());
        QCOMPARE(Gui::control<QLineEdit>(grade, QStringLiteral("txtNombre"))->text(), QStringLiteral("Ana"));
    }

    void lockFromAnotherComputerIsTakenOverOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("takeOver");
        QTest::newRow("the teacher leaves it") << false;
        QTest::newRow("the teacher takes it over") << true;
    }

    // This computer cannot tell whether the grade is still open on the other one, however old the lock: the teacher
    // is asked, with the computer's name and the lock's age.
    void lockFromAnotherComputerIsTakenOverOnlyWhenAsked()
    {
        QFETCH(bool, takeOver);

        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QFile lock(LockFile);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        QVERIFY(lock.write("4242\nkevra1\naula-3\n0123456789abcdef\nfedcba9876543210\n") > 0);
        // Written out first, so that closing the file does not make it new again.
        QVERIFY(lock.flush());
        QVERIFY(lock.setFileTime(QDateTime::currentDateTimeUtc().addDays(-30), QFileDevice::FileModificationTime));
        lock.close();
        m_dialogs.answerQuestions(takeOver);

        ProgramFixture program(directory);
        QWidget* grade = program.show(QStringLiteral("tercero"));
        QCOMPARE(
            m_dialogs.questions(),
            QStringList{QStringLiteral("El TERCER GRADO está abierto en el equipo «aula-3» desde hace 30 días, o "
                                       "ese equipo se apagó sin cerrarlo. ¿Desea abrirlo aquí de todos modos? Si "
                                       "sigue abierto allí, los cambios de un equipo pueden borrar los del otro.")});
        QCOMPARE(m_dialogs.errors(), QStringList());
        QVERIFY(!program.ended());
        if (!takeOver) {
            QCOMPARE(grade, nullptr);
            QVERIFY(!QFileInfo::exists(GradeFile));
            QVERIFY(fileBytes(LockFile).startsWith("4242\n"));
            return;
        }
        QVERIFY(grade);
        QVERIFY(fileBytes(LockFile).startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
        grade->close();
        QTRY_COMPARE(Gui::windowCount(QStringLiteral("tercero")), 0);
        QVERIFY(!QFileInfo::exists(LockFile));
    }

    void linkAtTheLockNameIsNeitherFollowedNorKept()
    {
        WorkingDirectory directory;
        QVERIFY(directory.isValid());
        QVERIFY(writeFile(QStringLiteral("elsewhere"), "not a lock"));
        QVERIFY(QFile::link(QStringLiteral("elsewhere"), LockFile));

        ProgramFixture program(directory);
        QWidget* grade = program.show(QStringLiteral("tercero"));
        QVERIFY(grade);
        QCOMPARE(m_dialogs.errors(), QStringList());
        QVERIFY(!QFileInfo(LockFile).isSymLink());
        QVERIFY(QFileInfo(LockFile).isFile());
        QCOMPARE(fileBytes(QStringLiteral("elsewhere")), QByteArray("not a lock"));

        // The close box lets the grade go.
        grade->close();
        QTRY_COMPARE(Gui::windowCount(QStringLiteral("tercero")), 0);
        QVERIFY(!QFileInfo::exists(LockFile));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == HoldGrade)
        return holdGrade();
    GradeLockTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_grade_lock.moc"
